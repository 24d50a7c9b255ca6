/*
 * Runs the santral-sim line generator as a child process and checks what it writes. The cases
 * cover: its --layout report names the columns of each field; generated lines fall in those
 * columns; a seed fixes the output; line-end and bad options are handled; TCP and pseudo-terminal
 * targets get exactly the bytes it gives on standard output. The Sim fixture reads the layout once
 * per test into start and end column tables, which cut() then uses to slice a field out of a line.
 */
#include <QByteArray>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The binary is found under SANTRAL_BUILD_DIR; with that unset the path starts at the filesystem
// root and SetUp's executable check fails.
QString simPath()
{
    return qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/tools/sim/santral-sim";
}

// exitCode stays -1 for a timed-out or crashed run, which no test expects, so such runs fail their
// checks.
struct SimRun
{
    int exitCode = -1;
    QByteArray out;
};

SimRun runSim(const QStringList &arguments)
{
    QProcess p;
    p.start(simPath(), arguments);
    SimRun r;
    // Two minutes bound one run; on timeout an empty result comes back and QProcess's destructor
    // kills the child.
    if (!p.waitForFinished(120000))
        return r;
    // A crashed run reports -1 rather than whatever exit code Qt gives a crashed process.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    return r;
}

// Spins a fresh event loop for 5 ms per round so socket and serial-port signals are delivered;
// 12000 rounds put the ceiling near a minute.
template <typename Done>
bool waitFor(Done done)
{
    // Only a guard against a hang.
    for (int i = 0; i < 12000 && !done(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

class Sim : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(simPath()).isExecutable()) << simPath().toStdString();
        const SimRun layout = runSim({"--layout"});
        ASSERT_EQ(layout.exitCode, 0);
        // Layout lines read NAME Bas Kolon No=N or NAME Bitis Kolon No=N: Bas fills starts, Bitis
        // fills ends, so "ICHAT Bas Kolon No=1" would set starts["ICHAT"] to 1.
        const QRegularExpression keyValue(R"(^([A-Z0-9]+) (Bas|Bitis) Kolon No=(\d+)$)");
        for (const QByteArray &line : layout.out.split('\n')) {
            if (line.isEmpty())
                continue;
            const QString text = QString::fromUtf8(line);
            // Every non-empty line must be a key=value pair, even the one the pattern then skips.
            ASSERT_TRUE(text.contains('=')) << line.toStdString();
            const QRegularExpressionMatch m = keyValue.match(text);
            if (!m.hasMatch())
                continue; // the column-mode switch
            (m.captured(2) == "Bas" ? starts : ends)[m.captured(1)] = m.captured(3).toInt();
        }
    }

    // Columns are 1-based and inclusive: a field from 5 to 8 is mid(4, 4), four bytes.
    QString cut(const QByteArray &line, const char *field) const
    {
        const int start = starts.value(field);
        const int end = ends.value(field);
        return QString::fromLatin1(line.mid(start - 1, end - start + 1)).trimmed();
    }

    QHash<QString, int> starts;
    QHash<QString, int> ends;
};

TEST_F(Sim, TheLayoutNamesEveryFieldTheProgramCuts)
{
    // Each field must have both a start and an end, and its range must not run backwards.
    for (const char *field : {"ICHAT", "ARANANNO", "ARANAN", "SURE", "KONTUR", "NOTE",
                              "NETPHONEHAT"}) {
        ASSERT_TRUE(starts.contains(field) && ends.contains(field)) << field;
        EXPECT_LE(starts.value(field), ends.value(field)) << field;
    }
    // The column-mode switch must be present and set to 1, with newlines on both sides so it is a
    // whole line.
    EXPECT_TRUE(runSim({"--layout"}).out.contains(
        "\nAlan Belirlerken Bas-Bitis Kolon No Kullan=1\n"));
}

TEST_F(Sim, FiftyLinesInTheDocumentedColumns)
{
    // With "--to -" the lines go to standard output, ended by bare CR. The final CR is chopped
    // before splitting, or a trailing empty piece would be counted as a 51st line.
    const SimRun r = runSim({"--to", "-", "--count", "50", "--seed", "1"});
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.out.endsWith('\r'));
    const QList<QByteArray> lines = r.out.chopped(1).split('\r');
    ASSERT_EQ(lines.size(), 50);

    const QRegularExpression digits(R"(^\d+$)");
    const QRegularExpression duration(R"(^\d\d:\d\d:\d\d$)");
    int calls = 0, routed = 0, commands = 0, noise = 0;
    for (const QByteArray &line : lines) {
        SCOPED_TRACE(line.toStdString());
        ASSERT_FALSE(line.contains('\n'));
        // Lines of ten bytes or fewer count as noise and are only tallied; every other line must
        // be exactly 66 bytes.
        if (line.size() <= 10) {
            ++noise;
            continue;
        }
        EXPECT_EQ(line.size(), 66);
        EXPECT_TRUE(digits.match(cut(line, "ICHAT")).hasMatch());
        EXPECT_TRUE(digits.match(cut(line, "ARANANNO")).hasMatch());
        EXPECT_TRUE(duration.match(cut(line, "SURE")).hasMatch());
        EXPECT_TRUE(digits.match(cut(line, "KONTUR")).hasMatch());
        EXPECT_EQ(cut(line, "ARANAN"), cut(line, "ARANANNO"));
        EXPECT_EQ(cut(line, "NETPHONEHAT"), cut(line, "NOTE"));
        // Three kinds of real line are told apart. An " R " marker means a routed line with note
        // 009 and no units. A dialled number starting 88 is a command with no units and an empty
        // note. Anything else is an ordinary call, whose note is digits other than 009.
        if (line.contains(" R ")) {
            ++routed;
            EXPECT_EQ(cut(line, "NOTE"), "009");
            EXPECT_EQ(cut(line, "KONTUR"), "0");
        } else if (cut(line, "ARANAN").startsWith("88")) {
            ++commands;
            EXPECT_EQ(cut(line, "KONTUR"), "0");
            EXPECT_EQ(cut(line, "NOTE"), "");
        } else {
            ++calls;
            EXPECT_TRUE(digits.match(cut(line, "NOTE")).hasMatch());
            EXPECT_NE(cut(line, "NOTE"), "009");
        }
    }
    // A 50-line seed-1 run must hold every kind, so a change in the generator's mix shows here.
    EXPECT_GT(calls, 0);
    EXPECT_GT(routed, 0);
    EXPECT_GT(commands, 0);
    EXPECT_GT(noise, 0);
}

