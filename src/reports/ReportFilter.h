#pragma once

#include "data/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The report dialog's conditions turned into the statement that runs: condition rows with a
// first and a last value, free extra conditions, a sort and a group field. Typed values are
// quoted (texts) or checked (numbers, dates) before they reach the SQL; the definition's own
// statement and the extra conditions are the user's SQL and run as written.
class ReportFilter
{
public:
    struct Row
    {
        QString field;
        QString first;
        QString last;
        bool orJoin = false; // "Veya"
    };

    enum class FieldType { Text, Number, Date };

    struct Input
    {
        QString reportSql; // line 1 of the definition, unchanged
        QString layoutText; // the layout lines, joined: tells the fields' types
        QList<Row> rows;
        QString extraConditions; // "Ek Koşullar"
        QString orderBy; // "Göre Sırala": one field, or fields joined by ","
        QString groupBy; // "Göre Grupla"
    };

    struct Output
    {
        QString sql; // prepared: ready to run
        QString filter; // the conditions put after WHERE (a layout's query switch gets them too)
        QString conditionText; // " Koşullar : ..." for the outputs' headers
        QString orderBy; // the sort field after the group field joined it
    };

    // dateLiteral writes a date in the connection's literal form; programDate stands for
    // "BUGUN" wherever it is used.
    Input input;
    std::function<QString(const QDate &)> dateLiteral;
    QDate programDate;

    Result<Output> build() const;

    // The refusals that come before any statement runs: the user and parameter tables, and
    // the folio and daily management reports without the list right. mayList answers for a
    // form caption.
    static Status checkAccess(
        const QString &reportSql, const std::function<bool(const QString &)> &mayList);

    // ":N" after the field's name in the layout is a number, ":D" a date.
    static FieldType typeOf(const QString &layoutText, const QString &field);
    // A field that the statement names with "AS field" is the expression before that AS, with
    // its blanks removed (A.KODU AS KOD sorts and filters by A.KODU).
    static QString resolveField(const QString &sql, const QString &field);
    // The layout with the group key moved to the group field: the first "^" of the last
    // detail line is dropped and one is put before the field's name.
    static QStringList groupedLayout(const QStringList &layout, const QString &field);
    // "Pazar" .. "Cumartesi".
    static QString dayName(const QDate &date);
    // A typed date: dd.MM.yyyy and the usual short forms; invalid when it is none.
    static QDate parseDate(const QString &text);
    // The neighbour of a value for browsing with the arrow keys: the next smaller (up) or
    // larger value of the field in the report's own rows.
    static QString browseSql(const QString &preparedSql, const QString &field,
        const QString &value, bool up);
    // The statement up to its last ORDER BY (outside quoted texts), or all of it.
    static QString withoutOrderBy(const QString &sql);

private:
    Result<QString> literal(FieldType type, const QString &field, const QString &value) const;
};
