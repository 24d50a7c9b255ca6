/*
 * Checks the engine-free text helpers SqlText and DateHelpers. It then checks on each engine that
 * the date, time and number literals SqlText builds find the same rows as values bound as
 * parameters.
 */
#include "data/DateHelpers.h"
#include "support/RoutinesFixture.h"

#include <QLocale>

#include <limits>

namespace {

TEST(SqlText, QuoteTextDoublesEveryQuote)
{
    const struct
    {
        const char *text;
        const char *quoted;
    } cases[] = {{"O'NEIL", "'O''NEIL'"}, {"", "''"}, {"''", "''''''"}, {"ÇAĞRI", "'ÇAĞRI'"}};
    for (const auto &c : cases)
        EXPECT_EQ(SqlText::QuoteText(QString::fromUtf8(c.text)), QString::fromUtf8(c.quoted));
}

TEST(SqlText, NumberTextIsASqlLiteralWhateverTheLocale)
{
    // The default locale is switched to Turkish, whose decimal separator is a comma, so the cases
    // show NumberText ignores the locale. The saved default is restored afterwards, and a failing
    // EXPECT does not skip that restore.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const struct
    {
        double number;
        const char *text;
    } cases[] = {{12.5, "12.5"},   {0.1, "0.1"},     {-3, "-3"}, {1234567.25, "1234567.25"},
                 {1e20, "100000000000000000000"}, {-0.0, "0"},
                 {std::numeric_limits<double>::quiet_NaN(), "NULL"}};
    // Large values are written in full with no exponent, negative zero becomes 0, and NaN becomes
    // NULL.
    for (const auto &c : cases)
        EXPECT_EQ(SqlText::NumberText(c.number), c.text) << c.text;
    QLocale::setDefault(before);
}

TEST(SqlText, PadRightCutsOrFills)
{
    // PadRight cuts a longer text to the width or fills a shorter one with spaces; a width of 0
    // gives an empty text.
    EXPECT_EQ(SqlText::PadRight("ABCDEF", 3), "ABC");
    EXPECT_EQ(SqlText::PadRight("AB", 4), "AB  ");
    EXPECT_EQ(SqlText::PadRight("AB", 0), "");
}

// The cases cover leap years: 2024 and 2000 have 29 February, while 2023 and 1900 do not. A last
// day of December is its own month end and year end.
TEST(DateHelpers, MonthAndYearBounds)
{
    const struct
    {
        QDate date;
        QDate firstOfMonth, lastOfMonth, firstOfYear, lastOfYear;
    } cases[] = {
        {{2024, 2, 10}, {2024, 2, 1}, {2024, 2, 29}, {2024, 1, 1}, {2024, 12, 31}},
        {{2023, 2, 28}, {2023, 2, 1}, {2023, 2, 28}, {2023, 1, 1}, {2023, 12, 31}},
        {{1900, 2, 1}, {1900, 2, 1}, {1900, 2, 28}, {1900, 1, 1}, {1900, 12, 31}},
        {{2000, 2, 1}, {2000, 2, 1}, {2000, 2, 29}, {2000, 1, 1}, {2000, 12, 31}},
        {{2024, 12, 31}, {2024, 12, 1}, {2024, 12, 31}, {2024, 1, 1}, {2024, 12, 31}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DateHelpers::FirstDayOfMonth(c.date), c.firstOfMonth);
        EXPECT_EQ(DateHelpers::LastDayOfMonth(c.date), c.lastOfMonth);
        EXPECT_EQ(DateHelpers::FirstDayOfYear(c.date), c.firstOfYear);
        EXPECT_EQ(DateHelpers::LastDayOfYear(c.date), c.lastOfYear);
    }
}

class SqlLiteralTest : public EngineTest
{
};

// The row is inserted with a bound QDate and QTime. Counting with the literals written into the
// text must find that one row, so the literal forms match what binding stored. An invalid date
// gives NULL.
TEST_P(SqlLiteralTest, LiteralsFindTheValuesThatWereBound)
{
    RoutinesFixture r(*t);
    const QDate day(2024, 2, 29);
    const QTime time(7, 5, 9);
    t->exec("INSERT INTO FOLYOISL (FOLYONO, TARIH, SAAT) VALUES (1, ?, ?)", {day, time});
    EXPECT_EQ(r.text.DateLiteral(day), "'2024-02-29'");
    EXPECT_EQ(r.text.TimeLiteral(time), "'07:05:09'");
    EXPECT_EQ(r.text.DateLiteral(QDate()), "NULL");
    EXPECT_EQ(r.sql.SQLNumber("SELECT COUNT(*) FROM FOLYOISL WHERE TARIH="
                              + r.text.DateLiteral(day) + " AND SAAT="
                              + r.text.TimeLiteral(time)),
              1);
    // The integer column FOLYONO must match the literal NumberText makes from 1.0.
    EXPECT_EQ(r.sql.SQLNumber("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO="
                              + SqlText::NumberText(1.0)),
              1);
}

} // namespace

INSTANTIATE_ENGINES(SqlLiteralTest);
