/*
 * Tests ChooseDatabase, which turns the command-line words and the home folder's Database.ini into
 * a DatabaseChoice: either settings for a SQLite file or a Postgres server, or a problem text.
 * Each test builds files in a fresh temporary folder through touch and writeIni, then calls
 * choose, which hands the fixture's ParamStore and HomeFolder along. The tests also pin side
 * effects: a missing Database.ini is written with defaults, no database file is ever created, and
 * an ini that was not read cleanly is left byte for byte as it was.
 */
#include "data/DatabaseChoice.h"
#include "data/HomeFolder.h"
#include "data/IniFile.h"
#include "data/ParamStore.h"
#include "data/ScriptedUserInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DatabaseChoiceTest : public testing::Test
{
protected:
    // Creates an empty file relative to the temporary folder, making missing parent folders first
    // so names such as DB/Otel.MDB work; a failed ASSERT here ends only this helper, not the
    // calling test.
    void touch(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Each triple is section, key, value; the existing Database.ini is loaded first, so later
    // calls add to or overwrite earlier values instead of starting afresh.
    void writeIni(std::initializer_list<std::array<const char *, 3>> values)
    {
        IniFile ini(dir.filePath("Database.ini"));
        ASSERT_TRUE(ini.load());
        for (const auto &v : values)
            ini.setValue(v[0], v[1], v[2]);
        ASSERT_TRUE(ini.save());
    }
    DatabaseChoice choose(const QStringList &args)
    {
        return ChooseDatabase(args, params, home);
    }

    // Declared before home and params because both are built from its path and members are
    // initialised in declaration order.
    QTemporaryDir dir;
    HomeFolder home{dir.path()};
    ScriptedUserInterface ui;
    // The first argument is null; setErrorLog in the stray-byte test hooks this store's error
    // output.
    ParamStore params{nullptr, &ui, &home};
};

TEST_F(DatabaseChoiceTest, WithoutDatabaseIniTheFileIsWrittenAndTheServerIsMissing)
{
    // With no arguments and no Database.ini the default server name is empty, so nothing is chosen
    // and the problem text must name the command-line way out.
    const DatabaseChoice c = choose({});
    EXPECT_FALSE(c.chosen);
    EXPECT_TRUE(c.problem.contains("Server Name")) << c.problem.toStdString();
    EXPECT_TRUE(c.problem.contains("--new-database")) << "it says how to fix it";

    // The defaults written as a side effect; an empty value must still exist as a key, hence the
    // separate contains check.
    IniFile ini(dir.filePath("Database.ini"));
    ASSERT_TRUE(ini.load());
    const struct
    {
        const char *section, *key, *value;
    } expected[] = {
        {"Database", "SQL Server 2000", "1"},
        {"SQL Server Params", "Server Name", ""},
        {"SQL Server Params", "Login Name", "SA"},
        {"SQL Server Params", "Numeric Pswd Encrypted", ""},
        {"SQL Server Params", "Database Name", "VARNELO"},
        {"Hotel", "Veri Tabanı Dosyası", "DB/VARNELO.MDB"},
        {"Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "1"},
    };
    for (const auto &e : expected) {
        EXPECT_TRUE(ini.contains(e.section, e.key)) << e.key;
        EXPECT_EQ(ini.value(e.section, e.key), e.value) << e.key;
    }
}

TEST_F(DatabaseChoiceTest, CommandLineWordsChooseTheDatabase)
{
    // Files exist both at the top and under DB/, so the bare-name rows show where each name is
    // looked up.
    touch("Yerel.db");
    touch("DB/Otel.MDB");
    struct Case
    {
        QStringList args;
        bool chosen;
        Dialect::Engine engine;
        QString file; // relative to the home folder
    };
    // One word names a file that must already exist, four words name a server, and the two-word
    // row is refused.
    const Case cases[] = {
        {{dir.filePath("Yerel.db")}, true, Dialect::Engine::Sqlite, "Yerel.db"},
        {{"Yerel.db"}, true, Dialect::Engine::Sqlite, "Yerel.db"},
        // A bare name that exists only under DB/ is used from there.
        {{"Otel.MDB"}, true, Dialect::Engine::Sqlite, "DB/Otel.MDB"},
        {{"DB\\Otel.MDB"}, true, Dialect::Engine::Sqlite, "DB/Otel.MDB"},
        {{"Yok.db"}, false, Dialect::Engine::Sqlite, ""},
        {{"otel", "sunucu:5433", "resepsiyon", "gizli"}, true, Dialect::Engine::Postgres, ""},
        {{"yalnız", "iki"}, false, Dialect::Engine::Sqlite, ""},
        {{"kelime"}, false, Dialect::Engine::Sqlite, ""},
    };
    for (const Case &c : cases) {
        const DatabaseChoice got = choose(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(got.chosen, c.chosen) << got.problem.toStdString();
        EXPECT_TRUE(got.fromCommandLine);
        if (!c.chosen) {
            EXPECT_FALSE(got.problem.isEmpty());
            continue;
        }
        EXPECT_EQ(got.settings.engine, c.engine);
        EXPECT_TRUE(got.followNightAudit);
        // Canonical paths are compared because the absolute, bare and backslash spellings can
        // resolve to differently written paths for the same file.
        if (c.engine == Dialect::Engine::Sqlite) {
            EXPECT_EQ(QFileInfo(got.settings.filePath).canonicalFilePath(),
                      QFileInfo(dir.filePath(c.file)).canonicalFilePath());
        }
    }
    // The missing-file failure is checked by the fixed sentence it opens with.
    EXPECT_TRUE(choose({"Yok.db"}).problem.startsWith(
        "Database db\\varnelo.mdb seklinde Exe den sonra yazılmalıdır."));
    EXPECT_FALSE(QFile::exists(dir.filePath("Yok.db"))) << "choosing never creates a file";
}

TEST_F(DatabaseChoiceTest, FourWordsAreDatabaseHostLoginAndPassword)
{
    const DatabaseChoice c = choose({"otel", "sunucu:5433", "resepsiyon", "gizli"});
    EXPECT_EQ(c.settings.databaseName, "otel");
    EXPECT_EQ(c.settings.host, "sunucu");
    EXPECT_EQ(c.settings.port, 5433);
    EXPECT_EQ(c.settings.login, "resepsiyon");
    EXPECT_EQ(c.settings.password, "gizli");

    // Without ':port' the whole word is the host and the port falls back to 5432.
    const DatabaseChoice d = choose({"otel", "sunucu", "resepsiyon", "-"});
    EXPECT_EQ(d.settings.port, 5432);
    EXPECT_TRUE(d.settings.password.isEmpty()) << "'-' leaves the password to libpq";
}

TEST_F(DatabaseChoiceTest, DatabaseIniChoosesAFileOrAServer)
{
    touch("DB/VARNELO.MDB");
    // The ini spells the path with a backslash yet the chosen path uses '/', and the night-audit
    // value 0 turns followNightAudit off.
    writeIni({{{"Database", "SQL Server 2000", "0"}},
              {{"Hotel", "Veri Tabanı Dosyası", "DB\\VARNELO.MDB"}},
              {{"Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "0"}}});
    DatabaseChoice c = choose({});
    ASSERT_TRUE(c.chosen) << c.problem.toStdString();
    EXPECT_EQ(c.settings.engine, Dialect::Engine::Sqlite);
    EXPECT_EQ(c.settings.filePath, dir.filePath("DB/VARNELO.MDB"));
    EXPECT_FALSE(c.followNightAudit);

    // Only the file key changes; SQL Server 2000=0 from the previous write stays, so this still
    // asks for a file, one that does not exist.
    writeIni({{{"Hotel", "Veri Tabanı Dosyası", "DB/BASKA.MDB"}}});
    c = choose({});
    EXPECT_FALSE(c.chosen);
    EXPECT_TRUE(c.problem.contains("BASKA.MDB"));

    // Switching to 1 picks a server, and 'host:port' in Server Name is split just as on the
    // command line.
    writeIni({{{"Database", "SQL Server 2000", "1"}},
              {{"SQL Server Params", "Server Name", "10.0.0.5:6543"}},
              {{"SQL Server Params", "Login Name", "otel"}},
              {{"SQL Server Params", "Database Name", "SIRKET1"}}});
    c = choose({});
    ASSERT_TRUE(c.chosen);
    EXPECT_EQ(c.settings.engine, Dialect::Engine::Postgres);
    EXPECT_EQ(c.settings.host, "10.0.0.5");
    EXPECT_EQ(c.settings.port, 6543);
    EXPECT_EQ(c.settings.databaseName, "SIRKET1");
    EXPECT_EQ(c.settings.login, "otel");
}

// A site's Database.ini with one byte that is not UTF-8 (pasted from an old file): the keys
// are still found, and the file is never rewritten, however often the program starts.
TEST_F(DatabaseChoiceTest, AStrayByteNeitherHidesTheChoiceNorGetsTheFileRewritten)
{
    touch("DB/OTEL.db");
    // The one byte in the comment line is not valid UTF-8, which makes the whole file count as not
    // read cleanly.
    const QByteArray bytes = "; Resepsiyon bilgisayarı \x96 kopyalandı\r\n"
                             "[Database]\r\n"
                             "SQL Server 2000=0\r\n"
                             "[Hotel]\r\n"
                             "Veri Tabanı Dosyası=DB/OTEL.db\r\n";
    QFile f(dir.filePath("Database.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QStringList logged;
    // Collects every error-log text so their count can be checked after both starts.
    params.setErrorLog([&](const QString &text) { logged << text; });

    // Two starts show the file stays untouched on every call, not only the first.
    for (int start = 0; start < 2; ++start) {
        const DatabaseChoice c = choose({});
        ASSERT_TRUE(c.chosen) << c.problem.toStdString();
        EXPECT_EQ(c.settings.filePath, dir.filePath("DB/OTEL.db"));
        EXPECT_TRUE(c.followNightAudit) << "a missing key takes its default";
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    f.close();
    // Said once for each key used with its default.
    ASSERT_EQ(logged.size(), 5) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[0].contains("Database.ini")) << logged[0].toStdString();
    EXPECT_TRUE(logged.join('\n').contains("Program Tarihi Gece Raporu Alınca Değişsin"));
}

} // namespace
