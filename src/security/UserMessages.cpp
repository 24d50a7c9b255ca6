/*
 * Writes one unread MESAJ row per USER code with a single INSERT … SELECT, binding the time,
 * sender and trimmed text, and returns the executor's row count.
 */
#include "security/UserMessages.h"

#include "data/SqlExecutor.h"

Result<int> UserMessages::SendToEveryone(
    SqlExecutor &sql, const QString &sender, const QString &text, const QDateTime &at)
{
    if (!sql.Command(QStringLiteral("INSERT INTO MESAJ (TARIH,GONDEREN,ALAN,MESAJ,OKUNDU) "
                                    "SELECT ?, ?, KODU, ?, 0 FROM [USER]"),
            { at, sender, text.trimmed() }, SqlExecutor::OnError::Status))
        return Result<int>::failure(QStringLiteral("Mesaj gönderilemedi"));
    return sql.rowsAffected();
}
