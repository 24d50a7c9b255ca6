#pragma once

class QSqlDatabase;
struct sqlite3;

// The library's own connection under a driver's SQLite connection; null for any other.
sqlite3 *sqliteConnectionOf(const QSqlDatabase &db);
