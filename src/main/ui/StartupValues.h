#pragma once

#include <QString>

class ParamStore;

// The operating parameters the main window reads once when it is shown, in their order, so
// that a fresh database lists them in the parameter table as the administrator expects.
// The parts that act on them read them again from the parameter cache.
class StartupValues
{
public:
    struct Row
    {
        int number;
        const char *section;
        const char *key;
        const char *defaultValue;
    };

    // Rows first..last of the table (row 41 is the port settings load, which is no value).
    static void read(ParamStore &params, int first, int last);
    static int rowCount();
    static const Row &row(int index);
};
