/*
 * Checks the numeric helpers of pricing: half-even rounding, DecimalText writing and reading
 * numbers with a locale's decimal separator, CallPricer::DurationMinutes turning duration texts
 * into minutes, and the load of the pulse price and limit. Each test loops over a table and
 * streams the input on failure, so one run reports every failing row. The tests that need the
 * parameter table build a PricingFixture on a SQLite TestDatabase.
 */
#include "data/Rounding.h"
#include "pipeline/DecimalText.h"

#include "pipeline/PricingFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Turkish writes and reads a comma as its decimal separator, and C a dot, so each table row checks
// both.
const QLocale kTurkish(QLocale::Turkish, QLocale::Turkey);
const QLocale kC(QLocale::C);

struct RoundCase
{
    double value;
    double expected;
};

const RoundCase kRoundCases[] = {
    {0.5, 0},
    {1.5, 2},
    {2.5, 2},
    {3.5, 4},
    {-0.5, 0},
    {-1.5, -2},
    {-2.5, -2},
    {2.4999, 2},
    {2.5001, 3},
    {12345678.5, 12345678},
    // Decimal halves held in binary a little above or below the half.
    {0.545 * 100, 54}, // 54.500000000000007
    {0.575 * 100, 58}, // 57.499999999999993
    {1.225 * 100, 122},
    {1.015 * 100, 102},
};

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    for (const RoundCase &c : kRoundCases)
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

struct TextCase
{
    double value;
    const char *turkish;
    const char *c;
};

// The general form keeps at most 15 significant digits: 85/60 prints as 1.41666666666667, and
// 0.1+0.2 prints as 0.3. No group separators are written, and -0 prints as "0".
const TextCase kTextCases[] = {
    {0.07, "0,07", "0.07"},
    {1.5, "1,5", "1.5"},
    {3, "3", "3"},
    {0.1 + 0.2, "0,3", "0.3"},
    {1.0 / 60 * 85, "1,41666666666667", "1.41666666666667"},
    {0.00001, "0,00001", "0.00001"},
    {1234567.25, "1234567,25", "1234567.25"},
    {-0.0, "0", "0"},
    {-2.75, "-2,75", "-2.75"},
};

TEST(DecimalText, WritesTheGeneralFormWithTheRegionalSeparator)
{
    const DecimalText turkish(kTurkish);
    const DecimalText c(kC);
    for (const TextCase &tc : kTextCases) {
        EXPECT_EQ(turkish.text(tc.value), QString::fromUtf8(tc.turkish)) << tc.c;
        EXPECT_EQ(c.text(tc.value), QString::fromUtf8(tc.c)) << tc.c;
    }
}

struct ReadCase
{
    const char *text;
    std::optional<double> turkish;
    std::optional<double> c;
};

