#include "data/DbError.h"

#include <QSqlError>

namespace DbError {

ErrorKind ofSqlite(int resultCode)
{
    // The extended codes keep the primary code in their low byte.
    switch (resultCode & 0xff) {
    case 0:   // SQLITE_OK
    case 100: // SQLITE_ROW
    case 101: // SQLITE_DONE
        return ErrorKind::None;
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
    case 15: // SQLITE_PROTOCOL: a lock race of the file's journal
    case 17: // SQLITE_SCHEMA: changed under the statement; preparing it again succeeds
        return ErrorKind::Busy;
    case 3:  // SQLITE_PERM
    case 7:  // SQLITE_NOMEM
    case 8:  // SQLITE_READONLY
    case 10: // SQLITE_IOERR
    case 11: // SQLITE_CORRUPT
    case 13: // SQLITE_FULL
    case 14: // SQLITE_CANTOPEN
    case 22: // SQLITE_NOLFS
    case 23: // SQLITE_AUTH
    case 26: // SQLITE_NOTADB
        return ErrorKind::Outage;
    case 18: // SQLITE_TOOBIG
    case 19: // SQLITE_CONSTRAINT
    case 20: // SQLITE_MISMATCH
        return ErrorKind::Constraint;
    case 1: // SQLITE_ERROR: the statement does not fit the file's tables
        return ErrorKind::Schema;
    default:
        return ErrorKind::Other;
    }
}

ErrorKind ofServer(const QString &sqlState)
{
    // Only the client library makes a failure without a state: the connection's.
    if (sqlState.isEmpty())
        return ErrorKind::Outage;
    static const struct
    {
        const char *prefix;
        ErrorKind kind;
    } states[] = {
        {"08", ErrorKind::Outage},     // connection exception
        {"53", ErrorKind::Outage},     // insufficient resources: disk full, out of memory
        {"58", ErrorKind::Outage},     // system error: input/output
        {"57P", ErrorKind::Outage},    // the server shuts down or is starting
        {"XX001", ErrorKind::Outage},  // data corrupted
        {"XX002", ErrorKind::Outage},  // index corrupted
        {"55P03", ErrorKind::Busy},    // lock not available (lock_timeout)
        {"57014", ErrorKind::Busy},    // cancelled (statement_timeout)
        {"40", ErrorKind::Busy},       // serialization failure, deadlock
        {"23", ErrorKind::Constraint}, // integrity constraint violation
        {"22", ErrorKind::Constraint}, // data exception: too long, out of range, malformed
        {"42", ErrorKind::Schema},     // no such table or column, wrong type, no right
    };
    for (const auto &s : states)
        if (sqlState.startsWith(QLatin1String(s.prefix)))
            return s.kind;
    return ErrorKind::Other;
}

ErrorKind of(const QSqlError &error, Dialect::Engine engine)
{
    if (error.type() == QSqlError::NoError)
        return ErrorKind::None;
    if (engine == Dialect::Engine::Sqlite) {
        bool numeric = false;
        const int code = error.nativeErrorCode().toInt(&numeric);
        // A failure of Qt's own (no code) is not the file's.
        return numeric ? ofSqlite(code) : ErrorKind::Other;
    }
    return ofServer(error.nativeErrorCode());
}

QString text(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("Bilinmeyen veritabanı hatası") : text;
}

} // namespace DbError
