/*
 * Table-driven checks of CommandLine::parse. For each argument list, the tests check whether parse
 * sets an error and, if not, the mode and the database words left over. Error cases stop before
 * the mode checks, since the mode of a failed parse is not pinned down.
 */
#include "main/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Mode = CommandLine::Mode;

struct Case
{
    QStringList args;
    Mode mode;
    QStringList databaseArgs;
    bool error;
};

TEST(CommandLineTest, ParsesModesAndDatabaseWords)
{
    // Rejected cases include a missing option value, --report without --to, --feed without
    // --headless, an unknown option, two database words, and two modes at once. One, four or no
    // database words are accepted.
    const Case cases[] = {
        {{}, Mode::Desktop, {}, false},
        {{"otel.db"}, Mode::Desktop, {"otel.db"}, false},
        {{"--home", "/srv/s", "otel", "h:5432", "u", "-"}, Mode::Desktop,
         {"otel", "h:5432", "u", "-"}, false},
        {{"--headless", "x.db"}, Mode::Headless, {"x.db"}, false},
        {{"--headless", "--feed", "-", "x.db"}, Mode::Headless, {"x.db"}, false},
        {{"--new-database", "x.db"}, Mode::NewDatabase, {"x.db"}, false},
        {{"--new-database", "d", "h", "u", "p"}, Mode::NewDatabase, {"d", "h", "u", "p"}, false},
        {{"--new-database"}, Mode::NewDatabase, {}, true},
        {{"--report", "R.RPR", "--to", "o.txt", "--format", "txt"}, Mode::Report, {}, false},
        {{"--report", "R.RPR"}, Mode::Report, {}, true},
        {{"--feed", "x"}, Mode::Desktop, {}, true},
        {{"--home"}, Mode::Desktop, {}, true},
        {{"--bilinmez"}, Mode::Desktop, {}, true},
        {{"a", "b"}, Mode::Desktop, {"a", "b"}, true},
        {{"--headless", "--new-database", "x.db"}, Mode::Desktop, {"x.db"}, true},
        {{"--help"}, Mode::Help, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandLine cl = CommandLine::parse(c.args);
        EXPECT_EQ(!cl.error.isEmpty(), c.error) << cl.error.toStdString();
        if (c.error)
            continue;
        EXPECT_EQ(cl.mode, c.mode);
        EXPECT_EQ(cl.databaseArgs, c.databaseArgs);
    }
    // --home and --feed take the next word as their value. "-" is kept literally as the feed.
    const CommandLine cl = CommandLine::parse({"--home", "/srv/s", "--headless", "--feed", "-"});
    EXPECT_EQ(cl.home, "/srv/s");
    EXPECT_EQ(cl.feed, "-");
}


TEST(CommandLineTest, RepriceTakesTwoDaysInEitherForm)
{
    // The first date is in day.month.year form and the second in ISO form; both parse to QDate.
    const CommandLine cl = CommandLine::parse({"--reprice", "01.12.2026", "2026-12-31", "x.db"});
    EXPECT_EQ(cl.mode, Mode::Reprice);
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    EXPECT_EQ(cl.repriceFrom, QDate(2026, 12, 1));
    EXPECT_EQ(cl.repriceTo, QDate(2026, 12, 31));
    EXPECT_EQ(cl.databaseArgs, QStringList{"x.db"});

    // Rejected: a single date, an impossible day 32, a start after the end, and --reprice combined
    // with --headless.
    const QStringList wrong[] = {
        {"--reprice", "01.12.2026"},
        {"--reprice", "32.12.2026", "31.12.2026"},
        {"--reprice", "31.12.2026", "01.12.2026"},
        {"--reprice", "01.12.2026", "31.12.2026", "--headless"},
    };
    for (const QStringList &args : wrong)
        EXPECT_FALSE(CommandLine::parse(args).error.isEmpty()) << args.join(' ').toStdString();
}

} // namespace
