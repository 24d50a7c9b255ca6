/*
 * Drives SerialIntake through a pseudo-terminal pair. The intake opens one end, which the
 * parameters name as its port, and an Exchange writes to the other end as the telephone exchange
 * would. Every chunk the intake hands on is appended to received, and an empty chunk is counted as
 * the intake's sign that the port failed. The tests check that bytes arrive whole and in order and
 * that NULs are dropped. They also check that the handler is never re-entered, that a lost far end
 * is reported and the port reopens by itself, and that the status texts follow each state.
 */
#include "data/ParamStore.h"
#include "pipeline/PortSettingsStore.h"
#include "pipeline/SerialIntake.h"

#include "support/PtyPair.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The far end, where the exchange would be.
class Exchange
{
public:
    // Matches the 38400 written to the parameters for the intake's end.
    explicit Exchange(const QString &path) : m_port(path)
    {
        m_port.setBaudRate(38400);
    }
    // Write-only, because this end only sends.
    bool open() { return m_port.open(QIODevice::WriteOnly); }
    void send(const QByteArray &bytes) { m_port.write(bytes); }
    void close() { m_port.close(); }
    // True once every queued byte has been handed to the terminal.
    bool flushed() const { return m_port.bytesToWrite() == 0; }

private:
    QSerialPort m_port;
};

// Builds count numbered lines in exchange format. For i = 7 the sequence field is 000007 and the
// byte before the carriage return is 8; from i = 255 the byte values start again at 1.
QByteArray lines(int first, int count)
{
    QByteArray out;
    for (int i = first; i < first + count; ++i) {
        // Every byte value but NUL turns up, so no translation by the terminal goes unseen.
        QByteArray line = "06.03.24 14:05  105 " + QByteArray::number(i).rightJustified(6, '0')
            + "    00:01:30     2 003 ";
        line += char(1 + i % 255);
        line += '\r';
        out += line;
    }
    return out;
}

class SerialIntakeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        ASSERT_TRUE(dir.isValid());
        // The port and speed must be in the parameters before LoadPortSettings reads them.
        params.WriteParam("İletişim", "Port", pty.a);
        params.WriteParam("İletişim", "Hız", "38400");
        ASSERT_TRUE(intake.LoadPortSettings());
        // A short reopen interval keeps the wait for the automatic reopen brief.
        intake.setReopenInterval(20);
        intake.setChunkHandler([this](const QByteArray &chunk) {
            // An empty chunk is how the failure test learns that the intake noticed the loss.
            if (chunk.isEmpty())
                ++emptyChunks;
            received += chunk;
        });
    }

    bool receivedAtLeast(qsizetype size)
    {
        return waitFor([&] { return received.size() >= size; });
    }

    // Members are built in declaration order, and params, store, intake and pty each take an
    // earlier member, so this order must stay.
    TestDatabase t{Dialect::Engine::Sqlite};
    ParamStore params{&t.db(), &t.ui(), &t.home()};
    PortSettingsStore store{&params, &t.ui()};
    SerialIntake intake{&store, &t.ui()};
    QTemporaryDir dir;
    PtyPair pty{dir.path()};
    QByteArray received;
    int emptyChunks = 0;
};

TEST_F(SerialIntakeTest, ThousandsOfLinesArriveIntact)
{
    ASSERT_TRUE(pty.start());
    EXPECT_EQ(intake.stateText(), SerialIntake::closedText());
    ASSERT_TRUE(intake.open()) << "the pseudo-terminal did not open";
    EXPECT_TRUE(intake.stateGreen());
    EXPECT_EQ(intake.stateText(), "Iletisim baglanti noktasi açildi");
    EXPECT_EQ(intake.settings().baudRate, 38400);

    Exchange exchange(pty.b);
    ASSERT_TRUE(exchange.open());
    // 3000 lines cycle through every byte value but NUL many times over.
    const QByteArray sent = lines(0, 3000);
    exchange.send(sent);
    ASSERT_TRUE(receivedAtLeast(sent.size())) << received.size() << " of " << sent.size();
    EXPECT_EQ(received, sent);
    // All three thousand lines must come through with no failure signal and no error status.
    EXPECT_EQ(emptyChunks, 0);
    EXPECT_TRUE(t.ui().texts("status").filter("Hata").isEmpty());
}

TEST_F(SerialIntakeTest, NullCharactersAreDiscarded)
{
    ASSERT_TRUE(pty.start());
    ASSERT_TRUE(intake.open());
    Exchange exchange(pty.b);
    ASSERT_TRUE(exchange.open());
    // The explicit length of 14 also takes in the literal's closing NUL, so four NULs go in and
    // only the ten other bytes must come out.
    exchange.send(QByteArray("\0\0 105 8811\0\r", 14));
    ASSERT_TRUE(receivedAtLeast(10));
    EXPECT_EQ(received, " 105 8811\r");
}