TEST_F(Sim, TheSeedDecidesTheLines)
{
    // These runs give no --to and are compared on their standard output.
    const SimRun a = runSim({"--count", "50", "--seed", "1"});
    const SimRun b = runSim({"--count", "50", "--seed", "1"});
    const SimRun c = runSim({"--count", "50", "--seed", "2"});
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

TEST_F(Sim, LineEnds)
{
    const struct
    {
        const char *option;
        const char *lineEnd;
    } cases[] = {{"cr", "\r"}, {"lf", "\n"}, {"crlf", "\r\n"}};
    // The default run is the CR-ended reference. Each option must give the same bytes with every
    // CR swapped for its line end, e.g. crlf turns A\rB\r into A\r\nB\r\n.
    const QByteArray plain = runSim({"--count", "20", "--seed", "3"}).out;
    for (const auto &c : cases) {
        const SimRun r = runSim({"--count", "20", "--seed", "3", "--line-end", c.option});
        ASSERT_EQ(r.exitCode, 0) << c.option;
        QByteArray expected = plain;
        expected.replace("\r", c.lineEnd);
        EXPECT_EQ(r.out, expected) << c.option;
    }
}

TEST_F(Sim, BadOptionsAreRefused)
{
    // Malformed or unknown options, or a missing value, exit with 2; a TCP target that cannot be
    // used exits with 1.
    for (const QStringList &args : {QStringList{"--line-end", "cr lf"},
                                    QStringList{"--rate", "-1"}, QStringList{"--count"},
                                    QStringList{"--colour", "red"}})
        EXPECT_EQ(runSim(args).exitCode, 2) << args.join(' ').toStdString();
    EXPECT_EQ(runSim({"--to", "tcp:nohost"}).exitCode, 1);
}

TEST_F(Sim, ATcpTargetGetsTheSameBytes)
{
    // The server listens on a free localhost port, and each accepted socket appends whatever
    // arrives to received.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray received;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [&received, s] { received += s->readAll(); });
    });
    const QStringList args = {"--count", "200", "--seed", "4"};
    QProcess sim;
    sim.start(simPath(), args + QStringList{"--to", QStringLiteral("tcp:127.0.0.1:%1")
                                                        .arg(server.serverPort())});
    // The reference run writes to standard output while the TCP run is underway; the same count
    // and seed must give the same bytes.
    const QByteArray expected = runSim(args).out;
    // Waiting for at least the expected size and then comparing catches both missing bytes and
    // extra bytes that arrived by then.
    ASSERT_TRUE(waitFor([&] { return received.size() >= expected.size(); }));
    EXPECT_EQ(received, expected);
    ASSERT_TRUE(waitFor([&] { return sim.state() == QProcess::NotRunning; }));
    EXPECT_EQ(sim.exitCode(), 0);
}

TEST_F(Sim, APseudoTerminalGetsTheSameBytes)
{
    // socat links two raw pseudo-terminals at a and b. The simulator writes to a and the test
    // reads b, so the bytes cross a serial-style device.
    QTemporaryDir dir;
    const QString a = dir.path() + "/a";
    const QString b = dir.path() + "/b";
    QProcess socat;
    socat.start("socat", {"-d", "-d", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
    // The links appear only once socat has made the terminals, so the port is opened after they
    // exist.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(a) && QFileInfo::exists(b); }));
    QSerialPort far(b);
    ASSERT_TRUE(far.open(QIODevice::ReadOnly));
    QByteArray received;
    QObject::connect(&far, &QSerialPort::readyRead, [&] { received += far.readAll(); });

    const QStringList args = {"--count", "300", "--seed", "5"};
    QProcess sim;
    sim.start(simPath(), args + QStringList{"--to", a, "--baud", "9600"});
    const QByteArray expected = runSim(args).out;
    ASSERT_TRUE(waitFor([&] { return received.size() >= expected.size(); }));
    EXPECT_EQ(received, expected);
    ASSERT_TRUE(waitFor([&] { return sim.state() == QProcess::NotRunning; }));
    EXPECT_EQ(sim.exitCode(), 0);
    socat.terminate();
    socat.waitForFinished();
}

} // namespace
