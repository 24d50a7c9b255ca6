/*
 * Builds the conditions, TOP, ORDER BY and bound values of a table screen's list and stores them
 * on a TDDSet. The column conditions, the date range and the tab are written as SQL with named
 * placeholders. binds gives the values under the same names: LQ1, LQ2 and so on by column position
 * (LQnA and LQnB for a range), LQD1 and LQD2 for the dates, and LQT for the tab. userFilter joins
 * the three parts with AND. apply compares the text and the bound values with what the dataset
 * holds to decide whether it must be reopened.
 */
#include "forms/ListQuery.h"

#include "data/Dialect.h"
#include "data/TDDSet.h"
#include "data/TVarneloDB.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kGridPrefix = QStringLiteral("LQ");
const QString kDateFrom = QStringLiteral("LQD1");
const QString kDateTo = QStringLiteral("LQD2");
const QString kTab = QStringLiteral("LQT");

QString bracket(const QString &field)
{
    return QLatin1Char('[') + field + QLatin1Char(']');
}

const Dialect &dialectOf(const Dialect *dialect)
{
    static const SqliteDialect file;
    // Without an engine's dialect, conditions are written for the SQLite file.
    return dialect ? *dialect : file;
}

void joinTo(QString &text, const QString &part)
{
    // Blank parts are skipped, so no dangling AND appears.
    if (part.trimmed().isEmpty())
        return;
    text = text.trimmed().isEmpty() ? part : text + QStringLiteral(" AND ") + part;
}

} // namespace

Status ListQuery::setColumnFilter(const QString &field, ColumnType type, const QString &typed)
{
    const Result<ColumnFilter> parsed = ColumnFilter::parse(typed, type);
    if (!parsed)
        return Status::failure(field + QStringLiteral(" : ") + parsed.error());
    setColumnCondition(field, *parsed);
    return {};
}

void ListQuery::setColumnCondition(const QString &field, const ColumnFilter &filter)
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // A field already filtered keeps its position, and so its bind number. An inactive filter
        // removes it, and the later columns then move down one number, which gridFilter and binds
        // both recompute.
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0) {
            if (filter.active())
                m_columns[i].filter = filter;
            else
                m_columns.removeAt(i);
            return;
        }
    }
    if (filter.active())
        m_columns << ColumnCondition { field, filter };
}

void ListQuery::setDateRange(const QString &field, const QDate &from, const QDate &to)
{
    // An empty field or an invalid date leaves the range as it was.
    if (field.isEmpty() || !from.isValid() || !to.isValid())
        return;
    m_dateField = field;
    m_dateFrom = from;
    m_dateTo = to;
}

QStringList ListQuery::tabCaptions(TVarneloDB &db, const QString &sql)
{
    // Captions are numbered from 1 in row order, so a second row of ANKARA gives "&2 ANKARA". A
    // failing statement gives no captions.
    QStringList captions;
    // Run as written, unprepared: it is the site's own text.
    if (Result<SqlCursor> q = db.run(sql, QVariantList(), {true, false, true}))
        while (q.value().next())
            captions << QStringLiteral("&%1 %2").arg(captions.size() + 1).arg(q->value(0).toString());
    return captions;
}

Status ListQuery::chooseTab(const QString &tabField, const QString &caption)
{
    QString text = caption;
    // The text is what follows the first blank, cut before ":: " and then before ": ". So "&1 5::
    // Beş" gives "5", and "&2 ANKARA" gives "ANKARA".
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text = text.mid(blank + 1);
    for (const QString &cut : { QStringLiteral(":: "), QStringLiteral(": ") }) {
        const int at = text.indexOf(cut);
        if (at >= 0)
            text = text.left(at);
    }
    // Text starting with HEPS or ALL, or no tab field, removes the tab condition.
    if (text.left(4).toUpper() == QLatin1String("HEPS")
        || text.left(3).toUpper() == QLatin1String("ALL") || tabField.isEmpty()) {
        m_tabField.clear();
        return {};
    }
    QVariant value;
    // A TARIH tab is read as a date, and a refusal returns before anything is stored.
    if (tabField.compare(QLatin1String("TARIH"), Qt::CaseInsensitive) == 0) {
        const Result<QVariant> date = ColumnFilter::readValue(text, ColumnType::Date);
        if (!date)
            return Status::failure(date.error());
        value = *date;
    } else if (caption.contains(QLatin1String("::"))) {
        // A numeric group: compared as a number, but still bound.
        QString number = text.trimmed();
        // A caption such as "&1 5::", with no blank after the colons, reaches here as "5::". Text
        // that is not an integer is bound as text.
        if (number.endsWith(QLatin1String("::")))
            number.chop(2);
        bool ok = false;
        const qlonglong n = number.toLongLong(&ok);
        value = ok ? QVariant(n) : QVariant(number);
    } else {
        value = text;
    }
    m_tabField = tabField;
    m_tabValue = value;
    return {};
}

