/*
 * Starts the built santral program headless on the fixture's database, feeds it calls, and checks
 * that each call is stored once and in order. The calls come through a companion log file, a local
 * TCP server, or a pseudo-terminal that takes the exchange's place. Tests set their parameters
 * before startProgram, poll with portOpened or storedCalls, and end with stopProgram, which sends
 * SIGTERM and expects a clean exit. Every poll also drains the program's standard error into err,
 * where the assertions look for its status texts. Expected numbers come from running the simulator
 * again with the same count and seed, read back by numbersOf.
 */
#include "support/PtyPair.h"
#include "support/CaptureFixture.h"
#include "support/FeedProcess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The capture service on a database whose source is not the serial port: it runs the
// source until SIGTERM and exits 0.
class SourceCaptureTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        // Every line that passes the filters is a call.
        param("IPPhone", "Koc Net Aktif", "1");
    }

    // Kills a program that a failed assertion left running, so it does not outlive the test.
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void startProgram()
    {
        const QStringList database = t->programArgs();
        // Standard output goes to the null device so nothing has to read it; standard error stays
        // piped and is drained into err by the waits.
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/src/santral",
                      QStringList{"--home", t->homePath(), "--headless"} + database);
        ASSERT_TRUE(program.waitForStarted());
    }

    // The service says it opened the port; false when it ended or never said so.
    bool portOpened()
    {
        // Polls until the port message appears or the program ends; returns true only when the
        // message came and the program still runs, so an exit right after the message still fails.
        return waitFor([&] {
            err += QString::fromUtf8(program.readAllStandardError());
            return err.contains("Kaynak: Iletisim baglanti noktasi açildi")
                   || program.state() != QProcess::Running;
        }) && program.state() == QProcess::Running;
    }

    // SIGTERM: the service stops its source and ends normally.
    void stopProgram()
    {
        // terminate() sends SIGTERM on Unix; the remaining standard error is read after the exit,
        // so the check for error text sees all of it.
        program.terminate();
        ASSERT_TRUE(waitFor([&] { return program.state() == QProcess::NotRunning; }));
        err += QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
        EXPECT_FALSE(err.contains("Hata:")) << err.toStdString();
    }

    bool storedCalls(int count)
    {
        // Stops waiting as soon as the program ends, so a crash fails at once rather than at the
        // wait's limit; returns true only if the count was reached while the program still runs.
        return waitFor([&] {
            err += QString::fromUtf8(program.readAllStandardError());
            return program.state() == QProcess::NotRunning
                   || t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt() >= count;
        }) && program.state() == QProcess::Running;
    }

    QStringList storedNumbers()
    {
        QStringList out;
        // Ordered by NO, so the list shows the order in which calls were stored, and any line
        // stored twice appears twice.
        QSqlQuery q = t->exec("SELECT ARANANNO FROM SANTRAL ORDER BY NO");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Runs the simulator for count calls with a fixed seed and returns what it writes; the serial
    // test relies on the same count and seed giving the same calls again.
    static QByteArray simulated(int count, int seed)
    {
        QProcess sim;
        sim.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/tools/sim/santral-sim",
                  {"--count", QString::number(count), "--seed", QString::number(seed), "--to",
                   "-"});
        EXPECT_TRUE(sim.waitForFinished(60000));
        return sim.readAllStandardOutput();
    }

    // Splits on CR, skips short lines and lines starting with W, and takes the 20 characters from
    // offset 20, spaces removed, as the dialled number.
    static QStringList numbersOf(const QByteArray &bytes)
    {
        QStringList out;
        for (const QByteArray &line : bytes.split('\r')) {
            if (line.size() > 10 && !line.startsWith('W'))
                out << QString::fromLatin1(line.mid(20, 20)).remove(' ');
        }
        return out;
    }

    // Lets the program's status texts in for a while: a pipe nobody reads would stop it.
    void listen(int milliseconds)
    {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        err += QString::fromUtf8(program.readAllStandardError());
        // Once err passes 100000 characters only the last 10000 are kept, bounding memory over the
        // long spool test while keeping the latest messages.
        if (err.size() > 100000)
            err = err.right(10000);
    }

    QProcess program;
    QString err;
};

