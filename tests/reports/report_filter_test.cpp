/*
 * Tests ReportFilter, which turns filter rows typed against a report layout into conditions and
 * sort keys written into a report's SQL. Most tests build a filter through filterOf, call build(),
 * and compare the resulting sql, filter or conditionText, or the error text when build() fails.
 * The static helpers (checkAccess, groupedLayout, parseDate, typeOf, browseSql, withoutOrderBy)
 * are called directly. Whether a value is quoted, written as a number or parsed as a date depends
 * on that field's marker in kLayout, so the expected strings only hold for that layout line.
 */
#include "reports/ReportFilter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Prints a QString as quoted UTF-8 text, so leading and trailing spaces in a failing value are
// visible.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// One layout line of bracketed fields. The SmallHelpers test shows that :D makes TARIH a Date, :N
// makes KONTUR a Number even after the > sign, and an unmarked field such as ICHAT is Text. ^ is
// the group key that groupedLayout moves.
const QString kLayout = QStringLiteral("{[^ICHAT][ARANANNO  ][TARIH:D  ][>KONTUR:N][$FIYAT]}");

// Leaves extra conditions, sort and group empty unless they are given. Fixing dateLiteral and
// programDate makes every expected statement independent of the database's date syntax and of the
// day the test runs.
ReportFilter filterOf(const QString &sql, QList<ReportFilter::Row> rows, QString extra = {},
    QString order = {}, QString group = {})
{
    ReportFilter f;
    f.input.reportSql = sql;
    f.input.layoutText = kLayout;
    f.input.rows = std::move(rows);
    f.input.extraConditions = std::move(extra);
    f.input.orderBy = std::move(order);
    f.input.groupBy = std::move(group);
    // For example, a typed 01.10.2008 becomes '2008-10-01'.
    f.dateLiteral = [](const QDate &d) { return "'" + d.toString("yyyy-MM-dd") + "'"; };
    // A value of BUGUN resolves to this date, which gives '2024-03-15' in the third case.
    f.programDate = QDate(2024, 3, 15);
    return f;
}

TEST(ReportFilter, RowsSortAndGroupMakeTheStatement)
{
    // WHERE 1=1 and ORDER BY X let the cases show that conditions go directly after WHERE, ahead
    // of the existing condition, and that a sort field replaces the old ORDER BY.
    const QString base = "SELECT * FROM SANTRAL WHERE 1=1 ORDER BY X";
    // Each row gives >= for a first value only, <= for a last value only, and BETWEEN for both.
    // Rows are joined by AND. A Number value is written unquoted with its decimal comma turned
    // into a point, so 3,5 becomes 3.5. A Text value stays quoted even when it looks numeric.
    // Extra conditions drop their leading AND, turn * into % and double quotes into single quotes.
    // They are placed after the row conditions, and every WHERE outside a string literal receives
    // them.
    const struct
    {
        const char *name;
        QString sql;
        QList<ReportFilter::Row> rows;
        QString extra;
        QString order;
        QString group;
        QString expected;
    } cases[] = {
        { "a date from on", base, { { "TARIH", "01.10.2008", "" } }, {}, {}, {},
            "SELECT * FROM SANTRAL WHERE TARIH >= '2008-10-01' AND 1=1 ORDER BY X" },
        { "a date range", base, { { "TARIH", "01.10.2008", "31.10.2008" } }, {}, {}, {},
            "SELECT * FROM SANTRAL WHERE TARIH BETWEEN '2008-10-01' AND '2008-10-31' AND 1=1 "
            "ORDER BY X" },
        { "up to a last value, BUGUN the program date", base, { { "TARIH", "", "bugun" } }, {},
            {}, {}, "SELECT * FROM SANTRAL WHERE TARIH <= '2024-03-15' AND 1=1 ORDER BY X" },
        { "two rows joined by AND, a number as a number", base,
            { { "ICHAT", "101", "105" }, { "KONTUR", "3,5", "" } }, {}, {}, {},
            "SELECT * FROM SANTRAL WHERE ICHAT BETWEEN '101' AND '105' AND KONTUR >= 3.5 AND "
            "1=1 ORDER BY X" },
        { "a row without values is left out", base, { { "ICHAT", "", "" } }, {}, {}, {}, base },
        { "no WHERE, no conditions", "SELECT * FROM SANTRAL", { { "ICHAT", "101", "" } }, {},
            {}, {}, "SELECT * FROM SANTRAL" },
        { "a sort field replaces the old ORDER BY", base, { { "ICHAT", "101", "" } }, {},
            "FIYAT", {},
            "SELECT * FROM SANTRAL WHERE ICHAT >= '101' AND 1=1 ORDER BY FIYAT" },
        { "the group field sorts first", base, {}, {}, "TARIH", "ICHAT",
            "SELECT * FROM SANTRAL WHERE 1=1 ORDER BY ICHAT,TARIH" },
        { "a group field already sorted on is not doubled", base, {}, {}, "ICHAT", "ICHAT",
            "SELECT * FROM SANTRAL WHERE 1=1 ORDER BY ICHAT" },
        { "an alias sorts and filters by its expression",
            "SELECT A.KODU AS KOD, A.YERI FROM ICHAT A WHERE 1=1", { { "KOD", "1", "" } }, {},
            "KOD", {},
            "SELECT A.KODU AS KOD, A.YERI FROM ICHAT A WHERE A.KODU >= '1' AND 1=1 ORDER BY "
            "A.KODU" },
        { "extra conditions run as typed, * the LIKE wildcard", base, {},
            "AND ADI LIKE 'AHM*'", {}, {},
            "SELECT * FROM SANTRAL WHERE ADI LIKE 'AHM%' AND 1=1 ORDER BY X" },
        { "extra conditions after a row", base, { { "ICHAT", "101", "" } },
            "AND ADI LIKE \"AHM*\"", {}, {},
            "SELECT * FROM SANTRAL WHERE ICHAT >= '101' AND ADI LIKE 'AHM%' AND 1=1 ORDER BY X" },
        { "extra conditions without a conjunction are joined by AND", base,
            { { "ICHAT", "101", "" } }, "FIYAT > 0", {}, {},
            "SELECT * FROM SANTRAL WHERE ICHAT >= '101' AND FIYAT > 0 AND 1=1 ORDER BY X" },
        { "every WHERE of the definition gets the filter, and only those",
            "SELECT * FROM A WHERE X=1 UNION SELECT * FROM B WHERE Y=2", {},
            "NOTE <> 'WHERE'", {}, {},
            "SELECT * FROM A WHERE NOTE <> 'WHERE' AND X=1 UNION SELECT * FROM B WHERE NOTE <> "
            "'WHERE' AND Y=2" },
    };
    // ASSERT stops at the first case whose build fails and reports its name with the error text,
    // so later cases are not compared against a missing output.
    for (const auto &c : cases) {
        const Result<ReportFilter::Output> out
            = filterOf(c.sql, c.rows, c.extra, c.order, c.group).build();
        ASSERT_TRUE(out.ok()) << c.name << ": " << out.error().toStdString();
        EXPECT_EQ(out->sql, c.expected) << c.name;
    }
}

