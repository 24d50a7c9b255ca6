#include "data/Clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The zone named at start must be the one the machine's local time already was: a call's
// time read before and after is the same wall-clock time.
TEST(LocalTimeZone, NamedOnlyWhenUnsetAndAlwaysTheMachinesOwn)
{
    const QByteArray before = qgetenv("TZ");
    const struct
    {
        const char *what;
        const char *tz; // nullptr: unset
    } cases[] = {
        {"set by the administrator", "America/New_York"},
        {"unset", nullptr},
    };
    for (const auto &c : cases) {
        if (c.tz)
            qputenv("TZ", c.tz);
        else
            qunsetenv("TZ");
        const QDateTime instant = QDateTime::fromSecsSinceEpoch(1777777777);
        const QDateTime localBefore = instant.toLocalTime();
        nameLocalTimeZone();
        if (c.tz)
            EXPECT_EQ(qgetenv("TZ"), QByteArray(c.tz)) << c.what;
        else if (qEnvironmentVariableIsSet("TZ"))
            EXPECT_EQ(qgetenv("TZ"), QTimeZone::systemTimeZoneId()) << c.what;
        EXPECT_EQ(instant.toLocalTime().toString(Qt::ISODate), localBefore.toString(Qt::ISODate))
            << c.what;
    }
    qputenv("TZ", before);
}

} // namespace
