#include "security/UserRecords.h"

#include "data/Messages.h"
#include "data/SqlExecutor.h"
#include "data/TDDSet.h"
#include "security/PasswordHasher.h"

namespace UserRecords {

Status HashPasswordField(TDDSet &users, const PasswordHasher &hasher)
{
    const QString field = QStringLiteral("SIFRESI");
    if (users.FieldIndex(field) < 0)
        return {};
    const QString typed = users.FieldByName(field).toString();
    if (typed.isEmpty() || PasswordHasher::isHash(typed))
        return {};
    return users.SetFieldValue(field, hasher.hash(typed));
}

Status DeleteWithRights(TDDSet &users, SqlExecutor &sql, Messages &messages)
{
    if (!messages.AskYesNo(
            QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")))
        return Status::failure(QStringLiteral("İşlem iptal Edildi"));
    if (!sql.Command(QStringLiteral("DELETE FROM USERD WHERE KODU=?"),
            { users.FieldByName(QStringLiteral("KODU")) }, SqlExecutor::OnError::Report))
        return Status::failure(QStringLiteral("İşlem iptal Edildi"));
    return {};
}

} // namespace UserRecords