QString ListQuery::condition(const QString &field, const ColumnFilter &filter,
    const QString &bindPrefix, const Dialect &dialect)
{
    // Every part starts with a blank, so gridFilter's " AND" and the lookup's " WHERE" need no
    // spaces of their own.
    const QString f = bracket(field);
    switch (filter.op) {
    case ColumnFilter::Op::None: return {};
    case ColumnFilter::Op::IsNull:
    case ColumnFilter::Op::NotNull:
        return QStringLiteral(" (%1 %2)").arg(f, ColumnFilter::sqlOperator(filter.op));
    case ColumnFilter::Op::Between:
        // A range binds the prefix plus A and plus B, the names binds emits for Between.
        return QStringLiteral(" (%1 BETWEEN :%2A AND :%2B)").arg(f, bindPrefix);
    case ColumnFilter::Op::Like: {
        // Typed text finds its rows whatever their letter case, Turkish letters included,
        // on the server too, where LIKE alone tells capitals apart. Text without letters (a
        // dialled number) is compared as it is: folding would find the same rows, but it
        // is worked out for every row read and keeps the column's index from being used.
        const QString typed = filter.values.value(0).toString();
        if (std::none_of(typed.begin(), typed.end(), [](QChar c) { return c.isLetter(); }))
            return QStringLiteral(" (%1 LIKE :%2)").arg(f, bindPrefix);
        // Both the column and the bound value pass through the dialect's textFold.
        return QStringLiteral(" (%1 LIKE %2)")
            .arg(dialect.textFold(f), dialect.textFold(QLatin1Char(':') + bindPrefix));
    }
    default:
        return QStringLiteral(" (%1 %2 :%3)")
            .arg(f, ColumnFilter::sqlOperator(filter.op), bindPrefix);
    }
}

void ListQuery::setLookup(const QString &field, const Lookup &lookup)
{
    // A second lookup for the same field replaces the first.
    for (auto &l : m_lookups)
        if (l.first.compare(field, Qt::CaseInsensitive) == 0) {
            l.second = lookup;
            return;
        }
    m_lookups.append({field, lookup});
}

const ListQuery::Lookup *ListQuery::lookupOf(const QString &field) const
{
    for (const auto &l : m_lookups)
        if (l.first.compare(field, Qt::CaseInsensitive) == 0)
            return &l.second;
    return nullptr;
}

QString ListQuery::gridFilter(const Dialect *dialect) const
{
    const Dialect &d = dialectOf(dialect);
    QStringList parts;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const ColumnCondition &c = m_columns.at(i);
        // This uses the same numbering as binds, so LQ2 here is the second column's value there.
        const QString prefix = kGridPrefix + QString::number(i + 1);
        const Lookup *lookup = nullptr;
        for (const auto &l : m_lookups)
            if (l.first.compare(c.field, Qt::CaseInsensitive) == 0)
                lookup = &l.second;
        if (!lookup) {
            parts << condition(c.field, c.filter, prefix, d);
            continue;
        }
        // A lookup column's condition is written over the other table's result field but keeps the
        // column's prefix, so its binds are unchanged.
        const QString inner = condition(lookup->resultField, c.filter, prefix, d);
        if (!inner.isEmpty())
            parts << QStringLiteral(" (%1 IN (SELECT %2 FROM %3 WHERE%4))")
                         .arg(bracket(lookup->keyField), bracket(lookup->lookupKey),
                             bracket(lookup->table), inner);
    }
    // Two columns give, for example, " ([A] BETWEEN :LQ1A AND :LQ1B) AND ([B] LIKE :LQ2)".
    return parts.join(QStringLiteral(" AND"));
}

