/*
 * Lays out the change-password dialog with the code prefilled from userCode and three masked
 * password edits. Enter on any edit moves to the next control, or to the previous one with Shift.
 * changePassword passes all four texts to PasswordChange and acts on its outcome. On success it
 * clears the passwords, accepts and shows the message. On a refusal it shows the error and focuses
 * the field named.
 */
#include "security/ui/TFSifreD.h"

#include "data/Messages.h"
#include "security/PasswordChange.h"
#include "security/ui/UpperCaseValidator.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSifreD::TFSifreD(
    PasswordChange &change, Messages &messages, const QString &userCode, QWidget *parent)
    : QDialog(parent),
      m_change(change),
      m_messages(messages),
      m_code(new QLineEdit(userCode, this)),
      m_old(new QLineEdit(this)),
      m_new(new QLineEdit(this)),
      m_repeat(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FSifreD"));
    setWindowTitle(QStringLiteral("Sifre Degistirme"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı Kodu"), m_code);
    form->addRow(QStringLiteral("Eski Şifre"), m_old);
    form->addRow(QStringLiteral("Yeni Şifre"), m_new);
    form->addRow(QStringLiteral("Yeni Şifre (Tekrar)"), m_repeat);
    // Every edit, the code included, gets the validator and the key filter; only the code is shown
    // in the clear.
    for (QLineEdit *edit : { m_code, m_old, m_new, m_repeat }) {
        edit->setValidator(new UpperCaseValidator(edit));
        if (edit != m_code)
            edit->setEchoMode(QLineEdit::Password);
        edit->installEventFilter(this);
    }
    auto *button = new QPushButton(QStringLiteral("&Değiştir"), this);
    connect(button, &QPushButton::clicked, this, &TFSifreD::changePassword);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(button);
}

bool TFSifreD::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers().testFlag(Qt::ShiftModifier))
                focusPreviousChild();
            else
                focusNextChild();
            // The key is consumed, so Enter never presses the button. The change runs only from a
            // click or the button's mnemonic.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSifreD::changePassword()
{
    const PasswordChange::Result result
        = m_change.change(m_code->text(), m_old->text(), m_new->text(), m_repeat->text());
    switch (result.outcome) {
    case PasswordChange::Outcome::Changed:
        for (QLineEdit *edit : { m_old, m_new, m_repeat })
            edit->clear();
        // accept comes before the message, so the dialog is already hidden when the message
        // appears.
        accept();
        m_messages.ShowInfo(result.message);
        return;
    // Declined leaves the fields and focus as they are, and shows no message here.
    case PasswordChange::Outcome::Declined: return;
    // NeedCode only returns focus to the code edit, with no message shown here.
    case PasswordChange::Outcome::NeedCode: m_code->setFocus(); return;
    case PasswordChange::Outcome::Refused:
        m_messages.ShowError(result.message);
        (result.focus == PasswordChange::Field::Code                 ? m_code
                : result.focus == PasswordChange::Field::OldPassword ? m_old
                                                                     : m_new)
            ->setFocus();
        return;
    }
}
