#pragma once

#include "data/TVarneloDB.h"

#include <QString>
#include <QStringList>

class ParamStore;
class HomeFolder;

// The outcome of choosing the database: from the command line, else from Database.ini.
struct DatabaseChoice
{
    bool chosen = false;
    bool fromCommandLine = false;
    ConnectionSettings settings;
    // The program date follows the hotel system's night audit.
    bool followNightAudit = true;
    // When not chosen: what is missing and which command line or Database.ini keys fix it.
    QString problem;
};

// `ChooseDatabase`: databaseArgs are the command line's database words (no options).
DatabaseChoice ChooseDatabase(const QStringList &databaseArgs, ParamStore &params,
                              const HomeFolder &home);

// Whether one command-line word names a database file (.db, .sqlite, .mdb in any case).
bool isDatabaseFileName(const QString &word);
// "host" or "host:port".
void splitHostPort(const QString &text, QString *host, int *port);
