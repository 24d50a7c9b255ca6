#pragma once

#include "data/Result.h"
#include "reports/ReportContext.h"
#include "reports/SqlReportRows.h"

#include <functional>
#include <memory>

class TFSDM;

// The report context of the program as the system data module sees it: clock, program date,
// user, parameters, translation, and query switches on the main connection. Every report run
// (the report dialog, the scheduled report) starts from it.
ReportContext reportContextFor(TFSDM &sdm, int outputKind);

// The program's current output kind, read where a screen shows it and set where one chooses
// it; it lasts until the program ends.
struct CurrentOutputKind
{
    std::function<int()> get;
    std::function<void(int)> set;
};
CurrentOutputKind currentOutputKindOf(TFSDM &sdm);

// A prepared report statement, translated to the connection's dialect, opened on the main
// connection.
Result<std::unique_ptr<SqlReportRows>> openReportRows(TFSDM &sdm, const QString &sql);
