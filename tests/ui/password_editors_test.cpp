/*
 * Tests that the user screen and the parameter table handle passwords only through their password
 * editors, and that the history log never keeps a hash. SetUp installs a RecordHistory that
 * credits every change to ALI at ws1, so each save writes LOG rows that expectNoHashInHistory
 * later scans. Before each step, expectFreshEditor checks that the record editor opens empty and
 * masked. act then turns a Step into keystrokes or into the editor's remove action, and the test
 * checks which password now works and which is refused. A third test checks that deleting a user
 * also deletes that user's USERD rights.
 */
#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFConfig.h"
#include "forms/ui/TFLog.h"
#include "security/Login.h"
#include "security/PasswordHasher.h"
#include "security/RecordHistory.h"
#include "security/SystemPasswords.h"
#include "security/ui/PasswordEditor.h"
#include "security/ui/TFUser.h"
#include "support/StartedProgramTest.h"
#include "support/TestDatabase.h"
#include "ui/Typing.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Sends one Backspace press per count straight to the widget, with no release event; five of them
// erase the five letters of YARIM that act types.
void backspace(QWidget *w, int times)
{
    for (int i = 0; i < times; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
}

// What a person does with a password editor, and the password that must work afterwards.
enum class Step { Type, TypeAndErase, Remove };

// The screens that keep passwords, with history on for the user ALI at work.
class PasswordEditorsTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // A fatal failure in the base setup leaves sdm unusable, so nothing below may run.
        if (HasFatalFailure())
            return;
        // The two lambdas give a fixed user and workstation, so every history row names ALI and
        // ws1.
        history = std::make_unique<RecordHistory>(sdm->DB(), sdm->messages(), sdm->clock(),
            [] { return QString("ALI"); }, [] { return QString("ws1"); });
        history->install();
        // Matches the database's user code to the one the history records.
        sdm->DB().eUserCode = "ALI (ws1)";
    }

    // The editor as a person finds it on opening a record: never holding what is stored.
    static void expectFreshEditor(QLineEdit *edit)
    {
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->text().isEmpty()) << edit->text().toStdString();
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->placeholderText(), "Boş bırakılırsa şifre değişmez");
        EXPECT_FALSE(edit->isReadOnly());
    }

    // TypeAndErase leaves the editor empty again, so saving must keep the stored password; Remove
    // must change the placeholder before the save so the person sees the password will go.
    static void act(QLineEdit *edit, Step step, const QString &password)
    {
        switch (step) {
        case Step::Type: type(edit, password); break;
        case Step::TypeAndErase:
            type(edit, "YARIM");
            backspace(edit, 5);
            break;
        case Step::Remove: {
            // The PasswordEditor lives as a child of the line edit, so the remove action is
            // reached through it.
            auto *editor = edit->findChild<PasswordEditor *>();
            ASSERT_NE(editor, nullptr) << "no way to remove the password";
            editor->removeAction()->trigger();
            EXPECT_EQ(edit->placeholderText(), "Kaydedilince şifre kaldırılır");
            break;
        }
        }
    }

    // No history row shows a password's hash.
    void expectNoHashInHistory()
    {
        // Both the change summary and the content column are scanned, since either could carry the
        // old or new value.
        QSqlQuery q = t->exec("SELECT DEGISIKLIK, ICERIK1 FROM [LOG]");
        int rows = 0;
        while (q.next()) {
            ++rows;
            // The text pbkdf2 is taken as the mark of a stored hash.
            for (int i = 0; i < 2; ++i)
                EXPECT_FALSE(q.value(i).toString().contains("pbkdf2"))
                    << q.value(i).toString().toStdString();
        }
        // With no rows at all the check above would pass for nothing, so at least one logged
        // change is required.
        EXPECT_GT(rows, 0);
    }

    std::unique_ptr<RecordHistory> history;
};

