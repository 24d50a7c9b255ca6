#pragma once

#include "data/Result.h"

#include <QString>
#include <QStringList>

class HomeFolder;
struct ConnectionSettings;

// The demo's home: a database with a small hotel whose column definitions match the
// exchange simulator, and the port parameter naming the pseudo-terminal it writes to.
class DemoHome
{
public:
    // Creates DB/DEMO.db with the sample data on first use; later runs keep what the demo
    // stored. Returns the database file.
    static Result<QString> prepare(const HomeFolder &home, const QString &simulator,
                                   const QString &portDevice);
    // The same hotel on an existing, empty PostgreSQL database, for several workstations to
    // share. Returns the database words the program is started with.
    static Result<QStringList> prepareServer(const HomeFolder &home,
                                             const ConnectionSettings &server,
                                             const QString &simulator,
                                             const QString &portDevice);
    // The database words a workstation of `server` is started with; "-": the password comes
    // from PGPASSWORD or ~/.pgpass, never from the command line.
    static QStringList serverWords(const ConnectionSettings &server);

private:
    // Writes the schema and the hotel into a new database; `words` name it to the program.
    static Status fill(const HomeFolder &home, const ConnectionSettings &settings,
                       const QStringList &words, const QString &simulator);
};
