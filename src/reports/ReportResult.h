#pragma once

#include "reports/ReportDestination.h"

#include <QString>

// What a run of the text engine came to.
struct ReportResult
{
    bool produced = false; // a report was produced or handed to an output
    ReportDestination destination = ReportDestination::None;
    int recordCount = 0; // records of the last detail line
    QString error; // in the system's words; empty when nothing went wrong
};
