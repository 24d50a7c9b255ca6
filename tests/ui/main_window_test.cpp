/*
 * Drives the main window on the DesktopTest fixture, using its sdm, dm, services, ui, dir and
 * window members. Tests show the window through open() and feed raw call lines through the line
 * pass. They also trigger actions and answer modal dialogs from a ModalDriver callback. They then
 * check the live display, the status bar, stored rows and parameters. statusText joins the status
 * labels, scalar reads a single integer, and defineCallColumns sets where each field sits in a raw
 * line.
 */
#include "data/NewDatabase.h"
#include "data/TFSDM.h"
#include "data/ui/TFDYSec.h"
#include "forms/ui/TFConfig.h"
#include "forms/ui/TFLog.h"
#include "main/ui/DesktopServices.h"
#include "main/ui/TFMain.h"
#include "pipeline/TFDM.h"
#include "security/PasswordHasher.h"
#include "security/ui/FormOpener.h"
#include "security/ui/FormTabWidget.h"
#include "security/ui/TFLogin.h"
#include "ui/DesktopTest.h"
#include "ui/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <deque>
#include <memory>
#include <tuple>

namespace {

class MainWindowTest : public DesktopTest
{
protected:
    // Builds a new window on every call from the fixture's services and scripted ui.
    void open()
    {
        window = std::make_unique<TFMain>(*services, ui);
        window->resize(900, 500);
        window->show();
    }

    // Joins all status bar labels, each followed by a newline, so that a test can search the whole
    // bar with contains.
    QString statusText() const
    {
        QString text;
        for (QLabel *l : window->statusBar()->findChildren<QLabel *>())
            text += l->text() + "\n";
        return text;
    }

    // The simulator's columns, its lines priced by their pulses alone.
    void defineCallColumns()
    {
        // Start and end positions of four fields in a raw line; the lines fed below carry the
        // extension, dialled number, duration and pulses within these ranges.
        const struct
        {
            const char *key;
            const char *value;
        } columns[] = {{"ICHAT Bas Kolon No", "16"},    {"ICHAT Bitis Kolon No", "19"},
                       {"ARANANNO Bas Kolon No", "21"}, {"ARANANNO Bitis Kolon No", "40"},
                       {"SURE Bas Kolon No", "42"},     {"SURE Bitis Kolon No", "49"},
                       {"KONTUR Bas Kolon No", "51"},   {"KONTUR Bitis Kolon No", "55"}};
        for (const auto &c : columns)
            sdm->params().WriteParam("SANTRAL ALANLAR", c.key, c.value);
        sdm->params().WriteParam("IPPhone", "Koc Net Aktif", "0");
    }

