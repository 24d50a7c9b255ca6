#include "hotel/Archiving.h"

#include "data/ParamStore.h"
#include "data/TVarneloDB.h"
#include "data/Transaction.h"

#include <QStringList>

namespace {

// Archiving a long history can take far longer than an ordinary statement may.
constexpr int kArchiveTimeoutMs = 1800 * 1000;

// The engine's own settings for a bulk move (on SQLite: freed pages not zeroed, a page
// cache that holds the indexes being rewritten), for the move only.
class BulkMoveSettings
{
public:
    explicit BulkMoveSettings(TVarneloDB &db) : m_db(db)
    {
        const Dialect &d = m_db.dialect();
        if (const QString probe = d.bulkMoveProbeSql(); !probe.isEmpty())
            if (Result<SqlCursor> before = m_db.run(probe); before && before.value().next())
                m_before = before->value(0).toString();
        setAll(d.bulkMoveBeginSql(kMoveCacheKb));
    }
    ~BulkMoveSettings() { setAll(m_db.dialect().bulkMoveEndSql(m_before)); }

private:
    // A setting that does not take leaves the move slower, never wrong.
    void setAll(const QStringList &settings)
    {
        for (const QString &sql : settings)
            m_db.run(sql);
    }

    static constexpr int kMoveCacheKb = 64 * 1024;
    TVarneloDB &m_db;
    QString m_before;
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

    // The calls moved are kept in the archive, so zeroing their freed pages (done on this
    // connection for the sake of old passwords) would only double the writes of the move.
    BulkMoveSettings bulk(m_db);
    // SQLite's transaction takes the write lock at once, so no other workstation stores a
    // call between the copy and the delete of a batch.
    Transaction move(m_db);
    if (!move.begun())
        return Moved::failure(move.error(), move.kind());
    // The timeout lasts only as long as this transaction.
    if (const QString limit = m_db.dialect().statementTimeoutSql(kArchiveTimeoutMs, true);
        !limit.isEmpty()) {
        if (const Result<SqlCursor> set = m_db.run(limit, QVariantList(), {false, true, true});
            !set)
            return Moved::failure(set.error(), set.kind());
    }

    Moved moved = moveAll(upTo, progress);
    if (!moved)
        return moved;
    if (Status committed = move.commit(); !committed)
        return Moved::failure(committed.error(), committed.kind());
    return moved;
}

Result<qint64> Archiving::moveAll(const QDate &upTo, const Progress &progress)
{
    using Moved = Result<qint64>;
    const Dialect &dialect = m_db.dialect();

    // NO is not carried over: the archive numbers its rows itself.
    QStringList columns{"TARIH", "SAAT", "ICHAT", "ARANANNO", "SURE", "KONTUR", "FIYAT",
                        "[NOTE]", "AKTARILDI", "KCN"};
    if (m_copyCounter)
        columns.insert(1, QStringLiteral("COUNTER"));
    const QString list = columns.join(QLatin1Char(','));
    const QString upToDay = QStringLiteral("TARIH <= ") + dialect.dateLiteral(upTo);

    qint64 total = 0;
    qint64 first = 0;
    qint64 last = 0;
    {
        Result<SqlCursor> range =
            m_db.run("SELECT COUNT(*), MIN(NO), MAX(NO) FROM SANTRAL WHERE " + upToDay);
        if (!range)
            return Moved::failure(range.error(), range.kind());
        if (!range.value().next())
            return Moved::failure(range->failure().error());
        total = range->value(0).toLongLong();
        first = range->value(1).toLongLong();
        last = range->value(2).toLongLong();
    }

    // Batches are ranges of NO, so each is found through the key and no row is met twice.
    const QString batch = upToDay + QStringLiteral(" AND NO >= ? AND NO < ?");
    const QStringList statements =
        dialect.moveRowsSql(QStringLiteral("SANTRAL"), QStringLiteral("SANTARV"), list, batch,
                            QStringLiteral("NO"));
    const QString &move = statements.constFirst();
    qint64 moved = 0;
    for (qint64 from = first; total > 0 && from <= last; from += m_batch) {
        const Result<SqlCursor> step =
            m_db.run(move, QVariantList{from, from + m_batch}, {true, false, true});
        if (!step)
            return Moved::failure(step.error(), step.kind());
        moved += step->rowsAffected();
        if (progress) {
            if (Status told = progress(moved, total); !told)
                return Moved::failure(told.error());
        }
    }
    // Where the batches only copied, the copied rows are deleted in one statement: batch by
    // batch it would go in key order and meet every index of the table at random places
    // (twice the time of the move at a million calls), where one statement walks the date
    // index in order. SQLite's write lock, held since the transaction began, keeps the rows
    // as they were copied; the counts tell if the copies and the delete met others all the same.
    if (statements.size() == 2 && total > 0) {
        const QString drop =
            dialect.moveRowsSql(QStringLiteral("SANTRAL"), QStringLiteral("SANTARV"), list,
                                upToDay, QStringLiteral("NO"))
                .constLast();
        const Result<SqlCursor> deleted = m_db.run(drop, QVariantList(), {true, false, true});
        if (!deleted)
            return Moved::failure(deleted.error(), deleted.kind());
        if (deleted->rowsAffected() != moved)
            return Moved::failure(
                QStringLiteral("Arşive kopyalanan (%1) ve silinen (%2) görüşme sayısı tutmuyor.")
                    .arg(moved)
                    .arg(deleted->rowsAffected()));
    }
    return moved;
}
