#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The typed description of a table, from which both engines' statements are made.
enum class ColumnType {
    Identity, // auto-increment integer key
    Integer,
    BigInt,
    Float, // prices, rates, amounts: double precision
    Text,  // VARCHAR(width); values are cut to the width before writing
    Memo,  // unbounded text
    Bool,  // SMALLINT 0/1
    Date,  // a business day
    Time,  // a time of day
    DateTime,
    Blob,
};

struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Text;
    int width = 0; // Text only
    bool notNull = false;
};

struct IndexDef
{
    QString name;
    QStringList columns;
    bool unique = false;
    // Serves the searches for a text's start (LIKE 'AB%') in the first column: on the server
    // it is kept in the order LIKE reads, so such a search need not read every row.
    bool prefix = false;
    // The older index this one takes the place of, dropped when an older database gets it.
    QString replaces = {};
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
    QString primaryKey; // empty: none; an Identity column is always the key
    QList<IndexDef> indexes;

    const ColumnDef *column(const QString &columnName) const;
};

struct ViewDef
{
    QString name;
    QString select; // in the program's SQL form ([NAME] quoting), translated per engine
};

// Shorthands for writing table descriptions.
namespace Col {
inline ColumnDef identity(const QString &n) { return {n, ColumnType::Identity, 0, true}; }
inline ColumnDef integer(const QString &n) { return {n, ColumnType::Integer}; }
inline ColumnDef bigint(const QString &n) { return {n, ColumnType::BigInt}; }
inline ColumnDef real(const QString &n) { return {n, ColumnType::Float}; }
inline ColumnDef text(const QString &n, int w) { return {n, ColumnType::Text, w}; }
inline ColumnDef memo(const QString &n) { return {n, ColumnType::Memo}; }
inline ColumnDef flag(const QString &n) { return {n, ColumnType::Bool}; }
inline ColumnDef date(const QString &n) { return {n, ColumnType::Date}; }
inline ColumnDef time(const QString &n) { return {n, ColumnType::Time}; }
inline ColumnDef dateTime(const QString &n) { return {n, ColumnType::DateTime}; }
inline ColumnDef blob(const QString &n) { return {n, ColumnType::Blob}; }
} // namespace Col
