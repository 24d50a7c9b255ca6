#pragma once

#include <QDialog>

class Login;
class Messages;
class QLineEdit;
class QPushButton;

// The login dialog ("Varnelo Login"). It sees every key first: Enter moves to the next
// control and other keys that would close it are swallowed, so only "&Ok" or "&Cancel"
// leave it.
class TFLogin : public QDialog
{
    Q_OBJECT
public:
    enum class Outcome { LoggedIn, EndProgram };

    TFLogin(Login &login, Messages &messages, QWidget *parent = nullptr);

    // Shows the dialog modally. Leaving it without a completed login ends the program; the
    // caller acts on that.
    static Outcome run(Login &login, Messages &messages, QWidget *parent = nullptr);

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *okButton() const { return m_ok; }

    void prepare();
    Outcome outcome() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirm();
    void cancel();

    Login &m_login;
    Messages &m_messages;
    QLineEdit *m_code;
    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
