#pragma once

#include "main/CommandLine.h"

// The program's ways of running, one function each; each returns the exit code.
int runNewDatabase(const CommandLine &cl);
int runHeadless(const CommandLine &cl);
