/*
 * Turns what a table screen's user chose into a ListQuery and puts it on the screen's TDDSet.
 * Filter, date, tab and branch choices go straight into m_query. Sort keys wait in m_sort until
 * refresh passes them on, applies the query and reopens the dataset when its selection changed.
 * countRows and distinctValues build a second dataset over the same table, filter and parameters
 * through copyConditions, so the server answers under the list's conditions.
 */
#include "forms/ListController.h"

#include "data/Branches.h"
#include "data/Schema.h"
#include "data/TDDSet.h"
#include "data/TFSDM.h"

ListController::ListController(TFSDM &sdm, TDDSet *set)
    : m_sdm(sdm), m_set(set)
{
}

const ColumnDef *ListController::schemaColumn(const QString &field) const
{
    if (const TableDef *table = m_set ? Schema::table(m_set->eTableName) : nullptr)
        for (const ColumnDef &c : table->columns)
            if (c.name.compare(field, Qt::CaseInsensitive) == 0)
                return &c;
    return nullptr;
}

ColumnType ListController::fieldType(const QString &field) const
{
    if (m_set) {
        // The open dataset's field type wins over the schema's, and a field known to neither is
        // Text.
        const int at = m_set->FieldIndex(field);
        if (at >= 0)
            return m_set->Fields().at(at).type;
    }
    const ColumnDef *column = schemaColumn(field);
    return column ? column->type : ColumnType::Text;
}

bool ListController::hasField(const QString &field) const
{
    // A field also counts when only the schema table declares it, so it is found before the first
    // opening.
    return m_set && (m_set->FieldIndex(field) >= 0 || schemaColumn(field));
}

Status ListController::filterColumn(const QString &field, const QString &typed)
{
    return m_query.setColumnFilter(field, fieldType(field), typed);
}

void ListController::setDateRange(const QString &field, const QDate &from, const QDate &to)
{
    // A DateTime column compares only date parts, so the range's last day is taken whole.
    m_query.setDatePartOnly(fieldType(field) == ColumnType::DateTime);
    m_query.setDateRange(field, from, to);
}

void ListController::sortByColumn(const QString &field, bool add)
{
    if (field.isEmpty())
        return;
    // Field names match exactly here, and the last match wins.
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_sort.size(); ++i)
        if (m_sort.at(i).field == field)
            at = i;
    if (add) {
        if (at >= 0)
            m_sort[at].descending = !m_sort.at(at).descending;
        else
            m_sort << ListQuery::SortKey {field, false};
        return;
    }
    // The result is descending only when the click repeats the single ascending key. [A asc]
    // clicked on A gives [A desc], and a second click gives [A asc]. Clicking B from any list
    // gives [B asc]. With add, [A] then Shift-click on B gives [A asc, B asc].
    const bool descending = at >= 0 && m_sort.size() == 1 && !m_sort.first().descending;
    m_sort = {ListQuery::SortKey {field, descending}};
}

QStringList ListController::tabCaptions(const QString &sql, const QStringList &fixed) const
{
    const QStringList captions = sql.trimmed().isEmpty()
                                     ? fixed
                                     : ListQuery::tabCaptions(m_sdm.DB(), sql);
    // With no captions there is no strip, so not even the all tab is returned.
    if (captions.isEmpty())
        return {};
    const QString language = m_sdm.login().language;
    // An empty language counts as Turkish.
    QStringList out {language.isEmpty() || language.compare(QLatin1String("TURKISH"),
                                                            Qt::CaseInsensitive) == 0
                         ? QStringLiteral("&0 HEPSI")
                         : QStringLiteral("&0 ALL")};
    for (const QString &c : captions)
        out << c.trimmed();
    return out;
}

Status ListController::chooseTab(const QString &field, const QString &caption)
{
    return m_query.chooseTab(field, caption);
}