// Typed values must stay one SQL literal however they are written, for example x' OR '1'='1 in a
// Text field.
TEST(ReportFilter, ATypedQuoteStaysInsideItsText)
{
    const QString base = "SELECT * FROM SANTRAL WHERE 1=1";
    // Double quotes in the definition become single ones; in a typed value they must not.
    for (const QString &value : { QString("x' OR '1'='1"), QString("x\" OR \"1\"=\"1"),
             QString("x'); DROP TABLE SANTRAL; --"), QString("BUGUN*'") }) {
        const Result<ReportFilter::Output> out
            = filterOf(base, { { "ARANANNO", value, "" } }).build();
        ASSERT_TRUE(out.ok());
        // The expected literal doubles every single quote and leaves double quotes alone. For
        // example, x' OR '1'='1 must appear as 'x'' OR ''1''=''1'. The BUGUN*' value shows that
        // neither BUGUN nor * has a special meaning inside a longer typed value.
        QString quoted = value;
        quoted.replace("'", "''");
        EXPECT_EQ(out->sql,
            "SELECT * FROM SANTRAL WHERE ARANANNO >= '" + quoted + "' AND 1=1")
            << value.toStdString();
    }
}

// Number and Date fields are checked before anything is written. A value that does not parse makes
// build() fail with the field, the quoted value and, for dates, the expected gg.aa.yyyy pattern.
// 32.13.2024 has neither a valid day nor a valid month.
TEST(ReportFilter, NumbersAndDatesAreCheckedNotWrittenAsTyped)
{
    const struct
    {
        QString field;
        QString value;
        QString error;
    } cases[] = {
        { "KONTUR", "1 OR 1=1", QString::fromUtf8("KONTUR : \"1 OR 1=1\" bir sayı değil") },
        { "TARIH", "32.13.2024",
            QString::fromUtf8("TARIH : \"32.13.2024\" geçerli bir tarih değil (gg.aa.yyyy)") },
        { "TARIH", "') OR ('1'='1",
            QString::fromUtf8("TARIH : \"') OR ('1'='1\" geçerli bir tarih değil (gg.aa.yyyy)") },
    };
    for (const auto &c : cases) {
        const Result<ReportFilter::Output> out
            = filterOf("SELECT * FROM SANTRAL WHERE 1=1", { { c.field, c.value, "" } }).build();
        ASSERT_FALSE(out.ok()) << c.value.toStdString();
        EXPECT_EQ(out.error(), c.error);
    }
}

