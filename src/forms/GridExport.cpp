/*
 * Exports a dataset's list to a file and serves it to report code. GridRows walks the records of a
 * TDDSet through the ReportRows interface, mapping each shown column to a field index once, at
 * construction. GridExport::write reads every record, wraps a GridRows in ProgressRows and hands
 * it to the Excel writer, the XML writer or writeText. writeText formats each cell with
 * GridRows::text, using the column type it gets from the unwrapped GridRows.
 */
#include "forms/GridExport.h"

#include "data/TDDSet.h"
#include "reports/ProgressRows.h"
#include "reports/XmlDataset.h"

#include <QDate>
#include <QDateTime>
#include <QSaveFile>
#include <QTime>

GridRows::GridRows(const TDDSet &set, QList<GridColumn> columns)
    : m_set(set), m_columns(std::move(columns))
{
    // There is one index per column, in column order. value and type treat a negative index as no
    // field and give a null value and Text.
    for (const GridColumn &c : m_columns)
        m_fieldIndex << set.FieldIndex(c.field);
}

GridRows GridRows::allFields(TDDSet &set, const QStringList &only)
{
    set.FetchAll();
    QList<GridColumn> columns;
    // An empty `only` takes every field. Names in it match case-insensitively, and each column is
    // captioned by its own field name, with no width.
    for (const TDDField &f : set.Fields())
        if (only.isEmpty() || only.contains(f.name, Qt::CaseInsensitive))
            columns << GridColumn{f.name, f.name, 0};
    return GridRows(set, columns);
}

ListReportRows currentRecordOf(const TDDSet &set)
{
    QStringList fields;
    QVariantList values;
    for (const TDDField &f : set.Fields()) {
        fields << f.name;
        // An empty dataset still gives one row, all nulls, under the field names.
        values << (set.RecordCount() > 0 ? set.FieldByName(f.name) : QVariant());
    }
    return ListReportRows(fields, {values});
}

bool GridRows::next()
{
    // The cursor starts at -1 and never passes RecordCount. With 3 records the calls move it to 0,
    // 1 and 2 (true), then 3 (false), and later calls stay at 3.
    if (m_row < m_set.RecordCount())
        ++m_row;
    return m_row < m_set.RecordCount();
}

bool GridRows::atEnd() const
{
    return m_row >= m_set.RecordCount();
}

Status GridRows::rewind()
{
    m_row = -1;
    return {};
}

QString GridRows::fieldName(int index) const
{
    const GridColumn &c = m_columns.at(index);
    return c.caption.isEmpty() ? c.field : c.caption;
}

QVariant GridRows::value(int index) const
{
    const int field = m_fieldIndex.value(index, -1);
    // The value is null when the column's field is not in the dataset or the cursor is not on a
    // record.
    if (field < 0 || !onRecord())
        return {};
    return m_set.value(m_row, field);
}

ColumnType GridRows::type(int index) const
{
    const int field = m_fieldIndex.value(index, -1);
    return field < 0 ? ColumnType::Text : m_set.Fields().at(field).type;
}

// The value is ignored and only the column's kind decides, so a null in a numeric column still
// counts as numeric.
bool GridRows::isNumericValue(int index, const QVariant &) const
{
    switch (type(index)) {
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Float:
    case ColumnType::Identity: return true;
    default: return false;
    }
}