// Each step through the user screen, then a login with the password that must work now and
// a refused one with the one before.
TEST_P(PasswordEditorsTest, AUsersPasswordIsSetChangedKeptAndRemovedOnTheUserScreen)
{
    // VELI starts with no password, so the first case must make the empty one refused.
    t->exec("INSERT INTO [USER] (KODU,ADI,YETKISI) VALUES ('VELI','Veli',5)");
    // Each case builds on the one before: after ILK then IKINCI, an erased YARIM keeps IKINCI;
    // Remove makes the empty password work and refuses IKINCI; SON then refuses the empty one
    // again.
    const struct
    {
        Step step;
        const char *typed;
        const char *works;
        const char *refused;
    } cases[] = {
        {Step::Type, "ILK", "ILK", ""},
        {Step::Type, "IKINCI", "IKINCI", "ILK"},
        {Step::TypeAndErase, "", "IKINCI", "YARIM"},
        {Step::Remove, "", "", "IKINCI"},
        {Step::Type, "SON", "SON", ""},
    };
    TFUser f(*sdm);
    f.show();
    ASSERT_TRUE(f.hasRecordPage());
    // A new Login is built for every attempt so nothing from an earlier one carries over; an empty
    // result from confirm counts as accepted.
    const auto logsIn = [this](const QString &password) {
        Login login(sdm->DB(), sdm->params(), sdm->sql(), sdm->messages(), sdm->clock(), "ws1");
        login.prepare();
        return !login.confirm("VELI", password).has_value();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.works);
        TDDSet &users = *f.dataSet();
        ASSERT_TRUE(users.First());
        // ASSERT stops the test if the list ends without VELI instead of looping past the end.
        while (users.FieldByName("KODU").toString() != "VELI")
            ASSERT_TRUE(users.Next());
        f.EditRecClick();
        auto *edit = qobject_cast<QLineEdit *>(f.recordEditor("SIFRESI"));
        expectFreshEditor(edit);
        act(edit, c.step, c.typed);
        f.BtnKaydetClick();
        // Back in browse state means the save went through rather than leaving the record in edit.
        ASSERT_EQ(users.state(), TDDSet::dsBrowse);
        const QString stored
            = t->scalar("SELECT SIFRESI FROM [USER] WHERE KODU='VELI'").toString();
        // The column may hold nothing, after Remove, or a hash, but never the typed text.
        EXPECT_TRUE(stored.isEmpty() || PasswordHasher::isHash(stored)) << stored.toStdString();
        EXPECT_TRUE(logsIn(c.works));
        EXPECT_FALSE(logsIn(c.refused));
    }

    // The list opens no editor on a password either.
    const QModelIndex password = f.DBG()->model()->index(0, f.DBG()->columnOf("SIFRESI"));
    // A null index widget shows the grid refused to open an editor on the password cell.
    f.DBG()->openPersistentEditor(password);
    EXPECT_EQ(f.DBG()->indexWidget(password), nullptr);
    f.DBG()->closePersistentEditor(password);
    expectNoHashInHistory();
}

