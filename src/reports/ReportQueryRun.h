#pragma once

#include "data/Result.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportFilter.h"
#include "reports/ReportResult.h"

#include <functional>

class ReportOutputs;
class ReportRows;
class TFSDM;

// The run of a report definition with the report dialog's conditions: the built statement
// runs on the main connection and its records go to the output kind chosen. A statement
// that is not a query runs as a command and produces nothing else.
class ReportQueryRun
{
public:
    ReportQueryRun(TFSDM &sdm, ReportOutputs &outputs);

    // The chart of kind 4: given the prepared statement, it reads the records itself.
    void setChart(std::function<Status(const QString &sql)> chart) { m_chart = std::move(chart); }
    // Kinds 6 and 7: the definition's own banded layout ("FRF/", "FR3/") run by its name on
    // the query's records.
    using LayoutRunner
        = std::function<Status(int outputKind, const QString &layoutName, ReportRows &rows)>;
    void setLayoutRunner(LayoutRunner runner) { m_layouts = std::move(runner); }

    // groupBy is the dialog's group field (its layout template is written for this run).
    Result<ReportResult> run(const ReportDefinition &definition,
        const ReportFilter::Output &filter, const QString &groupBy, int outputKind);

private:
    TFSDM &m_sdm;
    ReportOutputs &m_outputs;
    std::function<Status(const QString &sql)> m_chart;
    LayoutRunner m_layouts;
};