TEST_F(SerialIntakeTest, BytesArrivingWhileTheHandlerRunsWaitForItToReturn)
{
    ASSERT_TRUE(pty.start());
    ASSERT_TRUE(intake.open());
    Exchange exchange(pty.b);
    ASSERT_TRUE(exchange.open());
    const QByteArray first = lines(0, 10);
    const QByteArray second = lines(10, 200);

    int depth = 0;
    int deepest = 0;
    bool sentSecond = false;
    // The handler sends the second batch from inside itself, waits for it to reach the terminal
    // and then lets events run; deepest stays 1 only if the intake holds those bytes back until
    // the handler returns.
    intake.setChunkHandler([&](const QByteArray &chunk) {
        deepest = std::max(deepest, ++depth);
        received += chunk;
        if (!sentSecond) {
            // As a message box inside the line pass would, let events in meanwhile.
            sentSecond = true;
            exchange.send(second);
            waitFor([&] { return exchange.flushed(); });
            // Each predicate is false on its first check and true on its second.
            for (int i = 0; i < 20; ++i)
                waitFor([&, n = 0]() mutable { return n++ > 0; });
        }
        --depth;
    });
    exchange.send(first);
    ASSERT_TRUE(receivedAtLeast(first.size() + second.size()));
    EXPECT_EQ(received, first + second);
    EXPECT_EQ(deepest, 1) << "the handler was entered again while it ran";
}

TEST_F(SerialIntakeTest, ALostFarEndIsReportedAndThePortReopensWhenItReturns)
{
    QList<bool> states;
    QObject::connect(&intake, &SerialIntake::stateChanged,
                     [&](bool open) { states.append(open); });
    ASSERT_TRUE(pty.start());
    ASSERT_TRUE(intake.open());
    {
        Exchange exchange(pty.b);
        ASSERT_TRUE(exchange.open());
        exchange.send(lines(0, 500));
        ASSERT_TRUE(receivedAtLeast(lines(0, 500).size()));
        exchange.close();
    }

    pty.stop();
    // Stopping the terminal pair takes the far end away, and the empty chunk is the intake's
    // report of it.
    ASSERT_TRUE(waitFor([&] { return emptyChunks > 0; })) << "the failure went unnoticed";
    EXPECT_EQ(t.ui().lastStatus(1), "Hata Oluştu Port Açıp Kapandı");
    EXPECT_FALSE(intake.isOpen());
    EXPECT_EQ(intake.stateText(), "Iletisim baglanti noktasi açik degil!");

    ASSERT_TRUE(pty.start());
    // Nothing calls open here: the intake must reopen on its own once the path is back.
    ASSERT_TRUE(waitFor([&] { return intake.isOpen(); })) << "the port was not reopened";
    EXPECT_TRUE(intake.stateGreen());
    Exchange exchange(pty.b);
    ASSERT_TRUE(exchange.open());
    exchange.send(lines(500, 500));
    // lines(0, 1000) equals lines(0, 500) followed by lines(500, 500), so equality means no line
    // was lost or repeated across the reopen.
    const QByteArray all = lines(0, 1000);
    ASSERT_TRUE(receivedAtLeast(all.size()));
    EXPECT_EQ(received, all) << "every line that arrived is handed on once";

    // open, closed by the failure, open again
    ASSERT_GE(states.size(), 3);
    EXPECT_TRUE(states.at(0));
    EXPECT_FALSE(states.at(1));
    EXPECT_TRUE(states.last());
}

TEST_F(SerialIntakeTest, APortThatCannotOpenSaysSo)
{
    // No socat: the path does not exist.
    const Status opened = intake.open();
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), "Comport Açılamadı");
    // The error is shown exactly once.
    EXPECT_EQ(t.ui().texts("error"), QStringList{"Comport Açılamadı"});
    EXPECT_FALSE(intake.stateGreen());
    EXPECT_EQ(intake.stateText(), SerialIntake::closedText());
}

TEST_F(SerialIntakeTest, ClosingByHandIsNoFailure)
{
    ASSERT_TRUE(pty.start());
    ASSERT_TRUE(intake.open());
    intake.close();
    EXPECT_FALSE(intake.isOpen());
    pty.stop();
    // One event pass gives any late failure signal the chance to arrive before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(emptyChunks, 0);
    EXPECT_TRUE(t.ui().texts("status").filter("Hata").isEmpty());
}

} // namespace
