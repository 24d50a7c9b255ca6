/*
 * A table model over rows read from the database, either all at once or page by page. Open takes
 * the given statement or composes one, runs it through the connection's selectAll with the named
 * parameters bound, and describes the fields from the schema or the database. Each value is then
 * converted to its field's kind. A composed, non-distinct statement with a packet size is read
 * with LIMIT/OFFSET, asking one row more than needed to learn whether more remain. fetchRows
 * appends later pages when a view or navigation asks, never past the eTop cap. Navigation first
 * posts or drops a pending edit.
 */
#include "data/TDDSet.h"

#include "data/FieldValue.h"
#include "data/Schema.h"
#include "data/SqlComposer.h"
#include "data/TVarneloDB.h"
#include "data/TableColumns.h"
#include "data/UserInterface.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <limits>

namespace {

const QString kClosed = QStringLiteral("Veri kümesi kapalı");

} // namespace

TDDSet::TDDSet(TVarneloDB *connection, UserInterface *ui, QObject *parent)
    : QAbstractTableModel(parent), m_db(connection), m_ui(ui)
{
}

TDDSet::~TDDSet() = default;

namespace {

// Each filter-option flag, when set, turns its own filter off.
SqlComposer::Parts partsOf(const TDDSet &set)
{
    SqlComposer::Parts p;
    p.table = set.eTableName;
    p.columns = set.eColumns;
    p.top = set.eTop;
    p.distinct = set.eDistinct;
    p.filter = set.eFilter;
    p.filterUser = set.eFilterUser;
    p.filterSube = set.eFilterSube;
    p.useFilter = !set.eFilterOptions.testFlag(TDDSet::foNotUseFilter);
    p.useUserFilter = !set.eFilterOptions.testFlag(TDDSet::foNotUseUserFilter);
    p.useSubeFilter = !set.eFilterOptions.testFlag(TDDSet::foNotUseSubeFilter);
    p.order = set.eOrder;
    return p;
}

} // namespace

QString TDDSet::composeStatement() const
{
    return SqlComposer::compose(partsOf(*this));
}

// Whether `name` stands in `text` as a word of its own between spaces, commas or brackets,
// whatever its letter case. Every page of a list asks, so no pattern is compiled for it.
static bool namesWord(const QString &text, const QString &name)
{
    const auto separator = [](QChar c) {
        return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('[')
               || c == QLatin1Char(']');
    };
    // In "NAME DESC,[ID]" the words are NAME, DESC and ID, so the name ID matches while IDX would
    // not.
    for (qsizetype at = 0; at < text.size();) {
        while (at < text.size() && separator(text.at(at)))
            ++at;
        qsizetype end = at;
        while (end < text.size() && !separator(text.at(end)))
            ++end;
        if (end > at && QStringView(text).mid(at, end - at).compare(name, Qt::CaseInsensitive) == 0)
            return true;
        at = end;
    }
    return false;
}

SqlComposer::Parts TDDSet::pagedParts() const
{
    SqlComposer::Parts p = partsOf(*this);
    p.top.clear(); // the trips count the cap themselves
    // OFFSET only walks a list the same way twice when the order is total: the table's key
    // breaks the ties that a sort on other columns leaves.
    const TableDef *table = Schema::table(TableNameFind());
    // An order "NAME" on a table keyed by ID becomes "NAME,[ID]", and an empty order becomes
    // "[ID]". An order that already names ID is left as it is.
    if (table && !table->primaryKey.isEmpty()) {
        if (!namesWord(p.order, table->primaryKey))
            p.order += (p.order.trimmed().isEmpty() ? QString() : QStringLiteral(","))
                + QLatin1Char('[') + table->primaryKey + QLatin1Char(']');
    }
    return p;
}

