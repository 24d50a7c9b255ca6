/*
 * Builds the desktop services from the system data module's database, parameters, SQL, messages,
 * clock and UI. It then installs record history and gives the login its hooks. The lambdas read
 * the user level, user code and station name only when they are called, so they follow each later
 * login.
 */
#include "main/ui/DesktopServices.h"

#include "data/TFSDM.h"
#include "pipeline/TFDM.h"

DesktopServices::DesktopServices(TFSDM &sdm_, TFDM &dm_)
    : sdm(sdm_),
      dm(dm_),
      login(sdm_.DB(), sdm_.params(), sdm_.sql(), sdm_.messages(), sdm_.clock(),
            sdm_.startup().hostName),
      passwords(sdm_.params(), sdm_.messages()),
      permissions(sdm_.sql(), sdm_.params(), sdm_.messages(), sdm_.home(),
                  [&s = sdm_] { return s.userLevel(); }),
      history(sdm_.DB(), sdm_.messages(), sdm_.clock(),
              [&s = sdm_] { return s.login().userCode; },
              [&s = sdm_] { return s.startup().stationName; }),
      passwordChange(sdm_.DB(), sdm_.messages()),
      portStore(&sdm_.params(), sdm_.ui()),
      intake(&portStore, sdm_.ui())
{
    history.install();
    Login::Hooks hooks;
    hooks.publish = [&s = sdm_](const LoginState &state) { s.setLogin(state); };
    hooks.showStatusLine = [&s = sdm_] { s.showStatusLine(); };
    // menuLanguage is read at each login, so the main window may set it after construction. While
    // it is empty, the menu is not translated.
    hooks.translateMenu = [this](const LoginState &state) {
        if (menuLanguage)
            menuLanguage(state.language);
    };
    login.setHooks(std::move(hooks));
}