QString ListController::branchCondition(const QString &list) const
{
    if (!m_set)
        return {};
    QString part;
    // When the dataset has both KSKODU and SKODU, their code conditions are joined with OR.
    for (const char *field : {"KSKODU", "SKODU"}) {
        if (!hasField(QLatin1String(field)))
            continue;
        const QString c = m_sdm.branches().CodeListCondition(list, QLatin1String(field));
        if (!c.isEmpty())
            part = part.isEmpty() ? c : part + QStringLiteral(" OR ") + c;
    }
    // A SUBEKODU column, or SUBEID on a dataset that requires a branch, replaces the code
    // conditions with the branch-list condition.
    if (hasField(QStringLiteral("SUBEKODU"))
        || (hasField(QStringLiteral("SUBEID")) && m_set->eSubeZorunlu))
        part = Branches::BranchListCondition(list);
    return part;
}

void ListController::setBranchChoice(const QString &chosen)
{
    QString branch = chosen.trimmed().isEmpty() ? QString() : branchCondition(chosen);
    // The user's allowed branches are ANDed onto any choice, or stand alone when none was made.
    if (!m_sdm.login().allowedBranches.isEmpty()) {
        const QString own = branchCondition(Branches::codeList(m_sdm.login().allowedBranches));
        if (!own.trimmed().isEmpty())
            branch = branch.trimmed().isEmpty() ? own : branch + QStringLiteral(" AND ") + own;
    }
    m_query.setBranchFilter(branch);
}

Status ListController::refresh(int maxRecords)
{
    if (!m_set)
        return {};
    m_query.setMaxRecords(maxRecords);
    m_query.setSort(m_sort);
    // When apply reports a changed selection, an open dataset is closed so the reopening below
    // uses the new filter, binds, TOP and order. A closed dataset is opened in any case.
    if (m_query.apply(*m_set) && m_set->Active())
        m_set->Close();
    if (!m_set->Active())
        return m_set->Open();
    return {};
}

void ListController::copyConditions(TDDSet &into) const
{
    // This needs a dataset, and both callers check m_set first. The parameters are copied too, so
    // the list's bound values reach the copy.
    into.eTableName = m_set->eTableName;
    into.eFilter = m_set->eFilter;
    into.eFilterOptions = m_set->eFilterOptions;
    into.eSubeZorunlu = m_set->eSubeZorunlu;
    for (auto it = m_set->params().cbegin(); it != m_set->params().cend(); ++it)
        into.setParam(it.key(), it.value());
}

qint64 ListController::countRows() const
{
    if (!m_set || !m_set->Active())
        return 0;
    TDDSet count(m_set->connection(), m_set->userInterface());
    copyConditions(count);
    count.eFilterUser = m_set->eFilterUser;
    count.eFilterSube = m_set->eFilterSube;
    count.eColumns = QStringLiteral("COUNT(*)");
    count.eNotSetNumFZero = true;
    // If the count cannot be opened or gives no row, the rows already read are returned.
    qint64 rows = m_set->RecordCount();
    if (count.Open() && count.RecordCount() > 0) {
        rows = count.value(0, 0).toLongLong();
        bool limited = false;
        // A numeric eTop caps the count, so 5000 counted rows under a TOP of 1000 give 1000. An
        // empty or non-numeric eTop leaves the count uncapped.
        const qint64 top = m_set->eTop.toLongLong(&limited);
        if (limited && top > 0)
            rows = qMin(rows, top);
    }
    return rows;
}

Result<QVariantList> ListController::distinctValues(const QString &field, int limit) const
{
    if (!m_set)
        return QVariantList {};
    TDDSet values(m_set->connection(), m_set->userInterface());
    copyConditions(values);
    // The copy drops this column's own filter, the row limit and the sort, so the values offered
    // are those the other conditions leave. The filter and binds it applies stay under the
    // DISTINCT column, order and TOP set below.
    ListQuery others = m_query;
    others.setColumnFilter(field, fieldType(field), QString());
    others.setMaxRecords(0);
    others.setSort({});
    others.apply(values);
    const QString bracketed = QLatin1Char('[') + field + QLatin1Char(']');
    values.eColumns = bracketed;
    values.eDistinct = true;
    values.eOrder = bracketed;
    values.eTop = QString::number(limit);
    if (Status s = values.Open(); !s)
        return Result<QVariantList>::failure(s.error());
    QVariantList out;
    for (int i = 0; i < values.RecordCount(); ++i)
        out << values.value(i, 0);
    return out;
}
