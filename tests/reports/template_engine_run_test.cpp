/*
 * Exercises the template engine over whole runs: how it reads records, asks about missing fields,
 * survives malformed layouts, feeds query switches, picks a destination and finds its template
 * file. EngineCall drives TemplateEngine::runLines directly over an in-memory layout and collects
 * the printed lines. The EngineRun fixture instead writes template bytes into a temporary home's
 * Tsr folder and goes through RunTemplateReport with collecting outputs or with FileOutputs.
 * FileOutputs hands out a TextFileOutput for the text file destination only. CountingRows wraps
 * the record list to count next and rewind calls.
 */
#include "TemplateTestSupport.h"

#include "data/HomeFolder.h"
#include "reports/ReportDestination.h"
#include "reports/TextFileOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Counts how the engine reads its records: forward only, each once.
class CountingRows : public ListReportRows
{
public:
    using ListReportRows::ListReportRows;
    bool next() override
    {
        ++nexts;
        return ListReportRows::next();
    }
    Status rewind() override
    {
        ++rewinds;
        return ListReportRows::rewind();
    }
    // nexts includes the final call that reports the end, so n records read once give n + 1.
    int nexts = 0;
    int rewinds = 0;
};

// Holds what one engine call needs; ui is declared before context, so testContext receives the
// address of an already built member.
struct EngineCall
{
    ScriptedUserInterface ui;
    ReportContext context = testContext(&ui);
    CollectingOutputs outputs;
    LineListOutput out;
    ReportResult result;

    // Builds a fresh engine for each call and keeps its ReportResult in result for the test to
    // inspect.
    QStringList run(const QStringList &layout, ReportRows *header, ReportRows *detail,
        const QString &name = QStringLiteral("T.RPR"))
    {
        TemplateEngine engine(context, outputs);
        result = engine.runLines(
            name, layout, header, detail, out, ReportJob { name, ReportDestination::Window, {} });
        return out.lines();
    }
};

TEST(TemplateEngine, MissingDetailFieldIsAskedOnTheFirstRecordAndOnceAfter)
{
    EngineCall r;
    // Exactly two answers are queued, one for each of the two questions expected below.
    r.ui.answers << UserInterface::Answer::Yes << UserInterface::Answer::Yes;
    ListReportRows rows({ "ICHAT" }, { { "101" }, { "102" }, { "103" } });
    const QStringList lines = r.run({ "{[ICHAT][YOK][3X]}" }, &rows, &rows);
    ASSERT_TRUE(r.result.produced) << r.result.error.toStdString();
    EXPECT_EQ(r.ui.texts("question"),
        QStringList({ "YOK isimli alan hatali ; Devam Edilsin mi ?",
            "YOK isimli alan hatali ; Devam Edilsin mi ?" }))
        << "a name beginning with 3 is never asked about";
    // Braces print as blanks, and each value fills its bracket's width left-aligned. That gives
    // the opening blank, 101 padded to the seven of [ICHAT], [YOK] and [3X] blank, and the closing
    // blank: 18 characters.
    EXPECT_EQ(lines.first(), " 101" + blanks(14));
}

TEST(TemplateEngine, AnsweringNoToAMissingFieldEndsTheRunWithNothingOutput)
{
    EngineCall r;
    // No stops the run before anything is written, the title line included.
    r.ui.answers << UserInterface::Answer::No;
    ListReportRows rows({ "ICHAT" }, { { "101" } });
    const QStringList lines = r.run({ "Baslik", "{[ICHAT][YOK]}" }, &rows, &rows);
    EXPECT_FALSE(r.result.produced);
    EXPECT_TRUE(r.result.error.contains("YOK"));
    EXPECT_TRUE(lines.isEmpty());
}

