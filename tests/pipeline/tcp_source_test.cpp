/*
 * Tests TcpSource, which takes exchange output over TCP, either connecting to an address or
 * listening for the exchange, and hands each received chunk to an Intake's line pass. The line
 * data comes from the santral-sim tool run as a process. storable() predicts which lines the pass
 * keeps, so each test compares in.stored against that prediction. The tests cover a connection
 * dropped in the middle of a line and then restored, repeated incoming connections while
 * listening, refusal of a peer other than the named exchange, and the address forms parseAddress
 * accepts.
 */
#include "pipeline/TcpSource.h"

#include "LinePassIntake.h"

#include "support/PtyPair.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

using namespace LinePassTesting;

namespace {

// The simulator binary, found under the build folder named by SANTRAL_BUILD_DIR.
QString simulator()
{
    return qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/tools/sim/santral-sim";
}

// "--to -" sends the simulated lines to standard output, which is read only after the process has
// exited, waiting up to 60 seconds.
QByteArray simulatedLines(int count, int seed)
{
    QProcess sim;
    sim.start(simulator(), {"--count", QString::number(count), "--seed", QString::number(seed),
                            "--to", "-"});
    EXPECT_TRUE(sim.waitForFinished(60000));
    return sim.readAllStandardOutput();
}

// The lines the pass stores: longer than 10 characters and not the wake-up code.
QStringList storable(const QByteArray &bytes)
{
    QStringList out;
    // Splitting on carriage returns only; a piece of exactly 10 characters, or the empty piece
    // after the last CR, is not kept.
    for (const QByteArray &line : bytes.split('\r')) {
        if (line.size() > 10 && !line.startsWith('W'))
            out << QString::fromLatin1(line);
    }
    return out;
}

class TcpSourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every chunk the source receives goes straight into the pass, so display and stored lines
        // can be checked.
        tcp.setChunkHandler([this](const QByteArray &chunk) { in.pass.ComPortRxFlag(chunk); });
    }

    Status start(const QString &address)
    {
        // The address is written to the parameters before start() reads it. The retry interval is
        // shortened to 10 after start so that reconnects come quickly in the test.
        in.params.WriteParam(TcpSource::kSection, TcpSource::kAddressKey, address);
        Status started = tcp.start();
        tcp.setRetryInterval(10);
        return started;
    }

    Intake in;
    TcpSource tcp{in.params, in.t.ui()};
};