TEST_P(SourceCaptureTest, CompanionLogIsReadUntilStopped)
{
    param("Karel", "Varnelo Karelden Oku", "1");
    param("Karel", "Karelden Okuma Sıklıgı (sn)", "1");
    // Both batches are made before the program starts, so simulator time does not count against
    // the waits.
    const QByteArray first = simulated(20, 21);
    const QByteArray second = simulated(20, 22);
    {
        QFile log(t->homePath() + "/ds200_varnelo.log");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(first);
    }
    startProgram();
    ASSERT_TRUE(storedCalls(numbersOf(first).size())) << err.toStdString();
    {
        // The companion program starts a new log once the old one has been taken away.
        QFile log(t->homePath() + "/ds200_varnelo.log");
        ASSERT_TRUE(waitFor([&] { return !log.exists(); }));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(second);
    }
    // The stored list must equal both batches joined in order, so a line read twice from either
    // log, or one lost, fails.
    const QStringList expected = numbersOf(first) + numbersOf(second);
    ASSERT_TRUE(storedCalls(expected.size())) << err.toStdString();
    stopProgram();
    EXPECT_EQ(storedNumbers(), expected) << "each line once, in order";
    EXPECT_TRUE(err.contains("Karel Dosyası Rename Edildi")) << err.toStdString();
}

TEST_P(SourceCaptureTest, TcpExchangeIsReadUntilStopped)
{
    QTcpServer exchange;
    // Listens on a port the system picks on the loopback address; the program is pointed at it
    // through the TCP address parameter.
    ASSERT_TRUE(exchange.listen(QHostAddress::LocalHost));
    param("TCP", "TCP Santral Adresi", QStringLiteral("127.0.0.1:%1").arg(exchange.serverPort()));
    const QByteArray bytes = simulated(50, 23);
    startProgram();
    // The program connects by itself after starting; the bytes are written only once its
    // connection has been accepted.
    ASSERT_TRUE(waitFor([&] { return exchange.hasPendingConnections(); }));
    QTcpSocket *socket = exchange.nextPendingConnection();
    socket->write(bytes);
    const QStringList expected = numbersOf(bytes);
    ASSERT_TRUE(storedCalls(expected.size())) << err.toStdString();
    stopProgram();
    EXPECT_EQ(storedNumbers(), expected);
    EXPECT_TRUE(err.contains("Kaynak: Santral TCP bağlantısı açıldı")) << err.toStdString();
}

TEST_P(SourceCaptureTest, SerialLinesAreStoredOnceWithEveryLineEnd)
{
    // The program opens end a as its serial port, and the simulator writes to end b.
    PtyPair pair(t->homePath());
    ASSERT_TRUE(pair.start());
    param("İletişim", "Port", pair.a);
    param("İletişim", "Hız", "38400");
    const struct
    {
        const char *setting;
        const char *simulator;
    } lineEnds[] = {{"CR", "cr"}, {"LF", "lf"}, {"CRLF", "crlf"}};
    QStringList expected;
    int seed = 30;
    // The database is not cleared between line ends, so expected keeps growing and each round
    // checks every call stored so far; the program is restarted each round after the setting
    // changes.
    for (const auto &end : lineEnds) {
        SCOPED_TRACE(end.setting);
        param("Genel", "Satır Sonu", end.setting);
        err.clear();
        startProgram();
        ASSERT_TRUE(portOpened()) << err.toStdString();
        QProcess sim;
        // ++seed gives 31, 32 and 33 for CR, LF and CRLF; the same seed is passed to simulated()
        // below, whose CR-ended output numbersOf can read.
        sim.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/tools/sim/santral-sim",
                  {"--count", "60", "--seed", QString::number(++seed), "--line-end",
                   end.simulator, "--baud", "38400", "--to", pair.b});
        ASSERT_TRUE(sim.waitForFinished(60000));
        ASSERT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
        expected += numbersOf(simulated(60, seed));
        ASSERT_TRUE(storedCalls(expected.size())) << err.toStdString();
        stopProgram();
        EXPECT_EQ(storedNumbers(), expected) << "each line once, in order";
    }
    EXPECT_EQ(t->scalar("SELECT VALUESTR FROM [CONFIG] WHERE KEYNAME='Port'").toString(), pair.a)
        << "the port settings are written back at the stop";
}

