/*
 * Runs the shipped report SNFGL.RPR on each database engine that INSTANTIATE_ENGINES supplies.
 * Four calls are inserted, one of them with a null class and a null cost, and the printed GSM and
 * SEHIRLERARASI lines are read back as numbers. installMissing must report SNFGL.RPR as installed
 * before runShippedReport uses it. The program date literal comes from the engine's dialect so the
 * report's SQL fits each engine.
 */
#include "ShippedReportRun.h"

#include "reports/ReportDefinition.h"
#include "reports/ReportFilter.h"
#include "reports/ShippedReports.h"
#include "reports/SqlReportRows.h"
#include "support/TestDatabase.h"

namespace {

class ClassReportTest : public EngineTest
{
};

// "Sınıfa Göre Görüşmeler": per call class the count, the minutes, the carrier's cost, what
// the guests were charged and the margin; calls the tariff did not price have no class.
TEST_P(ClassReportTest, CountsMinutesCostChargeAndMarginByClass)
{
    const struct
    {
        const char *sinif;
        const char *sure;
        double cost;
        double price;
    } calls[] = {
        {"GSM", "00:02:30", 0.90, 1.04},
        {"GSM", "01:30", 0.50, 0.60},
        {"SEHIRLERARASI", "00:10:00", 1.00, 1.50},
        {"", "00:01:00", 0, 0},
    };
    // A QVariant of a given type with no value binds SQL NULL, so the fourth call has neither
    // class nor cost.
    for (const auto &c : calls)
        t->exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,SINIF,MALIYET) "
                "VALUES (?,?,'101','0532',?,0,?,?,?)",
                {QDate(2026, 12, 1), QTime(10, 0), c.sure, c.price,
                 *c.sinif ? QVariant(c.sinif) : QVariant(QMetaType(QMetaType::QString)),
                 *c.sinif ? QVariant(c.cost) : QVariant(QMetaType(QMetaType::Double))});

    ReportContext context = testContext(&t->ui());
    context.home = &t->home();
    const Dialect &dialect = t->db().dialect();
    context.programDateLiteral = dialect.dateLiteral(context.programDate);
    EXPECT_TRUE(ShippedReports::installMissing(t->home()).contains("SNFGL.RPR"));
    const Result<ShippedReportRun> run = runShippedReport(*t, context, "SNFGL.RPR");
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    const QStringList &lines = run->lines;
    // Takes the first line that starts with start, splits the rest on spaces and strips thousands
    // commas before converting. The blanks around " GSM " keep it from matching other class names.
    const auto numbersOf = [&lines](const QString &start) {
        QList<double> out;
        for (const QString &l : lines)
            if (l.startsWith(start)) {
                for (const QString &n : l.mid(start.size()).split(' ', Qt::SkipEmptyParts))
                    out << QString(n).remove(',').toDouble();
                break;
            }
        return out;
    };
    const QString text = lines.join('\n');
    // GSM: 2 calls and 150 s + 90 s = 4 minutes; cost 0.90 + 0.50 = 1.40, charge 1.04 + 0.60 =
    // 1.64, margin 1.64 - 1.40 = 0.24.
    const QList<double> gsm = numbersOf(" GSM ");
    ASSERT_EQ(gsm.size(), 5) << text.toStdString();
    EXPECT_DOUBLE_EQ(gsm.at(0), 2);
    // A tolerance of 0.006 accepts values printed to two decimals.
    EXPECT_NEAR(gsm.at(1), 4, 0.006);
    EXPECT_NEAR(gsm.at(2), 1.40, 0.006);
    EXPECT_NEAR(gsm.at(3), 1.64, 0.006);
    EXPECT_NEAR(gsm.at(4), 0.24, 0.006);
    // SEHIRLERARASI: 10 minutes, with a margin of 1.50 - 1.00 = 0.50.
    const QList<double> city = numbersOf(" SEHIRLERARASI ");
    ASSERT_EQ(city.size(), 5) << text.toStdString();
    EXPECT_NEAR(city.at(1), 10, 0.006);
    EXPECT_NEAR(city.at(4), 0.50, 0.006);
}

INSTANTIATE_ENGINES(ClassReportTest);

} // namespace
