#include "data/Transaction.h"

#include "data/TVarneloDB.h"

#include <QSqlError>
#include <QSqlQuery>

Transaction::Transaction(TVarneloDB &db) : m_db(db), m_level(db.transactionDepth())
{
    if (!m_db.isOpen()) {
        if (Status s = m_db.open(); !s) {
            m_error = s.error();
            return;
        }
        m_level = m_db.transactionDepth();
    }
    QString begin;
    if (m_level > 0)
        begin = QStringLiteral("SAVEPOINT sp%1").arg(m_level);
    else if (m_db.dialect().isServer())
        begin = QStringLiteral("BEGIN");
    else
        begin = QStringLiteral("BEGIN IMMEDIATE");
    if (!run(begin))
        return;
    m_begun = m_open = true;
    m_db.setTransactionDepth(m_level + 1);
}

Transaction::~Transaction()
{
    if (m_open)
        rollback();
}

bool Transaction::run(const QString &sql)
{
    m_db.willExecute(sql);
    // The server cannot prepare transaction control; SQLite parses it once per connection.
    std::shared_ptr<QSqlQuery> q;
    bool ok;
    if (m_db.dialect().isServer()) {
        q = std::make_shared<QSqlQuery>(m_db.database());
        ok = q->exec(sql);
    } else {
        q = m_db.prepared(sql, &ok);
        ok = ok && q->exec();
    }
    if (ok)
        return true;
    m_error = q->lastError().text().trimmed();
    if (m_error.isEmpty())
        m_error = QStringLiteral("Bilinmeyen veritabanı hatası");
    return false;
}

Status Transaction::commit()
{
    if (!m_open)
        return Status::failure(m_error.isEmpty() ? QStringLiteral("İşlem açık değil") : m_error);
    const bool ok = m_level > 0 ? run(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_level))
                                : run(QStringLiteral("COMMIT"));
    if (!ok) {
        const QString why = m_error;
        rollback();
        return Status::failure(why);
    }
    m_open = false;
    leave();
    return {};
}

void Transaction::leave()
{
    if (m_level == 0)
        m_db.transactionEnded();
    else
        m_db.setTransactionDepth(qMin(m_db.transactionDepth(), m_level));
}

bool Transaction::rollback()
{
    if (!m_open)
        return true;
    m_open = false;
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
