/*
 * Tests the login dialog and the password dialog on an SQLite test database with one user, A, at
 * level 5 and a hashed password. The login dialog is driven with key events and clicks. Typed
 * letters become upper case, Escape keeps the dialog open, and Return moves from the code to the
 * password. A wrong password shows one error and keeps EndProgram, while the right one closes the
 * dialog with LoggedIn. Cancel ends with EndProgram, and a rejected password dialog returns an
 * empty password.
 */
#include "security/Login.h"
#include "security/ui/TFLogin.h"
#include "security/ui/TFSifreGir.h"
#include "support/RoutinesFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The text is what an edit inserts; key-only presses such as Return or Escape pass none.
void press(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &event);
}

class LoginDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        t = std::make_unique<TestDatabase>(Dialect::Engine::Sqlite);
        ASSERT_TRUE(t->ok());
        r = std::make_unique<RoutinesFixture>(*t);
        // The same PasswordHasher(1000) both builds Login and hashes the stored password, so the
        // stored hash can be verified.
        login = std::make_unique<Login>(
            t->db(), r->params, r->sql, r->messages, r->clock, "ws1", PasswordHasher(1000));
        t->exec("INSERT INTO [USER] (KODU,YETKISI,SIFRESI) VALUES ('A',5,?)",
            { PasswordHasher(1000).hash("PW") });
    }
    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<RoutinesFixture> r;
    std::unique_ptr<Login> login;
};

TEST_F(LoginDialogTest, TypedUpperCaseEnterMovesOnAndOnlyALoginLetsTheProgramGoOn)
{
    TFLogin dialog(*login, r->messages);
    EXPECT_EQ(dialog.windowTitle(), "Varnelo Login");
    dialog.show();
    dialog.prepare();
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);

    dialog.codeEdit()->setFocus();
    press(dialog.codeEdit(), Qt::Key_A, "a");
    EXPECT_EQ(dialog.codeEdit()->text(), "A");
    press(dialog.codeEdit(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()) << "Escape does not leave the dialog";
    press(dialog.codeEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.passwordEdit());

    // Only 'P' is typed, not 'PW', so the first OK fails.
    press(dialog.passwordEdit(), Qt::Key_P, "p");
    dialog.okButton()->click();
    EXPECT_EQ(t->ui().texts("error"), QStringList { "Şifreniz Hatalı" });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.outcome(), TFLogin::Outcome::EndProgram);

    dialog.passwordEdit()->setText("PW");
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.outcome(), TFLogin::Outcome::LoggedIn);
    EXPECT_EQ(login->state().userCode, "A");
}

TEST_F(LoginDialogTest, CancelEndsTheProgramAndThePasswordDialogForgetsItsText)
{
    TFLogin dialog(*login, r->messages);
    dialog.show();
    dialog.prepare();
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == "&Cancel")
            b->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.outcome(), TFLogin::Outcome::EndProgram);

    TFSifreGir password("Please Enter System Password");
    password.passwordEdit()->setText("GIZLI");
    // Clicks every button except OK, which leaves the dialog rejected; the text GIZLI must not
    // remain readable afterwards.
    for (QPushButton *b : password.findChildren<QPushButton *>())
        if (b->text() != "&Tamam")
            b->click();
    EXPECT_EQ(password.result(), QDialog::Rejected);
    EXPECT_TRUE(password.password().isEmpty());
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
