/*
 * Runs report templates against the real call table on each database engine and checks what
 * reaches every kind of output, down to the exact text. Each test first seeds the SANTRAL table,
 * through addCall or a direct statement. It then opens rows with SqlReportRows and passes them to
 * the template engine, XmlDataset or ExcelExport, and compares the lines or files produced with
 * literal expectations. Queries are adapted to the engine through its dialect: translate rewrites
 * the SQL and dateLiteral gives the program date's syntax. Rows are consumed in query order, so
 * the groups and totals expected below follow each query's ORDER BY.
 */
#include "TemplateTestSupport.h"

#include "reports/ReportDefinition.h"
#include "reports/ExcelExport.h"
#include "reports/SqlReportRows.h"
#include "reports/TextFileOutput.h"
#include "reports/XmlDataset.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Resolved from the source file's own location through __FILE__, so the fixtures are found
// whatever directory the test binary runs from.
const QString kFixtures = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/fixtures";

// Parameterized over the engines by INSTANTIATE_ENGINES at the end, so every test here runs once
// per engine.
class ReportOnDatabase : public EngineTest
{
protected:
    void addCall(const QDate &day, const QTime &time, const QString &extension,
        const QString &number, double price)
    {
        // The values are bound rather than formatted into the text, so QDate and QTime reach each
        // driver as typed values; other columns are left to the table's defaults.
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
    // load looks for a definition under the home folder's Rpr directory, so the fixture has to be
    // copied there before loading.
    ASSERT_TRUE(QFile::copy(kFixtures + "/IHGTL.RPR", t->homePath() + "/Rpr/IHGTL.RPR"));
    const Result<ReportDefinition> d
        = ReportDefinition::load(t->home(), "IHGTL.RPR", t->db().dialect().isServer());
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_EQ(d->outputKind, 0);
    EXPECT_EQ(d->title.trimmed(), QString::fromUtf8("DAHİLİ HAT GÖRÜŞME TOPLAMLARI RAPORU"));

    ReportContext context = testContext(&t->ui());
    context.home = &t->home();
    // The program date is rendered in the engine's own literal syntax before prepareSql
    // substitutes it for BUGUN; the header below shows it is 15.03.2024.
    context.programDateLiteral = t->db().dialect().dateLiteral(context.programDate);
    // prepareSql rewrites the definition's BUGUN, double quotes and star wildcards, and translate
    // then adapts the result to this engine.
    const QString sql = t->db().dialect().translate(
        ReportDefinition::prepareSql(d->sql, context.programDateLiteral));
    ASSERT_TRUE(ReportDefinition::isQuery(sql));
    Result<std::unique_ptr<SqlReportRows>> rows = SqlReportRows::open(t->sql(), sql);
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();

    CollectingOutputs outputs;
    const ReportResult r
        = RunTemplateReport("IHGTL.RPR", rows->get(), rows->get(), {}, context, outputs);
    ASSERT_TRUE(r.produced) << r.error.toStdString();
    // Three of the five calls remain: the 16 March call is past the program date and 112 is not an
    // outside number.
    EXPECT_EQ(r.recordCount, 3);

    const QString groupRule = " " + QString(39, '_');
    // Group 101 totals 1.50 + 2.25 = 3.75 and the grand total is 3.75 + 10.00 = 13.75; the padding
    // drops from 24 to 23 blanks for 10.00 because that amount is one character wider, which keeps
    // the amounts right-aligned.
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

// The >>>>>>>>>>>>>>> line switches the template to its own query, which the engine opens through
// context.openQuery, so no rows are passed in.
TEST_P(ReportOnDatabase, QuerySwitchAndTextDatesReadAlikeOnBothEngines)
{
    // 0.125 is exact in binary, so the expected 0.13 can only come from rounding half away from
    // zero; rounding half to even would give 0.12.
    addCall({ 2024, 3, 15 }, { 23, 59, 58 }, "101", "0212", 0.125);
    ReportContext context = testContext(&t->ui());
    context.programDateLiteral = t->db().dialect().dateLiteral(context.programDate);
    QSqlDatabase db = t->sql();
    const Dialect &dialect = t->db().dialect();
    // Each query the template runs is translated for this engine. A failure to open is rewrapped
    // as a Result over the base ReportRows type so that its error text reaches the engine. db and
    // dialect are captured by reference and must outlive the engine's use of this callback.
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
    // The date column prints as 15.03.2024 on both engines, and the seconds are not printed.
    EXPECT_EQ(out.lines().first(), " 15.03.202423:59     0.13 ") << "0.125 away from zero";
}

// Other programs open the file as a recordset: the schema names each field with its type and
// width, the records carry their values as attributes, and a float reads back exactly.
TEST_P(ReportOnDatabase, XmlOutputIsAPersistedRowsetOnBothEngines)
{
    // 0.1 + 0.2 is 0.30000000000000004 as a double, so it reads back equal only if written as the
    // shortest text that round-trips exactly.
    addCall({ 2024, 3, 15 }, { 9, 5, 7 }, "101", "02125551234", 0.1 + 0.2);
    addCall({ 2024, 3, 16 }, { 23, 59 }, "102", "0090", 1234.5);
    // Only the 101 call gets units and a duration; both records are checked below.
    t->exec("UPDATE [SANTRAL] SET KONTUR=3, SURE='00:01:30' WHERE ICHAT='101'");
    // ORDER BY TARIH puts the 15 March call first, which is the record that the expected values in
    // fields[] describe.
    Result<std::unique_ptr<SqlReportRows>> rows = SqlReportRows::open(t->sql(),
        "SELECT TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, FIYAT FROM SANTRAL ORDER BY TARIH");
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath("r.xml");
    ASSERT_TRUE(XmlDataset::write(**rows, path).ok());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The namespace declarations and elements are matched as literal text, because programs that
    // read the file as a recordset look for them.
    for (const char *ns : { "xmlns:s=\"uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882\"",
             "xmlns:dt=\"uuid:C2F41010-65B3-11d1-A29F-00AA00C14882\"",
             "xmlns:rs=\"urn:schemas-microsoft-com:rowset\"", "xmlns:z=\"#RowsetSchema\"",
             "<s:Schema id=\"RowsetSchema\">", "<rs:data>" })
        EXPECT_TRUE(text.contains(QLatin1String(ns))) << ns;
    // The server names the fields in lower case.
    EXPECT_TRUE(text.contains("FIYAT=\"0.30000000000000004\"", Qt::CaseInsensitive))
        << "the shortest exact text";
    EXPECT_TRUE(text.contains("FIYAT=\"1234.5\"", Qt::CaseInsensitive));
    // One row element per inserted call.
    EXPECT_EQ(text.count(QRegularExpression("<z:row ")), 2);

    const Result<XmlDataset> back = XmlDataset::read(path);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    // Name, schema type and declared width of one field, plus its value in the first record.
    struct Field
    {
        const char *name;
        const char *type;
        int width;
        QVariant first;
    };
    const Field fields[] = {
        { "TARIH", "date", 6, QDate(2024, 3, 15) },
        { "SAAT", "time", 6, QTime(9, 5, 7) },
        { "ICHAT", "string", 10, "101" },
        { "ARANANNO", "string", 20, "02125551234" },
        { "SURE", "string", 8, "00:01:30" },
        { "KONTUR", "int", 4, qlonglong(3) },
        { "FIYAT", "float", 8, 0.1 + 0.2 },
    };
    ASSERT_EQ(back->fields.size(), std::size(fields));
    ASSERT_EQ(back->records.size(), 2);
    for (int i = 0; i < int(std::size(fields)); ++i) {
        const Field &f = fields[i];
        SCOPED_TRACE(f.name);
        EXPECT_EQ(back->fields.at(i).toUpper(), f.name);
        EXPECT_EQ(back->types.at(i), f.type);
        EXPECT_EQ(back->widths.at(i), f.width);
        // QVariant equality also compares types, so dates, times, qlonglong units and doubles must
        // come back typed, not as text.
        EXPECT_EQ(back->records.at(0).at(i), f.first);
    }
    EXPECT_EQ(back->records.at(1).at(3), QVariant("0090")) << "a dialled number stays text";
    EXPECT_EQ(back->records.at(1).at(6), QVariant(1234.5));
}

// A text column holds what was cut from the call line: a duration stays the text it is in
// the workbook, while days and times of day are dates there.
TEST_P(ReportOnDatabase, ATextColumnStaysTextInTheWorkbook)
{
    addCall({ 2024, 3, 15 }, { 9, 5 }, "101", "0090", 1.5);
    // NOTE is written in brackets for translate to adapt, and it gets date-shaped text to check
    // that a text column is not taken for a date.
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
    // Column types as SqlReportRows reports them before export; the workbook writes from these
    // types.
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
    // Text cells land in the workbook's shared strings, while dates and times do not, so finding
    // both strings there shows both columns stayed text.
    ASSERT_TRUE(ExcelExport::ExportToExcel(**rows, "T", path, ExcelExport::Settings()).ok());
    QProcess unzip;
    // An xlsx workbook is a zip archive: unzip -p prints one member to standard output. The test
    // needs unzip on the path, and waitForFinished fails if the process never starts.
    unzip.start("unzip", { "-p", path, "xl/sharedStrings.xml" });
    ASSERT_TRUE(unzip.waitForFinished());
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(strings.contains("<t>00:01:30</t>")) << strings.toStdString();
    EXPECT_TRUE(strings.contains("<t>2024-03-15</t>")) << strings.toStdString();
}

// Every kind of value a call report writes, read from the engine and written to a text file
// through the same path as a report of millions of calls: the file is what a person gets.
TEST_P(ReportOnDatabase, ValuesOfEveryKindReachTheTextFileAsWritten)
{
    // Day, time, extension, units and price are formatted into the SQL text, so each engine parses
    // them itself and the string NULL inserts SQL NULL. The number and note are bound, and a null
    // QString becomes a NULL note.
    const auto call = [this](const char *day, const char *time, const char *extension,
                          const QString &number, const QString &note, const char *units,
                          const char *price) {
        t->exec(QStringLiteral("INSERT INTO [SANTRAL] (TARIH, SAAT, ICHAT, ARANANNO, NOTE, "
                               "KONTUR, FIYAT) VALUES ('%1', '%2', '%3', ?, ?, %4, %5)")
                    .arg(day, time, extension, units, price),
            { number, note.isNull() ? QVariant() : QVariant(note) });
    };
    call("2024-03-14", "09:05:00", "101", "02125551234", QString::fromUtf8("Çağrı İŞLEM ğüşö"), "3",
        "1.5");
    // A call with every optional value empty or NULL prints blanks after its time but still counts
    // in its group's Adet.
    call("2024-03-14", "23:59:58", "101", "", QString(), "NULL", "NULL");
    // -2.125 prints as -2.13, half away from zero.
    call("2024-03-15", "00:00:00", "102", "[0532]1112233", QString::fromUtf8("ışık ŞEHİR"), "0",
        "-2.125");
    call("2024-03-16", "12:30:00", "102", "00441234567890123456", "a", "12345", "1234567.891");
    // -0.004 rounds to zero and prints as 0.00 with no sign.
    call("2024-03-16", "12:31:00", "103", "112", "", "-1", "-0.004");

    Result<std::unique_ptr<SqlReportRows>> rows = SqlReportRows::open(t->sql(),
        "SELECT ICHAT, TARIH, SAAT, ARANANNO, NOTE, KONTUR, FIYAT FROM SANTRAL "
        "ORDER BY ICHAT, TARIH, SAAT");
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    ReportContext context = testContext(&t->ui());
    CollectingOutputs outputs;
    TemplateEngine engine(context, outputs);
    QTemporaryDir dir;
    const QString path = dir.filePath("calls.txt");
    // The callback supplies the file path; here it is always the temporary file.
    TextFileOutput output([&path] { return std::optional<QString>(path); });
    const ReportJob job { "CALLS.RPR", ReportDestination::TextFile, {} };
    // The output is begun with the job before the engine writes any line to it.
    ASSERT_TRUE(output.begin(job).ok());
    const ReportResult r = engine.runLines("CALLS.RPR",
        { "Dahili Tarih      Saat  Numara       Not        Kontur  Tutar",
            "{[^ICHAT][TARIH     ][SAAT][ARANANNO    ][NOTE      ][+KONTUR][$FIYAT      ]}" },
        nullptr, rows->get(), output, job);
    ASSERT_TRUE(r.produced) << r.error.toStdString();
    EXPECT_EQ(r.recordCount, 5);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString rule = " " + QString(75, '_');
    // Group 102 sums 0 + 12345 = 12,345 units and -2.125 + 1234567.891 = 1234565.766, shown as
    // 1,234,565.77. The grand totals are 3 + 12345 - 1 = 12,347 units and 1.5 + 1234565.766 -
    // 0.004 = 1234567.262, shown as 1,234,567.26.
    const QStringList expected = {
        "Dahili Tarih      Saat  Numara       Not        Kontur  Tutar",
        " Grup : 101",
        " ..........",
        QString::fromUtf8(" 101     14.03.2024  09:05 02125551234   Çağrı İŞLEM         3          1.50 "),
        " 101     14.03.2024  23:59" + blanks(51),
        rule,
        " Adet :    2" + blanks(49) + "3          1.50 ",
        "",
        " Grup : 102",
        " ..........",
        // Brackets in a value are blanked; a value wider than its place is cut.
        QString::fromUtf8(" 102     15.03.2024  00:00  0532 1112233 ışık ŞEHİR          0         -2.13 "),
        " 102     16.03.2024  12:30 00441234567890a              12,345  1,234,567.89 ",
        rule,
        " Adet :    2" + blanks(44) + "12,345  1,234,565.77 ",
        "",
        " Grup : 103",
        " ..........",
        " 103     16.03.2024  12:31 112                              -1          0.00 ",
        rule,
        " Adet :    1" + blanks(48) + "-1          0.00 ",
        "",
        " " + QString(75, '='),
        blanks(56) + "12,347  1,234,567.26 ",
        " ",
        " _______________",
        " Listelenen    5",
        " ",
    };
    // The file ends with a newline, so splitting on LF leaves one trailing empty string.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split('\n'), expected + QStringList { "" });
}

INSTANTIATE_ENGINES(ReportOnDatabase);

} // namespace
