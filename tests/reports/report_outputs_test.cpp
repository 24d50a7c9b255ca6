/*
 * Tests the report outputs: Excel workbooks, XML dataset files, text files, raw printer bytes and
 * spooling, and the paged print layout. ListReportRows supplies records to the exporters.
 * StoppedRows reports itself cancelled, which shows that an unfinished run leaves an earlier file
 * in place. Workbook contents are read back through the external unzip program, so that test needs
 * unzip on the path. Raw printing results are compared with RawPrintLayout::bytes for the same
 * lines and settings.
 */
#include "data/HomeFolder.h"
#include "data/TextCodec.h"
#include "reports/ExcelExport.h"
#include "reports/ListReportRows.h"
#include "reports/PrintLayout.h"
#include "reports/RawPrintLayout.h"
#include "reports/RawPrinterOutput.h"
#include "reports/TTranPrn.h"
#include "reports/TextFileOutput.h"
#include "reports/XmlDataset.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// unzip -p writes the member to standard output. If unzip cannot run, the result is empty, which
// the sheet check reports.
QString unzipped(const QString &zip, const QString &member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), { QStringLiteral("-p"), zip, member });
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives an empty array for a file that cannot be opened, so a missing file simply compares
// unequal.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A dataset of `columns` fields: the first a name, the second an amount, the rest codes.
ListReportRows wideRows(int columns)
{
    QStringList fields { QStringLiteral("AD"), QStringLiteral("TUTAR") };
    // Extra fields are named after their 1-based column: K3 up to Kn.
    for (int c = 2; c < columns; ++c)
        fields << QStringLiteral("K%1").arg(c + 1);
    QList<QVariantList> records;
    const QStringList names { QString::fromUtf8("Şükrü Işık"), QStringLiteral("A&B <Ltd>"),
        QStringLiteral("Zeynep") };
    for (int r = 0; r < names.size(); ++r) {
        // Amounts are 1000.25, 2000.5 and 3000.75, which sum to the 6001.5 checked in the
        // workbook. The names include non-ASCII letters and XML-special characters.
        QVariantList record { names[r], 1000.25 * (r + 1) };
        for (int c = 2; c < columns; ++c)
            record << QStringLiteral("r%1c%2").arg(r).arg(c + 1);
        records << record;
    }
    return ListReportRows(fields, records);
}

// Column numbers are 1-based. Anything below 1 gives A and anything above 702 gives ZZ. 27 gives
// AA (26 + 1), and 53 gives BA (2 × 26 + 1).
TEST(ExcelExportTest, ColumnLettersOfTheHeaderBlock)
{
    const struct
    {
        int n;
        const char *name;
    } cases[] = {
        { -3, "A" },
        { 0, "A" },
        { 1, "A" },
        { 26, "Z" },
        { 27, "AA" },
        { 30, "AD" },
        { 52, "AZ" },
        { 53, "BA" },
        { 702, "ZZ" },
        { 703, "ZZ" },
        { 5000, "ZZ" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExcelColumnName(c.n), QLatin1String(c.name)) << c.n;
}

TEST(ExcelExportTest, WorkbookReadsBackWithHeaderBlockEveryRowAndColours)
{
    QTemporaryDir dir;
    const QString title = QStringLiteral("  Dahili Hat Görüşme Toplamları Raporu Mart  ");
    const struct
    {
        bool colours;
        bool allFields;
    } cases[] = { { true, false }, { false, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.colours);
        const QString path = dir.filePath(QStringLiteral("r%1.xlsx").arg(c.colours));
        ListReportRows rows = wideRows(30);
        // Reading one record first checks that the exporter starts again from the first record.
        rows.next(); // a source already read is rewound
        ExcelExport::Settings s;
        s.backgroundColours = c.colours;
        s.now = QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7));
        const Status st = c.allFields ? ExcelExport::ExportAllFieldsToExcel(rows, title, path, s)
                                      : ExcelExport::ExportToExcel(rows, title, path, s);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();

        const QString strings = unzipped(path, QStringLiteral("xl/sharedStrings.xml"));
        const QString sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QString book = unzipped(path, QStringLiteral("xl/workbook.xml"));
        const QString styles = unzipped(path, QStringLiteral("xl/styles.xml"));
        ASSERT_FALSE(sheet.isEmpty()) << "unzip could not read the workbook";

        // The title is cut to 30 characters for the sheet, shown whole over A3:AD3.
        const QString sheetName
            = c.allFields ? QStringLiteral("Varnelo") : title.left(30).trimmed();
        EXPECT_TRUE(book.contains("name=\"" + sheetName + "\"")) << book.toStdString();
        // The date and time come from s.now. & and < are written as XML entities.
        for (const QString &text : { QStringLiteral("Varnelo"), title.trimmed(),
                 QStringLiteral("15.03.2024"), QStringLiteral("09:05:07"),
                 QString::fromUtf8("Şükrü Işık"), QStringLiteral("A&amp;B &lt;Ltd&gt;"),
                 QStringLiteral("Zeynep"), QStringLiteral("K30"), QStringLiteral("r2c30") })
            EXPECT_TRUE(strings.contains(text)) << text.toStdString();
        // With 30 columns the header block spans A to AD, and the title is merged across row 3.
        EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A3:AD3\"/>"));
        EXPECT_TRUE(sheet.contains("<c r=\"AD1\"") && sheet.contains("<c r=\"AD2\""));
        // Titles on row 5, data on rows 6 to 8, the sum on row 9.
        EXPECT_TRUE(sheet.contains("<c r=\"B5\"") && sheet.contains("<c r=\"AD8\""));
        // Both the formula and its cached value are checked.
        EXPECT_TRUE(sheet.contains("<f>SUM(B6:B8)</f><v>6001.5</v>")) << sheet.toStdString();
        EXPECT_EQ(sheet.contains("<cols>"), !c.allFields); // fitted widths
        EXPECT_EQ(styles.contains("FFFFFFCC"), c.colours); // the data background
    }
}

