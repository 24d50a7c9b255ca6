#pragma once

// The grouped call report that the report figures of both engines time: its statement, its
// layout, its size, the run of the text report engine into a file, and its figure.
#include "Figure.h"
#include "Memory.h"

#include "data/ConsoleUserInterface.h"
#include "reports/ReportContext.h"
#include "reports/SqlReportRows.h"
#include "reports/TemplateEngine.h"
#include "reports/TextFileOutput.h"

#include <QSqlDatabase>

#include <benchmark/benchmark.h>

namespace GroupedReport {

inline const QString kSelect
    = QStringLiteral("SELECT ICHAT, ARANANNO, FIYAT FROM SANTRAL ORDER BY ICHAT, TARIH, SAAT");
inline const QStringList kLayout { "Dahili Aranan Numara     Tutar", "------ -------------- -----",
    "{[^ICHAT][ARANANNO    ][$FIYAT            ]}" };

// The calls of the table: SANTRAL_BENCH_CALLS, else ten million.
inline int calls()
{
    const int wanted = qEnvironmentVariableIntValue("SANTRAL_BENCH_CALLS");
    return wanted > 0 ? wanted : 10000000;
}

class NoOutputs : public ReportOutputs
{
public:
    std::unique_ptr<ReportOutput> create(ReportDestination) override { return {}; }
};

// The report over the open database into `out`, timed, with the peak of its own memory.
inline void run(benchmark::State &state, QSqlDatabase &db, const QString &out)
{
    const int calls = int(state.range(0));
    ConsoleUserInterface ui;
    ReportContext context;
    context.ui = &ui;
    context.locale = QLocale::c();
    NoOutputs outputs;
    Memory::resetPeak();
    const double before = Memory::currentMb();
    for (auto _ : state) {
        Result<std::unique_ptr<SqlReportRows>> rows = SqlReportRows::open(db, kSelect);
        if (!rows) {
            state.SkipWithError(qPrintable(rows.error()));
            break;
        }
        TemplateEngine engine(context, outputs);
        TextFileOutput output([&out] { return std::optional<QString>(out); });
        const ReportJob job { QStringLiteral("DAHILI.RPR"), ReportDestination::TextFile, {} };
        if (Status s = output.begin(job); !s) {
            state.SkipWithError(qPrintable(s.error()));
            break;
        }
        const ReportResult r
            = engine.runLines(job.templateName, kLayout, nullptr, rows.value().get(), output, job);
        if (!r.produced || r.recordCount != calls) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * calls);
    // Rows stream from the query to the file: the report's own memory stays flat.
    state.counters["peak_mb"] = Memory::peakMb() - before;
}

inline void settings(benchmark::internal::Benchmark *b)
{
    b->Arg(calls())->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The time against the engine alone, counted only while the report's own memory stays under
// its bound.
inline std::vector<Figure> figures(const FigureReporter &r, const char *name, const char *baseline)
{
    std::vector<Figure> figures = r.timeRatio(name, name, baseline, 1.5);
    const double peak = r.counter(name, "peak_mb");
    figures.front().met = figures.front().met && peak < 64;
    figures.front().target += ",peak<64MB(" + FigureReporter::number(peak) + "MB)";
    return figures;
}

} // namespace GroupedReport
