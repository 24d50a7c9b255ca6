// Millions of calls moved into the archive SANTARV on PostgreSQL by the program's archiving
// while a capture workstation stores the exchange's lines (40 a second, through the whole
// line pass) into the same database; beside the engine's own client running the same move
// in one statement and one transaction, with the same workstation capturing. Every run
// starts from the same copy of the calls; afterwards every line must be stored once and
// every old call be in the archive once.
#include "BenchServer.h"
#include "BenchSite.h"
#include "Figure.h"
#include "Percentiles.h"

#include "data/ConsoleUserInterface.h"
#include "data/HomeFolder.h"
#include "data/ParamStore.h"
#include "hotel/Archiving.h"
#include "main/DemoHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Every call of the table: CallRow dates them in March 2024, the captured ones are later.
const QDate kUpTo(2024, 3, 28);
const QString kWork = QStringLiteral("santral_bench_archive_work");
// The pace of an exchange, and lines enough for the longest move.
constexpr int kLineMs = 25;
constexpr int kMostLines = 100000;

// The calls moved: SANTRAL_BENCH_CALLS, else two million. Ten million take the engine alone
// nine minutes to move on the 2-core machine, twenty for the figure: more than every other
// figure together.
int archiveCalls()
{
    const int wanted = qEnvironmentVariableIntValue("SANTRAL_BENCH_CALLS");
    return wanted > 0 ? wanted : 2000000;
}

// The capture workstation, a program of its own: made ready it says "ready", on "go" feeds a
// line every 25 ms (those whose time came, together, as a serial port hands them over) until
// "stop", then waits for its spool to empty and says
// "done <station> <last number> <waiting> <lines> <p50 ms> <p99 ms> <longest ms>", each
// line's time counted from when it was due to its commit.
int station(const QStringList &words)
{
    BenchSite site(words);
    const QList<QByteArray> lines = BenchSite::callLines(kMostLines);
    std::vector<Clock::time_point> due;
    std::vector<double> latencies;
    QObject::connect(&site.dm().lineStore(), &LineStore::linesDone, [&](int count) {
        const auto now = Clock::now();
        for (int i = 0; i < count && latencies.size() < due.size(); ++i)
            latencies.push_back(
                std::chrono::duration<double>(now - due[latencies.size()]).count());
    });
    std::printf("ready\n");
    std::fflush(stdout);
    std::string word;
    std::getline(std::cin, word);
    std::atomic<bool> stop = false;
    std::thread told([&stop] {
        std::string stopWord;
        std::getline(std::cin, stopWord);
        stop = true;
    });

    const auto begin = Clock::now();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (stop) {
            QCoreApplication::quit();
            return;
        }
        QByteArray arrived;
        for (auto at = begin + std::chrono::milliseconds(kLineMs * qint64(due.size()));
             at <= Clock::now() && due.size() < size_t(lines.size());
             at += std::chrono::milliseconds(kLineMs)) {
            arrived += lines.at(qsizetype(due.size()));
            due.push_back(at);
        }
        if (!arrived.isEmpty())
            site.dm().linePass().ComPortRxFlag(arrived);
    });
    tick.start(5);
    QCoreApplication::exec();
    tick.stop();
    told.join();
    QElapsedTimer waited;
    waited.start();
    while ((site.dm().lineStore().waiting() > 0 || latencies.size() < due.size())
        && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    std::printf("done %s %lld %d %zu %.3f %.3f %.3f\n",
        qPrintable(site.dm().lineStore().station()),
        qlonglong(site.dm().lineStore().spool()->lastNumber()),
        site.dm().lineStore().waiting(), due.size(), percentile(latencies, 0.5) * 1000,
        percentile(latencies, 0.99) * 1000, percentile(latencies, 1.0) * 1000);
    std::fflush(stdout);
    return 0;
}

struct Shared
{
    std::unique_ptr<BenchServer> server;
    QString source;
};

// The demo hotel with `calls` old calls, made once and kept with the server.
QString sourceDatabase(const BenchServer &server, int calls)
{
    const QString name = QStringLiteral("santral_bench_archive_%1").arg(calls);
    if (server.made(name)) {
        server.upgrade(name);
        return name;
    }
    server.recreate(name);
    BenchSite::makeServerHotel(server.settings(name));
    PGconn *conn = server.connect(name);
    BenchServer::copyCalls(conn, calls);
    BenchServer::markMade(conn);
    PQfinish(conn);
    return name;
}

// A workstation's answer, split into words; empty when it failed.
QStringList answer(QProcess &p, const char *expected, int timeoutMs)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(timeoutMs))
            return {};
    const QStringList words = QString::fromUtf8(p.readLine()).simplified().split(QLatin1Char(' '));
    return words.value(0) == QLatin1String(expected) ? words : QStringList();
}

