/*
 * Keeps passwords hashed and rights rows in step with the USER dataset. HashPasswordField works on
 * the row being posted. The delete helpers remove a code's USERD rows either directly after a
 * yes/no question or through BeforeDelete and AfterDelete handlers installed on the dataset.
 */
#include "security/UserRecords.h"

#include "data/Messages.h"
#include "data/SqlExecutor.h"
#include "data/TDDSet.h"
#include "security/PasswordHasher.h"

#include <memory>

namespace UserRecords {

Status HashPasswordField(TDDSet &users, const PasswordHasher &hasher)
{
    const QString field = QStringLiteral("SIFRESI");
    if (users.FieldIndex(field) < 0)
        return {};
    const QString typed = users.FieldByName(field).toString();
    // An empty field, or one that already holds a hash, is left as it is, so posting a row again
    // never hashes the hash.
    if (typed.isEmpty() || PasswordHasher::isHash(typed))
        return {};
    return users.SetFieldValue(field, hasher.hash(typed));
}

bool DeleteRights(SqlExecutor &sql, const QString &code)
{
    return sql.Command(
        QStringLiteral("DELETE FROM USERD WHERE KODU=?"), { code }, SqlExecutor::OnError::Report);
}

Status DeleteWithRights(TDDSet &users, SqlExecutor &sql, Messages &messages)
{
    if (!messages.AskYesNo(
            QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")))
        return Status::failure(QStringLiteral("İşlem iptal Edildi"));
    if (!DeleteRights(sql, users.FieldByName(QStringLiteral("KODU")).toString()))
        return Status::failure(QStringLiteral("İşlem iptal Edildi"));
    return {};
}

void DeleteRightsWithRows(TDDSet &users, SqlExecutor &sql)
{
    // The code is taken before the row goes; the rights follow only a delete that worked.
    auto code = std::make_shared<QString>();
    users.events.BeforeDelete = [code](TDDSet &set) {
        *code = set.FieldByName(QStringLiteral("KODU")).toString();
        return Status();
    };
    users.events.AfterDelete = [code, &sql](TDDSet &) {
        // An empty code deletes no rights. Clearing it afterwards keeps one delete's code from
        // carrying into the next.
        if (!code->isEmpty())
            DeleteRights(sql, *code);
        code->clear();
    };
}

} // namespace UserRecords
