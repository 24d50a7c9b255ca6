/*
 * Declares the windowed program's entry, which returns the exit code.
 */
#pragma once

struct CommandLine;

int runDesktop(const CommandLine &cl);