    // Returns the first column of the first row as an int, or -1 when the query fails or returns
    // no row.
    int scalar(const QString &sql)
    {
        QSqlQuery q(sdm->DB().database());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

};

// The start leaves messages for an undefined phone department and a port that could not open. The
// status bar names the device and shows the port closed. Comparing the smallest rowid of the two
// keys checks the order in which the start created them.
TEST_F(MainWindowTest, ShownOnAFreshDatabaseItEchoesTheDefinitionsAndTellsThePortState)
{
    open();
    const QString text = window->liveDisplay()->toPlainText();
    EXPECT_TRUE(text.contains(">>> TANIMLI ARALIKLAR   ICHAT :")) << text.toStdString();
    EXPECT_TRUE(text.contains(">>>" + QString("1234567890").repeated(10)));
    EXPECT_TRUE(window->liveDisplay()->isReadOnly());
    EXPECT_TRUE(statusText().contains(dir.filePath("no-such-tty") + " ")) << statusText().toStdString();
    EXPECT_TRUE(statusText().contains("CTDR:"));
    EXPECT_TRUE(statusText().contains("Logged In"));
    EXPECT_EQ(window->portLabel()->text(), SerialIntake::closedText());
    EXPECT_TRUE(ui.shown.contains("Tel Departman Kodu Tanımsız ;Lütfen Departmanı Giriniz"));
    EXPECT_TRUE(ui.shown.contains("Comport Açılamadı"));
    // The start-up values exist, in the order the start read them.
    EXPECT_LT(scalar("SELECT MIN(rowid) FROM CONFIG WHERE KEYNAME='Folyo Aktarda Hatayı Yaz'"),
              scalar("SELECT MIN(rowid) FROM CONFIG WHERE KEYNAME='Varnelo Karelden Oku'"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME='Okunacak Bilgi Tablosu'"), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath("SANTRAL")).isDir());
}

TEST_F(MainWindowTest, AFedLineAppearsMarkedAndIsStored)
{
    defineCallColumns();
    open();
    const QByteArray line = "01.03.24 08:00  105 02125551234          00:03:10    12 006   0001";
    // Fed as if it had come from the port, ending in CR. It shows marked with >>> and becomes one
    // SANTRAL row for 105 with 12 pulses.
    dm->linePass().ComPortRxFlag(line + "\r");
    const QStringList shown = window->liveDisplay()->toPlainText().split('\n');
    const auto it = std::find_if(shown.begin(), shown.end(),
                                 [&](const QString &l) { return l.contains(QString(line)); });
    ASSERT_NE(it, shown.end());
    EXPECT_TRUE(it->contains(">>>"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT='105' AND KONTUR=12"), 1);
    EXPECT_EQ(window->liveDisplay()->toPlainText(), dm->display().lines().join('\n'))
        << "the box mirrors the display line for line";
}

// With a pulse price of 10000, 12 pulses cost 12 × 10000 / 1000000 = 0.12. Once the price is saved
// as 20000 while the configuration screen is open, the next call costs 0.24.
TEST_F(MainWindowTest, APulsePriceSavedWhileRunningPricesTheNextCall)
{
    defineCallColumns();
    sdm->params().WriteParam("Genel", "Kontür ücreti", "10000");
    ASSERT_TRUE(services->passwords.setPassword("Sistem", "Sistem Şifresi", "SIS"));
    open();
    const auto feedAndPrice = [&](const char *extension) {
        const QString line = QString("01.03.24 08:00  %1 02125551234          00:03:10    12 "
                                     "006   0001").arg(extension);
        dm->linePass().ComPortRxFlag(line.toLatin1() + "\r");
        QSqlQuery q(sdm->DB().database());
        q.exec(QString("SELECT FIYAT FROM SANTRAL WHERE ICHAT='%1'").arg(extension));
        return q.next() ? q.value(0).toDouble() : -1;
    };
    EXPECT_DOUBLE_EQ(feedAndPrice("105"), 0.12);

    // The administrator changes the price on the parameter table while calls come in.
    ui.answers.push_back(QString("SIS"));
    // Runs for each modal that opens: it writes the new price straight into CONFIG and closes the
    // screen.
    ModalDriver driver([&](QWidget *modal) {
        QSqlQuery q(sdm->DB().database());
        EXPECT_TRUE(q.exec(QString::fromUtf8("UPDATE CONFIG SET VALUESTR='20000' WHERE "
                                             "KEYNAME='Kontür ücreti'")));
        modal->close();
    });
    window->action("Konfigürasyon Tablosu")->trigger();
    EXPECT_DOUBLE_EQ(feedAndPrice("106"), 0.24) << "priced with the saved pulse price";
}

TEST_F(MainWindowTest, MenusKeysAndToolBarFollowTheWindow)
{
    open();
    const struct
    {
        const char *caption;
        QKeySequence keys;
        bool enabled;
    } commands[] = {
        {"Sisteme &Giris", QKeySequence(Qt::Key_F3), true},
        {"Sistemden Çikis", QKeySequence(Qt::CTRL | Qt::Key_Z), true},
        {"Si&fre Degistir", {}, true},
        {"Iletisim &Ayarlari", {}, true},
        {"Alan Bas Son Tanımları", {}, true},
        {"Konfigürasyon Tablosu", {}, true},
        {"Kullanici Parametreleri", QKeySequence(Qt::CTRL | Qt::Key_A), true},
        {"Dil Seçimi", QKeySequence(Qt::CTRL | Qt::Key_L), true},
        {"Menu Language Design", {}, true},
        {"Rapor Tasarim", QKeySequence(Qt::CTRL | Qt::Key_F12), true},
        {"Tanitim && Destek", {}, true},
        {"&Çikis", {}, true},
        {"Görüsmel&er", QKeySequence(Qt::Key_F4), true},
        {"Reh&ber", QKeySequence(Qt::Key_F5), true},
        {"Oda Listesi", QKeySequence(Qt::Key_F6), true},
        {"InfoRack", QKeySequence(Qt::Key_F7), true},
        {"Es&ki liste aç", {}, true},
        {"Fiyat Tarifesi", {}, true},
    };
    // Checks each command's shortcut and enabled state; captions go through fromUtf8 because some
    // hold Turkish letters.
    for (const auto &c : commands) {
        QAction *a = window->action(QString::fromUtf8(c.caption));
        ASSERT_NE(a, nullptr) << c.caption;
        EXPECT_EQ(a->shortcut(), c.keys) << c.caption;
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.caption;
    }
    QStringList menus;
    for (QAction *a : window->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Sistem", "San&tral", "Operatör Tanımları", "Rap&orlar"}));

    QStringList captions;
    for (QToolButton *b : window->toolButtons())
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{"Iç &Hatlar", "F4 Görüşmeler", "F5 Rehber",
                                     "F7 Isim Listesi", "F6 Oda Listesi", "&Raporlar",
                                     "&Kapat"}));
    // After the window shrinks to 710 wide, each toolbar button still keeps a width of 100.
    window->resize(710, 400);
    for (QToolButton *b : window->toolButtons())
        EXPECT_EQ(b->width(), 100) << b->text().toStdString();

    // Emits the activated signal of every shortcut bound to Alt+0, then checks the window title.
    for (QShortcut *s : window->findChildren<QShortcut *>())
        if (s->key() == QKeySequence(Qt::ALT | Qt::Key_0))
            emit s->activated();
    EXPECT_EQ(window->windowTitle(), "VARNELO 2000 SANTRAL");
}

// With a closing password set, each close asks for it in a masked prompt. A wrong or cancelled
// answer stops there without a question. The right one asks about the unsaved calls, and only a
// yes closes the window.
TEST_F(MainWindowTest, TheClosingPasswordDecidesWhetherTheQuestionComes)
{
    ASSERT_TRUE(services->passwords.setPassword("Yetkilendirme", "Kapatma Şifresi", "KAPAT"));
    open();
    const struct
    {
        std::optional<QString> typed;
        bool yes;
        int questions;
        bool stillOpen;
    } cases[] = {
        {QString("YANLIS"), true, 0, true},
        {std::nullopt, true, 0, true}, // a cancelled box is an empty answer
        {QString("KAPAT"), false, 1, true},
        {QString("KAPAT"), true, 1, false},
    };
    for (const auto &c : cases) {
        ui.questions.clear();
        ui.prompts.clear();
        ui.answers = {c.typed};
        ui.yes = c.yes;
        window->close();
        EXPECT_EQ(ui.prompts, QStringList{"Şifre|Kapatma Şifresini Giriniz|masked"});
        EXPECT_EQ(ui.questions.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(ui.questions.first(),
                      "Görüşmeler kaydedilmeyecek. Kapatmak istiyor musunuz ?");
        }
        EXPECT_EQ(window->isVisible(), c.stillOpen);
    }
}

TEST_F(MainWindowTest, ListsOpenInTabsOnceEachAndAskBeforeTheProgramCloses)
{
    open();
    FormTabWidget *tabs = window->formTabs();
    EXPECT_FALSE(tabs->isVisible()) << "no screen, no tabs";
    // The form opener receives a class name and a factory for each screen.
    const FormOpener::FormClass config { "TFConfig", [this] {
        auto f = std::make_unique<TFConfig>(*sdm);
        f->setWindowTitle("Konfigürasyon Tablosu");
        return f;
    } };
    const FormOpener::FormClass log { "TFLog", [this] { return std::make_unique<TFLog>(*sdm); } };

    EXPECT_EQ(window->formOpener().OpenListForm(config), 0);
    EXPECT_EQ(window->formOpener().OpenListForm(log), 0);
    // Opening config a second time brings it forward, so the count stays at two.
    EXPECT_EQ(window->formOpener().OpenListForm(config), 0) << "brought forward, not opened twice";
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Konfigürasyon Tablosu");
    EXPECT_TRUE(window->liveDisplay()->isVisible()) << "the calls stay in sight";
    auto *screen = qobject_cast<TFStdDev *>(tabs->currentWidget());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->tDBG().Active());
    EXPECT_GT(screen->tDBG().RecordCount(), 0);

    // The AYenile action takes config to its record page, where closing it asks about the unsaved
    // record.
    screen->action("AYenile")->trigger();
    ASSERT_EQ(screen->currentPage(), TFStdDev::Kayit);
    tabs->setCurrentIndex(tabs->indexOf(tabs->findForm("FLog")->widget()));
    // The program close is answered yes and the unsaved record no, so the window stays open and
    // the config screen comes to the front.
    ui.replies = { true, false }; // close the program: yes; leave the record unsaved: no
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ui.questions.last(), "Kaydetmeden kapatıyorsunuz. Emin misiniz?");
    EXPECT_EQ(tabs->currentWidget(), screen) << "the screen that asked is in front";
    EXPECT_EQ(tabs->count(), 2) << "and no screen has gone";

    // On the record page the first Kapat goes back to the list; on the list, the second closes the
    // screen.
    screen->action("Kapat")->trigger(); // the record page: cancel, back to the list
    ui.replies = { true };
    screen->action("Kapat")->trigger(); // the list: close the screen
    QApplication::processEvents();
    // Deferred deletions are flushed so that a screen scheduled for deletion is gone before the
    // tabs are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->findForm("FConfig"), nullptr) << "a closed screen is freed";

    ui.replies = { true };
    window->close();
    EXPECT_FALSE(window->isVisible());
}

// With per-user language switched on, logging in as JOHN (ENGLISH) translates the window and
// collects its captions in the .Ln2 menu file. A message not seen before is shown as written and
// recorded in LANG. A screen opened afterwards is translated too, and ATurkish restores its
// designed captions.
TEST_F(MainWindowTest, AUserWhoseLanguageIsEnglishGetsAnEnglishProgram)
{
    sdm->params().WriteParam("DIL", "Program Dili Kullanıcıya Göre Değişsin", "1");
    QSqlQuery(sdm->DB().database())
        .exec("INSERT INTO [USER] (KODU,ADI,SIFRESI,DIL,YETKISI) VALUES ('JOHN','John','','ENGLISH',4)");
    open();
    // confirm returns no value when the login succeeds.
    ASSERT_FALSE(services->login.confirm("JOHN", "").has_value());
    EXPECT_EQ(window->action("Sisteme &Giris")->text(), "Log In");
    EXPECT_EQ(window->menuBar()->actions().value(0)->text(), "System");
    QFile menuFile(dir.filePath("Lng/SANTRALFMainMM.Ln2"));
    ASSERT_TRUE(menuFile.open(QIODevice::ReadOnly)) << "the menu file collects the captions";
    const QString menuText = QString::fromUtf8(menuFile.readAll());
    EXPECT_TRUE(menuText.contains("[ENGLISH]"));
    EXPECT_TRUE(menuText.contains("..Menu Sisteme Giris=Log In"));

    ui.shown.clear();
    sdm->messages().ShowInfo("Bugün 3 oda boşaldı");
    EXPECT_EQ(ui.shown.value(0), "Bugün 3 oda boşaldı");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LANG WHERE LANG='ENGLISH' AND "
                     "SENTENCE='Bugün 3 oda boşaldı'"),
        1)
        << "a message met for the first time is recorded with its Turkish text";

