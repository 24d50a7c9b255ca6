#pragma once

#include <functional>
#include <memory>

class FormPermissions;
class QWidget;
class ReportOutputs;
class SystemPasswords;
class TFSDM;

// What the report screens need from the desktop program: the system data module, the
// named passwords and the form rights. The outputs are the desktop ones unless a caller
// hands in its own.
struct ReportServices
{
    TFSDM &sdm;
    SystemPasswords &passwords;
    FormPermissions &permissions;
    std::function<std::unique_ptr<ReportOutputs>(QWidget *parent)> makeOutputs = {};
};
