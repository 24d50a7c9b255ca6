// The text report engine over the calls of a PostgreSQL database grouped by extension
// (SANTRAL_BENCH_CALLS calls, ten million unless told), its rows streamed from the server to
// the file; beside the engine's own client library running the same SELECT a row at a time
// and writing its rows, as psql does with FETCH_COUNT.
#include "BenchServer.h"
#include "GroupedReport.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// State handed from the report benchmark to the library benchmark: the server, the database the
// report used, and a temporary folder for the output file.
struct Shared
{
    std::unique_ptr<BenchServer> server;
    // Empty until reportGroupedByExtension has run, and librarySelectWritten skips while it is
    // empty, so the report must run first for the library figures to exist.
    QString database;
    QTemporaryDir dir;
    // Both benchmarks write this one file, and each iteration replaces it.
    QString out() const { return dir.filePath(QStringLiteral("out.txt")); }
};

void reportGroupedByExtension(benchmark::State &state, Shared &shared)
{
    const int calls = int(state.range(0));
    // Stored so that librarySelectWritten queries the same database the report read for this
    // count.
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
        GroupedReport::run(state, db, shared.out());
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
    const QByteArray select = GroupedReport::kSelect.toUtf8();
    PGconn *conn = shared.server->connect(shared.database);
    for (auto _ : state) {
        std::FILE *f = std::fopen(out.constData(), "w");
        int rows = 0;
        // Single-row mode must be set right after PQsendQuery, before the first PQgetResult. Each
        // row then arrives as its own PGRES_SINGLE_TUPLE result rather than the whole set held at
        // once.
        if (PQsendQuery(conn, select.constData()) != 1 || PQsetSingleRowMode(conn) != 1) {
            state.SkipWithError(PQerrorMessage(conn));
            std::fclose(f);
            break;
        }
        // PQgetResult returns null once the query is finished. The closing result, with no row, is
        // cleared without being counted.
        while (PGresult *r = PQgetResult(conn)) {
            if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                std::fprintf(f, "%s|%s|%s\n", PQgetvalue(r, 0, 0), PQgetvalue(r, 0, 1),
                    PQgetvalue(r, 0, 2));
                ++rows;
            }
            PQclear(r);
        }
        std::fclose(f);
        // Any count other than one row per call skips the benchmark and ends the loop.
        if (rows != calls) {
            state.SkipWithError("rows missing");
            break;
        }
    }
    // Items are calls, so the reported rate is calls per second.
    state.SetItemsProcessed(state.iterations() * calls);
    PQfinish(conn);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Shared shared;
    shared.server = std::make_unique<BenchServer>();
    // The one Shared object goes to both functions, which is how the library run finds the
    // database the report filled.
    return runFigures(
        argc, argv, "report_pg", &reportGroupedByExtension, "postgres", &librarySelectWritten,
        shared,
        &GroupedReport::settings,
        [](const FigureReporter &r) { return GroupedReport::figures(r, "report_pg", "postgres"); });
}