TEST_P(SourceCaptureTest, SerialLinesAreSpooledWhileAnotherProgramHoldsTheWriteLock)
{
    PtyPair pair(t->homePath());
    ASSERT_TRUE(pair.start());
    param("İletişim", "Port", pair.a);
    param("İletişim", "Hız", "38400");
    startProgram();
    ASSERT_TRUE(portOpened()) << err.toStdString();

    // Another program writes and holds its lock for 30 s.
    TVarneloDB writer("source_capture_writer");
    // A second connection of the program's own database class, built from the fixture's settings.
    writer.BuildConnectionString(t->settings());
    ASSERT_TRUE(writer.open());
    QSqlQuery hold(writer.database());
    // On SQLite, BEGIN IMMEDIATE takes the write lock at once and the insert keeps it taken; other
    // engines lock SANTRAL itself in exclusive mode, which blocks inserts from other sessions
    // until the transaction ends.
    if (GetParam() == Dialect::Engine::Sqlite) {
        ASSERT_TRUE(hold.exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(hold.exec("INSERT INTO ODALAR (ODANO) VALUES ('KILIT')"));
    } else {
        ASSERT_TRUE(hold.exec("BEGIN"));
        ASSERT_TRUE(hold.exec("LOCK TABLE SANTRAL IN EXCLUSIVE MODE"));
    }
    // Written as the exchange does, without waiting: a line the port has no room for is lost.
    const int exchange = ::open(QFile::encodeName(pair.b).constData(), O_WRONLY | O_NONBLOCK);
    // With O_NONBLOCK, a full pseudo-terminal buffer makes the write fail or fall short instead of
    // waiting.
    ASSERT_GE(exchange, 0);
    int overflowed = 0;
    // 30 seconds of 40 lines gives 1200 calls, each followed by a 25 ms listen (1000 / 40).
    constexpr int kSeconds = 30;
    constexpr int kPerSecond = 40;
    QStringList expected;
    int late = 0;
    for (int second = 0; second < kSeconds; ++second) {
        for (int i = 0; i < kPerSecond; ++i) {
            const QString line = numberedCallLine(second * kPerSecond + i);
            const QByteArray bytes = line.toLatin1() + '\r';
            // A short or failed write counts as overflow, and its line is left out of expected.
            if (::write(exchange, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
                ++overflowed;
                continue;
            }
            // The same 20 characters from offset 20 that numbersOf reads.
            expected << line.mid(20, 20).trimmed();
            listen(1000 / kPerSecond);
        }
        // Read and kept while the lock is held, long before it is let go; a reader that
        // waits with the database lags by the database's whole wait.
        QDeadlineTimer spooled(3000);
        // Waits up to 3 s after each second for the spool to hold every line written so far; a
        // second whose lines are still missing counts as late.
        while (spoolEntries(t->homePath()) < expected.size() && !spooled.hasExpired())
            listen(20);
        if (spoolEntries(t->homePath()) < expected.size())
            ++late;
    }
    ::close(exchange);
    EXPECT_EQ(overflowed, 0) << "lines the port had no room for: it was not read";
    EXPECT_EQ(late, 0) << "seconds whose lines were not in the spool 3 s later";
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 0) << "nothing passed the lock";
    // Rolling back releases the lock and undoes the SQLite marker row; only then can the spooled
    // calls reach SANTRAL.
    hold.exec("ROLLBACK");

    ASSERT_TRUE(storedCalls(expected.size())) << err.toStdString();
    stopProgram();
    // Each call once and in feed order shows the spooled lines were stored after the lock without
    // any stored twice; the empty spool then shows none were left behind.
    EXPECT_EQ(storedNumbers(), expected) << "each call once, in order";
    EXPECT_EQ(spoolEntries(t->homePath()), 0);
}

INSTANTIATE_ENGINES(SourceCaptureTest);

} // namespace
