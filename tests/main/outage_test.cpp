/*
 * Runs the headless program against a PostgreSQL server that the test starts, halts and resumes
 * through the pg-cluster script. It checks that calls arriving during an outage wait in the spool
 * and are stored once the server answers. OutageEnvironment creates that server before any test
 * and points the PostgreSQL test settings at it. OutageTest skips when no server exists. Each test
 * feeds numbered call lines through FeedProcess and compares row counts, distinct dialled numbers
 * and the spool contents.
 */
#include "support/CaptureFixture.h"
#include "support/FeedProcess.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace {

// The checkout the tests were built from, for its scripts.
QString sourceDir()
{
    // CMAKE_HOME_DIRECTORY in the build folder's cache names the source tree. An empty result
    // means the cache is missing or the key was not found.
    QFile cache(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/CMakeCache.txt");
    if (!cache.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : cache.readAll().split('\n'))
        if (line.startsWith("CMAKE_HOME_DIRECTORY:INTERNAL="))
            return QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
    return {};
}

// A PostgreSQL server of this test alone, which it can stop and start again.
class PrivateServer
{
public:
    // The XXXXXX in the template is replaced by QTemporaryDir. If start fails or prints no number,
    // m_port stays 0, and OutageTest's SetUp then fails.
    PrivateServer()
        : m_script(sourceDir() + "/scripts/pg-cluster"),
          m_dir(QDir::tempPath() + "/santral-outage-XXXXXX")
    {
        // The folder itself is handed to the server's user, and the script removes it.
        m_dir.setAutoRemove(false);
        QString out;
        if (run("start", &out))
            m_port = out.trimmed().toInt();
    }
    ~PrivateServer() { run("stop"); }
    int port() const { return m_port; }
    bool halt() { return run("halt"); }
    bool resume() { return run("resume"); }

private:
    // Succeeds only on a normal exit with code 0 within two minutes. The script's standard output
    // is returned only then.
    bool run(const QString &command, QString *out = nullptr)
    {
        QProcess p;
        p.start(m_script, {command, m_dir.path()});
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit
            || p.exitCode() != 0)
            return false;
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        return true;
    }
    QString m_script;
    QTemporaryDir m_dir;
    int m_port = 0;
};

// Set only by OutageEnvironment when PostgreSQL is configured. A null pointer makes every
// OutageTest skip.
std::unique_ptr<PrivateServer> server;

// Runs on the test's own server, which it stops and starts; SQLite has no server to stop.
class OutageTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "no PostgreSQL server configured";
        // Port 0 means the private server did not start.
        ASSERT_GT(server->port(), 0) << "the test's own server did not start";
        CaptureFixture::SetUp();
    }
};

TEST_P(OutageTest, CallsArrivingWhileTheServerIsDownAreStoredWhenItAnswersAgain)
{
    constexpr int kLines = 10000;
    param("IPPhone", "Koc Net Aktif", "1");
    FeedProcess p(t->homePath(), t->programArgs());
    // Lines are written in chunks of 100, so the input arrives in pieces as from the exchange.
    const auto feed = [&](int from, int to) {
        for (int i = from; i < to; i += 100) {
            QByteArray bytes;
            for (int n = i; n < std::min(i + 100, to); ++n)
                bytes += numberedCallLine(n).toLatin1() + '\r';
            p.write(bytes);
        }
    };
    feed(0, 3000);
    ASSERT_TRUE(server->halt());
    feed(3000, 7000);
    QThread::msleep(1500); // the program meets the outage and keeps the lines
    ASSERT_TRUE(server->resume());
    feed(7000, kLines);
    const int code = p.finish();
    const QString errors = p.errors();
    ASSERT_EQ(code, 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains("veritabanını bekliyor")) << "the wait is told";

    // The fixture's own connection was cut by the halt, so it is reopened before counting.
    t->db().close();
    ASSERT_TRUE(t->db().open());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), kLines);
    // A distinct dialled-number count equal to the row count shows that no line was stored twice
    // across the outage.
    EXPECT_EQ(t->scalar("SELECT COUNT(DISTINCT ARANANNO) FROM SANTRAL").toInt(), kLines);
    EXPECT_EQ(spoolEntries(t->homePath()), 0) << "the spool is empty";
}

