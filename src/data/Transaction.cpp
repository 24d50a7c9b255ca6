#include "data/Transaction.h"

#include "data/TVarneloDB.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

Transaction::Transaction(TVarneloDB &db, int lockWaitMs)
    : m_db(db), m_level(db.transactionDepth())
{
    if (!m_db.isOpen()) {
        if (Status s = m_db.open(); !s) {
            m_error = s.error();
            m_kind = s.kind();
            m_db.noteFailure(m_kind);
            return;
        }
        m_level = m_db.transactionDepth();
    }
    if (m_level > 0 && m_db.partsTrusted()) {
        m_trusted = m_begun = m_open = true;
        m_failuresAtBegin = m_db.failureCount();
        m_db.setTransactionDepth(m_level + 1);
        return;
    }
    const Dialect &dialect = m_db.dialect();
    const bool ownWait = lockWaitMs >= 0 && m_level == 0;
    const QString localWait = ownWait ? dialect.transactionLockWaitSql(lockWaitMs) : QString();
    if (ownWait && localWait.isEmpty()) {
        // The engine waits with the connection's own wait (SQLite: for the write lock in
        // BEGIN IMMEDIATE and for readers in COMMIT); it is set for this transaction only.
        m_db.setLockWait(lockWaitMs);
        m_lockWaitSet = true;
    }
    const QString begin = m_level > 0 ? QStringLiteral("SAVEPOINT sp%1").arg(m_level)
                                      : dialect.beginTransactionSql();
    if (!run(begin)) {
        restoreLockWait();
        return;
    }
    m_begun = m_open = true;
    m_db.setTransactionDepth(m_level + 1);
    // A wait set inside the transaction ends with it by itself.
    if (!localWait.isEmpty() && !run(localWait)) {
        rollback();
        m_begun = false;
    }
}

void Transaction::restoreLockWait()
{
    if (m_lockWaitSet)
        m_db.setLockWait(-1);
    m_lockWaitSet = false;
}

Transaction::~Transaction()
{
    if (m_open)
        rollback();
}

bool Transaction::run(const QString &sql)
{
    m_db.willExecute(sql);
    // Where the engine can prepare transaction control, it is parsed once per connection.
    std::shared_ptr<QSqlQuery> q;
    bool ok;
    if (m_db.dialect().preparesTransactionControl()) {
        q = m_db.prepared(sql, &ok);
        ok = ok && q->exec();
    } else {
        q = std::make_shared<QSqlQuery>(m_db.database());
        ok = q->exec(sql);
    }
    if (ok)
        return true;
    const Status failed = m_db.failure(q->lastError());
    m_error = failed.error();
    m_kind = failed.kind();
    return false;
}

Status Transaction::commit()
{
    if (!m_open)
        return m_error.isEmpty() ? Status::failure(QStringLiteral("İşlem açık değil"))
                                 : Status::failure(m_error, m_kind);
    if (m_trusted) {
        if (m_db.failureCount() != m_failuresAtBegin && m_db.dialect().failureEndsTransaction()) {
            // Nothing after the failed statement was taken: the part cannot stand.
            rollback();
            return Status::failure(QStringLiteral("İşlemin bir parçası yapılamadı"));
        }
        m_open = false;
        leave();
        return {};
    }
    const bool ok = m_level > 0 ? run(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_level))
                                : run(QStringLiteral("COMMIT"));
    if (!ok) {
        const Status failed = Status::failure(m_error, m_kind);
        rollback();
        return failed;
    }
    m_open = false;
    leave();
    return {};
}

void Transaction::leave()
{
    restoreLockWait();
    if (m_level == 0)
        m_db.transactionEnded();
    else
        m_db.setTransactionDepth(qMin(m_db.transactionDepth(), m_level));
}

void Transaction::trustParts()
{
    if (m_level == 0 && m_open)
        m_db.setPartsTrusted(true);
}

bool Transaction::partUndone() const
{
    return m_db.partUndone();
}

bool Transaction::rollback()
{
    if (!m_open)
        return true;
    m_open = false;
    if (m_trusted) {
        m_db.notePartUndone();
        leave();
        return true;
    }
    // A lost connection has already closed the transaction: the depth went back to 0.
    if (m_db.transactionDepth() <= m_level || !m_db.isOpen()) {
        leave();
        return false;
    }
    bool ok;
    if (m_level > 0) {
        ok = run(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(m_level))
             && run(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_level));
    } else {
        ok = run(QStringLiteral("ROLLBACK"));
    }
    if (!ok && m_level == 0)
        m_db.close(); // a connection that cannot roll back is not used again as it is
    leave();
    return ok;
}
