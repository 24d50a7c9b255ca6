/*
 * Guards operations with passwords kept in the operating parameters under the section Sistem. The
 * asker collects the typed text, and matches checks it against the stored value and rewrites a
 * value that needs upgrading. A refusal is shown as an info message. setAsker can replace the
 * default asker, which goes through Messages' user interface.
 */
#include "security/SystemPasswords.h"

#include "data/Messages.h"
#include "data/ParamStore.h"

namespace {
const QString kSection = QStringLiteral("Sistem");
const QString kSystemKey = QStringLiteral("Sistem Şifresi");
} // namespace

SystemPasswords::SystemPasswords(ParamStore &params, Messages &messages, PasswordHasher hasher)
    : m_params(params), m_messages(messages), m_hasher(hasher)
{
    // With no user interface attached the default returns nullopt, which askAndCompare treats as a
    // cancel.
    m_asker = [this](const QString &caption) -> std::optional<QString> {
        UserInterface *ui = m_messages.ui();
        if (!ui)
            return std::nullopt;
        return ui->inputText(caption, QStringLiteral("Sistem Şifrenizi Giriniz."), QString(), true);
    };
}

bool SystemPasswords::AskSystemPassword()
{
    return askAndCompare(QStringLiteral("Please Enter System Password"), kSystemKey);
}

bool SystemPasswords::AskPassword(const QString &name)
{
    if (m_params.ReadParam(kSection, name, QString()).isEmpty())
        return true;
    return askAndCompare(name + QStringLiteral(" Giriniz"), name);
}

bool SystemPasswords::askAndCompare(const QString &caption, const QString &key)
{
    const std::optional<QString> typed = m_asker(caption);
    // A cancelled dialog and a wrong password take the same path, and both show the refusal.
    if (typed && matches(kSection, key, *typed))
        return true;
    refuse();
    return false;
}

bool SystemPasswords::matches(const QString &section, const QString &key, const QString &typed)
{
    const QString stored = m_params.ReadParam(section, key, QString());
    if (!PasswordHasher::verify(typed, stored))
        return false;
    // The rewrite follows a successful verify, so the text being hashed is known to match the
    // stored password.
    if (PasswordHasher::needsUpgrade(stored))
        m_params.WriteParam(section, key, m_hasher.hash(typed));
    return true;
}

bool SystemPasswords::setPassword(
    const QString &section, const QString &key, const QString &password)
{
    // An empty password is no password: the key is emptied, so asking for it passes.
    return m_params.WriteParam(section, key, password.isEmpty() ? QString() : m_hasher.hash(password));
}

void SystemPasswords::refuse()
{
    m_messages.ShowInfo(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
}
