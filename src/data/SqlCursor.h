#pragma once

#include "data/Dialect.h"
#include "data/Result.h"

#include <QSqlRecord>
#include <QVariant>

#include <memory>

class QSqlQuery;

// How TVarneloDB::run treats one statement.
struct RunOptions
{
    // The text is in the program's form ([NAME], SELECT TOP n) and is translated first;
    // false for text already composed with the dialect's own quoting.
    bool translate = true;
    // A bound statement stays prepared on the connection for the next run of the same text
    // (the statements run for every call or row); false prepares it afresh.
    bool keep = true;
    // Rows are read once, front to back; false lets the caller move back (first(), seek()).
    // A kept statement is always forward-only.
    bool forwardOnly = true;
};

// The rows, or the affected-row count, of one statement run by TVarneloDB::run. It holds
// the statement until it goes, and then lets its result go, so a kept statement is free for
// the next caller. A failure met while reading on (the server may fail a row of a streamed
// result) ends next() and is told by failure(), with its kind.
class SqlCursor
{
public:
    SqlCursor(std::shared_ptr<QSqlQuery> query, Dialect::Engine engine);
    ~SqlCursor();
    SqlCursor(SqlCursor &&other) noexcept = default;
    SqlCursor &operator=(SqlCursor &&other) noexcept;
    SqlCursor(const SqlCursor &) = delete;
    SqlCursor &operator=(const SqlCursor &) = delete;

    // Moves to the next row; false after the last one or on a failure.
    bool next();
    QVariant value(int column) const;
    QVariant value(const QString &column) const;
    // The columns of a query's result.
    QSqlRecord record() const;
    // Rows a command changed; -1 for a query.
    int rowsAffected() const;
    // A failure met by next(); ok while the rows read cleanly.
    Status failure() const;
    // Lets the result go before the cursor does.
    void finish();

    // Hands the statement, result open, to the shared queries whose users position it
    // themselves; the cursor is empty afterwards. Only a statement run with keep = false is
    // the cursor's alone to hand over.
    std::shared_ptr<QSqlQuery> release() { return std::move(m_query); }

private:
    std::shared_ptr<QSqlQuery> m_query;
    Dialect::Engine m_engine;
};
