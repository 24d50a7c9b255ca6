/*
 * Tests ListQuery, which gathers a list screen's column filters, sort keys, date range, tab,
 * branch condition and row limit and applies them to a TDDSet. It also tests ColumnFilter, which
 * parses what a user types into a column's filter cell. Parsing is checked on its own: typed text
 * becomes a SQL fragment with named parameters and bound values, or a refusal. The composition
 * tests read the statement the TDDSet composes. The ListQueryRows fixture, run for each engine,
 * inserts four calls into SANTRAL and reads rows back, both whole and in packets, to check the
 * server gives the same rows either way.
 */
#include "data/TDDSet.h"
#include "forms/ListQuery.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QTime>

namespace {

using Op = ColumnFilter::Op;

// One parser case: the typed text, the column's type, and the expected grid filter and bound
// values, or, when `error` is set, part of the refusal message.
struct GrammarCase
{
    const char *typed;
    ColumnType type;
    QString sql; // the grid filter for a column F, empty for no condition
    QVariantList values; // bound in order
    const char *error = nullptr; // a refusal's message contains this
};

// Text without % gets one appended, so plain typing matches a prefix. A leading % is kept and one
// appended, so the text is found anywhere, while an inner % stays as typed. Only text that
// contains letters goes through TRLOWER on both sides. A leading = asks for exact equality.
// Apostrophes stay inside the bound value, and words such as Trueman remain text in a text column.
TEST(ColumnFilterGrammar, TypedTextBecomesABoundCondition)
{
    // Blank text sets no condition; = or =null gives IS NULL, and <> or !=NULL gives IS NOT NULL.
    // A comma serves as a decimal point, and a~b becomes BETWEEN bound as LQ1A and LQ1B. On
    // DateTime a bare day spans 00:00 to 23:59:59, <= and > take the day's end, and >= its start.
    // Bool takes evet, True or 0. A time of 00:00 sets no condition. Unreadable values, an
    // operator with no value and Blob columns are refused.
    const QList<GrammarCase> cases {
        { "AB", ColumnType::Text, " (TRLOWER([F]) LIKE TRLOWER(:LQ1))", { "AB%" } },
        { "AB%", ColumnType::Text, " (TRLOWER([F]) LIKE TRLOWER(:LQ1))", { "AB%" } },
        { "%AB", ColumnType::Text, " (TRLOWER([F]) LIKE TRLOWER(:LQ1))", { "%AB%" } },
        { "%AB%", ColumnType::Text, " (TRLOWER([F]) LIKE TRLOWER(:LQ1))", { "%AB%" } },
        { "A%B", ColumnType::Text, " (TRLOWER([F]) LIKE TRLOWER(:LQ1))", { "A%B" } },
        // Text without letters has no letter case to fold: compared as it is, the column's
        // index can serve it.
        { "%", ColumnType::Text, " ([F] LIKE :LQ1)", { "%" } },
        { "0090312", ColumnType::Text, " ([F] LIKE :LQ1)", { "0090312%" } },
        { "%0312-45", ColumnType::Text, " ([F] LIKE :LQ1)", { "%0312-45%" } },
        { "0212A", ColumnType::Text, " (TRLOWER([F]) LIKE TRLOWER(:LQ1))", { "0212A%" } },
        { "=0090", ColumnType::Text, " ([F] = :LQ1)", { "0090" } },
        { "O'Neil", ColumnType::Text, " (TRLOWER([F]) LIKE TRLOWER(:LQ1))", { "O'Neil%" } },
        { "Trueman", ColumnType::Text, " (TRLOWER([F]) LIKE TRLOWER(:LQ1))", { "Trueman%" } },
        { "  ", ColumnType::Text, "", {} },
        { "=", ColumnType::Text, " ([F] IS NULL)", {} },
        { "=null", ColumnType::Integer, " ([F] IS NULL)", {} },
        { "<>", ColumnType::Date, " ([F] IS NOT NULL)", {} },
        { "!=NULL", ColumnType::Text, " ([F] IS NOT NULL)", {} },
        { "5", ColumnType::Integer, " ([F] = :LQ1)", { qlonglong(5) } },
        { ">= 10", ColumnType::Integer, " ([F] >= :LQ1)", { qlonglong(10) } },
        { "<=3", ColumnType::Integer, " ([F] <= :LQ1)", { qlonglong(3) } },
        { "<>7", ColumnType::Integer, " ([F] <> :LQ1)", { qlonglong(7) } },
        { "<2,5", ColumnType::Float, " ([F] < :LQ1)", { 2.5 } },
        { ">1.25", ColumnType::Float, " ([F] > :LQ1)", { 1.25 } },
        { "1~9", ColumnType::Integer, " ([F] BETWEEN :LQ1A AND :LQ1B)",
            { qlonglong(1), qlonglong(9) } },
        { "A~C", ColumnType::Text, " ([F] BETWEEN :LQ1A AND :LQ1B)", { "A", "C" } },
        { "01.02.2024~29.02.2024", ColumnType::Date, " ([F] BETWEEN :LQ1A AND :LQ1B)",
            { QDate(2024, 2, 1), QDate(2024, 2, 29) } },
        { "2024-02-29", ColumnType::Date, " ([F] = :LQ1)", { QDate(2024, 2, 29) } },
        { "28.02.2024", ColumnType::DateTime, " ([F] BETWEEN :LQ1A AND :LQ1B)",
            { QDateTime(QDate(2024, 2, 28), QTime(0, 0)),
                QDateTime(QDate(2024, 2, 28), QTime(23, 59, 59)) } },
        { "<=28.02.2024", ColumnType::DateTime, " ([F] <= :LQ1)",
            { QDateTime(QDate(2024, 2, 28), QTime(23, 59, 59)) } },
        { ">28.02.2024", ColumnType::DateTime, " ([F] > :LQ1)",
            { QDateTime(QDate(2024, 2, 28), QTime(23, 59, 59)) } },
        { ">=28.02.2024", ColumnType::DateTime, " ([F] >= :LQ1)",
            { QDateTime(QDate(2024, 2, 28), QTime(0, 0)) } },
        { "=28.02.2024 18:30", ColumnType::DateTime, " ([F] = :LQ1)",
            { QDateTime(QDate(2024, 2, 28), QTime(18, 30)) } },
        { "27.02.2024~28.02.2024", ColumnType::DateTime, " ([F] BETWEEN :LQ1A AND :LQ1B)",
            { QDateTime(QDate(2024, 2, 27), QTime(0, 0)),
                QDateTime(QDate(2024, 2, 28), QTime(23, 59, 59)) } },
        { "evet", ColumnType::Bool, " ([F] = :LQ1)", { 1 } },
        { "True", ColumnType::Bool, " ([F] = :LQ1)", { 1 } },
        { "0", ColumnType::Bool, " ([F] = :LQ1)", { 0 } },
        { "12:30", ColumnType::Time, " ([F] = :LQ1)", { QTime(12, 30) } },
        { "00:00", ColumnType::Time, "", {} },
        { "abc", ColumnType::Integer, "", {}, "bir tam sayı değil" },
        { "31.02.2024", ColumnType::Date, "", {}, "geçerli bir tarih değil" },
        { "belki", ColumnType::Bool, "", {}, "Evet/Hayır" },
        { ">=", ColumnType::Integer, "", {}, "değer yazılmamış" },
        { "x", ColumnType::Blob, "", {}, "filitre yapılamaz" },
    };
    // Each case uses a fresh ListQuery on column F, so its first condition always binds as LQ1.
    for (const GrammarCase &c : cases) {
        SCOPED_TRACE(c.typed);
        ListQuery q;
        const Status s = q.setColumnFilter("F", c.type, c.typed);
        if (c.error) {
            ASSERT_FALSE(s);
            EXPECT_TRUE(s.error().contains(QString::fromUtf8(c.error))) << s.error().toStdString();
            EXPECT_EQ(q.gridFilter(), "") << "a refusal sends nothing";
            continue;
        }
        ASSERT_TRUE(s) << s.error().toStdString();
        EXPECT_EQ(q.gridFilter(), c.sql);
        QVariantList bound;
        // binds() gives the values in parameter order, and only the values are compared.
        for (const ListQuery::Bind &b : q.binds())
            bound << b.value;
        EXPECT_EQ(bound, c.values);
    }
}

TEST(ColumnFilterDropDown, OperatorsReplaceTheTypedOne)
{
    // withOperator strips whatever operator was typed, including a typed =NULL, and puts the
    // chosen one in front. % wraps the text in % on both sides, and an empty operator leaves the
    // bare value. Because =NULL carries no value, '>' then stands alone, and the NULL operators
    // replace the text entirely.
    const struct
    {
        const char *typed, *op, *expected;
    } cases[] = {
        { "5", ">=", ">=5" },
        { ">=5", "<", "<5" },
        { "<> 7", "", "7" },
        { "AB", "%", "%AB%" },
        { "%AB%", "=", "=AB" },
        { "=NULL", ">", ">" },
        { "AB", "=NULL", "=NULL" },
        { "AB", "<>NULL", "<>NULL" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColumnFilter::withOperator(c.typed, c.op), c.expected) << c.typed << " " << c.op;
}

TEST(ColumnFilterDropDown, APickedValueSelectsExactlyThatValue)
{
    // exactText must write each value so that parse reads it back as an Equal filter with the same
    // value. '<5 yıldız>' checks that a leading < in text is not taken for an operator.
    const struct
    {
        QVariant value;
        ColumnType type;
    } cases[] = {
        { QString("0090312"), ColumnType::Text },
        { QString("<5 yıldız>"), ColumnType::Text },
        { qlonglong(42), ColumnType::Integer },
        { 2.75, ColumnType::Float },
        { QDate(2024, 2, 29), ColumnType::Date },
        { QTime(12, 30, 15), ColumnType::Time },
        { QDateTime(QDate(2024, 2, 29), QTime(23, 59, 1)), ColumnType::DateTime },
        { 1, ColumnType::Bool },
    };
    for (const auto &c : cases) {
        const QString text = ColumnFilter::exactText(c.value, c.type);
        SCOPED_TRACE(text.toStdString());
        const auto f = ColumnFilter::parse(text, c.type);
        ASSERT_TRUE(f) << f.error().toStdString();
        EXPECT_EQ(f->op, Op::Equal);
        ASSERT_EQ(f->values.size(), 1);
        EXPECT_EQ(f->values.first(), c.value);
    }
    const auto blank = ColumnFilter::parse(ColumnFilter::exactText(QVariant(), ColumnType::Integer),
        ColumnType::Integer);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->op, Op::IsNull) << "an empty value picks the blank rows";
}

// One composition case: how to set up the query, and the exact statement the TDDSet composes
// afterwards.
struct ComposeCase
{
    const char *name;
    std::function<void(ListQuery &)> setUp;
    QString sql;
};

// TOP is kept only when no column filter, date range or tab is set; a branch condition keeps it.
// All conditions sit inside one WHERE: column filters joined by AND, then the date range bound as
// LQD1 and LQD2, then the tab bound as LQT.
TEST(ListQueryCompose, PartsReachTheDatasetsSelect)
{
    const QList<ComposeCase> cases {
        { "nothing: the row limit", [](ListQuery &) {},
            "SELECT TOP 1000  * FROM [SANTRAL] ORDER BY NO " },
        { "a filter lifts the row limit, columns joined with AND",
            [](ListQuery &q) {
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, "0090"));
                ASSERT_TRUE(q.setColumnFilter("KONTUR", ColumnType::Integer, ">2"));
            },
            "SELECT  * FROM [SANTRAL] WHERE ( ( ([ARANANNO] LIKE :LQ1) AND ([KONTUR] > :LQ2)) ) "
            "ORDER BY NO " },
        { "clearing a column drops its condition",
            [](ListQuery &q) {
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, "0090"));
                ASSERT_TRUE(q.setColumnFilter("KONTUR", ColumnType::Integer, ">2"));
                // Clearing ARANANNO renumbers what is left, so KONTUR now binds as LQ1.
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, ""));
            },
            "SELECT  * FROM [SANTRAL] WHERE ( ( ([KONTUR] > :LQ1)) ) ORDER BY NO " },
        { "sort on two columns, the second descending",
            [](ListQuery &q) {
                q.setSort({ { "ICHAT", false }, { "FIYAT", true } });
            },
            "SELECT TOP 1000  * FROM [SANTRAL] ORDER BY [ICHAT],[FIYAT] DESC " },
        { "date range, then tab, after the grid filter",
            [](ListQuery &q) {
                ASSERT_TRUE(q.setColumnFilter("ICHAT", ColumnType::Text, "10"));
                q.setDateRange("TARIH", QDate(2024, 1, 1), QDate(2024, 1, 31));
                ASSERT_TRUE(q.chooseTab("ICHAT", "&2 ANKARA"));
            },
            "SELECT  * FROM [SANTRAL] WHERE ( ( ([ICHAT] LIKE :LQ1) AND ([TARIH] BETWEEN :LQD1 "
            "AND :LQD2) AND [ICHAT]=:LQT) ) ORDER BY NO " },
        { "a missing date keeps the last range",
            [](ListQuery &q) {
                q.setDateRange("TARIH", QDate(2024, 1, 1), QDate(2024, 1, 31));
                // A call with an invalid date leaves the earlier range condition in place.
                q.setDateRange("TARIH", QDate(), QDate(2024, 3, 1));
            },
            "SELECT  * FROM [SANTRAL] WHERE ( (([TARIH] BETWEEN :LQD1 AND :LQD2)) ) ORDER BY NO " },
        { "the HEPSI tab removes the tab condition",
            [](ListQuery &q) {
                ASSERT_TRUE(q.chooseTab("ICHAT", "&2 ANKARA"));
                // The &0 HEPSI caption clears the tab, and with nothing else set the TOP limit
                // comes back.
                ASSERT_TRUE(q.chooseTab("ICHAT", "&0 HEPSI"));
            },
            "SELECT TOP 1000  * FROM [SANTRAL] ORDER BY NO " },
        { "a looked-up column selects the keys whose value matches",
            [](ListQuery &q) {
                // With this lookup, a filter typed on ODANO becomes [ICHAT] IN a subquery over
                // table ICHAT that selects KODU where YERI matches the text.
                q.setLookup("ODANO", {"ICHAT", "ICHAT", "KODU", "YERI"});
                ASSERT_TRUE(q.setColumnFilter("ODANO", ColumnType::Text, "SAL"));
            },
            "SELECT  * FROM [SANTRAL] WHERE ( ( ([ICHAT] IN (SELECT [KODU] FROM [ICHAT] WHERE "
            "(TRLOWER([YERI]) LIKE TRLOWER(:LQ1))))) ) ORDER BY NO " },
        { "the hour-aware date range takes the whole of its last day",
            [](ListQuery &q) {
                // In date-part mode the range is >= a start and < an end bound, so rows at any
                // hour of the last day are kept.
                q.setDatePartOnly(true);
                q.setDateRange("TTARIH", QDate(2024, 1, 1), QDate(2024, 1, 31));
            },
            "SELECT  * FROM [SANTRAL] WHERE ( (([TTARIH] >= :LQD1 AND [TTARIH] < :LQD2)) ) "
            "ORDER BY NO " },
        { "the branch filter keeps the row limit", [](ListQuery &q) { q.setBranchFilter(" 1=1 "); },
            "SELECT TOP 1000  * FROM [SANTRAL] WHERE ( (1=1) ) ORDER BY NO " },
    };
    for (const ComposeCase &c : cases) {
        SCOPED_TRACE(c.name);
        ListQuery q;
        // Every case has a 1000-row limit, which shows where TOP is kept or lifted.
        q.setMaxRecords(1000);
        c.setUp(q);
        TDDSet set;
        set.eTableName = "SANTRAL";
        set.eOrder = "NO";
        // The set is never opened; composeStatement shows the statement that apply has set up.
        q.apply(set);
        EXPECT_EQ(set.composeStatement().toStdString(), c.sql.toStdString());
    }
}

