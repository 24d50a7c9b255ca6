#pragma once

struct CommandLine;

// santral --report: runs a definition unattended into a file and exits. It makes its own
// application object (a GUI one, off screen, when pages are laid out for PDF), so it is
// called with none existing.
int runReport(const CommandLine &cl, int &argc, char **argv);
