/*
 * Walks records held in a list: the row starts at -1, before the first record; next moves on until
 * the record count, where the walk ends; rewind starts over.
 */
#include "reports/ListReportRows.h"

ListReportRows::ListReportRows(QStringList fields, QList<QVariantList> records)
    : m_fields(std::move(fields)), m_records(std::move(records))
{
}

bool ListReportRows::next()
{
    if (m_atEnd)
        return false;
    ++m_row;
    // Past the last record the row stays pinned at the count.
    if (m_row >= m_records.size()) {
        m_row = int(m_records.size());
        m_atEnd = true;
        return false;
    }
    return true;
}

Status ListReportRows::rewind()
{
    m_row = -1;
    m_atEnd = false;
    return {};
}

QVariant ListReportRows::value(int index) const
{
    if (!onRecord() || index < 0)
        return {};
    return m_records.at(m_row).value(index);
}

ListReportRows ListReportRows::snapshot(const ReportRows &rows)
{
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        fields << rows.fieldName(i);
        values << rows.value(i);
    }
    // Only a source standing on a record gives the copy a record; next then puts the copy on it,
    // or at its end when there is none.
    ListReportRows copy(
        fields, rows.onRecord() ? QList<QVariantList> { values } : QList<QVariantList> {});
    copy.next();
    return copy;
}
