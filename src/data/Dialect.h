#pragma once

#include "data/SchemaTypes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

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

    // Text concatenation and the null replacement, where a statement needs them.
    virtual QString concat(const QStringList &parts) const;
    virtual QString ifNull(const QString &expr, const QString &replacement) const;
    virtual QString caseFold(const QString &expr) const { return "LOWER(" + expr + ")"; }
    // Letter case folded by Turkish rules (TextFold), so that what users type finds its rows
    // alike on both engines; caseFold stays for names, which compare as ASCII.
    virtual QString textFold(const QString &expr) const = 0;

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
    // The cast lets a bound parameter be folded too (its type is otherwise unknown).
    QString caseFold(const QString &expr) const override
    {
        return "LOWER(CAST(" + expr + " AS TEXT))";
    }
    // The Turkish capitals are translated first: the server's lower() follows its own
    // locale, which may know no Turkish or, in the C locale, only ASCII letters.
    QString textFold(const QString &expr) const override;

protected:
    QString identityColumnSql() const override;
    QString floatTypeSql() const override { return QStringLiteral("DOUBLE PRECISION"); }
    QString blobTypeSql() const override { return QStringLiteral("BYTEA"); }
};
