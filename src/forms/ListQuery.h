#pragma once

#include <utility>

#include "data/Result.h"
#include "data/SchemaTypes.h"
#include "forms/ColumnFilter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class Dialect;
class TDDSet;
class TVarneloDB;

// What narrows and orders a table screen's list, kept apart from any model: the filter
// row's column conditions, the date range, the chosen value-group tab, the branch
// restriction, the sort order and the row limit. It turns them into the dataset's user
// filter, branch filter, TOP and ORDER BY; every typed value is a bound parameter.
class ListQuery
{
public:
    struct Bind
    {
        QString name; // without the colon
        QVariant value;
        bool operator==(const Bind &) const = default;
    };
    struct SortKey
    {
        QString field;
        bool descending = false;
    };

    // The row limit of an unfiltered list; 0: none.
    void setMaxRecords(int rows) { m_maxRecords = rows; }
    int maxRecords() const { return m_maxRecords; }

    // Parses the typed text with the column's kind; a refusal leaves the column's old
    // condition in place. Empty text removes the column's condition.
    Status setColumnFilter(const QString &field, ColumnType type, const QString &typed);
    void setColumnCondition(const QString &field, const ColumnFilter &filter);
    void clearColumnFilters() { m_columns.clear(); }
    bool hasColumnFilters() const { return !m_columns.isEmpty(); }

    // Both dates must be given; a missing one keeps the range as it was.
    void setDateRange(const QString &field, const QDate &from, const QDate &to);
    void clearDateRange() { m_dateField.clear(); }
    // The date field holds a time of day too: only its date part is compared, so a day's
    // range takes the whole of its last day.
    void setDatePartOnly(bool on) { m_datePartOnly = on; }

    // A column looked up in another table (a room beside an extension): its condition
    // selects the keys whose looked-up value matches, "(key IN (SELECT lookup key FROM
    // table WHERE result ...))".
    struct Lookup
    {
        QString keyField;    // of the list's table
        QString table;       // where the value is looked up
        QString lookupKey;   // of that table, equal to keyField
        QString resultField; // of that table, shown in the column
    };
    void setLookup(const QString &field, const Lookup &lookup);
    // The lookup of a field; null for a field of the list's own table.
    const Lookup *lookupOf(const QString &field) const;

    // The caption of a tab of the value-group strip, such as "&2 ANKARA", "&1 5:: Beş" or
    // "&0 HEPSI" (which removes the tab condition). A date tab that cannot be read keeps
    // the old condition.
    Status chooseTab(const QString &tabField, const QString &caption);
    // The tabs a statement the site wrote for the strip gives, "&1 <first value>", "&2 …";
    // none when it fails, as the strip is then simply not shown.
    static QStringList tabCaptions(TVarneloDB &db, const QString &sql);
    void clearTab() { m_tabField.clear(); }

    // A ready condition made by the branch condition builders from codes of SUBELER.
    void setBranchFilter(const QString &condition) { m_branchFilter = condition.trimmed(); }
    const QString &branchFilter() const { return m_branchFilter; }

    // Keys without a field are dropped; an empty list leaves the dataset's order alone.
    void setSort(const QList<SortKey> &keys) { m_sort = keys; }
    const QList<SortKey> &sort() const { return m_sort; }

    // The parts as the dataset takes them, written for the given engine's dialect (without
    // one, for the SQLite file's).
    QString gridFilter(const Dialect *dialect = nullptr) const;
    QString dateFilter() const;
    QString tabFilter() const;
    QString userFilter(const Dialect *dialect = nullptr) const;
    QString top() const;
    QString order() const;
    QList<Bind> binds() const;

    // Stores the parts on the dataset and binds the values. True when the dataset must be
    // opened again because what it selects has changed (or it is closed).
    bool apply(TDDSet &set) const;

private:
    struct ColumnCondition
    {
        QString field;
        ColumnFilter filter;
    };
    static QString condition(const QString &field, const ColumnFilter &filter,
        const QString &bindPrefix, const Dialect &dialect);

    int m_maxRecords = 0;
    QList<ColumnCondition> m_columns;
    QList<std::pair<QString, Lookup>> m_lookups;
    QString m_dateField;
    QDate m_dateFrom;
    QDate m_dateTo;
    bool m_datePartOnly = false;
    QString m_tabField;
    QVariant m_tabValue;
    QString m_branchFilter;
    QList<SortKey> m_sort;
};