TEST(ExcelExportTest, UnwritablePathFailsWithThePath)
{
    ListReportRows rows = wideRows(2);
    const Status s = ExcelExport::ExportToExcel(
        rows, "T", "/nonexistent-folder/x.xlsx", ExcelExport::Settings());
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("/nonexistent-folder/x.xlsx"));
}

// ICHAT stays text although its values look numeric. FIYAT$ and ADET are marked numeric. An int
// reads back as qlonglong and a QDate as a QDate. The tiny negative double must come back exactly.
TEST(XmlDatasetTest, RoundTripKeepsFieldsNumbersNullsAndText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("d.xml");
    ListReportRows rows({ "ICHAT", "FIYAT$", "ADET", "TARIH", "NOT" },
        { { "101", 1.1, 3, QDate(2024, 3, 15), QString::fromUtf8("<İğ & \"ş\">") },
            { "0090", -2.5e-7, QVariant(), QDate(2024, 1, 2), QVariant() } });
    ASSERT_TRUE(XmlDataset::write(rows, path).ok());
    const Result<XmlDataset> d = XmlDataset::read(path);
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_EQ(d->fields, QStringList({ "ICHAT", "FIYAT$", "ADET", "TARIH", "NOT" }));
    EXPECT_EQ(d->numeric, QList<bool>({ false, true, true, false, false }));
    ASSERT_EQ(d->records.size(), 2);
    EXPECT_EQ(d->records[0],
        QVariantList(
            { "101", 1.1, qlonglong(3), QDate(2024, 3, 15), QString::fromUtf8("<İğ & \"ş\">") }));
    // A dialled number stays text, leading zeros and all; nulls stay null.
    EXPECT_EQ(d->records[1][0], QVariant("0090"));
    EXPECT_EQ(d->records[1][1].toDouble(), -2.5e-7);
    EXPECT_TRUE(d->records[1][2].isNull());
    EXPECT_TRUE(d->records[1][4].isNull());
    EXPECT_TRUE(readAll(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

// Rows whose reader was stopped (the progress window's Vazgeç) after they were read.
class StoppedRows : public ListReportRows
{
public:
    using ListReportRows::ListReportRows;
    bool cancelled() const override { return true; }
};

QList<QVariantList> oneRecord()
{
    return { QVariantList { QStringLiteral("Zeynep") } };
}

// A report written to a file takes the place of an earlier file of that name only when it
// is complete: a stopped or failed run leaves the earlier one as it was, and nothing beside.
TEST(FileOutputsTest, AStoppedRunLeavesTheEarlierFile)
{
    using Write = std::function<Status(const QString &path, bool stop)>;
    const struct
    {
        const char *name;
        Write write;
    } cases[] = {
        {"txt",
            [](const QString &path, bool stop) {
                // The chooser always returns this path. begin opens the output, and then either
                // finish completes it or abort drops it.
                TextFileOutput out([path] { return std::optional<QString>(path); });
                const ReportJob job;
                if (Status s = out.begin(job); !s)
                    return s;
                out.addLine(QStringLiteral("yeni rapor"));
                if (!stop)
                    return out.finish(job, nullptr);
                out.abort();
                return Status::failure(QStringLiteral("durduruldu"));
            }},
        {"xml",
            [](const QString &path, bool stop) {
                StoppedRows stopped(QStringList { "AD" }, oneRecord());
                ListReportRows rows(QStringList { "AD" }, oneRecord());
                return XmlDataset::write(stop ? stopped : rows, path);
            }},
        {"xlsx",
            [](const QString &path, bool stop) {
                StoppedRows stopped(QStringList { "AD" }, oneRecord());
                ListReportRows rows(QStringList { "AD" }, oneRecord());
                return ExcelExport::ExportToExcel(
                    stop ? stopped : rows, "T", path, ExcelExport::Settings());
            }},
    };
    for (const auto &c : cases) {
        for (const bool stop : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (stop ? " stopped" : " complete"));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("rapor.") + c.name);
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("eski rapor");
            earlier.close();

            const Status s = c.write(path, stop);
            EXPECT_EQ(s.ok(), !stop) << s.error().toStdString();
            EXPECT_EQ(readAll(path) == "eski rapor", stop);
            // Hidden files are listed too, so a temporary file left beside the report would make
            // the lists differ.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                QStringList({ QFileInfo(path).fileName() }));
        }
    }
}

// A report of `count` body lines under a title and the two column headings.
QStringList report(int count)
{
    QStringList lines { QString::fromUtf8("  ÇAĞRI LİSTESİ"), "", "Dahili Numara",
        "------ ------" };
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1 %2").arg(i, 6).arg(i * 7, 6);
    return lines;
}

QList<QByteArray> rawLines(const QByteArray &bytes)
{
    // Splitting leaves an empty piece after the final LF, and that piece is dropped. Every line
    // ends in CR LF, so chopping one byte removes the CR.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    for (QByteArray &l : lines)
        l.chop(1); // the CR
    return lines;
}

TEST(RawPrintLayoutTest, PagesConvertedBrokenAndHeaded)
{
    RawPrintSettings s; // 55 lines, condensed, final form feed
    const QList<QByteArray> out = rawLines(RawPrintLayout::bytes(report(150), {}, {}, s));
    // The underline "-- --" found at line 3 makes lines 2 and 3 the page header.
    ASSERT_EQ(out.size(), 154 + 4 + 1);
    // The first line is written in CP857, with the condensed command byte 0x0f appended.
    EXPECT_EQ(out[0], TextCodec::encodeCp857(QString::fromUtf8("  ÇAĞRI LİSTESİ")) + '\x0f');
    EXPECT_EQ(out[0].mid(2, 4), QByteArray("\x80\x41\xa6\x52", 4)); // CP857, not UTF-8
    for (int i : { 54, 108 }) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(out[i].endsWith('\f'));
        EXPECT_EQ(out[i + 1], "Dahili Numara");
        EXPECT_EQ(out[i + 2], "------ ------");
    }
    int feeds = 0;
    for (const QByteArray &l : out)
        feeds += l.count('\f');
    // Two page breaks plus the final form feed.
    EXPECT_EQ(feeds, 3);
    EXPECT_EQ(out.last(), "\f");
}

