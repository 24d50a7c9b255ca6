/*
 * Folds letter case by Turkish rules and gives SQLite connections the same folding as a
 * one-argument SQL function. Searches in the program and in SQL queries therefore compare letters
 * alike. Registration happens per connection and returns false when the connection is missing or
 * SQLite refuses it.
 */
#include "data/TextFold.h"

#include "data/SqliteConnection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace {

// SQL NULL stays NULL. Other values are read as UTF-8 with their byte length, folded, and handed
// back with SQLITE_TRANSIENT so that SQLite copies the bytes before the local array goes away.
void foldInSqlite(sqlite3_context *context, int, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(args[0]));
    const QByteArray folded
        = TextFold::fold(QString::fromUtf8(text, sqlite3_value_bytes(args[0]))).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

QString TextFold::turkishCapitals()
{
    return QStringLiteral("IİÇĞÖŞÜÂÎÛ");
}

QString TextFold::turkishSmalls()
{
    return QStringLiteral("ıiçğöşüâîû");
}

QString TextFold::fold(const QString &text)
{
    QString out = text;
    // Before the general lowering, which would give I an i and İ an i with a loose dot.
    out.replace(QChar(0x0049), QChar(0x0131)).replace(QChar(0x0130), QChar(0x0069));
    return out.toLower();
}

bool TextFold::registerOn(const QSqlDatabase &db)
{
    return registerOn(sqliteConnectionOf(db));
}

bool TextFold::registerOn(sqlite3 *connection)
{
    if (!connection)
        return false;
    // Deterministic, so SQLite may treat repeated calls with the same argument as one value. The
    // function takes exactly one argument.
    return sqlite3_create_function_v2(connection, sqliteFunction().toUtf8().constData(), 1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldInSqlite,
                                      nullptr, nullptr, nullptr)
           == SQLITE_OK;
}