// The table's key when a page's keys can be sorted out from the table alone: every column
// the list is sorted by is the table's own, not one the statement works out.
QString TDDSet::pageKey(const SqlComposer::Parts &paged) const
{
    const TableDef *table = Schema::table(TableNameFind());
    if (!table || table->primaryKey.isEmpty())
        return {};
    static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (QString term : paged.order.split(QLatin1Char(','))) {
        // " [NAME] DESC" becomes "NAME" before it is looked up among the table's columns.
        term = term.trimmed().remove(direction);
        if (term.startsWith(QLatin1Char('[')) && term.endsWith(QLatin1Char(']')))
            term = term.mid(1, term.size() - 2);
        if (!table->column(term))
            return {};
    }
    return table->primaryKey;
}

QString TDDSet::pageStatement(qint64 rows, int offset) const
{
    if (!m_paged)
        return {};
    const Dialect &d = m_db->dialect();
    // A negative row count reads everything after the offset, using the dialect's no-limit text so
    // that OFFSET still follows a LIMIT.
    const QString window = QStringLiteral(" LIMIT %1 OFFSET %2")
                               .arg(rows < 0 ? d.noLimit() : QString::number(rows))
                               .arg(offset);
    if (rows < 0 || m_pageKey.isEmpty())
        return d.translate(SqlComposer::compose(m_page)) + window;
    // The page's keys first, then only their rows: a condition that matches calls spread
    // over the whole table finds the page's keys in an index holding them, where reading
    // every matching row to sort out the first ones would fetch most of them from the disk.
    SqlComposer::Parts keys = m_page;
    keys.columns = QLatin1Char('[') + m_pageKey + QLatin1Char(']');
    SqlComposer::Parts page;
    page.table = m_page.table;
    page.columns = m_page.columns;
    page.order = m_page.order;
    // The window sits inside the key subquery, so the outer statement only sorts the chosen keys'
    // rows by the same order.
    page.filter = keys.columns + QStringLiteral(" IN (") + SqlComposer::compose(keys) + window
                  + QLatin1Char(')');
    return d.translate(SqlComposer::compose(page));
}

void TDDSet::setParam(const QString &name, const QVariant &value)
{
    // Names are stored uppercased and without a leading colon, so ":id" and "ID" set the same
    // value.
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1).toUpper() : name.toUpper(),
                    value);
}

QString TDDSet::TableNameFind() const
{
    if (!eTableName.trimmed().isEmpty())
        return eTableName.trimmed();
    return SqlComposer::tableNameInText(m_commandText);
}

Status TDDSet::ensureConnection()
{
    if (!m_db)
        return Status::failure(QStringLiteral("Veritabanı bağlantısı yok"));
    return m_db->open();
}

// --- open and close ---------------------------------------------------------------------