    TFConfig screen(*sdm);
    screen.setWindowTitle("Konfigürasyon Tablosu");
    screen.show();
    EXPECT_EQ(screen.action("AEkle")->text(), "Add");
    EXPECT_EQ(screen.action("Kapat")->text(), "Close");
    screen.action("ATurkish")->trigger();
    EXPECT_EQ(screen.action("AEkle")->text(), "&Ekle ") << "Turkish gives the design back";
    screen.reject();

    window->setLanguage("TURKISH");
    EXPECT_EQ(window->action("Sisteme &Giris")->text(), "Sisteme &Giris");
}

// The stored language is matched whatever its case; an empty or TURKISH value leaves the
// translator off.
TEST_F(MainWindowTest, TheLanguageChoiceFollowsTheStoredDefaultLanguage)
{
    open();
    // The value as an administrator may have typed it in the configuration table.
    const struct
    {
        const char *stored;
        bool translated;
        const char *login;
    } cases[] = {
        {"english", true, "Log In"},
        {"TURKISH", false, "Sisteme &Giris"},
        {"ENGLISH", true, "Log In"},
        {"", false, "Sisteme &Giris"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        sdm->params().WriteParam("Language", "Default Language", c.stored);
        window->applyDefaultLanguage();
        EXPECT_EQ(sdm->translator().active(), c.translated);
        EXPECT_EQ(window->action("Sisteme &Giris")->text(), c.login);
    }
}

TEST_F(MainWindowTest, LoggingInAsAnotherUserChangesWhoTheWindowNames)
{
    QSqlQuery q(sdm->DB().database());
    q.prepare("INSERT INTO [USER] (KODU,SIFRESI,YETKISI) VALUES (?,?,?)");
    // A gets a null password and B a hash of PW; password[0] tests for an empty C string.
    for (const auto &[code, password, level] :
         {std::tuple{"A", "", 7}, std::tuple{"B", "PW", 5}}) {
        q.addBindValue(code);
        q.addBindValue(password[0] ? PasswordHasher(1000).hash(password) : QString());
        q.addBindValue(level);
        ASSERT_TRUE(q.exec());
    }
    open();
    ASSERT_FALSE(services->login.confirm("A", "").has_value());
    ASSERT_TRUE(statusText().contains(" : A (7) Logged In ")) << statusText().toStdString();

    QString whileAsked;
    ModalDriver driver([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFLogin *>(modal);
        if (!dialog)
            return;
        whileAsked = statusText();
        dialog->codeEdit()->setText("B");
        // Typed into its own field, as a person does: with the code field focused, the
        // dialog's OK only moves on to the password.
        dialog->passwordEdit()->setFocus();
        dialog->passwordEdit()->setText("PW");
        dialog->okButton()->click();
    });
    window->action("Sisteme &Giris")->trigger();
    // While the dialog asks, the status shows an empty code with level 0.
    EXPECT_TRUE(whileAsked.contains(" :  (0) Logged In "))
        << "while the dialog asks, nobody is logged in: " << whileAsked.toStdString();
    EXPECT_TRUE(statusText().contains(" : B (5) Logged In ")) << statusText().toStdString();
    EXPECT_EQ(sdm->login().userCode, "B");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, ALostDatabaseIsChosenAgainAndTheUserLogsInOnTheChosenOne)
{
    // The database to be chosen: its own permission switch and its own user.
    sdm->params().WriteParam("Yetkilendirme", "Güvenlik Sistemi Devrede", "1");
    QSqlQuery q(sdm->DB().database());
    q.prepare("INSERT INTO [USER] (KODU,SIFRESI,YETKISI) VALUES ('B',?,5)");
    q.addBindValue(PasswordHasher(1000).hash("PW"));
    ASSERT_TRUE(q.exec());
    // Releases the query's resources before the module that owns the connection is destroyed.
    q.finish();
    // Torn down in the reverse of their build order: services are built from sdm and dm, and dm
    // from sdm.
    services.reset();
    dm.reset();
    sdm.reset();
    ASSERT_TRUE(QDir(dir.path()).mkpath("DB"));
    ASSERT_TRUE(QFile::copy(dir.filePath("t.db"), dir.filePath("DB/second.db")));
    ConnectionSettings first;
    first.filePath = dir.filePath("DB/first.db");
    ASSERT_TRUE(createNewDatabase(first).ok());

    // Started without a command line, on the file Database.ini names.
    sdm = std::make_unique<TFSDM>(HomeFolder(dir.path()), &ui, QStringList{});
    sdm->params().WriteDatabaseIni("Database", "SQL Server 2000", "0");
    sdm->params().WriteDatabaseIni("Hotel", "Veri Tabanı Dosyası", "DB/first.db");
    ASSERT_TRUE(sdm->start().ok());
    dm = std::make_unique<TFDM>(*sdm);
    services = std::make_unique<DesktopServices>(*sdm, *dm);
    open();
    ASSERT_FALSE(sdm->startup().securityOn);

    sdm->DB().close();
    ASSERT_TRUE(QFile::rename(first.filePath, dir.filePath("moved.db")));
    ui.yes = true; // "... Olarak Seçtiniz ... Emin misiniz ?"
    QStringList asked;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *choice = qobject_cast<TFDYSec *>(modal)) {
            asked << "choice";
            const QList<QListWidgetItem *> found =
                choice->files()->findItems("second.db", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            choice->files()->setCurrentItem(found.first());
            for (QPushButton *b : choice->findChildren<QPushButton *>())
                if (b->text() == "&Seç")
                    b->click();
        } else if (auto *login = qobject_cast<TFLogin *>(modal)) {
            asked << "login";
            login->codeEdit()->setText("B");
            login->passwordEdit()->setFocus();
            login->passwordEdit()->setText("PW");
            login->okButton()->click();
        }
    });
    // The next statement finds the connection closed and its file gone.
    ASSERT_TRUE(sdm->DB().open().ok());
    EXPECT_TRUE(sdm->DB().settings().filePath.endsWith("DB/second.db"))
        << sdm->DB().settings().filePath.toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList({"choice", "login"}));
    EXPECT_TRUE(sdm->startup().securityOn) << "the permission switch is the chosen database's";
    EXPECT_EQ(sdm->login().userCode, "B");
    EXPECT_TRUE(statusText().contains(" : B (5) Logged In ")) << statusText().toStdString();
    EXPECT_TRUE(statusText().contains("second.db")) << statusText().toStdString();
    EXPECT_TRUE(window->isVisible());
}

