#include "reports/ProgressRows.h"

ProgressRows::ProgressRows(ReportRows &rows, UserInterface *ui, const QString &caption,
                           qint64 total)
    : m_rows(rows), m_progress(ui, caption, total, true)
{
}

bool ProgressRows::next()
{
    if (m_stopped)
        return false;
    if (!m_progress.step()) {
        m_stopped = true;
        return false;
    }
    return m_rows.next();
}

Status ProgressRows::rewind()
{
    // A cancelled walk stays cancelled: a second pass over the records would undo the stop.
    if (m_stopped)
        return Status::failure(QStringLiteral("İşlem iptal Edildi"));
    return m_rows.rewind();
}

QVariant ProgressRows::value(int index) const
{
    return m_stopped ? QVariant() : m_rows.value(index);
}
