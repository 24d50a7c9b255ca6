#pragma once

#include "pipeline/PortSettingsStore.h"
#include "pipeline/SerialIntake.h"
#include "security/FormPermissions.h"
#include "security/Login.h"
#include "security/PasswordChange.h"
#include "security/RecordHistory.h"
#include "security/SystemPasswords.h"

#include <functional>

class TFDM;
class TFSDM;

// What the desktop program adds to the two data modules: users, passwords, rights, record
// history and the serial port, wired to the system data module's login state.
class DesktopServices
{
public:
    DesktopServices(TFSDM &sdm, TFDM &dm);

    TFSDM &sdm;
    TFDM &dm;
    Login login;
    SystemPasswords passwords;
    FormPermissions permissions;
    RecordHistory history;
    PasswordChange passwordChange;
    PortSettingsStore portStore;
    SerialIntake intake;
    // The main window's menu in the user's language, called at a login that sets one.
    std::function<void(const QString &language)> menuLanguage;
};