// One run: a fresh copy of the calls, the workstation capturing, `move` timed (it returns
// the calls it moved, or -1 with `failure` set), then every line and call checked.
template <class Move>
void run(benchmark::State &state, Shared &shared, const Move &move)
{
    const BenchServer &server = *shared.server;
    const qint64 calls = state.range(0);
    std::vector<double> p50, p99, longest;
    double lines = 0;
    for (auto _ : state) {
        server.copy(shared.source, kWork);
        QProcess capture;
        capture.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        capture.start(QCoreApplication::applicationFilePath(),
            QStringList { QStringLiteral("--station") }
                + DemoHome::serverWords(server.settings(kWork)));
        if (answer(capture, "ready", 120000).isEmpty()) {
            state.SkipWithError("the workstation did not start");
            return;
        }
        capture.write("go\n");
        capture.waitForBytesWritten(10000);
        // The workstation is capturing before the move starts.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::string failure;
        const auto start = Clock::now();
        const qint64 moved = move(server, failure);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        capture.write("stop\n");
        capture.waitForBytesWritten(10000);
        const QStringList done = answer(capture, "done", 120000);
        capture.waitForFinished(30000);
        if (moved != calls) {
            state.SkipWithError(failure.empty() ? "calls not moved" : failure.c_str());
            return;
        }
        if (done.size() < 8 || done.at(3).toInt() != 0) {
            state.SkipWithError("the workstation's lines were left waiting");
            return;
        }

        // Every line stored once and claimed; every old call in the archive once.
        PGconn *conn = server.connect(kWork);
        const QByteArray name = done.at(1).toUtf8();
        const char *values[] = { name.constData() };
        PGresult *claimed = PQexecParams(conn, "SELECT SIRANO FROM SATIRSIRA WHERE ISTASYON = $1",
            1, nullptr, values, nullptr, nullptr, 0);
        const bool whole = PQresultStatus(claimed) == PGRES_TUPLES_OK && PQntuples(claimed) == 1
            && std::stoll(PQgetvalue(claimed, 0, 0)) == done.at(2).toLongLong();
        PQclear(claimed);
        // The old calls' dead rows are not read again: the captured ones are found by day.
        const qint64 archived = BenchServer::count(conn, "SELECT COUNT(*) FROM SANTARV");
        const qint64 twice = BenchServer::count(conn,
            "SELECT COUNT(*) FROM (SELECT 1 FROM SANTRAL WHERE TARIH > '2024-03-28' GROUP BY "
            "TARIH, SAAT, ICHAT, ARANANNO, SURE HAVING COUNT(*) > 1) d");
        PQfinish(conn);
        server.drop(kWork);
        if (!whole || archived != calls || twice != 0) {
            state.SkipWithError("lines or calls lost or doubled");
            return;
        }
        lines += done.at(4).toDouble();
        p50.push_back(done.at(5).toDouble());
        p99.push_back(done.at(6).toDouble());
        longest.push_back(done.at(7).toDouble());
    }
    state.counters["lines"] = lines;
    state.counters["p50_ms"] = percentile(p50, 0.5);
    state.counters["p99_ms"] = percentile(p99, 1.0);
    state.counters["longest_ms"] = percentile(longest, 1.0);
}

void programMove(benchmark::State &state, Shared &shared)
{
    QTemporaryDir dir;
    HomeFolder home(dir.path());
    ConsoleUserInterface ui;
    run(state, shared, [&](const BenchServer &server, std::string &failure) -> qint64 {
        TVarneloDB db(QStringLiteral("bench"));
        db.BuildConnectionString(server.settings(kWork));
        if (Status s = db.open(); !s) {
            failure = s.error().toStdString();
            return -1;
        }
        ParamStore params(&db, &ui, &home);
        const Result<qint64> moved = Archiving(db, params).archive(kUpTo);
        if (!moved)
            failure = moved.error().toStdString();
        db.close();
        return moved ? *moved : -1;
    });
}

// The move as one statement of the engine, in one transaction with the program's time limit.
void postgresMove(benchmark::State &state, Shared &shared)
{
    const auto dialect = Dialect::create(Dialect::Engine::Postgres);
    const QString columns
        = QStringLiteral("TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,[NOTE],AKTARILDI,KCN");
    const std::string sql = dialect
                                ->translate(dialect
                                        ->moveRowsSql(QStringLiteral("SANTRAL"),
                                            QStringLiteral("SANTARV"), columns,
                                            QStringLiteral("TARIH <= ") + dialect->dateLiteral(kUpTo),
                                            QStringLiteral("NO"))
                                        .constFirst())
                                .toStdString();
    const std::string limit = dialect->statementTimeoutSql(1800 * 1000, true).toStdString();
    run(state, shared, [&](const BenchServer &server, std::string &failure) -> qint64 {
        PGconn *conn = server.connect(kWork);
        BenchServer::exec(conn, "BEGIN");
        BenchServer::exec(conn, limit);
        PGresult *r = PQexec(conn, sql.c_str());
        qint64 moved = -1;
        if (PQresultStatus(r) == PGRES_COMMAND_OK)
            moved = std::stoll(PQcmdTuples(r));
        else
            failure = PQerrorMessage(conn);
        PQclear(r);
        BenchServer::exec(conn, moved >= 0 ? "COMMIT" : "ROLLBACK");
        PQfinish(conn);
        return moved;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--station") {
        QStringList words;
        for (int i = 2; i < argc; ++i)
            words << QString::fromLocal8Bit(argv[i]);
        return station(words);
    }
    Shared shared;
    shared.server = std::make_unique<BenchServer>();
    shared.source = sourceDatabase(*shared.server, archiveCalls());
    return runFigures(
        argc, argv, "archive_pg", &programMove, "postgres", &postgresMove, shared,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(archiveCalls())->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        },
        [](const FigureReporter &r) -> std::vector<Figure> {
            std::vector<Figure> out = r.timeRatio("archive_pg", "archive_pg", "postgres", 1.2);
            // The capture's 99th percentile while the program moves, beside the same while
            // the engine alone moves.
            Figure capture { "archive_pg_capture", r.counter("archive_pg", "p99_ms"),
                r.counter("postgres", "p99_ms"), "ms" };
            capture.target = "p99<1000ms(p50="
                + FigureReporter::number(r.counter("archive_pg", "p50_ms")) + "ms)";
            capture.met = capture.ours < 1000;
            out.push_back(capture);
            return out;
        });
}
