/*
 * Drives the first start of a fresh installation from end to end: a TFSDM over an empty temporary
 * home folder fails to start, the TFDYSec dialog's BYeniBasla button makes a new database file in
 * the home folder's DB directory, and later starts open that file. RecordingWidgets takes the
 * place of every message box and question, so an empty shown list proves that nothing was put in
 * front of the user. The second test carries the new database on to the main window, where the
 * first-user login and a note that can be closed replace any box.
 */
#include "data/DatabaseChoice.h"
#include "data/HomeFolder.h"
#include "data/TFSDM.h"
#include "data/ui/TFDYSec.h"
#include "data/ui/WidgetUserInterface.h"
#include "main/ui/DesktopServices.h"
#include "main/ui/FirstRunNote.h"
#include "main/ui/TFMain.h"
#include "pipeline/TFDM.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>

#include <memory>

namespace {

// The real status bar; every box and question is recorded instead of shown.
class RecordingWidgets : public WidgetUserInterface
{
public:
    // Each kind of message only appends its text, so a test can require shown to stay empty.
    void showInfo(const QString &text) override { shown << text; }
    void showWarning(const QString &text) override { shown << text; }
    void showError(const QString &text) override { shown << text; }
    // Records the question and answers no, so a question that slips in is both visible in shown
    // and refused.
    bool askYesNo(const QString &text) override
    {
        shown << text;
        return false;
    }
    std::optional<QString> inputText(const QString &caption, const QString &, const QString &,
                                     bool) override
    {
        shown << caption;
        // Records the caption and cancels the input by returning no value.
        return std::nullopt;
    }
    QStringList shown;
};

// A home folder as a new installation has it: nothing but what the program writes itself.
class FirstRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The empty argument list starts the program with no command-line choices.
        sdm = std::make_unique<TFSDM>(HomeFolder(dir.path()), &ui, QStringList{});
    }

    QTemporaryDir dir;
    RecordingWidgets ui;
    std::unique_ptr<TFSDM> sdm;
};

TEST_F(FirstRunTest, OneClickMakesADatabaseFileInTheHomeFolderAndChoosesItWithoutAQuestion)
{
    struct Case
    {
        QStringList present; // files already in DB/
        QString made;
    };
    // The third case shows that taken names are compared without regard to case: varnelo.DB blocks
    // VARNELO.db and VARNELO2.db blocks the next number, so the new file is VARNELO3.db.
    const Case cases[] = {
        {{}, "VARNELO.db"},
        {{"VARNELO.db"}, "VARNELO2.db"},
        {{"varnelo.DB", "VARNELO2.db"}, "VARNELO3.db"},
    };
    for (const Case &c : cases) {
        QTemporaryDir home;
        QDir(home.path()).mkpath("DB");
        for (const QString &name : c.present) {
            QFile f(home.filePath("DB/" + name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("another site's data");
        }
        // Each case has its own home folder, apart from the fixture's sdm; only ui is shared
        // between the cases.
        TFSDM fresh(HomeFolder(home.path()), &ui, QStringList{});
        EXPECT_FALSE(fresh.start().ok()) << "no Database.ini: no database yet";
        // The failed start may have recorded its own message, and clearing it lets the checks
        // below see only what the dialog shows.
        ui.shown.clear();

        TFDYSec dialog(fresh.params(), fresh.home(), fresh.messages());
        dialog.show();
        auto *button = dialog.findChild<QPushButton *>("BYeniBasla");
        ASSERT_TRUE(button);
        button->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.made.toStdString();
        EXPECT_TRUE(dialog.choseNewFile());
        EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown.join('|').toStdString();
        for (const QString &name : c.present) {
            QFile f(home.filePath("DB/" + name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "another site's data") << "an existing file is left alone";
        }

        // The next start, and every later one, opens the new file.
        const DatabaseChoice choice = ChooseDatabase({}, fresh.params(), fresh.home());
        // With no arguments, ChooseDatabase must find the choice the dialog stored, which names
        // the new file.
        ASSERT_TRUE(choice.chosen) << choice.problem.toStdString();
        EXPECT_EQ(QFileInfo(choice.settings.filePath).fileName(), c.made);
        EXPECT_TRUE(fresh.start().ok());
        EXPECT_TRUE(ui.shown.isEmpty()) << "the first start asks nothing: "
                                        << ui.shown.join('|').toStdString();
        // Counting the rows of USER checks both that the table exists and that it is empty, since
        // a missing table makes exec fail.
        QSqlQuery q(fresh.DB().database());
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM [USER]")
                    && q.next() && q.value(0).toInt() == 0)
            << "the file holds the whole, empty schema";
    }
}

TEST_F(FirstRunTest, TheNewDatabaseOpensOnTheMainWindowWithSLoggedInAndANoteInsteadOfBoxes)
{
    {
        // The dialog lives in its own block, so it is destroyed before start opens the file it
        // made.
        TFDYSec dialog(sdm->params(), sdm->home(), sdm->messages());
        ASSERT_TRUE(dialog.startWithNewFile());
    }
    ASSERT_TRUE(sdm->start().ok());
    TFDM dm(*sdm);
    DesktopServices services(*sdm, dm);
    TFMain window(services, ui);

    // Logs in as user S at level 7 with no login dialog; the last check shows this works only
    // while the database has no users.
    ASSERT_TRUE(services.login.startAsFirstUser());
    EXPECT_EQ(sdm->login().userCode, "S");
    EXPECT_EQ(sdm->userLevel(), 7);
    window.showFirstRunNote();
    window.resize(900, 500);
    window.show();

    EXPECT_TRUE(ui.shown.isEmpty()) << "no box stands between the click and the window: "
                                    << ui.shown.join('|').toStdString();
    ASSERT_TRUE(window.firstRunNote());
    EXPECT_TRUE(window.firstRunNote()->isVisible());
    // The note's first QLabel holds its text, and each listed name must appear in it.
    const QString note = window.firstRunNote()->findChild<QLabel *>()->text();
    for (const char *what : {"Alan Bas Son Tanımları", "Iletisim Ayarlari", "Fiyat Tarifesi",
                             "Telefon Departman", "Sifre Degistir"})
        EXPECT_TRUE(note.contains(QString::fromUtf8(what))) << what;
    // The status bar's text is spread over several labels, so they are joined before the search.
    QString status;
    for (QLabel *l : window.statusBar()->findChildren<QLabel *>())
        status += l->text();
    EXPECT_TRUE(status.contains("S (7) Logged In")) << status.toStdString();
    window.firstRunNote()->findChild<QPushButton *>()->click();
    EXPECT_FALSE(window.firstRunNote()->isVisible());

    // Only once: the database has its users now, and the login dialog is the way in.
    EXPECT_FALSE(services.login.startAsFirstUser());
    // The refused second attempt leaves the earlier login in place.
    EXPECT_EQ(sdm->login().userCode, "S");
}

} // namespace

int main(int argc, char **argv)
{
    // The tests build widgets, so the QApplication exists before any of them runs.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
