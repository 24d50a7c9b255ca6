#include "support/TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The built program, run as a user would.
ProgramRun santral(const QStringList &args, const QString &home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SANTRAL_HOME", home);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/src/santral", args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

TEST(ProgramTest, BadStartsEndWithOneClearMessageAndLeaveNoFile)
{
    QTemporaryDir home;
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {{"--bilinmez"}, 2, "Bilinmeyen seçenek: --bilinmez"},
        {{"--headless", "a", "b"}, 2, "dört kelime"},
        {{"--headless", "yok.db"}, 1, "Veritabanı dosyası bulunamadı: yok.db"},
        {{"--new-database"}, 2, "--new-database bir dosya adı"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun r = santral(c.args, home.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_FALSE(filesIn(home.path()).contains("yok.db"));
    }
}

TEST(ProgramTest, NewDatabaseThenHeadlessStartOnIt)
{
    QTemporaryDir home;
    ProgramRun r = santral({"--new-database", "DB/Otel.db"}, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(filesIn(home.filePath("DB")), QStringList{"Otel.db"});

    r = santral({"--new-database", "DB/Otel.db"}, home.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Dosya zaten var")) << r.err.toStdString();

    // The capture service starts, shows its status line and stops on SIGTERM.
    QProcess p;
    p.setWorkingDirectory(home.path());
    p.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/src/santral",
            {"--home", home.path(), "--headless", "DB/Otel.db"});
    ASSERT_TRUE(p.waitForStarted());
    QString err;
    for (int i = 0; i < 200 && !err.contains("Logged In"); ++i) {
        p.waitForReadyRead(100);
        err += QString::fromUtf8(p.readAllStandardError());
    }
    EXPECT_TRUE(err.contains("Logged In Otel.db")) << err.toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

TEST(ProgramTest, ServerProblemsAreNamed)
{
    if (!TestDatabase::postgresConfigured()) {
        if (qEnvironmentVariable("CI") == "true")
            FAIL() << "PostgreSQL test server not configured";
        GTEST_SKIP() << "PostgreSQL test server not configured";
    }
    QTemporaryDir home;
    const ConnectionSettings s = TestDatabase::postgresServer("postgres");
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString deadHost = QStringLiteral("%1:%2").arg(s.host).arg(probe.serverPort());
    probe.close();
    const QString host = QStringLiteral("%1:%2").arg(s.host).arg(s.port);

    ProgramRun r = santral({"--headless", "postgres", deadHost, "postgres", "-"}, home.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Veritabanı sunucusuna bağlanılamadı")) << r.err.toStdString();

    r = santral({"--headless", "postgres", host, "santral_pw", "yanlış"}, home.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("şifreyi kabul etmedi")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("yanlış")) << "the password is never shown";

    // --new-database writes the schema into an existing, empty server database.
    TestDatabase empty(Dialect::Engine::Postgres, /*withSchema=*/false);
    ASSERT_TRUE(empty.ok());
    r = santral({"--new-database", empty.settings().databaseName, host, "postgres", "-"},
                home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(empty.db().dialect().tableExists(empty.db().database(), "SANTRAL"));
}

} // namespace
