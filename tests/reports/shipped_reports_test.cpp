/*
 * Runs the shipped call reports over a generated week of calls and checks what they print against
 * the database. addCalls fills ICHAT and SANTRAL, runShippedReport turns each report into lines,
 * and totalsOf reads back the grand-total numbers and the listed count. The first test compares
 * those with a COUNT and SUM query over the same calls, case by case. The second test switches to
 * the English wording and checks the title and column headings for Turkish. Both tests install the
 * shipped files into the test home before running any of them.
 */
#include "ShippedReportRun.h"

#include "reports/ReportDefinition.h"
#include "reports/ReportFilter.h"
#include "reports/ReportWording.h"
#include "reports/ShippedReports.h"
#include "reports/SqlReportRows.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A week of calls of five rooms and four offices: repeated numbers, pulses and prices.
void addCalls(TestDatabase &t, const QDate &today)
{
    for (int room = 101; room <= 105; ++room)
        t.exec("INSERT INTO ICHAT (KODU, YERI, KULLANICI) VALUES (?, ?, ?)",
            { QString::number(room), QString::number(room), "Oda " + QString::number(room) });
    for (int office = 2000; office <= 2003; ++office)
        t.exec("INSERT INTO ICHAT (KODU, YERI, KULLANICI) VALUES (?, '', ?)",
            { QString::number(office), "Muhasebe " + QString::number(office) });
    const QStringList extensions = { "101", "102", "103", "104", "105", "2000", "2001", "2002",
        "2003", "2999" }; // 2999 is in no list
    // (i * 3) % 7 visits all seven numbers in turn, since 3 and 7 share no factor, so each number
    // is dialled 20 times.
    const QStringList numbers = { "02125551234", "05321112233", "00441234567", "03124445566",
        "112", "02165550000", "00493012345" };
    // Going i % 7 days back gives each of the seven days 20 calls; hours run 8 to 19, and each of
    // the ten extensions gets 14 calls.
    for (int i = 0; i < 140; ++i) {
        const QDate day = today.addDays(-(i % 7));
        const QTime time(8 + i % 12, (i * 7) % 60, (i * 13) % 60);
        // Pulses run 1 to 17 and prices land on thousandths, so rounding shows in the totals: i =
        // 1 gives 6 pulses and 6 × 0.35 + 0.125 = 2.225.
        const int pulses = 1 + (i * 5) % 17;
        const double price = pulses * 0.35 + (i % 3) * 0.125;
        t.exec("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, FIYAT) "
               "VALUES (?,?,?,?,?,?,?)",
            { day, time, extensions.at(i % extensions.size()), numbers.at((i * 3) % numbers.size()),
                QTime(0, 0).addSecs(30 + i * 11).toString("HH:mm:ss"), pulses, price });
    }
}

// The numbers of the grand-total line, right to left, and the record count.
struct Totals
{
    QList<double> numbers;
    int listed = -1;
};

// Appends the numbers on the line after every line opening with " ==", with thousands commas
// removed, and keeps the last Listelenen count; listed stays -1 when no such line exists.
Totals totalsOf(const QStringList &lines)
{
    Totals totals;
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines.at(i).startsWith(" ==")) {
            for (const QString &n : lines.at(i + 1).split(' ', Qt::SkipEmptyParts))
                totals.numbers << QString(n).remove(',').toDouble();
        }
    const QRegularExpression listed(QStringLiteral("Listelenen\\s+(\\d+)"));
    for (const QString &l : lines)
        if (const QRegularExpressionMatch m = listed.match(l); m.hasMatch())
            totals.listed = m.captured(1).toInt();
    return totals;
}

class ShippedReportsTest : public EngineTest
{
};

