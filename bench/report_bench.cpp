// The text report engine over a calls table grouped by extension (SANTRAL_BENCH_CALLS calls,
// ten million unless told), beside SQLite alone running the same SELECT and writing its rows,
// as its own shell does in list mode.
#include "CallFiles.h"
#include "Figure.h"
#include "Memory.h"

#include "data/ConsoleUserInterface.h"
#include "data/NewDatabase.h"
#include "reports/ReportContext.h"
#include "reports/SqlReportRows.h"
#include "reports/TemplateEngine.h"
#include "reports/TextFileOutput.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const QString kSelect
    = QStringLiteral("SELECT ICHAT, ARANANNO, FIYAT FROM SANTRAL ORDER BY ICHAT, TARIH, SAAT");
const QStringList kLayout { "Dahili Aranan Numara     Tutar", "------ -------------- -----",
    "{[^ICHAT][ARANANNO    ][$FIYAT            ]}" };

// The calls of the table: SANTRAL_BENCH_CALLS, else ten million.
int reportCalls()
{
    const int wanted = qEnvironmentVariableIntValue("SANTRAL_BENCH_CALLS");
    return wanted > 0 ? wanted : 10000000;
}

class NoOutputs : public ReportOutputs
{
public:
    std::unique_ptr<ReportOutput> create(ReportDestination) override { return {}; }
};

void reportGroupedByExtension(benchmark::State &state, CallFiles &files)
{
    const int calls = int(state.range(0));
    const QString file = files.path(calls);
    const QString out = files.outPath();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
    db.setDatabaseName(file);
    if (!db.open()) {
        state.SkipWithError(qPrintable(db.lastError().text()));
        return;
    }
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
    db.close();
    db = {};
    QSqlDatabase::removeDatabase("bench");
}

void sqliteSelectWritten(benchmark::State &state, CallFiles &files)
{
    const int calls = int(state.range(0));
    const QByteArray file = files.path(calls).toLocal8Bit();
    const QByteArray out = files.outPath().toLocal8Bit();
    const QByteArray select = kSelect.toUtf8();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        std::FILE *f = std::fopen(out.constData(), "w");
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, select.constData(), -1, &stmt, nullptr);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::fprintf(f, "%s|%s|%s\n", sqlite3_column_text(stmt, 0),
                sqlite3_column_text(stmt, 1), sqlite3_column_text(stmt, 2));
            ++rows;
        }
        sqlite3_finalize(stmt);
        std::fclose(f);
        if (rows != calls) {
            state.SkipWithError("rows missing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * calls);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CallFiles files;
    return runFigures(
        argc, argv, "report", &reportGroupedByExtension, &sqliteSelectWritten, files,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(reportCalls())->Iterations(1)->Unit(benchmark::kMillisecond);
        },
        [](const FigureReporter &r) {
            std::vector<Figure> figures = r.timeRatio("report", "report", "sqlite", 1.5);
            // The time counts only while the report's own memory stays under its bound.
            const double peak = r.counter("report", "peak_mb");
            figures.front().met = figures.front().met && peak < 64;
            figures.front().target += ",peak<64MB(" + FigureReporter::number(peak) + "MB)";
            return figures;
        });
}
