#pragma once

#include "reports/ReportRows.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// Records held in memory: one record of a screen, a snapshot of a header record, or rows
// handed over by a test.
class ListReportRows : public ReportRows
{
public:
    ListReportRows(QStringList fields, QList<QVariantList> records = {});

    bool next() override;
    int row() const override { return m_row; }
    bool atEnd() const override { return m_atEnd; }
    Status rewind() override;
    int fieldCount() const override { return int(m_fields.size()); }
    QString fieldName(int index) const override { return m_fields.value(index); }
    QVariant value(int index) const override;

    // The current record of another source, kept after that source moves on.
    static ListReportRows snapshot(const ReportRows &rows);

private:
    QStringList m_fields;
    QList<QVariantList> m_records;
    int m_row = -1;
    bool m_atEnd = false;
};
