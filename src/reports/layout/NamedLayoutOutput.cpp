/*
 * Turns a list template's name into its layout's name and passes that name, with the rows, to the
 * runner given at construction.
 */
#include "reports/layout/NamedLayoutOutput.h"

#include "reports/ListReportRows.h"
#include "reports/ReportRows.h"

QString NamedLayoutOutput::layoutNameOf(const QString &templateName)
{
    // Every ".LST" is replaced after upper-casing, so "cari.lst" becomes "CARI.FR3".
    return templateName.toUpper().replace(QStringLiteral(".LST"), QStringLiteral(".FR3"));
}

Status NamedLayoutOutput::finish(const ReportJob &job, ReportRows *rows)
{
    ListReportRows none({});
    // With no rows given, the runner reads an empty list instead.
    ReportRows &records = rows ? *rows : none;
    // The text engine has walked them for the lines.
    if (rows && (rows->atEnd() || rows->row() > 0))
        if (Status s = rows->rewind(); !s)
            return s;
    return m_run(layoutNameOf(job.templateName), records);
}