TEST(ListQueryTabs, CaptionsGiveTheirValues)
{
    // A tab caption is '&n text'. Its value is the text after the number, or the part before '::'
    // or ':' when one is present. The value comes back as a number for KONTUR and a date for
    // TARIH. ALL clears the tab the way HEPSI does.
    const struct
    {
        const char *field;
        const char *caption;
        QString filter;
        QVariant value;
    } cases[] = {
        { "ICHAT", "&2 ANKARA", "[ICHAT]=:LQT", QString("ANKARA") },
        { "KONTUR", "&1 5:: Beş", "[KONTUR]=:LQT", qlonglong(5) },
        { "ICHAT", "&3 IST: İstanbul", "[ICHAT]=:LQT", QString("IST") },
        { "TARIH", "&1 29.02.2024", "[TARIH]=:LQT", QDate(2024, 2, 29) },
        { "ICHAT", "&4 ALL", "", QVariant() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        ListQuery q;
        ASSERT_TRUE(q.chooseTab(c.field, QString::fromUtf8(c.caption)));
        EXPECT_EQ(q.tabFilter(), c.filter);
        if (c.value.isValid()) {
            // The tab's value is the query's only bind, so it comes first.
            EXPECT_EQ(q.binds().value(0).value, c.value);
        }
    }
    ListQuery q;
    ASSERT_TRUE(q.chooseTab("ICHAT", "&2 ANKARA"));
    EXPECT_FALSE(q.chooseTab("TARIH", "&1 yarın")) << "an unreadable date is refused";
    EXPECT_EQ(q.tabFilter(), "[ICHAT]=:LQT") << "and the old tab stays";
}

TEST(ListQueryApply, ReopensOnlyWhenWhatItSelectsChanged)
{
    TDDSet set; // closed: always reopen
    ListQuery q;
    ASSERT_TRUE(q.setColumnFilter("ICHAT", ColumnType::Text, "10"));
    // apply's result tells whether the set must be reopened.
    EXPECT_TRUE(q.apply(set));
}

class ListQueryRows : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (HasFatalFailure())
            return;
        // The four calls differ in date, time, extension, number, pulses, price and sent flag.
        // Dates and times go through the dialect, so each engine stores its own form.
        const struct
        {
            const char *date, *time, *ext, *number;
            int pulses;
            double price;
            int sent;
        } rows[] = {
            { "2024-01-05", "09:00:00", "101", "00903121234567", 3, 1.5, 1 },
            { "2024-01-20", "12:30:00", "102", "03121234567", 1, 0.5, 0 },
            { "2024-02-01", "18:00:00", "101", "O'Neil Ltd", 12, 6.0, 0 },
            { "2024-02-15", "07:45:00", "103", "Trueman", 0, 0.0, 1 },
        };
        for (const auto &r : rows)
            t->exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,KONTUR,FIYAT,AKTARILDI) "
                    "VALUES (?,?,?,?,?,?,?)",
                { t->db().dialect().toDatabase(QDate::fromString(r.date, Qt::ISODate)),
                    t->db().dialect().toDatabase(QTime::fromString(r.time, "HH:mm:ss")), r.ext,
                    r.number, r.pulses, r.price, r.sent });
    }

    // The called numbers the query selects, in the list's order, walked record by record;
    // a packet size reads them a few at a time. `keysFirst` tells whether a page's keys
    // were read before its rows.
    QStringList numbers(const ListQuery &q, int packet = 0, const QString &order = "NO",
        const QString &columns = {}, bool *keysFirst = nullptr)
    {
        TDDSet set(&t->db(), &t->ui());
        set.eTableName = "SANTRAL";
        set.eOrder = order;
        set.eColumns = columns;
        set.ePacketRecords = packet;
        // apply runs before Open so that the conditions are in the statement Open runs.
        q.apply(set);
        const Status s = set.Open();
        EXPECT_TRUE(s) << s.error().toStdString();
        // Only the first page's statement is inspected; a key subquery in it shows the keys are
        // chosen before the rows.
        if (keysFirst)
            *keysFirst = set.pageStatement(packet, 0).contains(" IN (SELECT ");
        QStringList out;
        // Walking with Next up to Eof reaches every row, including those past the first packet.
        for (; set.Active() && !set.Eof(); set.Next())
            out << set.FieldByName("ARANANNO").toString();
        return out;
    }
};