TEST_F(TcpSourceTest, ALineCutByADroppedConnectionIsCompletedAfterTheReconnect)
{
    const QByteArray bytes = simulatedLines(60, 3);
    const QStringList expected = storable(bytes);
    ASSERT_GT(expected.size(), 30);
    // Half way through a line in the middle of the run.
    const qsizetype cut = bytes.indexOf('\r', bytes.size() / 2) - 20;
    const QString before = QString::fromLatin1(bytes.left(cut));
    // The part of the cut line already sent, which the display should show as an unfinished last
    // line.
    const QString partial = before.mid(before.lastIndexOf('\r') + 1);
    ASSERT_FALSE(partial.isEmpty());

    QTcpServer exchange;
    ASSERT_TRUE(exchange.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(start(QStringLiteral("127.0.0.1:%1").arg(exchange.serverPort())));
    // Before the server has accepted the connection, the state text reports that it is connecting.
    EXPECT_TRUE(tcp.stateText().contains("bağlanılıyor")) << tcp.stateText().toStdString();

    ASSERT_TRUE(waitFor([&] { return exchange.hasPendingConnections(); }));
    QTcpSocket *first = exchange.nextPendingConnection();
    first->write(bytes.left(cut));
    ASSERT_TRUE(waitFor([&] {
        return !in.display.lastLineComplete() && in.display.lines().last() == partial;
    }));
    EXPECT_TRUE(tcp.stateGreen());
    EXPECT_TRUE(tcp.stateText().contains("açıldı")) << tcp.stateText().toStdString();
    EXPECT_FALSE(in.stored.contains(partial)) << "an incomplete line is never examined";

    // abort drops the connection at once. The source has to notice, leave the green state, and
    // connect again by itself to the same listening server.
    first->abort();
    ASSERT_TRUE(waitFor([&] { return !tcp.stateGreen(); }));
    EXPECT_TRUE(tcp.stateText().contains("açık değil")) << tcp.stateText().toStdString();

    ASSERT_TRUE(waitFor([&] { return exchange.hasPendingConnections(); }));
    QTcpSocket *second = exchange.nextPendingConnection();
    // The second connection starts with the rest of the cut line. The stored list equals the
    // prediction only if the pass joins both halves into one line.
    second->write(bytes.mid(cut));
    ASSERT_TRUE(waitFor([&] { return in.stored.size() >= expected.size(); }));
    EXPECT_EQ(in.stored, expected);
    tcp.stop();
    EXPECT_FALSE(tcp.stateGreen());
}

TEST_F(TcpSourceTest, ListeningTakesTheExchangeEachTimeItConnects)
{
    // ":0" listens on a port the system picks. The state stays not green until a peer connects.
    ASSERT_TRUE(start(":0"));
    ASSERT_NE(tcp.listeningPort(), 0);
    EXPECT_FALSE(tcp.stateGreen());
    QStringList expected;
    // Each simulator run connects, sends 40 lines and exits. The second connection's lines must
    // follow the first's in the same stored list.
    for (int seed : {11, 12}) {
        expected += storable(simulatedLines(40, seed));
        QProcess sim;
        sim.start(simulator(), {"--count", "40", "--seed", QString::number(seed), "--to",
                                QStringLiteral("tcp:127.0.0.1:%1").arg(tcp.listeningPort())});
        ASSERT_TRUE(waitFor([&] { return sim.state() == QProcess::NotRunning; }));
        EXPECT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
        ASSERT_TRUE(waitFor([&] { return in.stored.size() >= expected.size(); }));
    }
    EXPECT_EQ(in.stored, expected);
}

TEST_F(TcpSourceTest, WhenListeningForANamedExchangeOthersAreRefused)
{
    ASSERT_TRUE(start(":0 192.0.2.7"));
    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, tcp.listeningPort());
    stranger.write(kCall1 + "\r"); // sent as soon as the connection stands
    ASSERT_TRUE(waitFor([&] { return in.t.ui().lastStatus(1).contains("reddedildi"); }));
    ASSERT_TRUE(waitFor([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(in.stored.isEmpty());
    EXPECT_FALSE(tcp.stateGreen());
}

TEST(TcpSourceAddress, FormsUnderstood)
{
    // A host:port pair connects; a leading colon listens, and an optional second word names the
    // only peer accepted. An IPv6 host goes in brackets and surrounding spaces are trimmed. A
    // missing port, port 0, a port above 65535, an extra word, or a space in the host is refused
    // with an error containing "anlaşılamadı".
    const struct
    {
        QString text;
        bool ok;
        bool listen;
        QString host;
        quint16 port;
    } cases[] = {
        {"10.0.0.5:9100", true, false, "10.0.0.5", 9100},
        {" santral.otel.local:4000 ", true, false, "santral.otel.local", 4000},
        {"[fe80::1]:9100", true, false, "fe80::1", 9100},
        {":9100", true, true, "", 9100},
        {":9100 10.0.0.5", true, true, "10.0.0.5", 9100},
        {"10.0.0.5", false, false, "", 0},
        {"10.0.0.5:0", false, false, "", 0},
        {"10.0.0.5:70000", false, false, "", 0},
        {":", false, true, "", 0},
        {":9100 a b", false, true, "", 0},
        {"a b:9100", false, false, "", 0},
    };
    for (const auto &c : cases) {
        const Result<TcpSource::Address> r = TcpSource::parseAddress(c.text);
        ASSERT_EQ(r.ok(), c.ok) << c.text.toStdString();
        if (!c.ok) {
            EXPECT_TRUE(r.error().contains("anlaşılamadı"));
            continue;
        }
        EXPECT_EQ(r->listen, c.listen) << c.text.toStdString();
        EXPECT_EQ(r->host, c.host) << c.text.toStdString();
        EXPECT_EQ(r->port, c.port) << c.text.toStdString();
    }
}

} // namespace