// Only the locale's own decimal separator is read. Surrounding spaces are allowed, while an empty
// text or letters give no value.
const ReadCase kReadCases[] = {
    {"10000", 10000, 10000},
    {"0,05", 0.05, std::nullopt},
    {"0.05", std::nullopt, 0.05},
    {"1.000", std::nullopt, 1}, // a group separator is not a thousand
    {" 2,5 ", 2.5, std::nullopt},
    {"abc", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
};

TEST(DecimalText, ReadsOnlyTheRegionalSeparator)
{
    const DecimalText turkish(kTurkish);
    const DecimalText c(kC);
    for (const ReadCase &rc : kReadCases) {
        EXPECT_EQ(turkish.decimal(QString::fromUtf8(rc.text)), rc.turkish) << rc.text;
        EXPECT_EQ(c.decimal(QString::fromUtf8(rc.text)), rc.c) << rc.text;
    }
}

struct DurationCase
{
    const char *duration;
    const char *fiveWithoutColon; // "Sure 5 Karekter ama iki nokta yok"
    double minutes;
};

// The text length picks the form: 2 characters are seconds, 5 are mm:ss and 8 are hh:mm:ss, and
// any other length gives 0. For example, "01:02:03" gives 62 + 3/60 = 62.05 and "45" gives 0.75.
// With the switch on, 5 characters read as h mm ss, so "13030" gives 60 + 30 + 0.5 = 90.5. A part
// that is no number counts as 0, so "1a:30" still gives its 30 seconds, 0.5.
const DurationCase kDurationCases[] = {
    {"01:30", "0", 1.5},
    {"00:01:30", "0", 1.5},
    {"01:02:03", "0", 62.05},
    {"45", "0", 0.75},
    {"1:30", "0", 0}, // four characters
    {"130", "0", 0}, // three characters
    {"", "0", 0},
    {"123456789", "0", 0},
    {"13030", "1", 90.5}, // hmmss: 1 h 30 min 30 s
    {"13030", "0", 13.5}, // read as mm:ss, the middle character ignored
    {"01:30", "1", 0.5}, // 0 h, "1:" is no number, 30 s
    {"ab:cd", "0", 0},
    {"4x", "0", 0},
    {"1a:30", "0", 0.5},
};

TEST(DurationMinutes, ReadsSecondsMinutesAndHoursByLength)
{
    for (const DurationCase &c : kDurationCases) {
        PricingSettings settings;
        settings.hourDigitDuration = QByteArray(c.fiveWithoutColon) == "1";
        EXPECT_DOUBLE_EQ(CallPricer::DurationMinutes(QString::fromUtf8(c.duration), settings),
                         c.minutes)
            << c.duration << " / " << c.fiveWithoutColon;
    }
}

// The switch comes from "Sure 5 Karekter ama iki nokta yok" in the NetPhone section, and
// settings() sees the change made after the fixture was built.
TEST(DurationMinutes, TheSwitchIsReadFromTheParameterTable)
{
    TestDatabase t(Dialect::Engine::Sqlite);
    PricingFixture p(t);
    EXPECT_DOUBLE_EQ(CallPricer::DurationMinutes("13030", p.settings()), 13.5);
    p.set("NetPhone", "Sure 5 Karekter ama iki nokta yok", "1");
    EXPECT_DOUBLE_EQ(CallPricer::DurationMinutes("13030", p.settings()), 90.5);
}

// The minute part is read with the locale's separator. In Turkish, ",5" is 0.5, so 0.5 plus 30 s
// gives 1.0. C cannot read ",5" and gets only the 0.5 from the seconds.
TEST(DurationMinutes, MinutesAreReadWithTheRegionalSeparator)
{
    PricingSettings turkish;
    turkish.numbers = DecimalText(kTurkish);
    PricingSettings c;
    c.numbers = DecimalText(kC);
    EXPECT_DOUBLE_EQ(CallPricer::DurationMinutes(",5:30", turkish), 1.0);
    EXPECT_DOUBLE_EQ(CallPricer::DurationMinutes(",5:30", c), 0.5);
    EXPECT_DOUBLE_EQ(CallPricer::DurationMinutes(".5:30", c), 1.0);
}

struct PulseSettingsCase
{
    const char *what;
    const QLocale &locale;
    const char *price;
    const char *limit;
    bool ok;
    double pulsePrice;
    int pulseLimit;
};

// A stored price above 1000 is taken in millionths: 10000 gives 0.01 and 1000,5 gives 0.0010005.
// 1000 and below are used as they stand. The limit must be a whole number. When a load fails, the
// pricer keeps its earlier price and limit.
const PulseSettingsCase kPulseSettingsCases[] = {
    {"defaults", kC, "10000", "9999", true, 0.01, 9999},
    {"1000 is not divided", kC, "1000", "50", true, 1000, 50},
    {"above 1000 in millionths", kTurkish, "1000,5", "50", true, 0.0010005, 50},
    {"Turkish separator", kTurkish, "0,05", "50", true, 0.05, 50},
    {"C separator", kC, "0.05", "50", true, 0.05, 50},
    // A failed load keeps what was there (the defaults here).
    {"dot on a Turkish workstation", kTurkish, "0.05", "50", false, 0.01, 9999},
    {"limit not a number", kC, "0.05", "abc", false, 0.01, 9999},
    {"limit a fraction", kC, "0.05", "5.5", false, 0.01, 9999},
};

TEST(PulseSettings, PriceInMillionthsAboveAThousandAndAWholeLimit)
{
    for (const PulseSettingsCase &c : kPulseSettingsCases) {
        TestDatabase t(Dialect::Engine::Sqlite);
        PricingFixture p(t, c.locale);
        p.set("Genel", "Kontür ücreti", QString::fromUtf8(c.price));
        p.set("Genel", "Kontür limiti", QString::fromUtf8(c.limit));
        const Status s = p.pricer.loadPulseSettings();
        EXPECT_EQ(s.ok(), c.ok) << c.what;
        EXPECT_DOUBLE_EQ(p.pricer.pulsePrice(), c.pulsePrice) << c.what;
        EXPECT_EQ(p.pricer.pulseLimit(), c.pulseLimit) << c.what;
    }
}

// Missing rows are created with the default texts, so the table afterwards shows the values used.
TEST(PulseSettings, MissingKeysAreCreatedWithTheirDefaults)
{
    TestDatabase t(Dialect::Engine::Sqlite);
    PricingFixture p(t);
    ASSERT_TRUE(p.pricer.loadPulseSettings().ok());
    EXPECT_DOUBLE_EQ(p.pricer.pulsePrice(), 0.01);
    EXPECT_EQ(
        t.scalar("SELECT VALUESTR FROM [CONFIG] WHERE KEYNAME=?", {"Kontür ücreti"}).toString(),
        "10000");
    EXPECT_EQ(
        t.scalar("SELECT VALUESTR FROM [CONFIG] WHERE KEYNAME=?", {"Kontür limiti"}).toString(),
        "9999");
}

} // namespace
