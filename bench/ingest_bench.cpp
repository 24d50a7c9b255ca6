// Calls a second through the whole line pass (extraction, pricing with KocNet and both
// multipliers, the call row, the folio posting of a room call) into an SQLite file with
// durable commits, beside SQLite alone inserting the same rows in the same transactions: as
// many rows in each as the program committed together, on a connection set alike.
#include "BenchSite.h"
#include "Figure.h"
#include "BaselineRows.h"

#include "data/NewDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

struct Stored
{
    BaselineRows rows;
    // The lines of each of the program's commits, in order.
    std::vector<int> groups;
};

void linePass(benchmark::State &state, Stored &stored)
{
    const QList<QByteArray> pieces = BenchSite::chunks(BenchSite::lines(int(state.range(0))));
    qint64 calls = 0;
    for (auto _ : state) {
        BenchSite site;
        const qint64 before = site.warmUp();
        std::vector<int> groups;
        QObject::connect(&site.dm().lineStore(), &LineStore::linesDone,
            [&groups](int count) { groups.push_back(count); });
        QElapsedTimer clock;
        clock.start();
        for (const QByteArray &piece : pieces)
            site.dm().linePass().ComPortRxFlag(piece);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        calls = site.storedCalls() - before;
        if (site.dm().lineStore().waiting() != 0) {
            state.SkipWithError("lines left waiting");
            return;
        }
        std::string error;
        if (stored.rows.size() == 0) {
            if (!stored.rows.read(site.databasePath(), "SANTRAL", &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            stored.rows.dropFirst(size_t(before));
        }
        stored.groups = groups;
    }
    state.counters["calls"] = double(calls);
    state.counters["calls_per_s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}

void sqliteInserts(benchmark::State &state, Stored &stored)
{
    if (stored.rows.size() == 0) {
        state.SkipWithError("the line pass did not run");
        return;
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        const QString file = dir.filePath(QStringLiteral("alone%1.db").arg(state.iterations()));
        ConnectionSettings settings;
        settings.filePath = file;
        if (Status s = createNewDatabase(settings); !s) {
            state.SkipWithError(qPrintable(s.error()));
            return;
        }
        QElapsedTimer clock;
        clock.start();
        std::string error;
        if (!stored.rows.insertGrouped(file, stored.groups, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["calls"] = double(stored.rows.size());
    state.counters["calls_per_s"]
        = benchmark::Counter(double(stored.rows.size()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Stored stored;
    return runFigures(
        argc, argv, "ingest", &linePass, &sqliteInserts, stored,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(BenchSite::benchLines())
                ->UseManualTime()
                ->Iterations(1)->Unit(benchmark::kMillisecond);
        },
        [](const FigureReporter &r) -> std::vector<Figure> {
            // Calls a second, ours over SQLite's: higher is better here.
            Figure f { "ingest", r.counter("ingest", "calls") / r.seconds.at("ingest"),
                r.counter("sqlite", "calls") / r.seconds.at("sqlite"), "calls/s" };
            f.target = ">=0.5,>=2000calls/s";
            f.met = f.ratio >= 0.5 && f.ours >= 2000;
            return { f };
        });
}
