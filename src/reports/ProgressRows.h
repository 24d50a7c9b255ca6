#pragma once

#include "data/ProgressScope.h"
#include "reports/ReportRows.h"

// Records walked under a progress that the person may cancel: each record read is a step,
// and after a cancel there is no next record and cancelled() says why.
class ProgressRows : public ReportRows
{
public:
    // total: the records there are, 0 when a forward-only query cannot tell ahead.
    ProgressRows(ReportRows &rows, UserInterface *ui, const QString &caption, qint64 total = 0);

    bool next() override;
    int row() const override { return m_rows.row(); }
    bool atEnd() const override { return m_stopped || m_rows.atEnd(); }
    Status rewind() override;
    int fieldCount() const override { return m_rows.fieldCount(); }
    QString fieldName(int index) const override { return m_rows.fieldName(index); }
    QVariant value(int index) const override;
    bool isNumeric(int index) const override { return m_rows.isNumeric(index); }
    bool isNumericValue(int index, const QVariant &value) const override
    {
        return m_rows.isNumericValue(index, value);
    }
    bool isCurrency(int index) const override { return m_rows.isCurrency(index); }
    int fieldWidth(int index) const override { return m_rows.fieldWidth(index); }
    bool cancelled() const override { return m_stopped || m_rows.cancelled(); }

private:
    ReportRows &m_rows;
    ProgressScope m_progress;
    bool m_stopped = false;
};