// An image named after the database file is read at each login. When it is present, a 40x30 label
// shows; once it is removed, the label hides at the next login.
TEST_F(MainWindowTest, ThePictureNamedAfterTheDatabaseShowsFromTheNextLogin)
{
    QSqlQuery q(sdm->DB().database());
    ASSERT_TRUE(q.exec("INSERT INTO [USER] (KODU,YETKISI) VALUES ('A',7)"));
    open();
    auto *image = window->findChild<QLabel *>("MainImage");
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->isVisible()) << "without a picture it takes no room";

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(dir.filePath("t.db.jpg")));
    ASSERT_FALSE(services->login.confirm("A", "").has_value());
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->pixmap().size(), QSize(40, 30));

    ASSERT_TRUE(QFile::remove(dir.filePath("t.db.jpg")));
    ASSERT_FALSE(services->login.confirm("A", "").has_value());
    EXPECT_FALSE(image->isVisible()) << "a removed picture goes at the next login";
}

// For a null stored value the test writes 57391635. The display becomes editable only when the
// typed answer equals a non-empty stored code. An emptied code keeps the display read-only even
// for an empty answer.
TEST_F(MainWindowTest, TheHiddenEditSwitchOpensOnlyForItsCode)
{
    open();
    const struct
    {
        const char *stored; // nullptr: the default
        std::optional<QString> typed;
        bool editable;
    } cases[] = {
        {nullptr, QString("12345678"), false},
        {nullptr, std::nullopt, false},
        {"", QString(""), false}, // an emptied code switches the door off
        {"4242", QString("4242"), true},
        {nullptr, QString("57391635"), true},
    };
    for (const auto &c : cases) {
        if (c.stored)
            sdm->params().WriteParam("Sistem", "Gizli Düzenleme Kodu", c.stored);
        else
            sdm->params().WriteParam("Sistem", "Gizli Düzenleme Kodu", "57391635");
        window->liveDisplay()->setReadOnly(true);
        ui.prompts.clear();
        ui.answers = {c.typed};
        window->hiddenEditSwitch();
        EXPECT_EQ(ui.prompts, QStringList{"Sifre|gir|masked"});
        EXPECT_EQ(!window->liveDisplay()->isReadOnly(), c.editable) << c.stored;
    }
    // A line typed into the editable display is examined by the next pass.
    sdm->params().WriteParam("SANTRAL ALANLAR", "ICHAT Bas Kolon No", "16");
    // Once the ICHAT column is defined, a line typed into the editable display is marked by the
    // next line pass.
    window->liveDisplay()->appendPlainText("typed by hand");
    window->runLinePass();
    EXPECT_TRUE(dm->display().lines().last().contains(">>>"));
    EXPECT_TRUE(dm->display().lines().last().contains("typed by hand"));
}

// An .Snt file with a [Liste] section loads into the display as two lines, but a later line pass
// stores no SANTRAL row from it.
TEST_F(MainWindowTest, AnOldListIsShownWithoutBecomingCalls)
{
    open();
    const QString path = dir.filePath("old.Snt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Liste]\n01.03.2024 08:00:00(12)=01.03.24 08:00  105 0212555\n");
    f.close();
    window->openOldList(path);
    EXPECT_EQ(dm->display().count(), 2);
    EXPECT_TRUE(window->liveDisplay()->toPlainText().contains("(12)=01.03.24 08:00  105 0212555"));
    window->runLinePass();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SANTRAL"), 0);
}

} // namespace

// The screens need a QApplication, and it must exist before googletest runs any test.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
