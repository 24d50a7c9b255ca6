#pragma once

#include "security/PasswordHasher.h"

#include <QString>

#include <functional>
#include <optional>

class Messages;
class ParamStore;

// Passwords of operations kept as operating parameters ("Sistem" / "Sistem Şifresi",
// "Raporlama Şifresi" …). They are kept as hashes; one still in the clear from an older
// database matches once and is then replaced by its hash.
class SystemPasswords
{
public:
    // Shows the masked password dialog with the caption; nullopt when cancelled.
    using Asker = std::function<std::optional<QString>(const QString &caption)>;

    SystemPasswords(
        ParamStore &params, Messages &messages, PasswordHasher hasher = PasswordHasher());

    // The default asks through the user-interface seam.
    void setAsker(Asker asker) { m_asker = std::move(asker); }

    // Always asks; with no system password set an empty entry passes.
    bool AskSystemPassword();
    // Passes at once when the key holds no password; otherwise asks with "name Giriniz".
    bool AskPassword(const QString &name);

    // The typed text against the parameter; a clear-text value is hashed after a match.
    bool matches(const QString &section, const QString &key, const QString &typed);
    // Stores the hash; an empty password clears the key.
    bool setPassword(const QString &section, const QString &key, const QString &password);

private:
    bool askAndCompare(const QString &caption, const QString &key);
    void refuse();

    ParamStore &m_params;
    Messages &m_messages;
    PasswordHasher m_hasher;
    Asker m_asker;
};