TEST_P(ShippedReportsTest, EachCallReportTotalsAgreeWithTheDatabase)
{
    ReportContext context = testContext(&t->ui());
    context.home = &t->home();
    const Dialect &dialect = t->db().dialect();
    context.programDateLiteral = dialect.dateLiteral(context.programDate);
    addCalls(*t, context.programDate);

    EXPECT_EQ(ShippedReports::installMissing(t->home()),
        (QStringList { "ALARML.RPR", "ECATN.RPR", "GOGL.RPR", "IHGGL.RPR", "IHGTL.RPR",
            "SGGL.RPR", "SNFGL.RPR", "TGGGL.RPR" }));
    EXPECT_TRUE(ShippedReports::installMissing(t->home()).isEmpty()) << "a site's copy stays";

    const QString today = dialect.dateLiteral(context.programDate);
    const QString offices = "ICHAT IN ('2000','2001','2002','2003','2999')";
    // A filter row gives a field with a lower and an upper bound, and an empty upper bound leaves
    // the range open. ICHAT 101 to 103 matches 3 × 14 = 42 calls, and TARIH from two days back
    // matches the three latest days, 60 calls.
    const struct
    {
        const char *file;
        QList<ReportFilter::Row> rows;
        QString where; // the same calls, as an aggregate sees them
        // Which columns the grand-total line holds, left to right: C count, K pulses, F price.
        const char *columns;
        int listed; // records the report lists; -1: one per call
    } cases[] = {
        { "IHGGL.RPR", {}, "1=1", "KF", -1 },
        { "IHGGL.RPR", { { "ICHAT", "101", "103" } }, "ICHAT BETWEEN '101' AND '103'", "KF", -1 },
        { "TGGGL.RPR", { { "TARIH", context.programDate.addDays(-2).toString("dd.MM.yyyy"), "" } },
            "TARIH >= " + dialect.dateLiteral(context.programDate.addDays(-2)), "KF", -1 },
        { "IHGTL.RPR", {}, "1=1", "CKF", 10 },
        { "GOGL.RPR", {}, "TARIH = " + today + " AND " + offices, "KF", -1 },
        { "SGGL.RPR", {}, "1=1", "KF", -1 },
        { "ECATN.RPR", {}, "1=1", "CKF", 7 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const Result<ShippedReportRun> run = runShippedReport(*t, context, c.file, c.rows);
        // An ASSERT ends the whole test, so once one report fails the later cases are not run.
        ASSERT_TRUE(run.ok()) << run.error().toStdString();
        EXPECT_FALSE(run->title.trimmed().isEmpty());
        const QStringList &lines = run->lines;

        const QString aggregate = "SELECT COUNT(*), SUM(KONTUR), SUM(FIYAT) FROM SANTRAL WHERE "
            + c.where;
        QSqlQuery sums = t->exec(aggregate);
        ASSERT_TRUE(sums.next());
        const int count = sums.value(0).toInt();
        ASSERT_GT(count, 0) << "the fixture must give every report something to list";
        const Totals totals = totalsOf(lines);
        const QString columns = QString::fromLatin1(c.columns);
        ASSERT_EQ(totals.numbers.size(), columns.size()) << lines.join('\n').toStdString();
        for (int i = 0; i < columns.size(); ++i) {
            const double expected = columns.at(i) == 'C' ? count
                : columns.at(i) == 'K'                  ? sums.value(1).toDouble()
                                                        : sums.value(2).toDouble();
            // 0.006 lets a total printed to two decimals differ from the exact sum by its
            // rounding, which is at most 0.005.
            EXPECT_NEAR(totals.numbers.at(i), expected, 0.006)
                << columns.at(i).toLatin1() << "\n" << lines.join('\n').toStdString();
        }
        // IHGTL and ECATN list 10 and 7 records, matching the ten extensions and the seven numbers
        // that addCalls uses.
        EXPECT_EQ(totals.listed, c.listed < 0 ? count : c.listed);
        // Any filter must show up as a conditions line in the output.
        if (!c.rows.isEmpty()) {
            EXPECT_TRUE(lines.join('\n').contains(QString::fromUtf8("Koşullar :")));
        }
    }
}

// Runs every freshly installed shipped report under the shipped ENGLISH wording and fails on any
// heading line that holds a Turkish letter or one of the listed words.
TEST_P(ShippedReportsTest, EachReportsHeadingsReadInEnglish)
{
    ReportContext context = testContext(&t->ui());
    context.home = &t->home();
    context.wording = ReportWording::shipped("ENGLISH");
    ASSERT_TRUE(context.wording);
    const Dialect &dialect = t->db().dialect();
    context.programDateLiteral = dialect.dateLiteral(context.programDate);
    addCalls(*t, context.programDate);
    const QRegularExpression turkish(QString::fromUtf8(
        "[çğıİöşüÇĞÖŞÜ]|\\b(Tarih|Dahili|Tutar|Adet|Saat|Oda|Kural|Misafir|Kontur|Sure|Sira)\\b"));
    for (const QString &file : ShippedReports::installMissing(t->home())) {
        SCOPED_TRACE(file.toStdString());
        const Result<ShippedReportRun> run = runShippedReport(*t, context, file);
        ASSERT_TRUE(run.ok()) << run.error().toStdString();
        // The title and the column headings: every line above the first row of dashes.
        const QStringList &lines = run->lines;
        bool headings = false;
        for (const QString &line : lines) {
            // Checking stops at the first dashed line because detail rows carry fixture data such
            // as "Oda 101", which would match the pattern.
            if (line.trimmed().startsWith("---")) {
                headings = true;
                break;
            }
            EXPECT_FALSE(line.contains(turkish)) << line.toStdString();
        }
        // Without a dashed line every line would be checked, rows included, so its absence fails
        // on its own.
        EXPECT_TRUE(headings) << lines.join('\n').toStdString();
    }
}

INSTANTIATE_ENGINES(ShippedReportsTest);

} // namespace
