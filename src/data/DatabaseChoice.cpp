/*
 * Decides which database to open. Command-line words win: one file name means SQLite, four words
 * mean a PostgreSQL server. Otherwise Database.ini keys pick a server or a file. Every path
 * returns a DatabaseChoice; when nothing usable is found, chosen stays false and problem holds the
 * reason followed by the usage text.
 */
#include "data/DatabaseChoice.h"

#include "data/HomeFolder.h"
#include "data/ParamStore.h"

#include <QDir>
#include <QFileInfo>

bool isDatabaseFileName(const QString &word)
{
    // ".MDB" may stand anywhere in the word, so "VARNELO.MDB.BAK" counts, while .DB and .SQLITE
    // must end it.
    const QString upper = word.toUpper();
    return upper.contains(QLatin1String(".MDB")) || upper.endsWith(QLatin1String(".DB"))
           || upper.endsWith(QLatin1String(".SQLITE"));
}

void splitHostPort(const QString &text, QString *host, int *port)
{
    // The last colon splits, and only a positive number after it counts. "srv:6543" gives srv and
    // 6543; "srv", ":6543" and "srv:x" keep the whole text as host, with port 5432.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int p = colon > 0 ? text.mid(colon + 1).toInt(&ok) : 0;
    if (ok && p > 0) {
        *host = text.left(colon);
        *port = p;
    } else {
        *host = text;
        *port = 5432;
    }
}

static const char *const kUsage =
    "Programı bir veritabanı dosyasıyla ('santral DOSYA.db') ya da bir sunucu veritabanıyla "
    "('santral VERİTABANI SUNUCU[:PORT] KULLANICI ŞİFRE') başlatın; ya da Database.ini "
    "dosyasında [Database] SQL Server 2000=0 ve [Hotel] Veri Tabanı Dosyası=DB/VARNELO.MDB "
    "yazın. Boş bir veritabanı dosyası 'santral --new-database DOSYA.db' ile yaratılır.";

// A file named on the command line: as given (absolute or from the current folder), else in
// the program folder, else in its DB folder.
static QString findDatabaseFile(const QString &arg, const HomeFolder &home)
{
    QString name = arg;
    // Backslashes become slashes so Windows-style paths resolve.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(name).isFile())
        return QFileInfo(name).absoluteFilePath();
    // An absolute path that is not a file gives empty text. A relative one is tried under the home
    // folder, then under its DB folder.
    if (QDir::isRelativePath(name)) {
        for (const QString &candidate : {home.filePath(name), home.filePath("DB/" + name)})
            if (QFileInfo(candidate).isFile())
                return candidate;
    }
    return {};
}

DatabaseChoice ChooseDatabase(const QStringList &databaseArgs, ParamStore &params,
                              const HomeFolder &home)
{
    DatabaseChoice choice;
    if (!databaseArgs.isEmpty()) {
        choice.fromCommandLine = true;
        // Command-line choices always follow the night audit; the Otel key in Database.ini is not
        // read on this path.
        choice.followNightAudit = true;
        // One word that is not a database file name, or any word count other than one or four,
        // ends with the problem text.
        if (databaseArgs.size() == 1 && isDatabaseFileName(databaseArgs[0])) {
            const QString file = findDatabaseFile(databaseArgs[0], home);
            if (file.isEmpty()) {
                choice.problem =
                    QStringLiteral("Database db\\varnelo.mdb seklinde Exe den sonra "
                                   "yazılmalıdır.\nVeritabanı dosyası bulunamadı: %1\n%2")
                        .arg(databaseArgs[0], QString::fromUtf8(kUsage));
                return choice;
            }
            choice.settings.engine = Dialect::Engine::Sqlite;
            choice.settings.filePath = file;
            choice.chosen = true;
            return choice;
        }
        if (databaseArgs.size() == 4) {
            ConnectionSettings &s = choice.settings;
            s.engine = Dialect::Engine::Postgres;
            s.databaseName = databaseArgs[0];
            splitHostPort(databaseArgs[1], &s.host, &s.port);
            s.login = databaseArgs[2];
            // "-" leaves the password to PGPASSWORD or ~/.pgpass, so it need not be typed
            // where others can see the command line.
            s.password = databaseArgs[3] == QLatin1String("-") ? QString() : databaseArgs[3];
            choice.chosen = true;
            return choice;
        }
        choice.problem = QStringLiteral("Komut satırı anlaşılamadı: %1\n%2")
                             .arg(databaseArgs.join(QLatin1Char(' ')), QString::fromUtf8(kUsage));
        return choice;
    }

    // Every key is read, so a missing one is written with its default.
    const bool server = params.ReadDatabaseIni("Database", "SQL Server 2000", "1")
                        == QLatin1String("1");
    const QString serverName = params.ReadDatabaseIni("SQL Server Params", "Server Name", "");
    const QString login = params.ReadDatabaseIni("SQL Server Params", "Login Name", "SA");
    const QString password =
        params.ReadDatabaseIni("SQL Server Params", "Numeric Pswd Encrypted", "");
    const QString catalogue =
        params.ReadDatabaseIni("SQL Server Params", "Database Name", "VARNELO");
    const QString file =
        params.ReadDatabaseIni("Hotel", "Veri Tabanı Dosyası", "DB/VARNELO.MDB");
    choice.followNightAudit =
        params.ReadDatabaseIni("Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "1")
        == QLatin1String("1");

    // Only the exact text "1" picks the server, which is also the default; any other value opens
    // the file named under [Hotel].
    if (server) {
        ConnectionSettings &s = choice.settings;
        s.engine = Dialect::Engine::Postgres;
        s.databaseName = catalogue;
        splitHostPort(serverName, &s.host, &s.port);
        s.login = login;
        s.password = password;
        // The settings are filled before this check, so a refused choice still carries them.
        if (serverName.trimmed().isEmpty()) {
            choice.problem =
                QStringLiteral("Veritabanı seçilmedi: %1 dosyasında [SQL Server Params] "
                               "Server Name boş.\n%2")
                    .arg(home.filePath("Database.ini"), QString::fromUtf8(kUsage));
            return choice;
        }
        choice.chosen = true;
        return choice;
    }
    choice.settings.engine = Dialect::Engine::Sqlite;
    // The file key is resolved through the home folder, and the choice fails when no file is
    // there.
    choice.settings.filePath = home.filePath(file);
    if (!QFileInfo(choice.settings.filePath).isFile()) {
        choice.problem = QStringLiteral("Veritabanı dosyası bulunamadı: %1 ([Hotel] Veri Tabanı "
                                        "Dosyası=%2, %3).\n%4")
                             .arg(choice.settings.filePath, file,
                                  home.filePath("Database.ini"), QString::fromUtf8(kUsage));
        return choice;
    }
    choice.chosen = true;
    return choice;
}
