#pragma once

#include <QString>

class TVarneloDB;

// `DatabaseName`: the server database, or the file name of a SQLite database; empty
// without a database.
QString DatabaseName(const TVarneloDB &connection);