TEST_P(ListQueryRows, TheServerNarrowsSortsAndCutsTheList)
{
    const struct
    {
        const char *name;
        std::function<void(ListQuery &)> setUp;
        QStringList expected;
    } cases[] = {
        { "row limit", [](ListQuery &q) { q.setMaxRecords(2); },
            { "00903121234567", "03121234567" } },
        { "a dialled number keeps its zeros",
            [](ListQuery &q) {
                // A leading zero stays part of the text prefix, so only the 0090 number matches.
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, "0090"));
            },
            { "00903121234567" } },
        { "digits anywhere in a number",
            [](ListQuery &q) {
                // _ matches one character, so %1234_6 finds both numbers that contain 1234567.
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, "%1234_6"));
            },
            { "00903121234567", "03121234567" } },
        { "a filter is never cut",
            [](ListQuery &q) {
                q.setMaxRecords(1);
                // The limit of one is ignored once a column filter is set, so all three calls with
                // at least one pulse come back.
                ASSERT_TRUE(q.setColumnFilter("KONTUR", ColumnType::Integer, ">=1"));
            },
            { "00903121234567", "03121234567", "O'Neil Ltd" } },
        { "an apostrophe is only a character",
            [](ListQuery &q) {
                // The apostrophe travels inside the bound value.
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, "O'N"));
            },
            { "O'Neil Ltd" } },
        { "a leading % finds the text anywhere",
            [](ListQuery &q) {
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, "%Neil"));
            },
            { "O'Neil Ltd" } },
        { "letter case does not matter",
            [](ListQuery &q) {
                // Lower-case 'o'n' still finds O'Neil Ltd because both sides are lowered.
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, "o'n"));
            },
            { "O'Neil Ltd" } },
        { "a search for Trueman is not a boolean",
            [](ListQuery &q) {
                // 'True' in a text column is a prefix search.
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, "True"));
            },
            { "Trueman" } },
        { "a flag",
            [](ListQuery &q) {
                // evet on the Bool column matches AKTARILDI = 1, the first and fourth calls.
                ASSERT_TRUE(q.setColumnFilter("AKTARILDI", ColumnType::Bool, "evet"));
            },
            { "00903121234567", "Trueman" } },
        { "a float range",
            [](ListQuery &q) {
                // BETWEEN includes both ends and the comma is a decimal point, so prices 0.5 and
                // 1.5 both match.
                ASSERT_TRUE(q.setColumnFilter("FIYAT", ColumnType::Float, "0,5~1,5"));
            },
            { "00903121234567", "03121234567" } },
        { "a date column and a time column",
            [](ListQuery &q) {
                // Both conditions hold only for the 15 February call at 07:45.
                ASSERT_TRUE(q.setColumnFilter("TARIH", ColumnType::Date, ">=20.01.2024"));
                ASSERT_TRUE(q.setColumnFilter("SAAT", ColumnType::Time, "<12:00"));
            },
            { "Trueman" } },
        { "the date range",
            [](ListQuery &q) { q.setDateRange("TARIH", QDate(2024, 1, 10), QDate(2024, 2, 1)); },
            { "03121234567", "O'Neil Ltd" } },
        { "a text tab and a numeric tab",
            [](ListQuery &q) {
                // Tab 101 plus more than five pulses leaves only the 12-pulse call.
                ASSERT_TRUE(q.chooseTab("ICHAT", "&1 101"));
                ASSERT_TRUE(q.setColumnFilter("KONTUR", ColumnType::Integer, ">5"));
            },
            { "O'Neil Ltd" } },
        { "numeric tab", [](ListQuery &q) { ASSERT_TRUE(q.chooseTab("KONTUR", "&1 12:: Oniki")); },
            { "O'Neil Ltd" } },
        { "sorted on the server",
            [](ListQuery &q) {
                // Extension ascending, then price descending, so within 101 the 6.0 call comes
                // before the 1.5 one.
                q.setSort({ { "ICHAT", false }, { "FIYAT", true } });
            },
            { "O'Neil Ltd", "00903121234567", "03121234567", "Trueman" } },
        { "blank test",
            [](ListQuery &q) { ASSERT_TRUE(q.setColumnFilter("NOTE", ColumnType::Text, "=")); },
            { "00903121234567", "03121234567", "O'Neil Ltd", "Trueman" } },
    };
    // The blank test matches every call, since no row sets NOTE.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ListQuery q;
        c.setUp(q);
        EXPECT_EQ(numbers(q), c.expected);
        // Each case is also read one and three rows at a time, and every reading must give the
        // whole list.
        for (int packet : { 1, 3 })
            EXPECT_EQ(numbers(q, packet), c.expected) << "read " << packet << " at a time";
    }
}

