#pragma once

#include "data/Result.h"

#include <QString>

class TVarneloDB;

// One transaction on the program's connection, rolled back unless committed. Nested inside
// another it is a savepoint, so a part of the work (a folio posting inside a call's store)
// can fail and be undone without losing the rest. On SQLite the outermost one takes the
// write lock at once (BEGIN IMMEDIATE): the busy timeout then applies to the wait, and two
// workstations never both read and then block each other's write.
class Transaction
{
public:
    // lockWaitMs: how long the outermost transaction's statements wait for another
    // connection's lock before failing as busy; the connection's own wait when negative.
    explicit Transaction(TVarneloDB &db, int lockWaitMs = -1);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when it could not begin; error() says why.
    bool begun() const { return m_begun; }
    const QString &error() const { return m_error; }
    ErrorKind kind() const { return m_kind; }
    bool outermost() const { return m_level == 0; }

    Status commit();
    // Undoes the work; false when even that failed (the connection is gone). A trusted
    // part (see trustParts) cannot undo itself: it marks its transaction to be done again.
    bool rollback();

    // For the outermost transaction: the transactions nested in it until it ends are
    // trusted parts, not savepoints (TVarneloDB::partsTrusted). When partUndone() says a
    // part could not stand, the work must be rolled back and done again untrusted.
    void trustParts();
    bool partUndone() const;

private:
    bool run(const QString &sql);
    void leave();
    void restoreLockWait();

    TVarneloDB &m_db;
    int m_level = 0;
    bool m_begun = false;
    bool m_open = false;
    bool m_lockWaitSet = false;
    // A trusted part: no savepoint was set; the failures counted when it began.
    bool m_trusted = false;
    quint64 m_failuresAtBegin = 0;
    QString m_error;
    ErrorKind m_kind = ErrorKind::None;
};