TEST(RawPrintLayoutTest, SettingsThatTurnOffBreaksAndCommands)
{
    const struct
    {
        int perPage;
        bool condensed;
        bool finalFeed;
        int feeds;
    } cases[] = {
        { 0, false, false, 0 }, // 0: no pagination
        { 1, false, true, 1 }, // 1 leaves no lines between breaks: no pagination either
        { 55, false, false, 2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.perPage);
        const RawPrintSettings s { c.perPage, c.condensed, c.finalFeed };
        const QByteArray bytes = RawPrintLayout::bytes(report(120), "H1", "H2", s);
        EXPECT_EQ(bytes.count('\f'), c.feeds);
        // Condensed is off in every case, so the command byte never appears.
        EXPECT_EQ(bytes.count('\x0f'), 0);
    }
    // No lines give no bytes, even though the default settings ask for a final form feed.
    EXPECT_TRUE(RawPrintLayout::bytes({}, {}, {}, RawPrintSettings()).isEmpty());
}

// PrintLinesRaw writes Temp/Dokum0.Txt in the home folder and sends the same bytes to the device
// path.
TEST(RawPrintTest, LinesGoThroughTheDokumFileToADevice)
{
    QTemporaryDir dir;
    HomeFolder home(dir.path());
    const QString device = dir.filePath("lp0");
    // The device is an ordinary file here, so what was sent can be read back.
    QFile(device).open(QIODevice::WriteOnly);
    const RawPrintSettings s;
    ASSERT_TRUE(PrintLinesRaw(home, report(60), {}, {}, s, device).ok());
    const QByteArray expected = RawPrintLayout::bytes(report(60), {}, {}, s);
    EXPECT_EQ(readAll(device), expected);
    EXPECT_EQ(readAll(dir.filePath("Temp/Dokum0.Txt")), expected);

    // An empty report prints nothing, not even a form feed.
    QFile(device).resize(0);
    ASSERT_TRUE(PrintLinesRaw(home, {}, {}, {}, s, device).ok());
    EXPECT_TRUE(readAll(device).isEmpty());
}

