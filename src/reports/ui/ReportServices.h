#pragma once

class FormPermissions;
class SystemPasswords;
class TFSDM;

// What the report screens need from the desktop program: the system data module, the
// named passwords and the form rights.
struct ReportServices
{
    TFSDM &sdm;
    SystemPasswords &passwords;
    FormPermissions &permissions;
};