TEST(TemplateEngine, MoreThanTwoHundredDetailColumnsAreRefusedWhole)
{
    EngineCall r;
    ListReportRows rows({ "A" }, { { 1 } });
    QString detail = "{";
    // One column over two hundred rejects the layout before any line, the title included, is
    // output.
    for (int i = 0; i < 201; ++i)
        detail += "[+A]";
    detail += "}";
    const QStringList lines = r.run({ "Baslik", detail }, &rows, &rows);
    EXPECT_FALSE(r.result.produced);
    EXPECT_TRUE(r.result.error.contains("201")) << r.result.error.toStdString();
    EXPECT_TRUE(lines.isEmpty());

    EngineCall ok;
    detail = "{" + QString("[+A]").repeated(200) + "}";
    ok.run({ detail }, &rows, &rows);
    EXPECT_TRUE(ok.result.produced) << "two hundred columns are still totalled";
}

TEST(TemplateEngine, MalformedLayoutsGiveABestEffortReport)
{
    struct Case
    {
        const char *what;
        QString line;
        QString expected; // first output line
    };
    // Text the engine cannot read as a placeholder or a printer code is copied as it stands. A
    // bracket it can read is replaced across its full width: [] prints UNDEFINED cut to two
    // places, the 5007-wide placeholder pads 101 with 5004 blanks, and angle brackets holding no
    // codes turn into as many blanks as they are wide.
    const Case cases[] = {
        { "unclosed bracket", "Toplam [ICHAT", "Toplam [ICHAT" },
        { "empty brackets", "[]", "UN" },
        { "stray closing bracket", "a]b[ICHAT]", "a]b101    " },
        { "control bytes", QString::fromLatin1("\x01\x02[ICHAT]\x7f", 10),
            QString::fromLatin1("\x01\x02") + "101    " + QChar(0x7f) },
        { "nul byte", QString(QChar(0)) + "[ICHAT]", QString(QChar(0)) + "101    " },
        { "wide placeholder", "[ICHAT" + blanks(5000) + "]", "101" + blanks(5004) },
        { "closing angle first", "a > b <c", "a > b <c" },
        { "letters as codes", "<ABC>x", blanks(5) + "x" },
        { "code above 255", "<999>x", blanks(5) + "x" },
    };
    for (const Case &c : cases) {
        EngineCall r;
        ListReportRows rows({ "ICHAT" }, { { "101" } });
        const QStringList lines = r.run({ c.line }, &rows, &rows);
        ASSERT_TRUE(r.result.produced) << c.what;
        ASSERT_FALSE(lines.isEmpty()) << c.what;
        EXPECT_EQ(lines.first(), c.expected) << c.what;
    }

    EngineCall r;
    ListReportRows rows({ "ICHAT" }, { { "101" } });
    // A closing brace before the opening one, a marker on the last line, a detail line
    // without placeholders: none of them may stop the run.
    r.run({ "}x{[ICHAT]", "{}", ">>>>>>>>>>>>>>>" }, &rows, &rows);
    EXPECT_TRUE(r.result.produced) << r.result.error.toStdString();
}

TEST(TemplateEngine, MalformedPrinterCodesAreReportedOncePerRun)
{
    EngineCall r;
    // Codes are three-digit numbers. <02701> holds one whole code, 027, printed as ESC, plus a
    // leftover 01, and <0x> holds none. Each bracket still becomes blanks of its own width, and
    // the format warning is shown once for both lines.
    const QStringList lines = r.run({ "<02701>x", "<0x>y" }, nullptr, nullptr);
    EXPECT_EQ(lines, QStringList({ "\x1b" + blanks(7) + "x", blanks(4) + "y" }));
    EXPECT_EQ(r.ui.texts("info"),
        QStringList(
            { QString::fromUtf8("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı") }));
}