// Print failures start with a fixed tag. A missing source file gives Error:OpenFile!. A printer
// path that cannot be opened, an empty printer name, and, for the name kuyruk, a spool program
// that cannot start or that exits with failure (false) all give Error:OpenPrinter!.
TEST(RawPrintTest, PrinterFailuresAreNamed)
{
    QTemporaryDir dir;
    QFile(dir.filePath("f")).open(QIODevice::WriteOnly);
    const struct
    {
        QString file, printer, program;
        const char *error;
    } cases[] = {
        { dir.filePath("f"), "/nonexistent/lp0", "lp", "Error:OpenPrinter!" },
        { dir.filePath("yok"), "/dev/null", "lp", "Error:OpenFile!" },
        { dir.filePath("f"), "kuyruk", dir.filePath("no-such-lp"), "Error:OpenPrinter!" },
        { dir.filePath("f"), "kuyruk", "false", "Error:OpenPrinter!" },
        { dir.filePath("f"), "", "lp", "Error:OpenPrinter!" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.printer.toStdString() + " " + c.program.toStdString());
        TTranPrn prn;
        prn.FileName = c.file;
        prn.PrinterName = c.printer;
        prn.spoolProgram = c.program;
        const Status s = prn.Print();
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().startsWith(c.error)) << s.error().toStdString();
    }
}

// The first body line of each page, and whether the page ends with a page number.
TEST(PrintLayoutTest, BreaksFollowTheShrinkingPageLength)
{
    const QStringList lines = report(230); // 234 lines, the underline at 3
    // A page length of 75. Each page but the last ends with an underline line and a " Sayfa : n "
    // footer. On later pages the body starts at index 5, after the repeated heading.
    const QList<PrintLayout::Page> pages = PrintLayout::pages(lines, 75);
    ASSERT_EQ(pages.size(), 4);
    // Breaks come before lines 75, 144 and 216: 72 lines per page after the first.
    const int firstOfPage[] = { 0, 75, 144, 216 };
    for (int p = 1; p < 4; ++p) {
        SCOPED_TRACE(p);
        const PrintLayout::Page &prev = pages[p - 1];
        EXPECT_EQ(prev.last().text, QStringLiteral(" Sayfa : %1 ").arg(p));
        EXPECT_EQ(prev[prev.size() - 2], (PrintLayout::Line { " ___________", true }));
        EXPECT_EQ(pages[p][3], (PrintLayout::Line { "Dahili Numara", true }));
        EXPECT_EQ(pages[p][5], (PrintLayout::Line { lines[firstOfPage[p]], false }));
    }
    // The last page is filled up to its footer.
    EXPECT_EQ(pages[3].last().text, " Sayfa : 4");
    // 234 % 72 = 18 body lines are left for the last page. Blank lines fill 72 − 18 − 2 = 52
    // places, and two footer lines follow. The last footer has no trailing space.
    EXPECT_EQ(pages[3].size(), 5 + (234 - 216) + (72 - 234 % 72 - 2) + 2);
    // Lines above the underline are bold, body lines not.
    EXPECT_TRUE(pages[0][0].bold);
    EXPECT_FALSE(pages[0][4].bold);
}

TEST(PrintLayoutTest, TotalsBoldAndReportsWithoutHeadingsUnbroken)
{
    QStringList lines = report(3);
    lines << " ====="
          << "   21";
    // On the first page each input line keeps its index: 6 is the last body line, and 7 and 8 come
    // after the " =====" line.
    const PrintLayout::Page page = PrintLayout::pages(lines, 75).first();
    EXPECT_FALSE(page[6].bold);
    EXPECT_TRUE(page[7].bold);
    EXPECT_TRUE(page[8].bold);

    // Without an underline there is no heading, so 200 lines stay on one page with no footer.
    QStringList plain;
    for (int i = 0; i < 200; ++i)
        plain << QString::number(i);
    const QList<PrintLayout::Page> pages = PrintLayout::pages(plain, 75);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].size(), 200); // no footer, no page number
}

// Landscape shortens 75 to 53. Lengths under 4, and a landscape 5, give 0, which means no breaks.
TEST(PrintLayoutTest, PageLengths)
{
    const struct
    {
        int perPage;
        bool landscape;
        int length;
    } cases[] = {
        { 75, false, 75 },
        { 75, true, 53 },
        { 4, false, 4 },
        { 3, false, 0 },
        { 0, false, 0 },
        { -5, false, 0 },
        { 5, true, 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrintLayout::pageLength(c.perPage, c.landscape), c.length) << c.perPage;
}

} // namespace
