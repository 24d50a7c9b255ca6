#pragma once

#include "data/Result.h"

#include <QString>

class HomeFolder;

// The demo's home: a database with a small hotel whose column definitions match the
// exchange simulator, and the port parameter naming the pseudo-terminal it writes to.
class DemoHome
{
public:
    // Creates DB/DEMO.db with the sample data on first use; later runs keep what the demo
    // stored. Returns the database file.
    static Result<QString> prepare(const HomeFolder &home, const QString &simulator,
                                   const QString &portDevice);
};
