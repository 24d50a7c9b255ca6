/*
 * Runs a shipped report on a TestDatabase the way the report dialog would. The definition is
 * loaded, the filter turns its SQL, its layout and the given rows into a query and a condition
 * text, the query is opened as rows, and the template engine writes into a CollectingOutputs. The
 * result is the title and the lines sent to the window. Each step that fails ends the run with
 * that step's error.
 */
#pragma once

#include "TemplateTestSupport.h"

#include "reports/ReportDefinition.h"
#include "reports/ReportFilter.h"
#include "reports/SqlReportRows.h"
#include "support/TestDatabase.h"

// A shipped report run on the test database as the report dialog runs it: its definition
// loaded, the conditions of the dialog's rows added, the lines the window would show.
struct ShippedReportRun
{
    QString title;
    QStringList lines;
};

// rows defaults to no conditions; context.conditionText is overwritten with the filter's text.
inline Result<ShippedReportRun> runShippedReport(TestDatabase &t, ReportContext &context,
    const QString &file, const QList<ReportFilter::Row> &rows = {})
{
    const Dialect &dialect = t.db().dialect();
    const Result<ReportDefinition> d = ReportDefinition::load(t.home(), file, dialect.isServer());
    if (!d)
        return Result<ShippedReportRun>::failure(d.error());
    ReportFilter filter;
    filter.input.reportSql = d->sql;
    filter.input.layoutText = d->layout.join('\n');
    filter.input.rows = rows;
    // The lambda holds the dialect by reference, which is fine because the filter lives only
    // within this call.
    filter.dateLiteral = [&dialect](const QDate &day) { return dialect.dateLiteral(day); };
    filter.programDate = context.programDate;
    const Result<ReportFilter::Output> built = filter.build();
    if (!built)
        return Result<ShippedReportRun>::failure(built.error());
    Result<std::unique_ptr<SqlReportRows>> records
        = SqlReportRows::open(t.sql(), dialect.translate(built->sql));
    // The built SQL is added after the error, so a failing query can be read in the test output.
    if (!records)
        return Result<ShippedReportRun>::failure(records.error() + "\n" + built->sql);
    context.conditionText = built->conditionText;
    CollectingOutputs outputs;
    const ReportResult r
        = RunTemplateReport(d->name, records->get(), records->get(), {}, context, outputs);
    if (!r.produced)
        return Result<ShippedReportRun>::failure(r.error);
    return ShippedReportRun { d->title, outputs.lines(ReportDestination::Window) };
}