QString GridRows::text(const QVariant &value, ColumnType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case ColumnType::Date: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case ColumnType::Time: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case ColumnType::DateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case ColumnType::Bool: return value.toInt() ? QStringLiteral("1") : QStringLiteral("0");
    // Numbers get fifteen significant digits in C-locale form, so 1.0/3 becomes
    // "0.333333333333333".
    case ColumnType::Float: return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

QString GridExport::extension(Format format)
{
    switch (format) {
    case Format::Excel: return QStringLiteral("xlsx");
    case Format::Html: return QStringLiteral("html");
    case Format::Xml: return QStringLiteral("xml");
    case Format::Text: return QStringLiteral("txt");
    }
    return {};
}

QString GridExport::fileName(const QString &caption, Format format)
{
    QString name = caption.trimmed();
    // Control characters, both slashes and the other characters listed become underscores, so "
    // a/b:c " gives "a_b_c".
    for (QChar &c : name)
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // Leading dots are dropped, so "..x" gives "x".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Liste");
    return name + QLatin1Char('.') + extension(format);
}

namespace {

// Writes one HTML table, or tab-separated lines, with a header row of field names first. QSaveFile
// writes to a temporary file and replaces the target only on commit, so a failure or a
// cancellation leaves any existing file as it was.
Status writeText(ReportRows &rows, const GridRows &grid, const QString &path, bool html,
    const QString &title)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString()));
    QString out;
    // Appends the buffer as UTF-8 and empties it. It runs whenever the buffer passes 65536
    // characters and once at the end, so memory stays bounded for long lists.
    const auto flush = [&] {
        file.write(out.toUtf8());
        out.clear();
    };
    if (html)
        out += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>")
            + title.toHtmlEscaped()
            + QStringLiteral("</title></head><body>\n<table border=\"1\" cellspacing=\"0\">\n<tr>");
    for (int i = 0; i < rows.fieldCount(); ++i)
        out += html ? QStringLiteral("<th>") + rows.fieldName(i).toHtmlEscaped()
                + QStringLiteral("</th>")
                    : (i ? QStringLiteral("\t") : QString()) + rows.fieldName(i);
    out += html ? QStringLiteral("</tr>\n") : QStringLiteral("\n");
    while (rows.next()) {
        if (html)
            out += QStringLiteral("<tr>");
        for (int i = 0; i < rows.fieldCount(); ++i) {
            // A tab or line end inside a value would shift the columns of a text file.
            const QVariant value = rows.value(i);
            QString cell = GridRows::text(value, grid.type(i));
            if (html) {
                // Numeric columns are right-aligned in HTML, and every cell is escaped.
                out += (rows.isNumericValue(i, value) ? QStringLiteral("<td align=\"right\">")
                                                      : QStringLiteral("<td>"))
                    + cell.toHtmlEscaped() + QStringLiteral("</td>");
            } else {
                cell.replace(QLatin1Char('\t'), QLatin1Char(' '))
                    .replace(QLatin1Char('\n'), QLatin1Char(' '))
                    .replace(QLatin1Char('\r'), QLatin1Char(' '));
                out += (i ? QStringLiteral("\t") : QString()) + cell;
            }
        }
        out += html ? QStringLiteral("</tr>\n") : QStringLiteral("\n");
        if (out.size() > 1 << 16)
            flush();
    }
    // Cancelling discards the temporary file, so nothing is written.
    if (rows.cancelled()) {
        file.cancelWriting();
        return Status::failure(QStringLiteral("İşlem iptal Edildi"));
    }
    if (html)
        out += QStringLiteral("</table>\n</body></html>\n");
    flush();
    if (!file.commit())
        return Status::failure(QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString()));
    return {};
}

} // namespace

Status GridExport::write(TDDSet &set, const QList<GridColumn> &columns, Format format,
    const QString &path, const QString &title, const ExcelExport::Settings &excel,
    UserInterface *ui)
{
    if (Status s = set.FetchAll(); !s)
        return s;
    GridRows grid(set, columns);
    // ProgressRows gets the full record count as its total because every record was read just
    // above.
    ProgressRows rows(grid, ui, QStringLiteral("Liste aktarılıyor"), set.RecordCount());
    switch (format) {
    case Format::Excel: return ExcelExport::ExportAllFieldsToExcel(rows, title, path, excel);
    case Format::Xml: return XmlDataset::write(rows, path);
    case Format::Html: return writeText(rows, grid, path, true, title);
    case Format::Text: return writeText(rows, grid, path, false, title);
    }
    return {};
}
