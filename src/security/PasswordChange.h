#pragma once

#include "security/PasswordHasher.h"

#include <QString>

class Messages;
class TVarneloDB;

// A user changes his own password: the old one must match, the new one is typed twice and
// stored as a hash. The change is posted through the dataset class, so it leaves a history
// row (which never holds the password).
class PasswordChange
{
public:
    enum class Outcome { NeedCode, Refused, Declined, Changed };
    enum class Field { Code, OldPassword, NewPassword };

    struct Result
    {
        Outcome outcome = Outcome::Refused;
        QString message; // the refusal, or the confirmation to show after closing
        Field focus = Field::Code;
    };

    PasswordChange(TVarneloDB &db, Messages &messages, PasswordHasher hasher = PasswordHasher());

    // Texts as typed (upper case).
    Result change(const QString &code, const QString &oldPassword, const QString &newPassword,
        const QString &repeated);

private:
    TVarneloDB &m_db;
    Messages &m_messages;
    PasswordHasher m_hasher;
};
