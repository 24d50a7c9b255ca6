#pragma once

#include "main/CommandLine.h"

#include <functional>

// The program's ways of running, one function each; each returns the exit code.
int runNewDatabase(const CommandLine &cl);
int runHeadless(const CommandLine &cl);
// `--reprice FROM TO`: the calls of those days priced again from the destination tariff.
int runReprice(const CommandLine &cl);
// The demo home with its sample hotel and the simulator feeding a pseudo-terminal; then the
// desktop program on it, or the capture service when there is no display.
int runDemo(const CommandLine &cl, bool windows,
            const std::function<int(const CommandLine &)> &desktop);
// Whether a display is named here at all (a platform chosen, or DISPLAY or WAYLAND_DISPLAY
// not empty); whether it really opens is tried by the program entry.
bool displayAvailable();
