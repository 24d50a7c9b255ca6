// Moving a million calls into the archive SANTARV, beside SQLite alone running the same
// INSERT ... SELECT and DELETE in one transaction with the page cache and pragmas the
// program's move sets.
#include "CallFiles.h"
#include "Figure.h"

#include "data/ConsoleUserInterface.h"
#include "data/HomeFolder.h"
#include "data/ParamStore.h"
#include "data/TVarneloDB.h"
#include "hotel/Archiving.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Every call of the table: CallFiles dates them in March 2024.
const QDate kUpTo(2024, 3, 28);
// The page cache the program's move asks for.
constexpr int kMoveCacheKb = 64 * 1024;

// A copy of the filled table for one run, made before the clock starts.
QString freshCopy(benchmark::State &state, CallFiles &files, const QTemporaryDir &dir)
{
    // Each run works on its own copy in the temporary folder, so no run sees rows an earlier run
    // moved; QFile::copy will not overwrite an existing file, so the last run's copy is removed
    // first.
    const QString copy = dir.filePath(QStringLiteral("work.db"));
    QFile::remove(copy);
    // The run's argument is the number of calls, and it also picks which filled file to copy.
    if (!QFile::copy(files.path(int(state.range(0))), copy))
        state.SkipWithError("the calls file could not be copied");
    return copy;
}

// The copy, the connection and the parameters are made with the clock paused, so only
// archive(kUpTo) and nothing before it is timed.
void archive(benchmark::State &state, CallFiles &files)
{
    QTemporaryDir dir;
    HomeFolder home(dir.path());
    ConsoleUserInterface ui;
    for (auto _ : state) {
        state.PauseTiming();
        ConnectionSettings settings;
        settings.filePath = freshCopy(state, files, dir);
        TVarneloDB db(QStringLiteral("bench"));
        db.BuildConnectionString(settings);
        if (Status s = db.open(); !s) {
            state.SkipWithError(qPrintable(s.error()));
            break;
        }
        ParamStore params(&db, &ui, &home);
        Archiving archiving(db, params);
        state.ResumeTiming();
        const Result<qint64> moved = archiving.archive(kUpTo);
        // Every call is dated on or before kUpTo, so the count moved must equal the argument: with
        // a million calls, a million must move.
        if (!moved || *moved != state.range(0)) {
            state.SkipWithError(moved ? "calls not moved" : qPrintable(moved.error()));
            break;
        }
        // Closing is kept off the clock here and in sqliteAlone, so both sides time the move
        // alone.
        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
}

void sqliteAlone(benchmark::State &state, CallFiles &files)
{
    QTemporaryDir dir;
    const QString list = QStringLiteral("TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,[NOTE],AKTARILDI,KCN");
    const QString upTo = Dialect::create(Dialect::Engine::Sqlite)->dateLiteral(kUpTo);
    const QStringList pragmas
        = Dialect::create(Dialect::Engine::Sqlite)->bulkMoveBeginSql(kMoveCacheKb);
    // %1 appears twice and %2 twice, so the column list and cut-off date are the same in the
    // INSERT and in both WHERE clauses.
    const QByteArray sql = (pragmas.join(QStringLiteral("; ")) + QStringLiteral("; BEGIN IMMEDIATE; INSERT INTO SANTARV (%1) SELECT %1 FROM "
                                          "SANTRAL WHERE TARIH <= %2 ORDER BY NO; DELETE FROM "
                                          "SANTRAL WHERE TARIH <= %2; COMMIT;")
                                   .arg(list, upTo))
                               .toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray file = freshCopy(state, files, dir).toLocal8Bit();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        state.ResumeTiming();
        char *error = nullptr;
        // sqlite3_changes reports the last INSERT, UPDATE or DELETE, here the DELETE, so it counts
        // the calls removed from SANTRAL.
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK
            || sqlite3_changes(db) != state.range(0)) {
            state.SkipWithError(error ? error : "calls not moved");
            sqlite3_free(error);
            sqlite3_close(db);
            break;
        }
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CallFiles files;
    return runFigures(
        argc, argv, "archive", &archive, &sqliteAlone, files,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(benchCalls())->Iterations(2)->Unit(benchmark::kMillisecond);
        },
        [](const FigureReporter &r) { return r.timeRatio("archive", "archive", "sqlite", 1.2); });
}
