// Postings a second through the hotel system link to santral-sim --pms on loopback: records
// waiting in the queue of a SQLite file, sent, answered and marked answered, beside the same
// records framed and answered over a plain socket with no queue behind it.
#include "Figure.h"

#include "data/Clock.h"
#include "data/NewDatabase.h"
#include "data/TVarneloDB.h"
#include "data/Transaction.h"
#include "pms/PmsLink.h"
#include "pms/PmsRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPostings = 500; // one iteration: a busy evening's room calls

// Runs the Qt event loop in slices of at most 5 ms between checks, so socket reads and link work
// happen on this thread while waiting; the condition is tested before the clock, so one already
// true returns at once, and false comes only after more than timeoutMs has passed.
template <typename Condition>
bool spin(Condition done, int timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One simulator and one new database shared by both benchmarks; a non-empty error means the
// constructor stopped early, and main exits before any run.
struct PmsSite
{
    QTemporaryDir dir;
    ConnectionSettings settings;
    QProcess sim;
    quint16 port = 0;
    QString error;

    PmsSite()
    {
        settings.filePath = dir.filePath(QStringLiteral("pms.db"));
        if (Status s = createNewDatabase(settings); !s) {
            error = s.error();
            return;
        }
        QFile script(dir.filePath(QStringLiteral("guests.txt")));
        script.open(QIODevice::WriteOnly);
        script.write("GI|RN101|G#1|GNBench|\n");
        script.close();
        {
            // Listening on port 0 lets the system pick a free loopback port; the server closes at
            // the end of this block so the simulator can take that port.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        // The simulator's record lines are not read: they go nowhere, as a quiet PMS's would.
        sim.setStandardOutputFile(QProcess::nullDevice());
        sim.start(QStringLiteral(SANTRAL_SIM_PROGRAM),
            {QStringLiteral("--pms"), QString::number(port), QStringLiteral("--pms-script"),
                script.fileName()});
        if (!sim.waitForStarted()) {
            error = QStringLiteral("santral-sim did not start");
            return;
        }
        // A started process need not be listening yet; the pause gives the simulator time before
        // the link or the socket connects.
        QThread::msleep(300);
    }
    ~PmsSite()
    {
        sim.kill();
        sim.waitForFinished();
    }
};

// A fixed posting for room 101; a number of 0 leaves the P# field out, so the queued postings
// carry none of their own.
PmsRecord posting(qint64 no)
{
    PmsRecord r(QStringLiteral("PS"));
    r.add(QStringLiteral("RN"), QStringLiteral("101"))
        .add(QStringLiteral("PT"), QStringLiteral("C"))
        .add(QStringLiteral("TA"), QStringLiteral("1250"))
        .add(QStringLiteral("DD"), QStringLiteral("02125550000"))
        .add(QStringLiteral("DU"), QStringLiteral("000130"));
    if (no > 0)
        r.add(QStringLiteral("P#"), QString::number(no));
    return r;
}

// Only sending, answering and marking answered is timed: the queueing runs with timing paused, all
// 500 in one transaction so that setup needs a single commit.
void ours(benchmark::State &state, PmsSite &site)
{
    TVarneloDB db(QStringLiteral("bench"));
    db.BuildConnectionString(site.settings);
    PmsLink link(db, systemClock(), nullptr);
    PmsLink::Timing timing;
    timing.reconnectMs = 100;
    link.setTiming(timing);
    // The counter's row, as the link's start makes it in a new database.
    db.run(QStringLiteral("INSERT INTO PMSSAYAC (AD,SONNO) VALUES ('P#',0)"));
    link.start(QStringLiteral("127.0.0.1"), site.port);
    if (!spin([&] { return link.isUp(); }, 10000)) {
        state.SkipWithError("the link did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        {
            Transaction tx(db);
            for (int i = 0; i < kPostings; ++i)
                if (!link.outbox().add(posting(0), QStringLiteral("101"))) {
                    state.SkipWithError("a posting could not be queued");
                    return;
                }
            tx.commit();
        }
        state.ResumeTiming();
        link.pump();
        // Each poll pumps the link again, so records are sent and answers marked until none is
        // left waiting, or the 60-second limit fails the run.
        if (!spin([&] {
                link.pump();
                return link.waiting() == 0;
            })) {
            state.SkipWithError("postings were left unanswered");
            return;
        }
    }
    link.stop();
    // An iteration-invariant rate multiplies 500 by the iterations and divides by the timed
    // seconds, giving postings a second.
    state.counters["postings_per_s"]
        = benchmark::Counter(double(kPostings), benchmark::Counter::kIsIterationInvariantRate);
}

// The same postings written in one burst straight to the simulator, with no queue or database;
// only the PA answers the reader frames are counted.
void socketAlone(benchmark::State &state, PmsSite &site)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), site.port);
    if (!socket.waitForConnected(5000)) {
        state.SkipWithError("no connection");
        return;
    }
    PmsRecordReader reader;
    int answers = 0;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        for (const PmsRecord &r : reader.feed(socket.readAll()))
            answers += r.type == QLatin1String("PA");
    });
    socket.write(PmsRecord(QStringLiteral("LA")).frame());
    // Numbers start at 1000001 and keep rising across iterations, so no two postings of a run
    // share one.
    qint64 next = 1000000;
    for (auto _ : state) {
        answers = 0;
        QByteArray bytes;
        for (int i = 0; i < kPostings; ++i)
            bytes += posting(++next).frame();
        socket.write(bytes);
        if (!spin([&] { return answers >= kPostings; })) {
            state.SkipWithError("answers missing");
            return;
        }
    }
    state.counters["postings_per_s"]
        = benchmark::Counter(double(kPostings), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PmsSite site;
    if (!site.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(site.error));
        return 1;
    }
    // MinTime(2) repeats iterations until at least two seconds are measured; both sides use the
    // site built above.
    return runFigures(
        argc, argv, "pms", ours, "socket", socketAlone, site,
        [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->MinTime(2); },
        [](const FigureReporter &r) {
            return r.timeRatio("pms_postings", "pms", "socket", 8);
        });
}
