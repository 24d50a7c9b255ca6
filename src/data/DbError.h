#pragma once

#include "data/Dialect.h"
#include "data/ErrorKind.h"

#include <QString>

class QSqlError;

// The kind of a database failure, read from the driver's code: SQLite's (extended) result
// code, PostgreSQL's SQLSTATE. The message's text is never looked at: it is translated,
// reworded between versions, and may quote the very values that were refused.
namespace DbError {

ErrorKind ofSqlite(int resultCode);
ErrorKind ofServer(const QString &sqlState);
ErrorKind of(const QSqlError &error, Dialect::Engine engine);

// The message of a failure as the program shows it.
QString text(const QSqlError &error);

} // namespace DbError