QString ListQuery::dateFilter() const
{
    if (m_dateField.isEmpty())
        return {};
    // The range runs up to, but not including, the day after the last, because binds adds a day to
    // LQD2. So 1 to 31 January takes a row at 31 January 18:00.
    if (m_datePartOnly)
        return QStringLiteral("(%1 >= :%2 AND %1 < :%3)").arg(bracket(m_dateField), kDateFrom,
            kDateTo);
    return QStringLiteral("(%1 BETWEEN :%2 AND :%3)").arg(bracket(m_dateField), kDateFrom, kDateTo);
}

QString ListQuery::tabFilter() const
{
    if (m_tabField.isEmpty())
        return {};
    return bracket(m_tabField) + QStringLiteral("=:") + kTab;
}

QString ListQuery::userFilter(const Dialect *dialect) const
{
    QString text = gridFilter(dialect);
    joinTo(text, dateFilter());
    joinTo(text, tabFilter());
    return text;
}

QString ListQuery::top() const
{
    // The row limit holds only for an unfiltered list: any column, date or tab condition lifts it,
    // and the branch filter does not. Only emptiness is tested, so the dialect does not matter.
    if (!userFilter().trimmed().isEmpty() || m_maxRecords <= 0)
        return {};
    return QString::number(m_maxRecords);
}

QString ListQuery::order() const
{
    QStringList keys;
    // Keys without a field are skipped, so [A asc, B desc] gives "[A],[B] DESC".
    for (const SortKey &k : m_sort)
        if (!k.field.isEmpty())
            keys << bracket(k.field) + (k.descending ? QStringLiteral(" DESC") : QString());
    return keys.join(QLatin1Char(','));
}

QList<ListQuery::Bind> ListQuery::binds() const
{
    QList<Bind> out;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const ColumnFilter &f = m_columns.at(i).filter;
        const QString name = kGridPrefix + QString::number(i + 1);
        // Between binds two values only when it has exactly two. Any other filter binds its first
        // value, and one without values binds nothing.
        if (f.op == ColumnFilter::Op::Between && f.values.size() == 2)
            out << Bind { name + QLatin1Char('A'), f.values.at(0) }
                << Bind { name + QLatin1Char('B'), f.values.at(1) };
        else if (!f.values.isEmpty())
            out << Bind { name, f.values.first() };
    }
    if (!m_dateField.isEmpty())
        out << Bind { kDateFrom, m_dateFrom }
            << Bind { kDateTo, m_datePartOnly ? m_dateTo.addDays(1) : m_dateTo };
    if (!m_tabField.isEmpty())
        out << Bind { kTab, m_tabValue };
    return out;
}

bool ListQuery::apply(TDDSet &set) const
{
    const QString user
        = userFilter(set.connection() ? &set.connection()->dialect() : nullptr);
    const QString topText = top();
    const QString orderText = order();
    // An empty order is not compared, since it leaves the dataset's order alone.
    bool changed = !set.Active() || user != set.eFilterUser || m_branchFilter != set.eFilterSube
        || topText != set.eTop || (!orderText.isEmpty() && orderText != set.eOrder);
    // The same text with other values selects other rows.
    const QVariant applied = set.property("listQueryBinds");
    // The values last applied are kept in the dataset's listQueryBinds property as a flat name,
    // value list, so a change of value alone is seen.
    QVariantList now;
    for (const Bind &b : binds())
        now << b.name << b.value;
    changed = changed || applied.toList() != now;

    set.eFilterUser = user;
    set.eFilterSube = m_branchFilter;
    set.eTop = topText;
    if (!orderText.isEmpty())
        set.eOrder = orderText;
    // The values are set as parameters whether or not anything changed.
    for (const Bind &b : binds())
        set.setParam(b.name, b.value);
    set.setProperty("listQueryBinds", now);
    return changed;
}