TEST_P(OutageTest, AFeedStoppedWhileCallsWaitForTheServerFailsAndKeepsThem)
{
    param("IPPhone", "Koc Net Aktif", "1");
    const auto lines = [](int from, int to) {
        QByteArray bytes;
        for (int n = from; n < to; ++n)
            bytes += numberedCallLine(n).toLatin1() + '\r';
        return bytes;
    };
    {
        FeedProcess p(t->homePath(), t->programArgs());
        p.write(lines(0, 5));
        ASSERT_TRUE(
            waitFor([&] { return t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt() == 5; }));
        ASSERT_TRUE(server->halt());
        p.write(lines(5, 10));
        const bool told = waitFor([&] { return p.errors().contains("veritabanını bekliyor"); });
        // The program is stopped while five calls still wait. It must exit with 1 and keep them in
        // the spool.
        const int code = p.stop();
        ASSERT_TRUE(server->resume());
        ASSERT_TRUE(told) << p.errors().toStdString();
        EXPECT_EQ(code, 1) << "a stop with calls still waiting is no finished feed";
        EXPECT_TRUE(p.errors().contains("bir sonraki başlangıçta")) << p.errors().toStdString();
        EXPECT_EQ(spoolEntries(t->homePath()), 5) << "the waiting calls stay in the spool";
    }
    t->db().close();
    ASSERT_TRUE(t->db().open());
    // The new feed gets no input and finishes at once. It stores the five spooled calls, bringing
    // SANTRAL to 10.
    FeedProcess next(t->homePath(), t->programArgs());
    ASSERT_EQ(next.finish(), 0) << next.errors().toStdString();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 10) << "stored at the next start";
}

TEST_P(OutageTest, AnOutageIsToldByTheDriversCodesInWhateverLanguageTheClientSpeaks)
{
    // The client library words a lost or refused connection in the language of the
    // program's environment; the calls must wait for the server just the same.
    const struct
    {
        const char *language;
    } cases[] = {{"C"}, {"tr_TR.UTF-8"}, {"de_DE.UTF-8"}};
    param("IPPhone", "Koc Net Aktif", "1");
    const QString waiting = QStringLiteral("veritabanını bekliyor");
    constexpr int kPerPart = 300;
    // The running total lets each case continue the numbering where the last one ended, so
    // distinct numbers still match the row count.
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        const QString language = QString::fromLatin1(c.language);
        // LANGUAGE is cleared, so only LANG and LC_ALL choose the language of the client library's
        // messages.
        FeedProcess p(t->homePath(), t->programArgs(),
                      {"LANG=" + language, "LC_ALL=" + language, "LANGUAGE="});
        const auto feed = [&](int from, int to) {
            QByteArray bytes;
            for (int n = stored + from; n < stored + to; ++n)
                bytes += numberedCallLine(n).toLatin1() + '\r';
            p.write(bytes);
        };
        // Only a waiting message that appears after this count shows the outage was recognised in
        // this language.
        const qsizetype toldBefore = p.errors().count(waiting);
        feed(0, kPerPart);
        // The program is running on the server before the server goes.
        ASSERT_TRUE(waitFor([&] {
            return t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt() == stored + kPerPart;
        }));
        ASSERT_TRUE(server->halt());
        // Each case writes 300 lines before the halt, 300 during it and 300 after the resume, 900
        // in all.
        feed(kPerPart, 2 * kPerPart);
        const bool told = waitFor([&] { return p.errors().count(waiting) > toldBefore; });
        ASSERT_TRUE(server->resume());
        ASSERT_TRUE(told) << "the lines wait for the server: " << p.errors().toStdString();
        feed(2 * kPerPart, 3 * kPerPart);
        ASSERT_EQ(p.finish(), 0) << p.errors().toStdString();
        stored += 3 * kPerPart;

        t->db().close();
        ASSERT_TRUE(t->db().open());
        EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), stored);
        EXPECT_EQ(t->scalar("SELECT COUNT(DISTINCT ARANANNO) FROM SANTRAL").toInt(), stored);
        EXPECT_EQ(spoolEntries(t->homePath()), 0) << "the spool is empty";
    }
}

// The fixture's database is created on the private server: the settings of the shared one
// are pointed at it before any test runs.
class OutageEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Without PostgreSQL settings, no private server is made and server stays null.
        if (!TestDatabase::postgresConfigured())
            return;
        server = std::make_unique<PrivateServer>();
        qputenv("SANTRAL_TEST_PG_HOST", "127.0.0.1");
        qputenv("SANTRAL_TEST_PG_PORT", QByteArray::number(server->port()));
        qputenv("SANTRAL_TEST_PG_USER", "postgres");
    }
    void TearDown() override { server.reset(); }
};

// Registering at static initialisation puts the environment in place before any test runs.
testing::Environment *const outageEnvironment =
    testing::AddGlobalTestEnvironment(new OutageEnvironment);

// Instantiated for PostgreSQL only.
INSTANTIATE_TEST_SUITE_P(Engines, OutageTest,
                         testing::Values(Dialect::Engine::Postgres), engineName);

} // namespace
