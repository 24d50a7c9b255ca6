// From a call line's last byte written to a pseudo-terminal to its row committed, at the
// pace of an exchange (40 lines a second), beside SQLite alone committing the same rows in
// the same durable transactions as the program did.
#include "BenchSite.h"
#include "Figure.h"
#include "Percentiles.h"
#include "BaselineRows.h"

#include "data/NewDatabase.h"
#include "pipeline/CallSources.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The lines of one run: SANTRAL_BENCH_LATENCY_LINES, else 10,000 (four minutes at 40 a second).
int benchLines()
{
    const int wanted = qEnvironmentVariableIntValue("SANTRAL_BENCH_LATENCY_LINES");
    return wanted > 0 ? wanted : 10000;
}

struct Pty
{
    Pty()
    {
        char name[256] = {};
        termios raw {};
        cfmakeraw(&raw);
        if (openpty(&master, &slave, name, &raw, nullptr) != 0)
            qFatal("openpty failed");
        slaveName = QString::fromLocal8Bit(name);
    }
    ~Pty()
    {
        ::close(master);
        ::close(slave);
    }
    int master = -1;
    int slave = -1; // held open so the master never sees a hang-up between openings
    QString slaveName;
};

struct Stored
{
    BaselineRows rows;
    // The lines of each of the program's commits, in order.
    std::vector<int> groups;
};

void serialToCommit(benchmark::State &state, Stored &stored)
{
    const QList<QByteArray> lines = BenchSite::callLines(int(state.range(0)));
    std::vector<double> latencies;
    for (auto _ : state) {
        BenchSite site;
        Pty pty;
        site.sdm().params().WriteParam(QStringLiteral("İletişim"), QStringLiteral("Port"),
            pty.slaveName);
        site.sdm().params().WriteParam(QStringLiteral("İletişim"), QStringLiteral("Hız"),
            QStringLiteral("38400"));
        ConsoleUserInterface ui;
        CallSources sources(site.sdm(), site.dm(), ui);
        sources.start();

        std::vector<std::atomic<qint64>> sent(size_t(lines.size()));
        size_t done = 0;
        stored.groups.clear();
        QObject::connect(&site.dm().lineStore(), &LineStore::linesDone, [&](int count) {
            stored.groups.push_back(count);
            const qint64 now = Clock::now().time_since_epoch().count();
            for (int i = 0; i < count && done < sent.size(); ++i, ++done)
                latencies.push_back(double(now - sent[done].load()) / 1e9);
            if (done == sent.size())
                QCoreApplication::quit();
        });
        const auto begin = Clock::now();
        std::thread writer([&] {
            for (qsizetype i = 0; i < lines.size(); ++i) {
                std::this_thread::sleep_until(begin + std::chrono::milliseconds(25 * i));
                const QByteArray &line = lines[i];
                // The clock starts with the line end, the bytes that make the line whole:
                // the text first, then its CR LF alone.
                if (::write(pty.master, line.constData(), size_t(line.size() - 2)) < 0)
                    return;
                sent[size_t(i)] = Clock::now().time_since_epoch().count();
                if (::write(pty.master, line.constData() + line.size() - 2, 2) < 0)
                    return;
            }
        });
        // A stall ends the run rather than hanging it.
        QTimer::singleShot(std::chrono::milliseconds(25 * lines.size() + 60000),
            [] { QCoreApplication::exit(1); });
        const int code = QCoreApplication::exec();
        writer.join();
        sources.stop();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        if (code != 0 || done != sent.size()) {
            state.SkipWithError("not every line was committed");
            return;
        }
        std::string error;
        if (!stored.rows.read(site.databasePath(), "SANTRAL", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    countPercentiles(state, latencies);
}

void sqliteCommits(benchmark::State &state, Stored &stored)
{
    if (stored.rows.size() == 0) {
        state.SkipWithError("the serial run did not store its rows");
        return;
    }
    std::vector<double> latencies;
    QTemporaryDir dir;
    for (auto _ : state) {
        ConnectionSettings settings;
        settings.filePath = dir.filePath(QStringLiteral("alone.db"));
        if (Status s = createNewDatabase(settings); !s) {
            state.SkipWithError(qPrintable(s.error()));
            return;
        }
        std::string error;
        if (!stored.rows.insertGrouped(settings.filePath, stored.groups, &error, &latencies)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double total = 0;
        for (double l : latencies)
            total += l;
        state.SetIterationTime(total);
    }
    countPercentiles(state, latencies);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Stored stored;
    return runFigures(
        argc, argv, "latency", &serialToCommit, &sqliteCommits, stored,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(benchLines())->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        },
        [](const FigureReporter &r) -> std::vector<Figure> {
            // The 99th percentile, ours against the same durable commits of SQLite alone.
            Figure f { "latency", r.counter("latency", "p99_ms"), r.counter("sqlite", "p99_ms"),
                "ms" };
            f.target = "<=2,p99<20ms(p50=" + FigureReporter::number(r.counter("latency", "p50_ms"))
                + "ms)";
            f.met = f.ratio <= 2 && f.ours < 20;
            return { f };
        });
}
