/*
 * Collects in memory a report's lines, its two heading lines and the finished job, for a display
 * that reads them through the getters once finished() is true; abort drops only the collected
 * lines, not the headings or the flag.
 */
#pragma once

#include "reports/ReportOutput.h"

#include <QStringList>

// Keeps the lines of a report for an output that shows them all at once (the text window).
class LineListOutput : public ReportOutput
{
public:
    void addLine(const QString &line) override { m_lines << line; }
    void setHeadingLines(const QString &first, const QString &second) override
    {
        m_heading1 = first;
        m_heading2 = second;
    }
    // The rows are ignored: only the lines already added are kept.
    Status finish(const ReportJob &job, ReportRows *) override
    {
        m_job = job;
        m_finished = true;
        return {};
    }
    void abort() override { m_lines.clear(); }

    const QStringList &lines() const { return m_lines; }
    const QString &headingLine1() const { return m_heading1; }
    const QString &headingLine2() const { return m_heading2; }
    const ReportJob &job() const { return m_job; }
    bool finished() const { return m_finished; }

private:
    QStringList m_lines;
    QString m_heading1;
    QString m_heading2;
    ReportJob m_job;
    bool m_finished = false;
};
