/*
 * Drives the report window, its settings dialog and the PDF writer with fakes in place of the
 * desktop. A scripted user interface records warnings, OutsidePrograms gets a finder and a starter
 * that stand in for looking up and launching the mail program, and a CurrentOutputKind reads and
 * writes the fixture's plain int. Each test builds a fresh TFCikti over the fixture's members,
 * sets lines made by report(), and checks what the window shows, saves, mails or writes. The PDF
 * checks run pdfinfo, so that tool must be on the path. A forked child shows that a PDF write cut
 * off partway leaves the earlier file whole.
 */
#include "data/HomeFolder.h"
#include "data/Messages.h"
#include "data/OutsidePrograms.h"
#include "data/ParamStore.h"
#include "data/ScriptedUserInterface.h"
#include "reports/ui/ReportPdf.h"
#include "reports/ui/TFCikti.h"
#include "reports/ui/TFPrnSetup.h"
#include "ui/ModalDriver.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A report of `count` body lines under a title and the two column headings.
QStringList report(int count)
{
    // Four heading lines come before the body, so report(n) holds n + 4 lines, and the page counts
    // below are reckoned from that total.
    QStringList lines { QString::fromUtf8("  ÇAĞRI LİSTESİ"), "", "Dahili Numara",
        "------ ------" };
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1 %2").arg(i, 6).arg(i * 7, 6);
    return lines;
}

// Returns the page count pdfinfo prints for the file, or -1 when the tool can't run, exits
// non-zero or prints no Pages line. A missing tool therefore fails the comparison instead of
// crashing the test.
int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { path });
    if (!p.waitForFinished() || p.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class ReportWindowTest : public testing::Test
{
protected:
    // Members are built in declaration order, and each later one takes earlier ones: home takes
    // the directory's path, params takes ui and home, outside takes messages. Reordering them
    // would hand over objects that are not yet constructed.
    QTemporaryDir dir;
    HomeFolder home { dir.path() };
    ScriptedUserInterface ui;
    ParamStore params { nullptr, &ui, &home };
    Messages messages { &ui };
    OutsidePrograms outside { messages };
    int currentKind = 0;
    // The getter and setter close over this fixture, so a test can set currentKind before building
    // a window and read it back after the settings dialog saves.
    CurrentOutputKind kind { [this] { return currentKind; }, [this](int k) { currentKind = k; } };
};

TEST_F(ReportWindowTest, ShowsSavesReopensAndMailsTheLines)
{
    // A locked and an unlocked window must each carry the lines through a save to a file and a
    // reload.
    for (bool locked : { true, false }) {
        TFCikti window(params, home, messages, outside, kind, locked);
        window.setWindowTitle("IHGTL.RPR");
        EXPECT_EQ(window.M->isReadOnly(), locked);
        EXPECT_TRUE(window.M->font().fixedPitch());
        EXPECT_EQ(window.ESS->text(), "75");
        EXPECT_EQ(window.EFB->text(), "9");

        const QStringList lines = report(3) << ""
                                            << "  son";
        window.setLines(lines);
        EXPECT_EQ(window.lines(), lines);
        const QString path = dir.filePath("Text/r.txt");
        QDir().mkpath(dir.filePath("Text"));
        ASSERT_TRUE(window.saveLines(path));
        // Overwriting the lines first makes the reload, and not leftover text, the source of the
        // compared lines.
        window.setLines({ "x" });
        ASSERT_TRUE(window.loadFile(path));
        EXPECT_EQ(window.lines(), lines);
    }
}

TEST_F(ReportWindowTest, F7MailsTheTextBoxsLinesAsTheMessageBody)
{
    struct Case
    {
        const char *mailer; // what the desktop has, empty: none
        bool started;
        const char *told;
    };
    const Case cases[] = {
        { "/usr/bin/xdg-email", true, "" },
        { "", false, "E-Posta Programı Bulunamadı (xdg-email)" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mailer);
        QStringList started;
        // Only a lookup of xdg-email gets the case's path. An empty path is how the finder says
        // the program is absent, and then nothing may be started.
        outside.setFinder([&](const QString &program) {
            return program == "xdg-email" ? QString(c.mailer) : QString();
        });
        // Records the program and its arguments instead of launching anything, and reports
        // success.
        outside.setStarter([&](const QString &program, const QStringList &arguments) {
            started = QStringList { program } + arguments;
            return true;
        });
        TFCikti window(params, home, messages, outside, kind, true);
        window.setWindowTitle("IHGTL.RPR");
        const QStringList lines = report(2) << "" << QString::fromUtf8("  son satır");
        window.setLines(lines);
        // Cleared so the warning check below sees only what the click produced.
        ui.shown.clear();
        QPushButton *mail = nullptr;
        for (QPushButton *b : window.findChildren<QPushButton *>())
            if (b->text() == "F7 EMail...")
                mail = b;
        ASSERT_NE(mail, nullptr);
        mail->click();
        if (c.started) {
            // Six entries: the mailer, three fixed options ending with the window title as
            // subject, then --body, then the body itself.
            ASSERT_EQ(started.size(), 6) << started.join(" ").toStdString();
            EXPECT_EQ(started.at(0), c.mailer);
            EXPECT_EQ(started.mid(1, 3), QStringList({ "--utf8", "--subject", "IHGTL.RPR" }));
            EXPECT_EQ(started.at(4), "--body");
            EXPECT_EQ(started.at(5).split('\n'), window.lines())
                << "the body is the text box's lines, not a file's path";
        } else {
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(ui.texts("warning"), QStringList { QString::fromUtf8(c.told) });
        }
    }
}

TEST_F(ReportWindowTest, F8SettingsShowAndSetTheStandardOutputKind)
{
    struct Case
    {
        int current;
        int shown; // the entry ticked when the dialog opens
        int chosen;
    };
    const Case cases[] = {
        { 2, 2, 1 }, // Excel shown, Ekran II chosen
        { 0, 0, 3 },
        { 5, 3, 0 }, // a kind past the list shows its last entry, "Dosya"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        currentKind = c.current;
        TFCikti window(params, home, messages, outside, kind, true);
        int shown = -1;
        // Every modal the settings call opens passes through here, and anything other than the
        // printer setup dialog is closed so the test cannot hang on it. checkedId is read before
        // the click, so shown is the entry ticked on opening, or -1 if none is ticked.
        ModalDriver driver([&](QWidget *modal) {
            auto *setup = qobject_cast<TFPrnSetup *>(modal);
            if (!setup)
                return modal->close();
            shown = setup->outputKinds->checkedId();
            setup->outputKinds->button(c.chosen)->click();
            setup->save();
        });
        // settings() returns only after the modal has closed, so shown and currentKind are final
        // at this point.
        window.settings();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(currentKind, c.chosen) << "saving makes the choice the current output kind";
    }
}

TEST_F(ReportWindowTest, PageCountUsesTheRawPageLength)
{
    TFCikti window(params, home, messages, outside, kind, true);
    // 150 body lines plus 4 heading lines give 154. 154 / 53 truncates to 2, so the estimate
    // counts only whole pages: 2 * 53 = 106 is at most 154, and 3 * 53 = 159 is more.
    window.setLines(report(150)); // 154 lines, 53 a page
    EXPECT_EQ(
        window.pageCountText(), QString::fromUtf8("Satir Sayisi:154  Yaklaşık Sayfa Sayısı:2"));
}

TEST_F(ReportWindowTest, PdfHasTheLaidOutPages)
{
    const struct
    {
        int body;
        int pages;
    } cases[] = {
        { 10, 1 }, // filled to one page with its footer
        { 230, 4 }, // breaks before lines 75, 144 and 216
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(c.body));
        // Ten body lines make 14 lines in all, which fit one page under the default PrintSettings.
        const Status s = ReportPdf::write(path, report(c.body), "Liste", PrintSettings());
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The PDF header bytes are checked before asking pdfinfo, so a file that is not a PDF
        // fails on its own line.
        EXPECT_TRUE(f.read(5) == "%PDF-");
        EXPECT_EQ(pdfPages(path), c.pages);
    }
    // A path under a directory that does not exist must come back as a failed Status.
    EXPECT_FALSE(ReportPdf::write("/nonexistent/r.pdf", report(1), "L", PrintSettings()).ok());
}

