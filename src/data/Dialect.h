#pragma once

#include "data/SchemaTypes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <memory>

// What differs between the embedded SQLite file and the PostgreSQL server. Statements are
// written once in the program's own form ([NAME] quoting, SELECT TOP n) and translated here.
class Dialect
{
public:
    enum class Engine { Sqlite, Postgres };

    virtual ~Dialect() = default;

    static std::unique_ptr<Dialect> create(Engine engine);
    static std::unique_ptr<Dialect> forDriver(const QString &qtDriverName);

    virtual Engine engine() const = 0;
    bool isServer() const { return engine() == Engine::Postgres; }
    virtual QString qtDriver() const = 0;

    // The one quoting function for identifiers.
    virtual QString quoteIdentifier(const QString &name) const = 0;
    // [NAME] quoting and SELECT [DISTINCT] TOP n of the outermost statement; text inside
    // single-quoted literals is left alone.
    QString translate(const QString &sql) const;

    // Literals in the forms both engines and other readers of the file agree on.
    QString dateLiteral(const QDate &date) const;
    QString timeLiteral(const QTime &time) const;
    QString dateTimeLiteral(const QDateTime &dateTime) const;
    // Dates, times and instants bound as the texts the columns hold.
    virtual QVariant toDatabase(const QVariant &value) const = 0;

    QString columnTypeSql(const ColumnDef &column) const;
    QString columnSql(const ColumnDef &column, bool isPrimaryKey) const;
    QString createTableSql(const TableDef &table) const;
    QStringList createIndexSql(const TableDef &table) const;
    virtual QString createViewSql(const ViewDef &view) const;

    virtual bool tableExists(const class QSqlDatabase &db, const QString &table) const = 0;
    virtual QStringList columnNames(const class QSqlDatabase &db, const QString &table) const = 0;

    // How a transaction of the program begins (SQLite takes the write lock at once, so
    // that two workstations never deadlock upgrading a read lock).
    virtual QString beginTransactionSql() const = 0;
    // The statement that limits, inside a transaction, how long it waits for another's
    // lock; empty where the connection's own wait serves (TVarneloDB::setLockWait).
    virtual QString transactionLockWaitSql(int) const { return {}; }
    // Whether BEGIN, COMMIT and savepoints may be prepared and kept.
    virtual bool preparesTransactionControl() const { return true; }
    // Whether a failed statement leaves the transaction refusing every other one until it
    // is rolled back (to a savepoint); a file database undoes only the statement.
    virtual bool failureEndsTransaction() const { return false; }

    // The engine's own address of a row, for a table without a known key: as a column, as
    // a value read out that binds back, and as the placeholder that takes it back.
    virtual QString rowAddress() const = 0;
    virtual QString rowAddressValue() const { return rowAddress(); }
    virtual QString rowAddressParameter() const { return QStringLiteral("?"); }
    // What follows a SELECT whose rows the transaction must hold until it ends; SQLite's
    // write transaction holds the whole file already.
    virtual QString lockRowsClause() const { return {}; }
    // The count of LIMIT that means every row.
    virtual QString noLimit() const = 0;
    // A column's name as the driver reports it, spelt as the program's tables spell it.
    virtual QString columnName(const QString &reported) const { return reported; }
    // The statements that move the rows of `from` matching `where` into `to` (the given
    // columns, in key order): one when the engine deletes and copies in one statement,
    // else a copy and then a delete, whose counts the caller compares.
    virtual QStringList moveRowsSql(const QString &from, const QString &to,
                                    const QString &columns, const QString &where,
                                    const QString &key) const;
    // Limits how long each statement may run (0: no limit), for the connection or, when
    // `local`, until the transaction ends; empty where the engine has no such limit.
    virtual QString statementTimeoutSql(int milliseconds, bool local) const;
    // A bulk move of rows on one connection: a statement whose one value tells the setting
    // to restore afterwards, the settings for the move, and the ones that restore `before`
    // (that value); empty where the engine needs none.
    virtual QString bulkMoveProbeSql() const { return {}; }
    virtual QStringList bulkMoveBeginSql(int cacheKb) const;
    virtual QStringList bulkMoveEndSql(const QString &before) const;
    // A connection that met an outage is dropped, so the next statement connects afresh;
    // a file database stays open whatever its statements met.
    virtual bool reconnectsAfterOutage() const { return false; }
    // The columns of a table as the database has them, with their kinds and text widths;
    // empty when the table does not exist.
    virtual QList<ColumnDef> tableColumns(const class QSqlDatabase &db,
                                          const QString &table) const = 0;

    // Each result column's type as its table declares it, in lower case, empty for an
    // expression; nothing where the engine hands values back typed anyway.
    virtual QList<QByteArray> declaredTypes(const class QSqlQuery &) const { return {}; }
    // A value of a result as the program reads it: SQLite's texts of days, times and
    // instants become dates, so that both engines print a report alike.
    virtual QVariant fromResult(const QVariant &value, const QByteArray &) const
    {
        return value;
    }

