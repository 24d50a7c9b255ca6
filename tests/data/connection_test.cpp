/*
 * Tests opening and using connections. SQLite files are checked for a missing file, a file that is
 * no database, an empty file and a locked file, and each case must give its own message. A
 * before-connect hook must be run again on each fresh open, but not when the connection is already
 * open. PostgreSQL server errors are checked when a test server is configured. For each engine,
 * statements are run through run() with bound values and read through cursors. openError builds a
 * fresh TVarneloDB from the settings and returns its open error, or an empty string on success.
 */
#include "data/NewDatabase.h"
#include "data/Schema.h"
#include "data/TVarneloDB.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

QString openError(const ConnectionSettings &s)
{
    TVarneloDB db("connection_test");
    db.BuildConnectionString(s);
    const Status st = db.open();
    // A Status that converts to true means the open succeeded.
    return st ? QString() : st.error();
}

ConnectionSettings sqliteFile(const QString &path)
{
    ConnectionSettings s;
    s.engine = Dialect::Engine::Sqlite;
    s.filePath = path;
    return s;
}

TEST(ConnectionTest, AMissingOrForeignFileIsNamedAndNeverCreated)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("yok.db");
    EXPECT_TRUE(openError(sqliteFile(missing)).startsWith("Veritabanı dosyası bulunamadı: "));
    // The failed open must not leave a new file behind.
    EXPECT_FALSE(QFile::exists(missing));

    const QString text = dir.filePath("not.db");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of text, enough that the file exists but does not read as a database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_TRUE(openError(sqliteFile(text)).startsWith("Dosya bir veritabanı değil: "));

    // The driver would make an empty file into a new, empty database and store calls there.
    const QString empty = dir.filePath("bos.db");
    // Opening the temporary QFile write-only creates a zero-byte file, which is closed when the
    // temporary is destroyed.
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    EXPECT_TRUE(openError(sqliteFile(empty)).startsWith("Veritabanı dosyası boş (0 bayt)"))
        << openError(sqliteFile(empty)).toStdString();
    // The rejected open must not write a new database into the empty file.
    EXPECT_EQ(QFileInfo(empty).size(), 0) << "left as it was";
}

TEST(ConnectionTest, AFileLockedByAnotherProgramIsToldAsLocked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kilitli.db");
    // A second connection holds an exclusive transaction, so the open under test meets a held lock
    // and must report ErrorKind::Busy.
    ASSERT_TRUE(createNewDatabase(sqliteFile(path)));
    TVarneloDB other("connection_test_other");
    other.BuildConnectionString(sqliteFile(path));
    ASSERT_TRUE(other.open());
    QSqlQuery hold(other.database());
    ASSERT_TRUE(hold.exec("BEGIN EXCLUSIVE"));

    TVarneloDB db("connection_test");
    db.BuildConnectionString(sqliteFile(path));
    const Status opened = db.open();
    EXPECT_TRUE(opened.error().startsWith("Veritabanı dosyası kilitli"))
        << opened.error().toStdString();
    EXPECT_EQ(opened.kind(), ErrorKind::Busy);
    // Releases the lock.
    hold.exec("ROLLBACK");
}

TEST(ConnectionTest, EachConnectRereadsTheChoice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(createNewDatabase(sqliteFile(dir.filePath("a.db"))));
    ASSERT_TRUE(createNewDatabase(sqliteFile(dir.filePath("b.db"))));
    TVarneloDB db("reread_test");
    // With no settings yet, the name is this fixed text.
    EXPECT_EQ(db.AccessDatabaseName(), "No Database Selected");
    QString current = dir.filePath("a.db");
    int connects = 0;
    // `current` is captured by reference, so changing it between opens changes the file the next
    // connect uses.
    db.setBeforeConnect([&] {
        ++connects;
        db.BuildConnectionString(sqliteFile(current));
        return true;
    });
    ASSERT_TRUE(db.open());
    EXPECT_EQ(db.databaseLabel(), "a.db");
    // A second open on an open connection must not run the hook, so `connects` stays 1.
    EXPECT_TRUE(db.open()) << "an open connection is not reopened";
    EXPECT_EQ(connects, 1);
    db.close();
    current = dir.filePath("b.db");
    // After close the hook runs again and picks up b.db.
    ASSERT_TRUE(db.open());
    EXPECT_EQ(db.AccessDatabaseName(), dir.filePath("b.db"));
    EXPECT_EQ(connects, 2);
}

class ServerConnectionTest : public testing::Test
{
protected:
    // Skips without a configured server, except in CI (CI=true), where it fails. FAIL() returns
    // from SetUp before the skip.
    void SetUp() override
    {
        if (!TestDatabase::postgresConfigured()) {
            if (qEnvironmentVariable("CI") == "true")
                FAIL() << "PostgreSQL test server not configured";
            GTEST_SKIP() << "PostgreSQL test server not configured";
        }
    }
};

