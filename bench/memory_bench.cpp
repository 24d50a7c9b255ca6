// The resident memory of a headless feed of a million lines (peak, and growth between the
// first and the last hundred thousand), beside SQLite alone inserting the same rows. The
// site lives in memory (/dev/shm where there is one): the figure is about our memory, and
// a million durable commits on a disk would take hours.
#include "BenchSite.h"
#include "Figure.h"
#include "Memory.h"

#include "data/NewDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>

namespace {

constexpr int kStretch = 100000;

int benchLines()
{
    const int wanted = qEnvironmentVariableIntValue("SANTRAL_BENCH_CALLS");
    return wanted > 0 ? wanted : 1000000;
}

QString memoryFolder()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QString();
}

// The baseline, in a process of its own so that only SQLite's memory counts: copies the
// calls of `from` into `to` a row and a transaction at a time, then prints its peak.
int sqliteAlone(const char *from, const char *to)
{
    sqlite3 *in = nullptr;
    sqlite3 *out = nullptr;
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *write = nullptr;
    if (sqlite3_open_v2(from, &in, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_open_v2(to, &out, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(in, "SELECT * FROM SANTRAL", -1, &read, nullptr) != SQLITE_OK)
        return 1;
    std::string insert = "INSERT INTO SANTRAL VALUES (";
    for (int i = 0; i < sqlite3_column_count(read); ++i)
        insert += i ? ",?" : "?";
    insert += ")";
    if (sqlite3_prepare_v2(out, insert.c_str(), -1, &write, nullptr) != SQLITE_OK)
        return 1;
    while (sqlite3_step(read) == SQLITE_ROW) {
        sqlite3_exec(out, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < sqlite3_column_count(read); ++i)
            sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
        if (sqlite3_step(write) != SQLITE_DONE)
            return 1;
        sqlite3_reset(write);
        sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(in);
    sqlite3_close(out);
    std::printf("%f\n", Memory::peakMb());
    return 0;
}

struct Fed
{
    QString databaseCopy;
    QTemporaryDir keep { memoryFolder().isEmpty() ? QDir::tempPath() + "/santral-XXXXXX"
                                                  : memoryFolder() + "/santral-XXXXXX" };
};

void headlessFeed(benchmark::State &state, Fed &fed)
{
    const int total = int(state.range(0));
    for (auto _ : state) {
        BenchSite site(memoryFolder());
        double afterFirst = 0;
        constexpr int kBatch = 1000;
        // Lines are made as they are fed: a million held at once would be the figure.
        for (int at = 0; at < total; at += kBatch) {
            QByteArray chunk;
            for (const QByteArray &line : BenchSite::lines(std::min(kBatch, total - at), quint32(at)))
                chunk += line;
            for (qsizetype from = 0; from < chunk.size(); from += 2048)
                site.dm().linePass().ComPortRxFlag(chunk.mid(from, 2048));
            if (at + kBatch == kStretch)
                afterFirst = Memory::currentMb();
        }
        state.counters["peak_mb"] = Memory::peakMb();
        state.counters["growth_mb"] = afterFirst > 0 ? Memory::currentMb() - afterFirst : 0;
        state.counters["calls"] = double(site.storedCalls());
        fed.databaseCopy = fed.keep.filePath(QStringLiteral("fed.db"));
        QFile::remove(fed.databaseCopy);
        QFile::copy(site.databasePath(), fed.databaseCopy);
    }
}

void sqliteFeed(benchmark::State &state, Fed &fed)
{
    if (fed.databaseCopy.isEmpty()) {
        state.SkipWithError("the feed did not run");
        return;
    }
    for (auto _ : state) {
        ConnectionSettings settings;
        settings.filePath = fed.keep.filePath(QStringLiteral("alone.db"));
        QFile::remove(settings.filePath);
        if (Status s = createNewDatabase(settings); !s) {
            state.SkipWithError(qPrintable(s.error()));
            return;
        }
        QProcess alone;
        alone.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--sqlite-alone"), fed.databaseCopy, settings.filePath });
        if (!alone.waitForFinished(-1) || alone.exitCode() != 0) {
            state.SkipWithError("SQLite alone failed");
            return;
        }
        state.counters["peak_mb"] = alone.readAllStandardOutput().trimmed().toDouble();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--sqlite-alone") == 0)
        return sqliteAlone(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    Fed fed;
    return runFigures(
        argc, argv, "memory", &headlessFeed, &sqliteFeed, fed,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(benchLines())->Iterations(1)->Unit(benchmark::kSecond);
        },
        [](const FigureReporter &r) -> std::vector<Figure> {
            Figure f { "memory", r.counter("memory", "peak_mb"), r.counter("sqlite", "peak_mb"),
                "MB" };
            const double growth = r.counter("memory", "growth_mb");
            f.target = "peak<64MB,growth<1MB(" + FigureReporter::number(growth) + "MB)";
            f.met = f.ours < 64 && growth < 1;
            return { f };
        });
}