// Read a page at a time, a list gives the rows it gives read whole, in the same order:
// sorted by the table's own columns each page's keys are found first, sorted by a column
// the statement works out the page's rows are read as they are.
TEST_P(ListQueryRows, PagesGiveTheWholeListInItsOrder)
{
    // Calls that tie with the others on every sorted column but the key.
    for (const char *number : { "02125550001", "Işıl", "02125550002", "IŞIK", "02125550003" })
        t->exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,KONTUR) VALUES (?,?,?,?,?)",
            { t->db().dialect().toDatabase(QDate(2024, 1, 5)),
                t->db().dialect().toDatabase(QTime(9, 0)), "101", QString::fromUtf8(number),
                3 });
    // IKI is a column computed in the statement, so a sort can name a column that is not in the
    // table.
    const QString workedOut = "*, ([KONTUR] * 2) AS IKI";
    // Each case gives an order, conditions and whether its pages should choose their keys by a
    // subquery first. Only the sort on the computed IKI expects page rows to be read directly.
    const struct
    {
        const char *name;
        const char *order;
        std::function<void(ListQuery &)> setUp;
        bool keysFirst;
    } cases[] = {
        { "a number's start, by the key", "NO",
            [](ListQuery &q) {
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, "0"));
            },
            true },
        { "an extension, downwards by a column with ties", "ICHAT DESC",
            [](ListQuery &q) { ASSERT_TRUE(q.setColumnFilter("ICHAT", ColumnType::Text, "10")); },
            true },
        { "a room's stay, by date and time", "[TARIH],[SAAT]",
            [](ListQuery &q) {
                // =101 selects exactly extension 101. The range covers every call from January up
                // to 28 February.
                ASSERT_TRUE(q.setColumnFilter("ICHAT", ColumnType::Text, "=101"));
                q.setDateRange("TARIH", QDate(2024, 1, 1), QDate(2024, 2, 28));
            },
            true },
        { "Turkish letters in either case, by the number", "ARANANNO desc",
            [](ListQuery &q) {
                // Lowered, IŞIK and Işıl both start with ış, so both match.
                ASSERT_TRUE(q.setColumnFilter("ARANANNO", ColumnType::Text, "ış"));
            },
            true },
        { "an unfiltered list cut to its row limit", "FIYAT, [NO] DESC",
            [](ListQuery &q) { q.setMaxRecords(6); }, true },
        { "by a column the statement works out", "IKI DESC", [](ListQuery &) {}, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ListQuery q;
        c.setUp(q);
        // Read whole, a list leaves ties in its order to the engine; its pages are told
        // apart by the key.
        const QStringList whole = numbers(q, 0, QString(c.order) + ",[NO]", workedOut);
        EXPECT_GE(whole.size(), 2) << "a list of one row shows no order";
        for (int packet : { 1, 2, 3 }) {
            bool keysFirst = false;
            // Packets of one, two and three put page boundaries inside runs of tied rows, where a
            // wrong tie order would show.
            EXPECT_EQ(numbers(q, packet, c.order, workedOut, &keysFirst), whole)
                << "read " << packet << " at a time";
            EXPECT_EQ(keysFirst, c.keysFirst);
        }
    }
}