TEST_F(ServerConnectionTest, UnreachableServerWrongPasswordAndMissingDatabaseAreNamed)
{
    // A port nobody listens on: bind one, then let it go.
    QTcpServer probe;
    // Binds a free local port and releases it, so the connect below goes to a port with nobody
    // listening.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int freePort = probe.serverPort();
    probe.close();

    ConnectionSettings unreachable = TestDatabase::postgresServer("postgres");
    unreachable.port = freePort;
    EXPECT_TRUE(openError(unreachable).startsWith("Veritabanı sunucusuna bağlanılamadı"))
        << openError(unreachable).toStdString();

    ConnectionSettings wrong = TestDatabase::postgresServer("postgres");
    // A login with a known password: the wrong password must give the rejection message, and the
    // right one no error.
    wrong.login = "santral_pw";
    wrong.password = "yanlış";
    EXPECT_TRUE(openError(wrong).startsWith(
        "Veritabanı sunucusu kullanıcıyı veya şifreyi kabul etmedi"))
        << openError(wrong).toStdString();
    wrong.password = "doğru-şifre";
    EXPECT_EQ(openError(wrong), "");

    ConnectionSettings missing = TestDatabase::postgresServer("boyle_bir_veritabani_yok");
    EXPECT_TRUE(openError(missing).startsWith("Sunucuda böyle bir veritabanı yok"))
        << openError(missing).toStdString();
}

class StatementTest : public EngineTest
{
};

TEST_P(StatementTest, ValuesAreBoundInTheDatabasesFormAndRowsReadThroughTheCursor)
{
    // The first bound text looks like SQL and must be stored as it is, the date is expected back
    // as ISO text, and the last statement has no binds. Each engine must accept bracketed names
    // and TOP 1.
    const struct
    {
        const char *sql;
        QVariantList binds;
        const char *read; // the text the column holds afterwards
    } cases[] = {
        {"UPDATE [DOVIZ] SET [ADI] = ? WHERE [KODU] = 'USD'", {"x'); DELETE FROM DOVIZ--"},
         "x'); DELETE FROM DOVIZ--"},
        {"UPDATE DOVIZ SET ADI = ? WHERE KODU = 'USD'", {QDate(2026, 1, 2)}, "2026-01-02"},
        {"UPDATE DOVIZ SET ADI = 'duz' WHERE KODU = 'USD'", {}, "duz"},
    };
    t->exec("INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'dolar')");
    for (const auto &c : cases) {
        Result<SqlCursor> command = t->db().run(QString::fromLatin1(c.sql), c.binds);
        ASSERT_TRUE(command) << command.error().toStdString();
        EXPECT_EQ(command->rowsAffected(), 1) << c.sql;
        Result<SqlCursor> row =
            t->db().run("SELECT TOP 1 [ADI] FROM DOVIZ WHERE KODU = ?", {"USD"});
        ASSERT_TRUE(row) << row.error().toStdString();
        ASSERT_TRUE(row.value().next());
        EXPECT_EQ(row->value(0).toString(), QString::fromUtf8(c.read)) << c.sql;
        EXPECT_FALSE(row.value().next());
        EXPECT_TRUE(row->failure());
    }
}

TEST_P(StatementTest, AKeptStatementStillHeldIsNotHandedOutAgain)
{
    t->exec("INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'dolar')");
    t->exec("INSERT INTO DOVIZ (KODU, ADI) VALUES ('EUR', 'avro')");
    const QString sql = "SELECT KODU FROM DOVIZ WHERE KODU <> ? ORDER BY KODU";
    // `outer` stays on its first row while the same SQL is run again. The second run must get its
    // own statement and must not disturb the first.
    Result<SqlCursor> outer = t->db().run(sql, {"GBP"});
    ASSERT_TRUE(outer);
    ASSERT_TRUE(outer.value().next());
    {
        Result<SqlCursor> inner = t->db().run(sql, {"EUR"});
        ASSERT_TRUE(inner);
        ASSERT_TRUE(inner.value().next());
        EXPECT_EQ(inner->value(0).toString(), "USD");
    }
    // The server streams one result at a time on a connection, so only the row in hand
    // is sure to stay.
    EXPECT_EQ(outer->value(0).toString(), "EUR") << "the first reader keeps its row";
}

TEST_P(StatementTest, AClosedConnectionIsOpenedAndAnUnusableOneFailsAsAnOutage)
{
    // run() must reopen a closed connection by itself.
    t->db().close();
    Result<SqlCursor> reopened = t->db().run("SELECT COUNT(*) FROM DOVIZ WHERE KODU = ?", {"X"});
    ASSERT_TRUE(reopened) << reopened.error().toStdString();

    // A database that was never given settings: run() fails with an Outage, its message, and the
    // same kind from takeFailure().
    TVarneloDB none("statement_test_none");
    const Result<SqlCursor> failed = none.run("SELECT 1");
    EXPECT_EQ(failed.kind(), ErrorKind::Outage);
    EXPECT_EQ(failed.error(), "Veritabanı seçilmedi.");
    EXPECT_EQ(none.takeFailure(), ErrorKind::Outage);
}

INSTANTIATE_ENGINES(StatementTest);

} // namespace