// Each password kept as a parameter, through the parameter table: the closing check, the
// system password and the exchange's command code take the new one and refuse the old one.
TEST_P(PasswordEditorsTest, ParameterPasswordsAreSetChangedKeptAndRemovedOnTheParameterTable)
{
    const struct
    {
        const char *section;
        const char *key;
    } keys[] = {
        {"Yetkilendirme", "Kapatma Şifresi"},
        {"Sistem", "Sistem Şifresi"},
        {"Telefonla Komut", "Santralden İşlem İçin Şifre No"},
    };
    // listed is four bullets whenever any password is stored, ESKI before the first step, and
    // empty only after Remove.
    const struct
    {
        Step step;
        const char *typed;
        const char *works;
        const char *refused;
        const char *listed; // what the list shows before the step
    } steps[] = {
        {Step::Type, "YENI", "YENI", "ESKI", "●●●●"},
        {Step::TypeAndErase, "", "YENI", "YARIM", "●●●●"},
        {Step::Remove, "", "", "YENI", "●●●●"},
        {Step::Type, "SON", "SON", "", ""},
    };
    SystemPasswords passwords(sdm->params(), sdm->messages(), PasswordHasher(1000));
    for (const auto &k : keys) {
        const QString section = QString::fromUtf8(k.section);
        const QString key = QString::fromUtf8(k.key);
        SCOPED_TRACE(key.toStdString());
        // Each key starts with ESKI so the first step has an old password to refuse.
        ASSERT_TRUE(passwords.setPassword(section, key, "ESKI"));
        // An ordinary key in the same section, used after the steps to show non-password values
        // stay as they are.
        t->exec("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) "
                "VALUES ('SANTRAL',?,'Deneme Ayarı','1')", {section});
        TFConfig f(*sdm);
        f.setSection(section);
        f.show();
        TDDSet &config = f.tDBG();
        for (const auto &s : steps) {
            SCOPED_TRACE(s.works);
            ASSERT_TRUE(config.First());
            while (config.FieldByName("KEYNAME").toString() != key)
                ASSERT_TRUE(config.Next());
            const QModelIndex value
                = f.DBG()->model()->index(config.RecNo(), f.DBG()->columnOf("VALUESTR"));
            // The list shows the mask, not the hash or the password.
            EXPECT_EQ(f.DBG()->model()->data(value).toString(), QString::fromUtf8(s.listed));
            f.DBG()->openPersistentEditor(value);
            EXPECT_EQ(f.DBG()->indexWidget(value), nullptr) << "the list edits no password";
            f.DBG()->closePersistentEditor(value);
            // AYenile must open the record page; the asserted Kayit page is where the password
            // editor lives.
            f.action("AYenile")->trigger();
            ASSERT_EQ(f.currentPage(), TFStdDev::Kayit);
            expectFreshEditor(f.recordEditor("VALUESTR"));
            act(f.recordEditor("VALUESTR"), s.step, s.typed);
            f.action("AKaydet")->trigger();
            ASSERT_EQ(config.state(), TDDSet::dsBrowse);
            // Without clearing the cache, matches could read the value from before the save.
            sdm->params().ClearParamCache();
            EXPECT_TRUE(passwords.matches(section, key, s.works));
            EXPECT_FALSE(passwords.matches(section, key, s.refused));
        }
        // Another key of the section is an ordinary value, shown and edited as it is.
        ASSERT_TRUE(config.First());
        while (config.FieldByName("KEYNAME").toString() != "Deneme Ayarı")
            ASSERT_TRUE(config.Next());
        f.action("AYenile")->trigger();
        // The ordinary value is shown in plain text and unmasked.
        EXPECT_EQ(f.recordEditor("VALUESTR")->text(), "1");
        EXPECT_EQ(f.recordEditor("VALUESTR")->echoMode(), QLineEdit::Normal);
        f.action("AKaydet")->trigger();
    }
    expectNoHashInHistory();
    // The saved password changes must appear in the log with the old value written as *****.
    EXPECT_GT(t->scalar("SELECT COUNT(*) FROM [LOG] WHERE DEGISIKLIK LIKE '%VALUESTR:*****->%'")
                  .toInt(),
        0);

    // A row an older version wrote with the hash: "Log Listesi" shows it masked.
    const QString hash = PasswordHasher(1000).hash("ESKI");
    // The row is cut to 100 characters and dated earlier than every other row, so it sorts last in
    // the log list.
    t->exec("INSERT INTO [LOG] (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
            "VALUES (?,'09:00:00','ALI','YENILE','CONFIG','99',?,?)",
        {t->db().dialect().toDatabase(QDate(2020, 1, 1)), QString("BP : VALUESTR:" + hash + "->").left(100),
            "VALUESTR    : " + hash + "\r"});
    TFLog log(*sdm);
    log.show();
    TDDSet &rows = log.tDBG();
    // The list puts the oldest row last, so the inserted row is found by going to the end.
    ASSERT_TRUE(rows.Last()) << "the oldest row is the last";
    EXPECT_EQ(rows.FieldByName("KAYITNO").toString(), "99");
    // Both text columns of the old row must be shown masked, with no hash text left.
    for (const char *field : {"DEGISIKLIK", "ICERIK1"}) {
        const QModelIndex cell = log.DBG()->model()->index(rows.RecNo(), log.DBG()->columnOf(field));
        const QString shown = log.DBG()->model()->data(cell).toString();
        EXPECT_FALSE(shown.contains("pbkdf2")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("*****")) << shown.toStdString();
    }
}

// VELI's rights must go with him while ALI's stay, so a later user with the same code starts with
// none.
TEST_P(PasswordEditorsTest, ADeletedUsersRightsGoWithHim)
{
    t->exec("INSERT INTO [USER] (KODU,ADI,YETKISI) VALUES ('VELI','Veli',5)");
    t->exec("INSERT INTO USERD (KODU,FORM,LISTE,SIL) VALUES ('VELI','Tarifeler',1,1)");
    t->exec("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('ALI','Tarifeler',1)");
    TFUser f(*sdm);
    f.show();
    TDDSet &users = *f.dataSet();
    ASSERT_TRUE(users.First());
    while (users.FieldByName("KODU").toString() != "VELI")
        ASSERT_TRUE(users.Next());
    f.DBG()->selectRow(users.RecNo());
    // Queues the Yes answer the delete confirmation asks for.
    ui.answers << UserInterface::Answer::Yes;
    f.DeleteRecClick();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [USER] WHERE KODU='VELI'").toInt(), 0);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM USERD WHERE KODU='VELI'").toInt(), 0)
        << "a new VELI would inherit them";
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM USERD WHERE KODU='ALI'").toInt(), 1);
}

INSTANTIATE_ENGINES(PasswordEditorsTest);

} // namespace

// The QApplication has to exist before any widget the tests create.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