TEST(TemplateEngine, QuerySwitchFeedsTheFollowingDetailLine)
{
    EngineCall r;
    QString received;
    r.context.extraConditions = "GRUBU = 'A'";
    // openQuery records the SQL it receives and answers with two fixed records.
    r.context.openQuery = [&](const QString &sql) -> Result<std::unique_ptr<ReportRows>> {
        received = sql;
        return std::unique_ptr<ReportRows>(std::make_unique<ListReportRows>(
            QStringList { "ICHAT" }, QList<QVariantList> { { "201" }, { "202" } }));
    };
    ListReportRows header({ "ICHAT" }, { { "101" } });
    // The line of fifteen '>' marks the next line as SQL. That line is not printed, and its
    // records feed the following detail line in place of the detail rows passed in.
    const QStringList lines
        = r.run({ "[ICHAT]", ">>>>>>>>>>>>>>>", "SELECT ICHAT FROM ICHAT WHERE KODU <= BUGUN",
                    "{[ICHAT]}" },
            &header, &header);
    // The extra conditions go in right after WHERE, joined to the query's own condition by AND,
    // and BUGUN becomes the quoted program date.
    EXPECT_EQ(received, "SELECT ICHAT FROM ICHAT WHERE GRUBU = 'A' AND KODU <= '2024-03-15'");
    EXPECT_EQ(lines.mid(0, 3), QStringList({ "101    ", " 201     ", " 202     " }));

    EngineCall failing;
    failing.context.openQuery = [](const QString &) -> Result<std::unique_ptr<ReportRows>> {
        return Result<std::unique_ptr<ReportRows>>::failure("no such table: X");
    };
    // A failing query ends the run with the query's own error text and no output, not even the
    // title.
    failing.run({ "Baslik", ">>>>>>>>>>>>>>>", "SELECT * FROM X", "{[A]}" }, &header, &header);
    EXPECT_FALSE(failing.result.produced);
    EXPECT_EQ(failing.result.error, "no such table: X");
    EXPECT_TRUE(failing.out.lines().isEmpty());
}

TEST(TemplateEngine, RecordsAreReadForwardOnlyAndOnce)
{
    QList<QVariantList> records;
    // ICHAT cycles through 100 to 106, so with ^ICHAT the group changes on every record.
    for (int i = 0; i < 1000; ++i)
        records << QVariantList { QString::number(100 + i % 7), i };
    CountingRows rows({ "ICHAT", "KONTUR" }, records);
    EngineCall r;
    r.run({ "[ICHAT]", "{[^ICHAT][+KONTUR]}", "[ICHAT]" }, &rows, &rows);
    ASSERT_TRUE(r.result.produced);
    EXPECT_EQ(rows.rewinds, 0);
    EXPECT_EQ(rows.nexts, 1001) << "each record once, and the end";
    EXPECT_EQ(r.out.lines().first(), "100    ");
    EXPECT_EQ(r.out.lines().last(), "100    ") << "after the detail line: the first record";

    // A second detail line over the same records reads them again from the start.
    CountingRows twice({ "ICHAT" }, { { "1" }, { "2" } });
    EngineCall again;
    // The second detail line rewinds once and reads the same two records again, yet recordCount
    // stays 2, not 4.
    again.run({ "{[ICHAT]}", "{[ICHAT]}" }, &twice, &twice);
    EXPECT_EQ(twice.rewinds, 1);
    EXPECT_EQ(again.result.recordCount, 2);
}

TEST(TemplateEngine, HeadingLinesAreHandedToTheOutput)
{
    EngineCall r;
    ListReportRows rows({ "A" }, {});
    // The first line is the title; the two lines between it and the detail line are handed to the
    // output as its heading lines.
    r.run({ "Baslik", "Kolon", "-----", "{[A]}" }, &rows, &rows);
    EXPECT_EQ(r.out.headingLine1(), "Kolon");
    EXPECT_EQ(r.out.headingLine2(), "-----");
}

struct DestinationCase
{
    const char *name;
    int kind;
    int invoice;
    ReportDestination expected;
};