// Only rows that have a value are named. The empty ARANANNO row is missing from both conditionText
// and filter. Each entry is "FIELD: from .. to, " with an empty side left blank. filter holds only
// the generated conditions, without the rest of the statement.
TEST(ReportFilter, ConditionTextNamesEveryUsedRow)
{
    const Result<ReportFilter::Output> out = filterOf("SELECT * FROM SANTRAL WHERE 1=1",
        { { "ICHAT", "101", "" }, { "ARANANNO", "", "" }, { "TARIH", "01.03.2024", "15.03.2024" } })
                                                 .build();
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->conditionText,
        QString::fromUtf8(" Koşullar : ICHAT: 101 .. , TARIH: 01.03.2024 .. 15.03.2024, "));
    EXPECT_EQ(out->filter,
        "ICHAT >= '101' AND TARIH BETWEEN '2024-03-01' AND '2024-03-15'");
    // With no rows, conditionText is empty rather than the bare prefix.
    EXPECT_TRUE(filterOf("SELECT 1", {}).build()->conditionText.isEmpty());
}

// USER, even in brackets, and config, in any case, are refused even when the permission callback
// allows everything. FOLYOISL and GYR are refused only when the callback denies, each with its own
// message. Other tables pass whatever the callback returns.
TEST(ReportFilter, UserAndParameterTablesAndFolioRightsAreRefused)
{
    const auto allow = [](const QString &) { return true; };
    const auto deny = [](const QString &) { return false; };
    const struct
    {
        QString sql;
        bool allowed;
        QString error;
    } cases[] = {
        { "SELECT * FROM [USER]", true, "Bu tablolarla rapor alinamaz" },
        { "select * from config", true, "Bu tablolarla rapor alinamaz" },
        { "SELECT * FROM FOLYOISL", false,
            QString::fromUtf8("Folyo Islem Listesini Görme Yetkiniz Yok") },
        { "SELECT * FROM GYR", false,
            QString::fromUtf8("Gunluk Yonetim Raporunu Görme Yetkiniz Yok") },
        { "SELECT * FROM FOLYOISL", true, {} },
        { "SELECT * FROM SANTRAL", false, {} },
    };
    for (const auto &c : cases) {
        const Status s = ReportFilter::checkAccess(c.sql, c.allowed ? allow : deny);
        EXPECT_EQ(s.ok(), c.error.isEmpty()) << c.sql.toStdString();
        // The message is read only from a failed status.
        if (!s)
            EXPECT_EQ(s.error(), c.error);
    }
}

// Only the field line is rewritten. The ^ is taken off ICHAT and put on the requested field, and
// the padding inside the brackets is kept.
TEST(ReportFilter, GroupKeyMovesToTheGroupField)
{
    const QStringList layout = { "Dahili Numara", "------ ------",
        "{[^ICHAT][ARANANNO  ][$FIYAT]}" };
    EXPECT_EQ(ReportFilter::groupedLayout(layout, "ARANANNO").last(),
        "{[ICHAT][^ARANANNO  ][$FIYAT]}");
    // A field written after a modifier cannot be a key.
    EXPECT_EQ(ReportFilter::groupedLayout(layout, "FIYAT").last(), "{[ICHAT][ARANANNO  ][$FIYAT]}");
}

TEST(ReportFilter, SmallHelpers)
{
    // dayName gives the Turkish weekday name. 17 March 2024 is a Sunday and 16 March a Saturday.
    EXPECT_EQ(ReportFilter::dayName(QDate(2024, 3, 17)), "Pazar");
    EXPECT_EQ(ReportFilter::dayName(QDate(2024, 3, 16)), "Cumartesi");
    // A two-digit year is read as 20xx, so 08 becomes 2008. Day and month may have one digit.
    // parseDate does not resolve BUGUN, which build() handles itself.
    EXPECT_EQ(ReportFilter::parseDate("01.10.08"), QDate(2008, 10, 1));
    EXPECT_EQ(ReportFilter::parseDate("1.2.2024"), QDate(2024, 2, 1));
    EXPECT_FALSE(ReportFilter::parseDate("BUGUN").isValid());
    EXPECT_EQ(ReportFilter::typeOf(kLayout, "TARIH"), ReportFilter::FieldType::Date);
    EXPECT_EQ(ReportFilter::typeOf(kLayout, "KONTUR"), ReportFilter::FieldType::Number);
    EXPECT_EQ(ReportFilter::typeOf(kLayout, "ICHAT"), ReportFilter::FieldType::Text);
    // With true, browseSql looks for the previous record. It drops the inner ORDER BY, wraps the
    // query as TBL1, compares with <, sorts DESC and takes TOP 1. The quote in O'NE is doubled.
    EXPECT_EQ(ReportFilter::browseSql("SELECT ICHAT FROM SANTRAL ORDER BY ICHAT", "ICHAT",
                  "O'NE", true),
        "SELECT TOP 1 ICHAT AS XYZALANI, * FROM (SELECT ICHAT FROM SANTRAL) AS TBL1 WHERE ICHAT "
        "< 'O''NE' ORDER BY ICHAT DESC");
    // An ORDER BY inside a string literal is left alone; only the statement's own trailing clause
    // is removed.
    EXPECT_EQ(ReportFilter::withoutOrderBy("SELECT 'ORDER BY' FROM T ORDER BY A"),
        "SELECT 'ORDER BY' FROM T");
}

} // namespace
