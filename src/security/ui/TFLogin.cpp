/*
 * Builds the login dialog with a code edit, a masked password edit and two buttons. Every key on
 * these controls passes through eventFilter, where Enter steps forward or clicks a focused button,
 * and Escape and Alt chords do nothing. run creates the dialog and calls prepare, which fills the
 * code from Login. It then runs the dialog modally and asks Login whether closing ends the
 * program. confirm and cancel pass the typed text or the cancel to Login and act on its answer.
 */
#include "security/ui/TFLogin.h"

#include "data/Messages.h"
#include "security/Login.h"
#include "security/ui/UpperCaseValidator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TFLogin::TFLogin(Login &login, Messages &messages, QWidget *parent)
    : QDialog(parent),
      m_login(login),
      m_messages(messages),
      m_code(new QLineEdit(this)),
      m_password(new QLineEdit(this)),
      m_ok(new QPushButton(QStringLiteral("&Ok"), this)),
      m_cancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Varnelo Login"));
    m_code->setObjectName(QStringLiteral("Kodu"));
    m_password->setObjectName(QStringLiteral("Sifresi"));
    m_code->setValidator(new UpperCaseValidator(m_code));
    m_password->setValidator(new UpperCaseValidator(m_password));
    m_password->setEchoMode(QLineEdit::Password);
    m_ok->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kodu"), m_code);
    form->addRow(QStringLiteral("Şifresi"), m_password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TFLogin::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &TFLogin::cancel);
    for (QWidget *w : { static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_password),
             static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_cancel) })
        w->installEventFilter(this);
}

void TFLogin::prepare()
{
    m_code->setText(m_login.prepare());
    m_code->setFocus();
    m_password->clear();
}

bool TFLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Consuming Enter here keeps QDialog from pressing the default Ok button from inside an
        // edit. Enter on a focused button clicks it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_ok || watched == m_cancel)
                static_cast<QPushButton *>(watched)->click();
            else
                focusNextChild();
            return true;
        }
        // Escape and the window's close keys would leave without a login.
        if (key->key() == Qt::Key_Escape || key->modifiers().testFlag(Qt::AltModifier))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFLogin::confirm()
{
    // When Ok is triggered while the non-empty code edit still has focus, it only moves focus to
    // the password edit and does not try the login.
    if (!m_code->text().isEmpty() && focusWidget() == m_code) {
        m_password->setFocus();
        return;
    }
    const std::optional<Login::Refusal> refusal
        = m_login.confirm(m_code->text(), m_password->text());
    // No refusal means the login succeeded. The password is cleared before accept so it does not
    // stay in the widget.
    if (!refusal) {
        m_password->clear();
        accept();
        return;
    }
    m_messages.ShowError(refusal->message);
    // The refusal names the field to go back to. The password is selected so that retyping
    // replaces it.
    if (refusal->focus == Login::Field::Code) {
        m_code->setFocus();
    } else {
        m_password->setFocus();
        m_password->selectAll();
    }
}

void TFLogin::cancel()
{
    // Login is told of the cancel before the dialog closes, and outcome later reads
    // closeEndsProgram from it.
    m_login.cancel();
    m_password->clear();
    reject();
}

TFLogin::Outcome TFLogin::outcome() const
{
    // The outcome comes only from Login's state, not from whether exec returned accepted or
    // rejected.
    return m_login.closeEndsProgram() ? Outcome::EndProgram : Outcome::LoggedIn;
}

TFLogin::Outcome TFLogin::run(Login &login, Messages &messages, QWidget *parent)
{
    TFLogin dialog(login, messages, parent);
    dialog.prepare();
    dialog.exec();
    return dialog.outcome();
}