TEST(ReportDestination, ByTemplateAndOutputKind)
{
    using D = ReportDestination;
    // The destination depends on the extension, read without regard to case, on the output kind
    // and on the invoice setting. .Lst kind 5 goes to FastReport3Layout but kind 9 to None, and
    // FFATURA.RPF kind 9 stays in the Window. With kind 0, Tcin.Rpf under invoice 1 goes to the
    // printer, and OZFAT.RPF under 3 and 4 goes to Excel and a text file.
    const DestinationCase cases[] = {
        { "A.RPR", 0, 0, D::Window },
        { "A.RPR", 1, 0, D::AutomaticLayout },
        { "A.RPR", 2, 0, D::Excel },
        { "A.RPR", 3, 0, D::TextFile },
        { "A.RPR", 5, 0, D::Xml },
        { "A.RPR", 9, 0, D::DirectPrinter },
        { "A.RPR", 6, 0, D::None },
        { "A.SBL", 9, 0, D::DirectPrinter },
        { "TANIM.Lst", 5, 0, D::FastReport3Layout },
        { "TANIM.LST", 9, 0, D::None },
        { "TANIM.lst", 2, 0, D::Excel },
        { "KART.RPF", 0, 0, D::Window },
        { "KART.RPF", 9, 0, D::DirectPrinter },
        { "Tcin.Rpf", 0, 1, D::DirectPrinter },
        { "FFATURA.RPF", 9, 0, D::Window },
        { "OZFAT.RPF", 0, 3, D::Excel },
        { "OZFAT.RPF", 0, 4, D::TextFile },
        { "OZFAT.RPF", 0, 2, D::Window },
    };
    for (const DestinationCase &c : cases)
        EXPECT_EQ(destinationFor(c.name, c.kind, c.invoice), c.expected)
            << c.name << " kind " << c.kind;
}

