/*
 * Looks up table and column definitions by name, ignoring case, and creates the missing schema
 * inside a single transaction. Create goes through the tables and then the views, skips any name
 * the dialect already finds, and makes each missing table followed by its indexes. The first
 * failing statement rolls back everything made in the run and returns its error together with the
 * statement text.
 */
#include "data/Schema.h"

#include "data/Dialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// Returns a pointer into this definition's own column list, or nullptr when no column has that
// name.
const ColumnDef *TableDef::column(const QString &columnName) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace Schema {

const TableDef *table(const QString &name)
{
    for (const TableDef &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

static Status run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return Status::failure(QStringLiteral("Tablo yaratılamadı: %1\n%2")
                                   .arg(q.lastError().text(), sql));
    return {};
}

Status create(QSqlDatabase &db, const Dialect &dialect)
{
    if (!db.transaction())
        return Status::failure(QStringLiteral("Veritabanına yazılamıyor: ")
                               + db.lastError().text());
    for (const TableDef &t : tables()) {
        if (dialect.tableExists(db, t.name))
            continue;
        Status s = run(db, dialect.createTableSql(t));
        // After a failure the remaining index statements are skipped, and the rollback below
        // handles the error.
        for (const QString &sql : dialect.createIndexSql(t))
            if (s)
                s = run(db, sql);
        if (!s) {
            db.rollback();
            return s;
        }
    }
    for (const ViewDef &v : views()) {
        if (dialect.tableExists(db, v.name))
            continue;
        if (Status s = run(db, dialect.createViewSql(v)); !s) {
            db.rollback();
            return s;
        }
    }
    if (!db.commit())
        return Status::failure(QStringLiteral("Veritabanına yazılamıyor: ")
                               + db.lastError().text());
    return {};
}

} // namespace Schema
