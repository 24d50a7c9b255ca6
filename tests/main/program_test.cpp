/*
 * Runs the built santral program as a user would and checks exit codes and standard error. The
 * cases are bad arguments, missing or empty database files, creating a new database, starting the
 * headless service, and a missing display. With a configured PostgreSQL server, a refused
 * connection, a wrong password and schema creation on an empty server database are checked too.
 * santral() starts each run with SANTRAL_HOME and the working directory set to a temporary home.
 * Tests that watch the service itself start a QProcess, wait for its status line on standard error
 * and end it with terminate().
 */
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
ProgramRun santral(const QStringList &args, const QString &home,
                   QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    // Relative database paths resolve against home, because it is also the working directory.
    env.insert("SANTRAL_HOME", home);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/src/santral", args);
    // After 60 seconds the process is killed. That gives a non-normal exit, so exitCode -1 is
    // returned.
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
    // Argument errors exit with 2, and problems with the named database file exit with 1.
    const Case cases[] = {
        {{"--bilinmez"}, 2, "Bilinmeyen seçenek: --bilinmez"},
        {{"--headless", "a", "b"}, 2, "dört kelime"},
        {{"--headless", "yok.db"}, 1, "Veritabanı dosyası bulunamadı: yok.db"},
        // Not made into a new database for the calls to go into.
        {{"--headless", "bos.db"}, 1, "Veritabanı dosyası boş (0 bayt)"},
        {{"--new-database"}, 2, "--new-database bir dosya adı"},
    };
    // An empty bos.db is made before the runs. The last check shows it was left at 0 bytes rather
    // than turned into a database.
    ASSERT_TRUE(QFile(home.filePath("bos.db")).open(QIODevice::WriteOnly));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun r = santral(c.args, home.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // No run creates the missing yok.db.
        EXPECT_FALSE(filesIn(home.path()).contains("yok.db"));
    }
    EXPECT_EQ(QFileInfo(home.filePath("bos.db")).size(), 0);
}

TEST(ProgramTest, NewDatabaseThenHeadlessStartOnIt)
{
    QTemporaryDir home;
    // The DB subfolder does not exist yet, and --new-database creates it along with the file.
    ProgramRun r = santral({"--new-database", "DB/Otel.db"}, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(filesIn(home.filePath("DB")), QStringList{"Otel.db"});

    // A second creation on the same path must fail without touching the existing file.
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
    // Up to 200 waits of 100 ms each, collecting standard error until the status line appears.
    for (int i = 0; i < 200 && !err.contains("Logged In"); ++i) {
        p.waitForReadyRead(100);
        err += QString::fromUtf8(p.readAllStandardError());
    }
    EXPECT_TRUE(err.contains("Logged In Otel.db")) << err.toStdString();
    // terminate() sends SIGTERM. The service must end normally with code 0.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

// A display that cannot be opened: the desktop program says so and how to run without
// windows, the demo (scripts/run) runs as the capture service; neither dumps core.
TEST(ProgramTest, WithoutADisplayItSaysSoOrRunsWithoutWindows)
{
    QTemporaryDir home;
    ProgramRun r = santral({"--new-database", "DB/Otel.db"}, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    const struct
    {
        const char *name;
        QStringList settings; // name=value
    } cases[] = {
        {"DISPLAY set but empty", {"DISPLAY="}},
        {"DISPLAY naming no server", {"DISPLAY=:97"}},
        {"the X platform chosen without a display", {"QT_QPA_PLATFORM=xcb", "DISPLAY="}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both platform variables are removed, so only DISPLAY, or the explicit xcb choice,
        // decides whether windows can open.
        env.remove("QT_QPA_PLATFORM");
        env.remove("WAYLAND_DISPLAY");
        for (const QString &setting : c.settings)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));

        r = santral({"DB/Otel.db"}, home.path(), env);
        EXPECT_EQ(r.exitCode, 1) << "not a crash: " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8("santral: Ekran açılamadı")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("santral --headless")) << r.err.toStdString();

        QProcess demo;
        // The demo gets its own home, a subfolder, so it does not touch DB/Otel.db.
        env.insert("SANTRAL_HOME", home.filePath("demo"));
        demo.setProcessEnvironment(env);
        demo.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/src/santral", {"--demo"});
        ASSERT_TRUE(demo.waitForStarted());
        // The capture service has started once the status line follows the demo's own line.
        const QString serviceStarted = QString::fromUtf8("ucuna yazıyor.");
        QString err;
        // section(serviceStarted, 1) is the text after the demo's own line. The loop stops when
        // the status line shows up there, when the demo exits, or after 300 waits.
        for (int i = 0; i < 300 && !err.section(serviceStarted, 1).contains("Logged In")
                        && demo.state() == QProcess::Running;
             ++i) {
            demo.waitForReadyRead(100);
            err += QString::fromUtf8(demo.readAllStandardError());
        }
        EXPECT_TRUE(err.contains(QString::fromUtf8("pencere olmadan"))) << err.toStdString();
        EXPECT_TRUE(err.section(serviceStarted, 1).contains("Logged In")) << err.toStdString();
        demo.terminate();
        ASSERT_TRUE(demo.waitForFinished(20000));
        EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(demo.exitCode(), 0) << err.toStdString();
    }
}

TEST(ProgramTest, ServerProblemsAreNamed)
{
    if (!TestDatabase::postgresConfigured()) {
        // On CI, a missing server is a failure; elsewhere the test is skipped.
        if (qEnvironmentVariable("CI") == "true")
            FAIL() << "PostgreSQL test server not configured";
        GTEST_SKIP() << "PostgreSQL test server not configured";
    }
    QTemporaryDir home;
    const ConnectionSettings s = TestDatabase::postgresServer("postgres");
    QTcpServer probe;
    // Listening on a free local port and then closing it gives a port number where nothing
    // answers.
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
    // The wrong password, given on the command line, must not be repeated in the message.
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