class EngineRun : public testing::Test
{
protected:
    // Each test gets its own temporary home with an empty Tsr folder, where templates are looked
    // up.
    void SetUp() override
    {
        home = std::make_unique<HomeFolder>(dir.path());
        context.home = home.get();
        QDir(dir.path()).mkpath("Tsr");
    }
    // Writes raw bytes so tests control encoding and line endings; a failed open ends only this
    // helper, not the calling test.
    void writeTemplate(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.path() + "/Tsr/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
    std::unique_ptr<HomeFolder> home;
    ScriptedUserInterface ui;
    ReportContext context = testContext(&ui);
    CollectingOutputs outputs;
};

TEST_F(EngineRun, MissingTemplateIsAnErrorAndNothingIsOutput)
{
    ListReportRows rows({ "A" }, {});
    const ReportResult r = RunTemplateReport("YOK.Lst", &rows, &rows, {}, context, outputs);
    EXPECT_FALSE(r.produced);
    // The error names the full path under Tsr, and no output is finished.
    EXPECT_EQ(r.error, home->filePath("Tsr/YOK.Lst") + " Form Dosyasi Bulunamadi");
    EXPECT_TRUE(outputs.finished.empty());
}

TEST_F(EngineRun, TemplateIsReadFromTsrInWindows1254)
{
    // Windows-1254 bytes with CRLF endings: the lower-case name below must still find this
    // upper-case file, and the first line must decode to Turkish letters with the CR gone.
    writeTemplate("LISTE.RPR", "Ba\xfelik \xdd\xfe\r\n{[A]}\r\n");
    ListReportRows rows({ "A" }, { { "x" } });
    const ReportResult r = RunTemplateReport("liste.rpr", &rows, &rows, {}, context, outputs);
    ASSERT_TRUE(r.produced) << r.error.toStdString();
    EXPECT_EQ(r.destination, ReportDestination::Window);
    EXPECT_EQ(outputs.lines(ReportDestination::Window).first(), QString::fromUtf8("Başlik İş"));
}

TEST_F(EngineRun, RecordTemplateOutsideThePrinterGoesToTheWindow)
{
    writeTemplate("KART.RPF", "[A]\n");
    ListReportRows rows({ "A" }, { { "x" } });
    context.outputKind = OutputKind::Excel;
    // context is passed by reference and the run rewrites its outputKind: a .RPF template outside
    // the printer falls back to TextWindow, and the three-wide [A] prints x and two blanks.
    const ReportResult r = RunTemplateReport("KART.RPF", &rows, nullptr, {}, context, outputs);
    EXPECT_EQ(context.outputKind, OutputKind::TextWindow);
    EXPECT_EQ(outputs.lines(ReportDestination::Window), QStringList({ "x  " }));
    EXPECT_TRUE(r.produced);
}

TEST_F(EngineRun, DefinitionToExcelTakesTheRecordsWithoutALayout)
{
    ListReportRows rows({ "A" }, { { "x" } });
    context.outputKind = OutputKind::Excel;
    // YOK.RPR does not exist, yet with Excel output the run still succeeds and finishes exactly
    // one Excel output.
    const ReportResult r = RunTemplateReport("YOK.RPR", &rows, &rows, {}, context, outputs);
    EXPECT_TRUE(r.produced) << "no layout is needed";
    EXPECT_EQ(outputs.finished[ReportDestination::Excel], 1);
}

TEST_F(EngineRun, ListTemplateDesignNeedsThePassword)
{
    writeTemplate("TANIM.Lst", "[A]\n");
    context.outputKind = OutputKind::ChartOrDesign;
    QString opened;
    context.openForEditing = [&](const QString &path) { opened = path; };
    // The editor opens only when askPassword returns true for the name it is asked about; a
    // refusal produces nothing, opens nothing and finishes no output.
    context.askPassword = [](const QString &name) { return name == "Liste Çıktı Tasarımı"; };
    ReportResult r = RunTemplateReport("TANIM.Lst", nullptr, nullptr, {}, context, outputs);
    EXPECT_EQ(r.destination, ReportDestination::TemplateEditor);
    EXPECT_EQ(opened, home->filePath("Tsr/TANIM.Lst"));

    opened.clear();
    context.askPassword = [](const QString &) { return false; };
    r = RunTemplateReport("TANIM.Lst", nullptr, nullptr, {}, context, outputs);
    EXPECT_FALSE(r.produced);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(outputs.finished.empty());
}

class FileOutputs : public ReportOutputs
{
public:
    explicit FileOutputs(QString path) : m_path(std::move(path)) { }
    // Only TextFile gets an output. The lambda captures this, so a FileOutputs must outlive every
    // output it creates.
    std::unique_ptr<ReportOutput> create(ReportDestination d) override
    {
        if (d != ReportDestination::TextFile)
            return nullptr;
        return std::make_unique<TextFileOutput>([this] { return std::optional(m_path); });
    }

private:
    QString m_path;
};

TEST_F(EngineRun, TextFileOutputWritesTheLinesAndKeepsTheOldFileOnFailure)
{
    // [BUGUN     ] is twelve wide: the program date in dd.MM.yyyy takes ten places and two blanks
    // follow.
    writeTemplate("T.RPR", "Tarih: [BUGUN     ]\n{[A]}\n");
    const QString path = dir.path() + "/rapor.txt";
    FileOutputs files(path);
    context.outputKind = OutputKind::TextFile;
    ListReportRows rows({ "A" }, { { "x" } });
    ReportResult r = RunTemplateReport("T.RPR", &rows, &rows, {}, context, files);
    ASSERT_TRUE(r.produced) << r.error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n').first(), "Tarih: 15.03.2024  ");
    f.close();

    writeTemplate("T.RPR", "Yeni\n{[A][YOK]}\n");
    // Cancel on the question about YOK fails the second run, which must leave the file from the
    // first run unchanged.
    ui.answers << UserInterface::Answer::Cancel;
    ListReportRows again({ "A" }, { { "x" } });
    r = RunTemplateReport("T.RPR", &again, &again, {}, context, files);
    EXPECT_FALSE(r.produced);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("Tarih")) << "a failed run leaves the old file";
}

} // namespace