// A run killed while it writes the PDF (here by a file-size limit, in the middle of it)
// leaves the earlier report as it was, not an empty or half file in its place.
TEST_F(ReportWindowTest, AKilledPdfRunLeavesTheEarlierFile)
{
    const QString path = dir.filePath("r.pdf");
    ASSERT_TRUE(ReportPdf::write(path, report(10), "Liste", PrintSettings()).ok());
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();

    // Flushing before fork keeps buffered output from being written once by each process.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of SIGXFSZ dumps core, and turning off dumpability keeps the killed
        // child from leaving a core file.
        prctl(PR_SET_DUMPABLE, 0);
        // 2048 bytes is far below the size of a 3000-line report, so the write is cut off partway.
        const rlimit limit { 2048, 2048 };
        setrlimit(RLIMIT_FSIZE, &limit);
        ReportPdf::write(path, report(3000), "Liste", PrintSettings());
        // _exit skips the child's copy of the test framework's teardown. Reaching it at all means
        // the size limit never hit, which the parent's check then reports.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Only death by SIGXFSZ proves the write was interrupted; after a normal exit the comparison
    // below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
        << "the run was to be cut off while writing";

    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // The same bytes and still one page mean the interrupted run left the earlier file untouched.
    EXPECT_EQ(earlier.readAll(), before);
    EXPECT_EQ(pdfPages(path), 1);
}

} // namespace

// Screens need a QApplication; defining main here keeps the shared test main (which makes
// only a QCoreApplication) out of this program.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
