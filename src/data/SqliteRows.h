#pragma once

#include "data/Result.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <utility>

class QSqlRecord;
struct sqlite3;
struct sqlite3_stmt;

// The rows of a SELECT on a SQLite file, read from the library on the driver's own
// connection. The driver has the library turn every text into UTF-16, then caches each
// value and hands out a copy: on a list page that cost twice the reading itself. Values
// come as the driver gives them (integer, double, text, bytes, or none), the columns with
// the kinds the driver would name. Statements are kept prepared until clear(); a table
// changed meanwhile is seen, as the library prepares again by itself.
class SqliteRows
{
public:
    // A placeholder as the statement spells it (":NAME") and its value in the database's form.
    using Bind = std::pair<QString, QVariant>;

    SqliteRows() = default;
    SqliteRows(const SqliteRows &) = delete;
    SqliteRows &operator=(const SqliteRows &) = delete;
    ~SqliteRows();

    Status select(const QSqlDatabase &db, const QString &sql, const QList<Bind> &binds,
                  QSqlRecord *columns, QList<QVariantList> &rows);
    // Lets the kept statements go; before their connection closes, which they would hold open.
    void clear();

private:
    sqlite3_stmt *statement(sqlite3 *db, const QString &sql, QString *error);

    sqlite3 *m_owner = nullptr;
    QHash<QString, sqlite3_stmt *> m_kept;
};