Status TDDSet::Open()
{
    // Opening a set that is already open does nothing and fires no events.
    if (Active())
        return {};
    if (events.BeforeOpen)
        if (Status s = events.BeforeOpen(*this); !s)
            return s;
    if (Status s = ensureConnection(); !s)
        return s;

    // An empty command text means the statement is composed from the parts. A text the caller set
    // runs as given and is never paged.
    const bool composed = m_commandText.trimmed().isEmpty();
    if (composed) {
        static const QRegularExpression whole(QStringLiteral("^\\d+$"));
        // eTop must be all digits, because it becomes the row cap.
        if (!eTop.trimmed().isEmpty() && !whole.match(eTop.trimmed()).hasMatch())
            return Status::failure(QStringLiteral("Satır sınırı bir sayı değil: ") + eTop);
        m_commandText = composeStatement();
    }
    const bool paged = composed && ePacketRecords > 0 && !eDistinct;
    m_paged = paged;
    m_page = paged ? pagedParts() : SqlComposer::Parts();
    m_pageKey = paged ? pageKey(m_page) : QString();
    // With eTop "250" and 100-row pages, the list stops at 250 rows after trips of 100, 100 and
    // 50.
    m_rowCap = paged && !eTop.trimmed().isEmpty() ? eTop.trimmed().toInt() : -1;
    QString sql = m_db->dialect().translate(m_commandText);
    if (paged) {
        // One row more than the page tells whether another trip is worth making.
        const int first = m_rowCap >= 0 ? qMin(ePacketRecords, m_rowCap) : ePacketRecords;
        // With 100-row pages and no cap, this asks for 101 rows at offset 0.
        sql = pageStatement(first + 1, 0);
    }
    QSqlRecord record;
    QList<QVariantList> raw;
    if (Status s = runSelect(sql, &record, raw); !s) {
        // A failed composed open forgets the composed text unless eNotClrCT keeps it.
        if (composed && !eNotClrCT)
            m_commandText.clear(); // the next open composes afresh
        m_paged = false;
        return s;
    }
    m_moreRows = false;
    if (paged) {
        const int first = m_rowCap >= 0 ? qMin(ePacketRecords, m_rowCap) : ePacketRecords;
        // The extra row only tells that more rows exist; it is dropped here and read again with
        // the next page.
        m_moreRows = raw.size() > first;
        if (m_moreRows)
            raw.removeLast();
        m_serverRows = int(raw.size());
        // Reaching the cap ends paging even when the server holds more rows.
        if (m_rowCap >= 0 && m_serverRows >= m_rowCap)
            m_moreRows = false;
    }

    beginResetModel();
    describeFields(record);
    for (QVariantList &row : raw)
        for (int i = 0; i < m_fields.size(); ++i)
            row[i] = FieldValue::fromDatabase(row.at(i), m_fields.at(i).type);
    m_rows = std::move(raw);
    m_state = dsBrowse;
    m_editOld.clear();
    m_modified = false;
    endResetModel();
    // The first row becomes current; with no rows the current row stays -1 and eof is set.
    First();
    if (events.AfterOpen)
        events.AfterOpen(*this);
    return {};
}

// The placeholder ":name" as the statement writes it (any letter case), or empty when
// the statement has none. A scan, not a pattern: it runs for every bound value of every
// opening.
static QString placeholderIn(const QString &sql, const QString &name)
{
    const auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    // For the name ID, ":id" in "WHERE X = :id" matches and is returned as spelled, while ":IDNO"
    // is passed over because a word character follows.
    for (qsizetype at = sql.indexOf(QLatin1Char(':')); at >= 0;
         at = sql.indexOf(QLatin1Char(':'), at + 1)) {
        const qsizetype end = at + 1 + name.size();
        if (end > sql.size()
            || QStringView(sql).mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (end < sql.size() && wordChar(sql.at(end)))
            continue;
        return sql.mid(at, end - at);
    }
    return {};
}

Status TDDSet::runSelect(const QString &sql, QSqlRecord *record, QList<QVariantList> &rows)
{
    QList<SqliteRows::Bind> binds;
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
        // Parameters that the statement does not mention are left out, so one parameter set serves
        // several statements.
        const QString placeholder = placeholderIn(sql, it.key());
        if (!placeholder.isEmpty())
            binds.append({placeholder, it.value()});
    }
    return m_db->selectAll(sql, binds, record, rows);
}

