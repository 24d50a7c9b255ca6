#include "TemplateTestSupport.h"

#include "reports/ReportDefinition.h"
#include "reports/ExcelExport.h"
#include "reports/SqlReportRows.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kFixtures = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/fixtures";

class ReportOnDatabase : public EngineTest
{
protected:
    void addCall(const QDate &day, const QTime &time, const QString &extension,
        const QString &number, double price)
    {
        t->exec("INSERT INTO [SANTRAL] (TARIH, SAAT, ICHAT, ARANANNO, FIYAT) VALUES (?,?,?,?,?)",
            { day, time, extension, number, price });
    }
};

TEST_P(ReportOnDatabase, DefinitionRunsThroughTheEngine)
{
    addCall({ 2024, 3, 14 }, { 9, 5 }, "101", "02125551234", 1.5);
    addCall({ 2024, 3, 15 }, { 10, 30 }, "101", "05321112233", 2.25);
    addCall({ 2024, 3, 15 }, { 11, 0 }, "102", "00441234567", 10);
    addCall({ 2024, 3, 16 }, { 8, 0 }, "101", "02120000000", 99); // after the program date
    addCall({ 2024, 3, 15 }, { 12, 0 }, "103", "112", 5); // not an outside number

    QDir().mkpath(t->homePath() + "/Rpr");
    ASSERT_TRUE(QFile::copy(kFixtures + "/IHGTL.RPR", t->homePath() + "/Rpr/IHGTL.RPR"));
    const Result<ReportDefinition> d
        = ReportDefinition::load(t->home(), "IHGTL.RPR", t->db().dialect().isServer());
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_EQ(d->outputKind, 0);
    EXPECT_EQ(d->title.trimmed(), QString::fromUtf8("DAHİLİ HAT GÖRÜŞME TOPLAMLARI RAPORU"));

    ReportContext context = testContext(&t->ui());
    context.home = &t->home();
    context.programDateLiteral = t->db().dialect().dateLiteral(context.programDate);
    const QString sql = t->db().dialect().translate(
        ReportDefinition::prepareSql(d->sql, context.programDateLiteral));
    ASSERT_TRUE(ReportDefinition::isQuery(sql));
    Result<std::unique_ptr<SqlReportRows>> rows = SqlReportRows::open(t->sql(), sql);
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();

    CollectingOutputs outputs;
    const ReportResult r
        = RunTemplateReport("IHGTL.RPR", rows->get(), rows->get(), {}, context, outputs);
    ASSERT_TRUE(r.produced) << r.error.toStdString();
    EXPECT_EQ(r.recordCount, 3);

    const QString groupRule = " " + QString(39, '_');
    const QStringList expected = {
        QString::fromUtf8("      DAHİLİ HAT GÖRÜŞME TOPLAMLARI RAPORU"),
        "Tarih : 15.03.2024  ",
        "Dahili  Numara      Saat         Tutar",
        "------- ----------- ----- -----------",
        " Grup : 101",
        " ..........",
        " 101     02125551234 09:05          1.50 ",
        " 101     05321112233 10:30          2.25 ",
        groupRule,
        " Adet :    2" + blanks(24) + "3.75 ",
        "",
        " Grup : 102",
        " ..........",
        " 102     00441234567 11:00         10.00 ",
        groupRule,
        " Adet :    1" + blanks(23) + "10.00 ",
        "",
        " " + QString(39, '='),
        blanks(35) + "13.75 ",
        " ",
        " _______________",
        " Listelenen    3",
        " ",
    };
    EXPECT_EQ(outputs.lines(ReportDestination::Window), expected);
}

TEST_P(ReportOnDatabase, QuerySwitchAndTextDatesReadAlikeOnBothEngines)
{
    addCall({ 2024, 3, 15 }, { 23, 59, 58 }, "101", "0212", 0.125);
    ReportContext context = testContext(&t->ui());
    context.programDateLiteral = t->db().dialect().dateLiteral(context.programDate);
    QSqlDatabase db = t->sql();
    const Dialect &dialect = t->db().dialect();
    context.openQuery = [&](const QString &sql) -> Result<std::unique_ptr<ReportRows>> {
        auto rows = SqlReportRows::open(db, dialect.translate(sql));
        if (!rows)
            return Result<std::unique_ptr<ReportRows>>::failure(rows.error());
        return std::unique_ptr<ReportRows>(std::move(rows.value()));
    };
    CollectingOutputs outputs;
    TemplateEngine engine(context, outputs);
    LineListOutput out;
    const ReportResult r = engine.runLines("T.RPR",
        { ">>>>>>>>>>>>>>>", "SELECT TARIH, SAAT, FIYAT FROM [SANTRAL] WHERE TARIH = BUGUN",
            "{[TARIH   ][SAAT][$FIYAT]}" },
        nullptr, nullptr, out, ReportJob { "T.RPR", ReportDestination::Window, {} });
    ASSERT_TRUE(r.produced) << r.error.toStdString();
    EXPECT_EQ(out.lines().first(), " 15.03.202423:59     0.13 ") << "0.125 away from zero";
}

// A text column holds what was cut from the call line: a duration stays the text it is in
// the workbook, while days and times of day are dates there.
TEST_P(ReportOnDatabase, ATextColumnStaysTextInTheWorkbook)
{
    addCall({ 2024, 3, 15 }, { 9, 5 }, "101", "0090", 1.5);
    t->exec("UPDATE [SANTRAL] SET SURE='00:01:30', [NOTE]='2024-03-15'");
    Result<std::unique_ptr<SqlReportRows>> rows = SqlReportRows::open(t->sql(),
        t->db().dialect().translate("SELECT TARIH, SAAT, SURE, [NOTE], MAX(SAAT) AS SON "
                                    "FROM SANTRAL GROUP BY TARIH, SAAT, SURE, [NOTE]"));
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    ASSERT_TRUE((*rows)->next());
    struct Case
    {
        int column;
        QMetaType::Type type;
    };
    const Case cases[] = {
        { 0, QMetaType::QDate },
        { 1, QMetaType::QTime },
        { 2, QMetaType::QString },
        { 3, QMetaType::QString },
        { 4, QMetaType::QTime }, // an expression over a time is read as one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ((*rows)->value(c.column).typeId(), c.type);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("r.xlsx");
    ASSERT_TRUE(ExcelExport::ExportToExcel(**rows, "T", path, ExcelExport::Settings()).ok());
    QProcess unzip;
    unzip.start("unzip", { "-p", path, "xl/sharedStrings.xml" });
    ASSERT_TRUE(unzip.waitForFinished());
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(strings.contains("<t>00:01:30</t>")) << strings.toStdString();
    EXPECT_TRUE(strings.contains("<t>2024-03-15</t>")) << strings.toStdString();
}

INSTANTIATE_ENGINES(ReportOnDatabase);

} // namespace