    // Text concatenation and the null replacement, where a statement needs them.
    virtual QString concat(const QStringList &parts) const;
    virtual QString ifNull(const QString &expr, const QString &replacement) const;
    virtual QString caseFold(const QString &expr) const { return "LOWER(" + expr + ")"; }
    // Letter case folded by Turkish rules (TextFold), so that what users type finds its rows
    // alike on both engines; caseFold stays for names, which compare as ASCII.
    virtual QString textFold(const QString &expr) const = 0;
    // A column of an index for the searches by a text's start (IndexDef::prefix).
    virtual QString prefixIndexColumn(const QString &column) const
    {
        return quoteIdentifier(column);
    }

protected:
    virtual QString identityColumnSql() const = 0;
    virtual QString floatTypeSql() const = 0;
    virtual QString blobTypeSql() const = 0;
};

class SqliteDialect : public Dialect
{
public:
    Engine engine() const override { return Engine::Sqlite; }
    QString qtDriver() const override { return QStringLiteral("QSQLITE"); }
    QString quoteIdentifier(const QString &name) const override;
    QVariant toDatabase(const QVariant &value) const override;
    bool tableExists(const QSqlDatabase &db, const QString &table) const override;
    QStringList columnNames(const QSqlDatabase &db, const QString &table) const override;
    // The function every connection gets when it opens.
    QString textFold(const QString &expr) const override;
    QString beginTransactionSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString rowAddress() const override { return QStringLiteral("rowid"); }
    QString noLimit() const override { return QStringLiteral("-1"); }
    // Freed pages are not zeroed (the rows moved are kept in the archive anyway) and the
    // page cache holds the indexes being rewritten, which the small default reads back
    // from the file again and again.
    QString bulkMoveProbeSql() const override { return QStringLiteral("PRAGMA cache_size"); }
    QStringList bulkMoveBeginSql(int cacheKb) const override;
    QStringList bulkMoveEndSql(const QString &before) const override;
    QList<ColumnDef> tableColumns(const QSqlDatabase &db, const QString &table) const override;
    QList<QByteArray> declaredTypes(const QSqlQuery &query) const override;
    QVariant fromResult(const QVariant &value, const QByteArray &declared) const override;

protected:
    QString identityColumnSql() const override;
    QString floatTypeSql() const override { return QStringLiteral("DOUBLE"); }
    QString blobTypeSql() const override { return QStringLiteral("BLOB"); }
};

class PostgresDialect : public Dialect
{
public:
    Engine engine() const override { return Engine::Postgres; }
    QString qtDriver() const override { return QStringLiteral("QPSQL"); }
    QString quoteIdentifier(const QString &name) const override;
    QVariant toDatabase(const QVariant &value) const override;
    bool tableExists(const QSqlDatabase &db, const QString &table) const override;
    QStringList columnNames(const QSqlDatabase &db, const QString &table) const override;
    QString ifNull(const QString &expr, const QString &replacement) const override;
    QString beginTransactionSql() const override { return QStringLiteral("BEGIN"); }
    QString transactionLockWaitSql(int milliseconds) const override
    {
        return QStringLiteral("SET LOCAL lock_timeout = %1").arg(std::max(1, milliseconds));
    }
    bool preparesTransactionControl() const override { return false; }
    bool failureEndsTransaction() const override { return true; }
    QString rowAddress() const override { return QStringLiteral("ctid"); }
    // The driver has no type for a row address; it travels as text.
    QString rowAddressValue() const override { return QStringLiteral("CAST(ctid AS TEXT)"); }
    QString rowAddressParameter() const override { return QStringLiteral("CAST(? AS tid)"); }
    QString lockRowsClause() const override { return QStringLiteral(" FOR UPDATE"); }
    QString noLimit() const override { return QStringLiteral("ALL"); }
    // Identifiers are lower case on the server; the program's are upper case.
    QString columnName(const QString &reported) const override { return reported.toUpper(); }
    QStringList moveRowsSql(const QString &from, const QString &to, const QString &columns,
                            const QString &where, const QString &key) const override;
    QString statementTimeoutSql(int milliseconds, bool local) const override;
    bool reconnectsAfterOutage() const override { return true; }
    QList<ColumnDef> tableColumns(const QSqlDatabase &db, const QString &table) const override;
    // The cast lets a bound parameter be folded too (its type is otherwise unknown).
    QString caseFold(const QString &expr) const override
    {
        return "LOWER(CAST(" + expr + " AS TEXT))";
    }
    // The Turkish capitals are translated first: the server's lower() follows its own
    // locale, which may know no Turkish or, in the C locale, only ASCII letters.
    QString textFold(const QString &expr) const override;
    QString prefixIndexColumn(const QString &column) const override;

protected:
    QString identityColumnSql() const override;
    QString floatTypeSql() const override { return QStringLiteral("DOUBLE PRECISION"); }
    QString blobTypeSql() const override { return QStringLiteral("BYTEA"); }
};
