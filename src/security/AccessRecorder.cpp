/*
 * Keeps one ERISIM row per user with the latest access status, only on a server database that is
 * open. RecordAccess makes sure the table exists and then checks the tracking flag. It looks up
 * the user's id and reads the branch from the connection, then updates that user's row or inserts
 * a new one. The injected Clock supplies the timestamp.
 */
#include "security/AccessRecorder.h"

#include "data/ParamStore.h"
#include "data/SchemaUpgrade.h"
#include "data/SqlExecutor.h"
#include "data/TVarneloDB.h"

AccessRecorder::AccessRecorder(
    TVarneloDB &db, ParamStore &params, SqlExecutor &sql, UserInterface *ui, Clock clock)
    : m_db(db), m_params(params), m_sql(sql), m_ui(ui), m_clock(std::move(clock))
{
}

void AccessRecorder::RecordAccess(const QString &status, const QString &userCode)
{
    if (!m_db.open())
        return;
    if (!m_db.dialect().isServer())
        return;
    // EnsureTable runs before the flag is read, so the table is created even while tracking is
    // off.
    SchemaUpgrade(m_db, m_params, m_ui).EnsureTable(QStringLiteral("ERISIM"));
    if (!m_params.ReadFlag("Sistem", "Erisimleri izle", "1"))
        return;

    // Nobody logged in, or a branch not set, is written as 0.
    const std::optional<QVariant> found
        = m_sql.QueryValue(QStringLiteral("SELECT USERID FROM [USER] WHERE KODU=?"), { userCode },
            SqlExecutor::OnError::Status);
    // A missing user, an invalid value or a failed query each give user id 0.
    const qlonglong userId = found && found->isValid() ? found->toLongLong() : 0;
    // A blank or non-numeric branch converts to 0.
    const qlonglong branch = m_db.eSUBEID.trimmed().toLongLong();
    const QDateTime now = m_clock();
    // USERID comes last in the list so that one value list fits both the UPDATE's WHERE
    // placeholder and the INSERT's column order. Only the first character of status is stored.
    const QVariantList values = { now.date(), now.time(), branch, status.left(1), userId };

    const std::optional<QVariant> existing
        = m_sql.QueryValue(QStringLiteral("SELECT USERID FROM ERISIM WHERE USERID=?"), { userId },
            SqlExecutor::OnError::Status);
    // If the lookup fails, nothing is written, so a failed query does not lead to a second row for
    // the user.
    if (!existing)
        return;
    // An invalid value means the user has no row yet.
    if (existing->isValid())
        m_sql.Command(QStringLiteral("UPDATE ERISIM SET TARIH=?,SAAT=?,SUBEID=?,STATU=? "
                                     "WHERE USERID=?"),
            values, SqlExecutor::OnError::Status);
    else
        m_sql.Command(QStringLiteral("INSERT INTO ERISIM (TARIH,SAAT,SUBEID,STATU,USERID) "
                                     "VALUES (?,?,?,?,?)"),
            values, SqlExecutor::OnError::Status);
}
