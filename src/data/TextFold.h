#pragma once

#include <QString>

class QSqlDatabase;
struct sqlite3;

// The letter-case folding that searches use: Turkish rules (I to ı, İ to i), the same in the
// program and on both engines, whatever the server's locale says about letters.
class TextFold
{
public:
    static QString fold(const QString &text);

    // The capitals whose small letter the Turkish rules or a plain-ASCII lower() would get
    // wrong, and those small letters, position for position.
    static QString turkishCapitals();
    static QString turkishSmalls();

    // The name of the SQL function a SQLite connection gets from registerOn().
    static QString sqliteFunction() { return QStringLiteral("TRLOWER"); }
    // Gives a SQLite connection the folding as that function; false when it cannot be added.
    static bool registerOn(const QSqlDatabase &db);
    // The same on a connection opened with the library itself (the benchmarks' baselines).
    static bool registerOn(sqlite3 *connection);
};
