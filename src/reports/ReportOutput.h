#pragma once

#include "data/Result.h"
#include "reports/ReportDestination.h"

#include <QString>

#include <memory>

class ReportRows;

// What an output is told about the report it receives.
struct ReportJob
{
    QString templateName;
    ReportDestination destination = ReportDestination::None;
    QString printerName; // the direct printer's, may be empty
};

// One destination of a report. The engine computes each line once and hands the lines over
// in order, as they are made, so an output that writes as it goes keeps memory flat.
class ReportOutput
{
public:
    virtual ~ReportOutput() = default;

    // Before the first line; a failure (a cancelled printer choice) ends the run.
    virtual Status begin(const ReportJob &job) { return {}; }
    virtual void addLine(const QString &line) = 0;
    // The two column heading lines, when the detail line is reached; page headers of
    // printed output.
    virtual void setHeadingLines(const QString &first, const QString &second) { }
    // After the last line. Outputs that take a dataset (Excel, XML, layouts) read the
    // detail records here; they may rewind them. rows may be null.
    virtual Status finish(const ReportJob &job, ReportRows *rows) = 0;
    // The run failed after begin: whatever was received is dropped.
    virtual void abort() { }
};

// Makes the output for a destination; null when this program has no such output.
class ReportOutputs
{
public:
    virtual ~ReportOutputs() = default;
    virtual std::unique_ptr<ReportOutput> create(ReportDestination destination) = 0;
};