Status TDDSet::fetchRows(int count)
{
    if (!Active() || !m_moreRows || !m_paged)
        return {};
    int want = count < 0 ? std::numeric_limits<int>::max() - 1 : count;
    // With a cap, want never exceeds the rows still allowed. With a cap of 250, 200 rows served
    // and 100-row pages, want is 50, so 51 rows are asked at offset 200.
    if (m_rowCap >= 0)
        want = qMin(want, m_rowCap - m_serverRows);
    const QString sql =
        pageStatement(count < 0 && m_rowCap < 0 ? -1 : qint64(want) + 1, m_serverRows);
    QList<QVariantList> raw;
    if (Status s = runSelect(sql, nullptr, raw); !s) {
        m_moreRows = false; // a list that cannot read on must not ask again and again
        return s;
    }
    // With no limit the result never exceeds want, so more rows ends here.
    m_moreRows = raw.size() > want;
    if (m_moreRows)
        raw.removeLast();
    m_serverRows += int(raw.size());
    if (m_rowCap >= 0 && m_serverRows >= m_rowCap)
        m_moreRows = false;
    if (raw.isEmpty())
        return {};
    for (QVariantList &row : raw)
        for (int i = 0; i < m_fields.size() && i < row.size(); ++i)
            row[i] = FieldValue::fromDatabase(row.at(i), m_fields.at(i).type);
    const int from = int(m_rows.size());
    // New rows are signalled as an insertion, so views keep their place.
    beginInsertRows({}, from, from + int(raw.size()) - 1);
    m_rows.append(std::move(raw));
    endInsertRows();
    // A set that was empty before gets its first new row made current.
    if (m_current < 0)
        setCurrent(0);
    return {};
}

Status TDDSet::FetchAll()
{
    return fetchRows(-1);
}

bool TDDSet::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && Active() && m_moreRows;
}

void TDDSet::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // A failed page is shown to the user, since fetchMore returns nothing.
    if (Status s = fetchRows(ePacketRecords); !s)
        show(s.error());
}

void TDDSet::describeFields(const QSqlRecord &record)
{
    m_fields.clear();
    const QString table = TableNameFind();
    const TableDef *ours = Schema::table(table);
    QList<ColumnDef> actual;
    // The database's column list is read at most once per call, and only when a column is missing
    // from the schema.
    bool actualRead = false;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField sqlField = record.field(i);
        TDDField f;
        f.name = m_db->dialect().columnName(sqlField.name());
        const ColumnDef *column = ours ? ours->column(f.name) : nullptr;
        if (!column && !table.isEmpty()) {
            // A table the program does not describe, or a column added to one of ours:
            // the database tells the kind and width.
            if (!actualRead) {
                actual = TableColumns::read(m_db->database(), m_db->dialect(), table);
                actualRead = true;
            }
            // Names are matched regardless of case; when several match, the last one wins.
            for (const ColumnDef &c : actual)
                if (c.name.compare(f.name, Qt::CaseInsensitive) == 0)
                    column = &c;
        }
        if (column) {
            f.name = column->name;
            f.type = column->type;
            f.width = column->type == ColumnType::Text ? column->width : 0;
            // Only columns found in the schema or among the table's own columns are marked, so
            // computed columns are not written on post.
            f.inTable = true;
        } else {
            // A column of neither kind takes its kind from the driver's type.
            f.type = FieldValue::typeOf(sqlField.metaType());
        }
        m_fields << f;
    }
}

void TDDSet::Close()
{
    if (!Active())
        return;
    // Unposted changes are dropped, as closing always did.
    beginResetModel();
    m_state = dsInactive;
    m_rows.clear();
    m_editOld.clear();
    m_modified = false;
    m_current = -1;
    m_bof = m_eof = true;
    m_paged = false;
    m_moreRows = false;
    m_serverRows = 0;
    endResetModel();
    // The command text survives a close only when eNotClrCT is set; otherwise the next open
    // composes it again.
    if (!eNotClrCT)
        m_commandText.clear();
    if (events.AfterClose)
        events.AfterClose(*this);
}

Status ReopenDataSet(TDDSet &dataset)
{
    dataset.Close();
    return dataset.Open();
}

// --- navigation ---------------------------------------------------------------------------

void TDDSet::setCurrent(int row)
{
    // With 10 rows, row 15 becomes 9 and -3 becomes 0; with no rows the current row is -1.
    m_current = m_rows.isEmpty() ? -1 : qBound(0, row, int(m_rows.size()) - 1);
}

