#include "security/ui/TFLogin.h"
#include "ui/DesktopTest.h"
#include "ui/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace {

class LoginCancelTest : public DesktopTest
{
};

// Whatever the closing password, leaving the login dialog ends the program without asking
// for it.
TEST_F(LoginCancelTest, CancellingTheLoginDialogEndsTheProgram)
{
    for (const char *closing : {"", "KAPAT"}) {
        SCOPED_TRACE(closing);
        ASSERT_TRUE(services->passwords.setPassword("Yetkilendirme", "Kapatma Şifresi", closing));
        window = std::make_unique<TFMain>(*services, ui);
        window->show();
        ui.prompts.clear();
        ui.yes = false; // a question about closing would keep the program
        bool loginShown = false;
        ModalDriver driver([&loginShown](QWidget *modal) {
            if (!qobject_cast<TFLogin *>(modal))
                return;
            loginShown = true;
            for (QPushButton *b : modal->findChildren<QPushButton *>())
                if (b->text() == "&Cancel")
                    b->click();
        });
        window->action("Sisteme &Giris")->trigger();
        EXPECT_TRUE(loginShown);
        EXPECT_TRUE(ui.prompts.isEmpty()) << ui.prompts.join(", ").toStdString();
        EXPECT_FALSE(window->isVisible()) << "the program goes on after the login was left";
        window.reset();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Each case closes its main window; the next still needs the application.
    QApplication::setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