TEST_P(ListQueryRows, ReopeningFollowsTextAndValues)
{
    TDDSet set(&t->db(), &t->ui());
    set.eTableName = "SANTRAL";
    ListQuery q;
    ASSERT_TRUE(q.setColumnFilter("ICHAT", ColumnType::Text, "101"));
    EXPECT_TRUE(q.apply(set));
    ASSERT_TRUE(set.Open());
    EXPECT_FALSE(q.apply(set)) << "nothing changed";
    // The value is bound, so changing 101 to 102 leaves the SQL text the same, yet apply still
    // reports a change.
    ASSERT_TRUE(q.setColumnFilter("ICHAT", ColumnType::Text, "102"));
    EXPECT_TRUE(q.apply(set)) << "the same text with another value";
}

TEST_P(ListQueryRows, ADateFieldWithATimeOfDayIsComparedByItsDatePart)
{
    // Notes 1 to 4 are given in this order, so each note names its instant.
    const QDateTime instants[] = {QDateTime(QDate(2024, 2, 27), QTime(23, 59)),
                                  QDateTime(QDate(2024, 2, 28), QTime(0, 0)),
                                  QDateTime(QDate(2024, 2, 28), QTime(18, 30)),
                                  QDateTime(QDate(2024, 2, 29), QTime(0, 0))};
    int note = 0;
    for (const QDateTime &at : instants)
        t->exec("INSERT INTO FOLYOISL (TTARIH,NOTE) VALUES (?,?)",
                {t->db().dialect().toDatabase(at), QString::number(++note)});
    // Reads NOTE from every loaded row, in NOTE order.
    const auto notes = [this](const ListQuery &q) {
        TDDSet set(&t->db(), &t->ui());
        set.eTableName = "FOLYOISL";
        set.eOrder = "NOTE";
        q.apply(set);
        EXPECT_TRUE(set.Open());
        QStringList out;
        for (int i = 0; i < set.RecordCount(); ++i)
            out << set.value(i, set.FieldIndex("NOTE")).toString();
        return out;
    };
    ListQuery q;
    // Date-part mode keeps 00:00 and 18:30 on the 28th and drops 23:59 on the 27th and 00:00 on
    // the 29th.
    q.setDatePartOnly(true);
    q.setDateRange("TTARIH", QDate(2024, 2, 28), QDate(2024, 2, 28));
    EXPECT_EQ(notes(q), QStringList({"2", "3"})) << "the whole of the day, whatever its hour";

    // A day typed in the filter row.
    const struct
    {
        const char *typed;
        QStringList expected;
    } cases[] = {
        { "28.02.2024", { "2", "3" } },
        { "=28.02.2024", { "2", "3" } },
        { "<=28.02.2024", { "1", "2", "3" } },
        { ">28.02.2024", { "4" } },
        { "27.02.2024~28.02.2024", { "1", "2", "3" } },
        { "28.02.2024 18:30", { "3" } },
    };
    // Typed days follow the same whole-day rule: <= reaches the end of the 28th and > starts after
    // it. A typed time compares exactly, so only 18:30 matches.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ListQuery typed;
        ASSERT_TRUE(typed.setColumnFilter("TTARIH", ColumnType::DateTime, c.typed));
        EXPECT_EQ(notes(typed), c.expected);
    }
}

