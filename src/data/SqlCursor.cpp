#include "data/SqlCursor.h"

#include "data/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

SqlCursor::SqlCursor(std::shared_ptr<QSqlQuery> query, Dialect::Engine engine)
    : m_query(std::move(query)), m_engine(engine)
{
}

SqlCursor::~SqlCursor()
{
    finish();
}

SqlCursor &SqlCursor::operator=(SqlCursor &&other) noexcept
{
    if (this != &other) {
        finish();
        m_query = std::move(other.m_query);
        m_engine = other.m_engine;
    }
    return *this;
}

bool SqlCursor::next()
{
    return m_query && m_query->next();
}

QVariant SqlCursor::value(int column) const
{
    return m_query ? m_query->value(column) : QVariant();
}

QVariant SqlCursor::value(const QString &column) const
{
    return m_query ? m_query->value(column) : QVariant();
}

QSqlRecord SqlCursor::record() const
{
    return m_query ? m_query->record() : QSqlRecord();
}

int SqlCursor::rowsAffected() const
{
    return m_query ? m_query->numRowsAffected() : -1;
}

Status SqlCursor::failure() const
{
    if (!m_query || !m_query->lastError().isValid())
        return {};
    return Status::failure(
        DbError::text(m_query->lastError()), DbError::of(m_query->lastError(), m_engine));
}

void SqlCursor::finish()
{
    // A statement kept on the connection is handed out again only once no one holds it;
    // a SELECT left open would also keep its rows (and, on SQLite, a read lock).
    if (m_query && m_query->isActive())
        m_query->finish();
}
