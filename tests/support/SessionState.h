#pragma once

#include "data/TFSDM.h"

// Tests change the login state and the start-up values as the program does: the whole
// value through its one setter, so readers and listeners see what a screen would cause.
template <class Change>
void changeLogin(TFSDM &sdm, Change change)
{
    LoginState state = sdm.login();
    change(state);
    sdm.setLogin(state);
}

template <class Change>
void changeStartup(TFSDM &sdm, Change change)
{
    StartupSettings values = sdm.startup();
    change(values);
    sdm.setStartup(values);
}