TEST_P(ListQueryRows, TurkishLettersFindTheirRowsInEitherCase)
{
    for (const char *name : { "ÇİĞDEM", "IŞIK", "İSTANBUL", "Işıl", "ılık su", "Ödül ŞAHİN" })
        t->exec("INSERT INTO FOLYOISL (NOTE) VALUES (?)", { QString::fromUtf8(name) });
    const struct
    {
        const char *typed;
        QStringList expected;
    } cases[] = {
        { "çiğ", { "ÇİĞDEM" } },
        { "ışık", { "IŞIK" } },
        { "istanbul", { "İSTANBUL" } },
        { "İSTAN", { "İSTANBUL" } },
        { "IŞ", { "IŞIK", "Işıl" } },
        { "ıl", { "ılık su" } },
        { "%şah", { "Ödül ŞAHİN" } },
        { "ödül şahin", { "Ödül ŞAHİN" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TDDSet set(&t->db(), &t->ui());
        set.eTableName = "FOLYOISL";
        set.eOrder = "NOTE";
        ListQuery q;
        ASSERT_TRUE(q.setColumnFilter("NOTE", ColumnType::Text, QString::fromUtf8(c.typed)));
        q.apply(set);
        const Status s = set.Open();
        ASSERT_TRUE(s) << s.error().toStdString();
        QStringList found;
        for (int i = 0; i < set.RecordCount(); ++i)
            found << set.value(i, set.FieldIndex("NOTE")).toString();
        // Both lists are sorted because only the set of rows found matters here.
        found.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(found, expected);
    }
}

TEST_P(ListQueryRows, ASitesTabStatementGivesNumberedTabsAndAFailedOneNone)
{
    // Each row's first column becomes a caption numbered from &1. A statement with no rows, or one
    // that fails, gives an empty list.
    const struct
    {
        const char *sql;
        QStringList expected;
    } cases[] = {
        { "SELECT DISTINCT ICHAT FROM SANTRAL ORDER BY ICHAT", { "&1 101", "&2 102", "&3 103" } },
        { "SELECT ICHAT FROM SANTRAL WHERE ICHAT='999'", {} },
        { "SELECT YOK FROM SANTRAL", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ListQuery::tabCaptions(t->db(), c.sql), c.expected);
    }
}

INSTANTIATE_ENGINES(ListQueryRows);

} // namespace
