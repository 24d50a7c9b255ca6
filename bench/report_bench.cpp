// The text report engine over a calls table grouped by extension (SANTRAL_BENCH_CALLS calls,
// ten million unless told), beside SQLite alone running the same SELECT and writing its rows,
// as its own shell does in list mode.
#include "CallFiles.h"
#include "GroupedReport.h"

#include "data/NewDatabase.h"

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

// Times the report engine. It opens the calls file for this count through Qt's SQLite driver under
// the connection name "bench", and GroupedReport::run runs the timed loop over that connection.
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
    GroupedReport::run(state, db, out);
    db.close();
    // The handle is emptied before removeDatabase so that no QSqlDatabase still refers to the
    // "bench" connection when it is removed.
    db = {};
    QSqlDatabase::removeDatabase("bench");
}

// The baseline runs the same SELECT text through the SQLite C API on a read-only handle. Each
// iteration rewrites the output file with the three columns joined by '|', one row per line.
void sqliteSelectWritten(benchmark::State &state, CallFiles &files)
{
    const int calls = int(state.range(0));
    const QByteArray file = files.path(calls).toLocal8Bit();
    const QByteArray out = files.outPath().toLocal8Bit();
    const QByteArray select = GroupedReport::kSelect.toUtf8();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        std::FILE *f = std::fopen(out.constData(), "w");
        sqlite3_stmt *stmt = nullptr;
        // The statement is prepared inside the loop, so each iteration also pays for compiling it.
        sqlite3_prepare_v2(db, select.constData(), -1, &stmt, nullptr);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::fprintf(f, "%s|%s|%s\n", sqlite3_column_text(stmt, 0),
                sqlite3_column_text(stmt, 1), sqlite3_column_text(stmt, 2));
            ++rows;
        }
        sqlite3_finalize(stmt);
        std::fclose(f);
        // The SELECT must give exactly one row per call; any other count skips the benchmark and
        // leaves the loop.
        if (rows != calls) {
            state.SkipWithError("rows missing");
            break;
        }
    }
    // Items are calls, so the rate is calls per second: for example, 3 iterations over 10,000,000
    // calls count 30,000,000 items.
    state.SetItemsProcessed(state.iterations() * calls);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CallFiles files;
    // Both functions get the same CallFiles, so they read the same file for each count. The last
    // callback names the two runs "report" and "sqlite" for GroupedReport::figures.
    return runFigures(
        argc, argv, "report", &reportGroupedByExtension, &sqliteSelectWritten, files,
        &GroupedReport::settings,
        [](const FigureReporter &r) { return GroupedReport::figures(r, "report", "sqlite"); });
}
