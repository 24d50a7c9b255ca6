#include "hotel/Archiving.h"

#include "data/ParamStore.h"
#include "data/TVarneloDB.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Archiving a long history can take far longer than an ordinary statement may.
constexpr int kArchiveTimeoutMs = 1800 * 1000;

// SQLite's settings for a bulk move, for the move only: the zeroing of freed pages off,
// and a page cache large enough to hold the indexes being rewritten (with the small default
// every batch reads the same index pages back from the file again and again).
class BulkMoveSettings
{
public:
    explicit BulkMoveSettings(QSqlDatabase db) : m_db(db)
    {
        if (!m_db.isValid())
            return;
        QSqlQuery cache(m_db);
        if (cache.exec(QStringLiteral("PRAGMA cache_size")) && cache.next())
            m_cacheSize = cache.value(0).toString();
        cache.finish();
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA secure_delete=OFF"));
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cache_size=-%1").arg(kMoveCacheKb));
    }
    ~BulkMoveSettings()
    {
        if (!m_db.isValid())
            return;
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA secure_delete=ON"));
        if (!m_cacheSize.isEmpty())
            QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cache_size=") + m_cacheSize);
    }

private:
    static constexpr int kMoveCacheKb = 64 * 1024;
    QSqlDatabase m_db;
    QString m_cacheSize;
};

} // namespace

Archiving::Archiving(TVarneloDB &db, ParamStore &params) : m_db(db), m_params(params) {}

Result<qint64> Archiving::archive(const QDate &upTo, const Progress &progress)
{
    using Moved = Result<qint64>;
    if (!upTo.isValid())
        return Moved::failure(QStringLiteral("Geçersiz tarih."));
    if (Status opened = m_db.open(); !opened)
        return Moved::failure(opened.error());
    // Read before the transaction: a first read writes the parameter's default row.
    m_copyCounter = m_params.ReadFlag(QStringLiteral("Database"),
                                      QStringLiteral("SQL Server 2000"), QStringLiteral("0"));

    QSqlDatabase db = m_db.database();
    const bool server = m_db.dialect().isServer();
    // SQLite: take the write lock at once, so no other workstation stores a call between
    // the copy and the delete of a batch. The server deletes and copies in one statement.
    QSqlQuery control(db);
    // The calls moved are kept in the archive, so zeroing their freed pages (done on this
    // connection for the sake of old passwords) would only double the writes of the move.
    BulkMoveSettings bulk(server ? QSqlDatabase() : db);
    const bool begun = server ? db.transaction()
                              : control.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!begun)
        return Moved::failure((server ? db.lastError() : control.lastError()).text());
    const auto rollback = [&](const QString &why) {
        if (server)
            db.rollback();
        else
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return Moved::failure(why);
    };
    // The timeout lasts only as long as this transaction.
    if (server
        && !control.exec(QStringLiteral("SET LOCAL statement_timeout = %1").arg(kArchiveTimeoutMs)))
        return rollback(control.lastError().text());

    Moved moved = moveAll(upTo, progress);
    if (!moved)
        return rollback(moved.error());
    const bool committed = server ? db.commit() : control.exec(QStringLiteral("COMMIT"));
    if (!committed)
        return rollback((server ? db.lastError() : control.lastError()).text());
    return moved;
}

Result<qint64> Archiving::moveAll(const QDate &upTo, const Progress &progress)
{
    using Moved = Result<qint64>;
    const Dialect &dialect = m_db.dialect();
    QSqlDatabase db = m_db.database();
    const auto run = [&](QSqlQuery &query, const QString &sql, const QVariantList &binds) {
        const QString translated = dialect.translate(sql);
        m_db.willExecute(translated);
        if (!query.prepare(translated))
            return false;
        for (const QVariant &value : binds)
            query.addBindValue(value);
        return query.exec();
    };

    // NO is not carried over: the archive numbers its rows itself.
    QStringList columns{"TARIH", "SAAT", "ICHAT", "ARANANNO", "SURE", "KONTUR", "FIYAT",
                        "[NOTE]", "AKTARILDI", "KCN"};
    if (m_copyCounter)
        columns.insert(1, QStringLiteral("COUNTER"));
    const QString list = columns.join(QLatin1Char(','));
    const QString upToDay = QStringLiteral("TARIH <= ") + dialect.dateLiteral(upTo);

    QSqlQuery range(db);
    if (!run(range, "SELECT COUNT(*), MIN(NO), MAX(NO) FROM SANTRAL WHERE " + upToDay, {}))
        return Moved::failure(range.lastError().text());
    if (!range.next())
        return Moved::failure(range.lastError().text());
    const qint64 total = range.value(0).toLongLong();
    const qint64 first = range.value(1).toLongLong();
    const qint64 last = range.value(2).toLongLong();
    range.finish();

    // Batches are ranges of NO, so each is found through the key and no row is met twice.
    const QString batch = upToDay + QStringLiteral(" AND NO >= ? AND NO < ?");
    qint64 moved = 0;
    for (qint64 from = first; total > 0 && from <= last; from += m_batch) {
        const QVariantList bounds{from, from + m_batch};
        QSqlQuery copy(db);
        if (dialect.isServer()) {
            // The rows deleted are the rows copied, whatever another workstation commits
            // while the statement runs.
            const QString sql = "WITH moved AS (DELETE FROM SANTRAL WHERE " + batch
                                + " RETURNING NO, " + list + ") INSERT INTO SANTARV (" + list
                                + ") SELECT " + list + " FROM moved ORDER BY NO";
            if (!run(copy, sql, bounds))
                return Moved::failure(copy.lastError().text());
            moved += copy.numRowsAffected();
        } else {
            const QString sql = "INSERT INTO SANTARV (" + list + ") SELECT " + list
                                + " FROM SANTRAL WHERE " + batch + " ORDER BY NO";
            if (!run(copy, sql, bounds))
                return Moved::failure(copy.lastError().text());
            const int copied = copy.numRowsAffected();
            QSqlQuery remove(db);
            if (!run(remove, "DELETE FROM SANTRAL WHERE " + batch, bounds))
                return Moved::failure(remove.lastError().text());
            if (remove.numRowsAffected() != copied)
                return Moved::failure(
                    QStringLiteral("Arşive kopyalanan (%1) ve silinen (%2) görüşme sayısı tutmuyor.")
                        .arg(copied)
                        .arg(remove.numRowsAffected()));
            moved += copied;
        }
        if (progress) {
            if (Status told = progress(moved, total); !told)
                return Moved::failure(told.error());
        }
    }
    return moved;
}
