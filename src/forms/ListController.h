#pragma once

#include "data/Result.h"
#include "data/SchemaTypes.h"
#include "forms/ListQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TDDSet;
class TFSDM;

// What a table screen's list selects, decided without widgets, so that every generation of
// table screen asks it the same way: the screen says what the user chose (a filter typed in
// a column, a date range, a tab, branches, a sorted column, the row limit) and the controller
// keeps the list query, puts it on the screen's dataset and opens it again when what it
// selects has changed.
//
// Guarantees:
// - Every typed value reaches the server as a bound parameter (see ListQuery).
// - A filter or tab that cannot be read leaves the list as it was, and says why.
// - The branches the logged-in user is restricted to are always part of the condition,
//   whatever branches were chosen on the screen.
// - A date range over a column that holds a time of day too takes the whole of its last day.
// - The row count and the values offered for a column are counted by the server under the
//   same conditions as the list, so a list read a page at a time is counted in full.
class ListController
{
public:
    explicit ListController(TFSDM &sdm, TDDSet *set = nullptr);

    // The older screens learn their dataset after they are built.
    void setDataset(TDDSet *set) { m_set = set; }
    TDDSet *dataset() const { return m_set; }

    ListQuery &query() { return m_query; }
    const ListQuery &query() const { return m_query; }

    // The column's kind as the open dataset knows it, else as the schema describes it, so
    // the first opening is narrowed like every later one.
    ColumnType fieldType(const QString &field) const;
    bool hasField(const QString &field) const;

    // The filter row: empty text removes the column's condition.
    Status filterColumn(const QString &field, const QString &typed);

    // From and to are both days; over a column with a time of day the last day is whole.
    void setDateRange(const QString &field, const QDate &from, const QDate &to);
    void clearDateRange() { m_query.clearDateRange(); }

    // A click on a column title sorts by that column alone, and a second click on the only
    // key turns its direction; with `add` (Shift) the column is added to the keys or, when
    // it is one already, its direction turns.
    void sortByColumn(const QString &field, bool add);
    void setSort(const QList<ListQuery::SortKey> &keys) { m_sort = keys; }
    const QList<ListQuery::SortKey> &sortKeys() const { return m_sort; }

    // The value-group strip: "&0 HEPSI" ("&0 ALL" for a user of another language), then the
    // captions of the site's statement, else the fixed captions. None when neither gives one.
    QStringList tabCaptions(const QString &sql, const QStringList &fixed) const;
    Status chooseTab(const QString &field, const QString &caption);

    // The branches chosen on the screen (a list of codes; empty: no choice), joined with the
    // user's own restriction.
    void setBranchChoice(const QString &chosen);
    // The condition a list of branch codes makes on this dataset's branch columns.
    QString branchCondition(const QString &list) const;

    // Puts the list's parts on the dataset with the given row limit (0: none) and (re)opens
    // it when what it selects changed or it is closed. The failure is the opening's.
    Status refresh(int maxRecords);

    // The rows the list selects, counted by the server; with a row limit, at most that.
    qint64 countRows() const;

    // The distinct values of a column under the list's other conditions, at most `limit`.
    Result<QVariantList> distinctValues(const QString &field, int limit) const;

private:
    const ColumnDef *schemaColumn(const QString &field) const;
    // A dataset over the same table, statement filter and parameters as the list's.
    void copyConditions(TDDSet &into) const;

    TFSDM &m_sdm;
    TDDSet *m_set = nullptr;
    ListQuery m_query;
    QList<ListQuery::SortKey> m_sort;
};
