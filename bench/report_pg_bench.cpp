// The text report engine over the calls of a PostgreSQL database grouped by extension
// (SANTRAL_BENCH_CALLS calls, ten million unless told), its rows streamed from the server to
// the file; beside the engine's own client library running the same SELECT a row at a time
// and writing its rows, as psql does with FETCH_COUNT.
#include "BenchServer.h"
#include "Figure.h"
#include "Memory.h"

#include "data/ConsoleUserInterface.h"
#include "reports/ReportContext.h"
#include "reports/SqlReportRows.h"
#include "reports/TemplateEngine.h"
#include "reports/TextFileOutput.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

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

struct Shared
{
    std::unique_ptr<BenchServer> server;
    QString database;
    QTemporaryDir dir;
    QString out() const { return dir.filePath(QStringLiteral("out.txt")); }
};

void reportGroupedByExtension(benchmark::State &state, Shared &shared)
{
    const int calls = int(state.range(0));
    shared.database = shared.server->calls(calls);
    const ConnectionSettings s = shared.server->settings(shared.database);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "bench");
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.login);
        db.setDatabaseName(s.databaseName);
        if (!db.open()) {
            state.SkipWithError(qPrintable(db.lastError().text()));
            return;
        }
        ConsoleUserInterface ui;
        ReportContext context;
        context.ui = &ui;
        context.locale = QLocale::c();
        NoOutputs outputs;
        const QString out = shared.out();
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
            if (Status st = output.begin(job); !st) {
                state.SkipWithError(qPrintable(st.error()));
                break;
            }
            const ReportResult r = engine.runLines(
                job.templateName, kLayout, nullptr, rows.value().get(), output, job);
            if (!r.produced || r.recordCount != calls) {
                state.SkipWithError(qPrintable(r.error));
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * calls);
        // Rows stream from the server to the file: the report's own memory stays flat.
        state.counters["peak_mb"] = Memory::peakMb() - before;
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
}

void librarySelectWritten(benchmark::State &state, Shared &shared)
{
    if (shared.database.isEmpty()) {
        state.SkipWithError("the report did not run");
        return;
    }
    const int calls = int(state.range(0));
    const QByteArray out = shared.out().toLocal8Bit();
    const QByteArray select = kSelect.toUtf8();
    PGconn *conn = shared.server->connect(shared.database);
    for (auto _ : state) {
        std::FILE *f = std::fopen(out.constData(), "w");
        int rows = 0;
        if (PQsendQuery(conn, select.constData()) != 1 || PQsetSingleRowMode(conn) != 1) {
            state.SkipWithError(PQerrorMessage(conn));
            std::fclose(f);
            break;
        }
        while (PGresult *r = PQgetResult(conn)) {
            if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                std::fprintf(f, "%s|%s|%s\n", PQgetvalue(r, 0, 0), PQgetvalue(r, 0, 1),
                    PQgetvalue(r, 0, 2));
                ++rows;
            }
            PQclear(r);
        }
        std::fclose(f);
        if (rows != calls) {
            state.SkipWithError("rows missing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * calls);
    PQfinish(conn);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Shared shared;
    shared.server = std::make_unique<BenchServer>();
    return runFigures(
        argc, argv, "report_pg", &reportGroupedByExtension, "postgres", &librarySelectWritten,
        shared,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(reportCalls())->Iterations(1)->Unit(benchmark::kMillisecond);
        },
        [](const FigureReporter &r) {
            std::vector<Figure> figures = r.timeRatio("report_pg", "report_pg", "postgres", 1.5);
            // The time counts only while the report's own memory stays under its bound.
            const double peak = r.counter("report_pg", "peak_mb");
            figures.front().met = figures.front().met && peak < 64;
            figures.front().target += ",peak<64MB(" + FigureReporter::number(peak) + "MB)";
            return figures;
        });
}
