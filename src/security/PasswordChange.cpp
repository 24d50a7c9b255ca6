/*
 * Changes a password in steps that stop at the first refusal. The code and the repeated entry are
 * checked before any database access. Then the USER row is opened through a TDDSet, the old
 * password is verified against its stored value, the user confirms, and the new hash is posted.
 */
#include "security/PasswordChange.h"

#include "data/Messages.h"
#include "data/TDDSet.h"

PasswordChange::PasswordChange(TVarneloDB &db, Messages &messages, PasswordHasher hasher)
    : m_db(db), m_messages(messages), m_hasher(hasher)
{
}

PasswordChange::Result PasswordChange::change(const QString &code, const QString &oldPassword,
    const QString &newPassword, const QString &repeated)
{
    if (code.isEmpty())
        return { Outcome::NeedCode, {}, Field::Code };
    // Compared before the database is read, so a typing slip costs no query.
    if (newPassword != repeated)
        return { Outcome::Refused,
            QStringLiteral("Kontrol Amacıyla Girdiğiniz Yeni Şifre Yanlış; Lütfen "
                           "Düzeltiniz."),
            Field::NewPassword };

    TDDSet users(&m_db, m_messages.ui());
    users.eTableName = QStringLiteral("USER");
    users.eFilter = QStringLiteral("KODU=:KODU");
    users.setParam(QStringLiteral("KODU"), code);
    if (Status s = users.Open(); !s)
        return { Outcome::Refused, s.error(), Field::Code };
    if (users.RecordCount() == 0)
        return { Outcome::Refused, QStringLiteral("Kullanıcı Kodu Geçersiz."), Field::Code };
    if (!PasswordHasher::verify(oldPassword, users.FieldByName("SIFRESI").toString()))
        return { Outcome::Refused, QStringLiteral("Eski Şifreniz Hatalı"), Field::OldPassword };
    if (!m_messages.AskYesNo(
            QStringLiteral("Şifreniz Yeni Şifre İle Değiştirilecektir; Onaylıyor musunuz ?")))
        return { Outcome::Declined, {}, Field::Code };

    Status s = users.SetFieldValue(QStringLiteral("SIFRESI"), m_hasher.hash(newPassword));
    if (s)
        s = users.Post();
    // Cancel takes the dataset out of its edit so the failed value is not left pending, and the
    // focus goes back to the new password.
    if (!s) {
        users.Cancel();
        return { Outcome::Refused, s.error(), Field::NewPassword };
    }
    return { Outcome::Changed, QStringLiteral("Şifreniz Başarı ile Değiştirildi"), Field::Code };
}
