#pragma once

#include "reports/layout/LayoutRun.h"

class FormPermissions;
class ReportRows;
class SystemPasswords;
class TFSDM;

// The run context of the program: the user and the rights from the system data module,
// the named passwords, and detail queries on the main connection.
LayoutRunContext layoutRunContextFor(TFSDM &sdm, FormPermissions &permissions,
    SystemPasswords &passwords);

// The records of a report walked into memory for a layout.
std::shared_ptr<LayoutDataset> layoutDatasetOf(ReportRows &rows);
