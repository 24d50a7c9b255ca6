// Calls a second through the whole line pass with every shipped alarm rule on, beside the
// same lines without alerts, in the same run: evaluating the rules after each commit must
// not slow capture by more than a tenth.
#include "BenchSite.h"
#include "Figure.h"

#include "alerts/AlarmStep.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

struct Shared
{
    QList<QByteArray> pieces;
};

void feed(benchmark::State &state, Shared &shared, bool alarms)
{
    qint64 calls = 0;
    qint64 raised = 0;
    for (auto _ : state) {
        BenchSite site;
        if (alarms) {
            site.sdm().params().WriteParam(QStringLiteral("Alarm"),
                                           QStringLiteral("Alarmlar Açık"), QStringLiteral("1"));
            if (Status s = site.dm().alarms().start(); !s) {
                state.SkipWithError(qPrintable(s.error()));
                return;
            }
            site.exec(QStringLiteral("UPDATE ALARMKURAL SET AKTIF = 1"));
        }
        QElapsedTimer clock;
        clock.start();
        for (const QByteArray &piece : shared.pieces)
            site.dm().linePass().ComPortRxFlag(piece);
        // The alerts still gathered are written as the program writes them when it stops.
        if (alarms && !site.dm().alarms().flush()) {
            state.SkipWithError("the alerts were not written");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (site.dm().lineStore().waiting() != 0) {
            state.SkipWithError("lines left waiting");
            return;
        }
        calls = site.storedCalls();
        if (alarms)
            raised = site.count(QStringLiteral("SELECT COUNT(*) FROM ALARM"));
    }
    state.counters["calls"] = double(calls);
    state.counters["alarms"] = double(raised);
}

void withAlarms(benchmark::State &state, Shared &shared)
{
    feed(state, shared, true);
}

void withoutAlarms(benchmark::State &state, Shared &shared)
{
    feed(state, shared, false);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Shared shared;
    shared.pieces = BenchSite::chunks(BenchSite::lines(BenchSite::benchLines()));
    return runFigures(
        argc, argv, "alarms", &withAlarms, "no_alarms", &withoutAlarms, shared,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(BenchSite::benchLines())
                ->UseManualTime()
                ->Iterations(3)->Unit(benchmark::kMillisecond);
        },
        [](const FigureReporter &r) -> std::vector<Figure> {
            // Calls a second with the rules over without them: within 10 %.
            Figure f { "ingest_alarms", r.counter("alarms", "calls") / r.seconds.at("alarms"),
                r.counter("no_alarms", "calls") / r.seconds.at("no_alarms"), "calls/s" };
            f.target = ">=0.9";
            f.met = f.ratio >= 0.9;
            return { f };
        });
}
