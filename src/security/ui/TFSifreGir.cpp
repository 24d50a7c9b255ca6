/*
 * Builds a one-field masked password dialog whose title falls back to "Şifre Giriş" when the
 * caption is empty. ask runs it modally and returns the text only when it was accepted.
 */
#include "security/ui/TFSifreGir.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSifreGir::TFSifreGir(const QString &caption, QWidget *parent)
    : QDialog(parent), m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FSifreGir"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Şifre Giriş") : caption);
    m_password->setObjectName(QStringLiteral("Sifre"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&İptal"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The Cancel button clears the field before rejecting, so password() returns empty afterwards.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        m_password->clear();
        reject();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Sistem Şifrenizi Giriniz."), this));
    layout->addWidget(m_password);
    layout->addWidget(buttons);
}

QString TFSifreGir::password() const
{
    return m_password->text();
}

std::optional<QString> TFSifreGir::ask(const QString &caption, QWidget *parent)
{
    TFSifreGir dialog(caption, parent);
    // Any result other than Accepted gives nullopt, whatever the field holds.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}