Status TDDSet::checkBrowseMode()
{
    if (m_state == dsEdit || m_state == dsInsert) {
        // A record nobody touched is dropped rather than written.
        if (!m_modified) {
            Cancel();
            return {};
        }
        return Post();
    }
    return {};
}

Status TDDSet::First()
{
    if (!Active())
        return Status::failure(kClosed);
    if (Status s = checkBrowseMode(); !s)
        return s;
    setCurrent(0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
    return {};
}

Status TDDSet::Last()
{
    if (!Active())
        return Status::failure(kClosed);
    if (Status s = checkBrowseMode(); !s)
        return s;
    // Every remaining page is read first, so the last row is the list's true last row.
    if (Status s = FetchAll(); !s)
        return s;
    setCurrent(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.isEmpty();
    return {};
}

Status TDDSet::Next()
{
    if (!Active())
        return Status::failure(kClosed);
    if (Status s = checkBrowseMode(); !s)
        return s;
    // At the end of the loaded rows, the next page is read before eof is decided.
    if (m_current + 1 >= m_rows.size())
        if (Status s = fetchRows(ePacketRecords); !s)
            return s;
    if (m_current + 1 < m_rows.size()) {
        ++m_current;
        m_bof = false;
    } else {
        // Past the last row the current row stays where it is and only eof is raised.
        m_eof = true;
    }
    return {};
}

Status TDDSet::Prior()
{
    if (!Active())
        return Status::failure(kClosed);
    if (Status s = checkBrowseMode(); !s)
        return s;
    if (m_current > 0) {
        --m_current;
        m_eof = false;
    } else {
        m_bof = true;
    }
    return {};
}

Status TDDSet::MoveTo(int row)
{
    if (!Active())
        return Status::failure(kClosed);
    // Moving to the current row neither posts nor fetches.
    if (row == m_current)
        return {};
    if (Status s = checkBrowseMode(); !s)
        return s;
    // Pages are read until the row is loaded or the list ends. With 100 rows loaded, 50-row pages
    // and a target row of 300, one trip asks 201 rows.
    while (row >= m_rows.size() && m_moreRows)
        if (Status s = fetchRows(qMax(ePacketRecords, row + 1 - int(m_rows.size()))); !s)
            return s;
    setCurrent(row);
    // A row past the end of the list lands on the last loaded row.
    m_bof = m_eof = m_rows.isEmpty();
    return {};
}

// --- fields -----------------------------------------------------------------------------------

int TDDSet::FieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TDDSet::FieldByName(const QString &name) const
{
    const int i = FieldIndex(name);
    if (i < 0 || m_current < 0)
        return {};
    return m_rows.at(m_current).at(i);
}

QVariant TDDSet::OldValue(const QString &name) const
{
    const int i = FieldIndex(name);
    if (i < 0 || m_current < 0)
        return {};
    // While editing or inserting, the old value comes from m_editOld; an index it lacks gives an
    // invalid value.
    if (m_state == dsEdit || m_state == dsInsert)
        return m_editOld.value(i);
    return m_rows.at(m_current).at(i);
}

QVariant TDDSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(row).at(column);
}

Status TDDSet::SetFieldValue(const QString &name, const QVariant &value)
{
    if (!Active())
        return Status::failure(kClosed);
    const int i = FieldIndex(name);
    if (i < 0)
        return Status::failure(QStringLiteral("Alan bulunamadı: ") + name);
    // A browsing set moves into edit on its first write.
    if (m_state == dsBrowse)
        if (Status s = Edit(); !s)
            return s;
    // The value is converted to the field's kind first, and a value that fails to convert leaves
    // the row unchanged.
    Result<QVariant> converted = FieldValue::convert(value, m_fields.at(i).type);
    if (!converted)
        return Status::failure(converted.error());
    m_rows[m_current][i] = converted.value();
    m_modified = true;
    // Only the changed cell is signalled to views.
    emit dataChanged(index(m_current, i), index(m_current, i));
    return {};
}
