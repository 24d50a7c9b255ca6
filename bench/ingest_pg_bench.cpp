// Four capture workstations feeding one PostgreSQL database at once, each its own program
// with its own home and spool, calls a second in all through the whole line pass with durable
// commits; beside four clients of the engine's own library inserting the same rows with a
// prepared statement, in the same transactions as the workstations committed them. After the
// run every workstation's lines must be done once: its last number claimed, nothing left in
// its spool, no call stored twice.
#include "BenchServer.h"
#include "BenchSite.h"
#include "Figure.h"

#include "data/NewDatabase.h"
#include "pipeline/LineStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// SANTRAL_BENCH_STATIONS, else four.
const int kStations = qEnvironmentVariableIntValue("SANTRAL_BENCH_STATIONS") > 0
    ? qEnvironmentVariableIntValue("SANTRAL_BENCH_STATIONS")
    : 4;
const QString kDatabase = QStringLiteral("santral_bench_ingest");
const QString kAloneDatabase = QStringLiteral("santral_bench_ingest_alone");
const char *kColumns = "TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,NOTE,AKTARILDI,KCN";

// One workstation, run as a program of its own: made ready, it says "ready", waits for "go"
// on its input, feeds its lines, waits until the spool is empty and says what it did:
// "done <station> <last number> <waiting> <lines of each commit...>".
int station(const QStringList &words, int lines, quint32 seed)
{
    BenchSite site(words);
    site.warmUp(9000 + seed);
    std::vector<int> groups;
    QObject::connect(&site.dm().lineStore(), &LineStore::linesDone,
        [&groups](int count) { groups.push_back(count); });
    const QList<QByteArray> pieces = BenchSite::chunks(BenchSite::lines(lines, seed));
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    for (const QByteArray &piece : pieces)
        site.dm().linePass().ComPortRxFlag(piece);
    // Lines another workstation's lock kept waiting are tried again by the retry timer.
    QElapsedTimer waited;
    waited.start();
    while (site.dm().lineStore().waiting() > 0 && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QString done = QStringLiteral("done %1 %2 %3")
                       .arg(site.dm().lineStore().station())
                       .arg(site.dm().lineStore().spool()->lastNumber())
                       .arg(site.dm().lineStore().waiting());
    for (int g : groups)
        done += QStringLiteral(" %1").arg(g);
    std::printf("%s\n", qPrintable(done));
    std::fflush(stdout);
    return 0;
}

struct Shared
{
    std::unique_ptr<BenchServer> server;
    // The commits of each workstation, in lines.
    std::vector<std::vector<int>> groups;
    // The highest call number stored before the run (the workstations' warm-up).
    qint64 warmedUpTo = 0;
    std::string failure;
};

struct Report
{
    QString station;
    qint64 lastNumber = 0;
    int waiting = 0;
    std::vector<int> groups;
};

// A workstation's answer, or an empty station when it failed.
Report readLine(QProcess &p, const char *expected, int timeoutMs)
{
    Report r;
    while (!p.canReadLine())
        if (!p.waitForReadyRead(timeoutMs))
            return r;
    const QStringList words = QString::fromUtf8(p.readLine()).simplified().split(QLatin1Char(' '));
    if (words.value(0) != QLatin1String(expected))
        return r;
    r.station = words.value(1, QStringLiteral("-"));
    r.lastNumber = words.value(2).toLongLong();
    r.waiting = words.value(3).toInt();
    for (qsizetype i = 4; i < words.size(); ++i)
        r.groups.push_back(words.at(i).toInt());
    return r;
}

void fourStations(benchmark::State &state, Shared &shared)
{
    const BenchServer &server = *shared.server;
    const int lines = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        server.recreate(kDatabase);
        const QStringList words = BenchSite::makeServerHotel(server.settings(kDatabase));
        std::vector<std::unique_ptr<QProcess>> stations;
        for (int i = 0; i < kStations; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                QStringList { QStringLiteral("--station"), QString::number(lines),
                    QString::number(11 + i) }
                    + words);
            stations.push_back(std::move(p));
        }
        for (auto &p : stations)
            if (readLine(*p, "ready", 120000).station.isEmpty()) {
                state.SkipWithError("a workstation did not start");
                return;
            }
        // The calls of the workstations' warm-up are neither counted nor written again.
        PGconn *before = server.connect(kDatabase);
        shared.warmedUpTo = BenchServer::count(before, "SELECT COALESCE(MAX(NO), 0) FROM SANTRAL");
        const qint64 warmed = BenchServer::count(before, "SELECT COUNT(*) FROM SANTRAL");
        PQfinish(before);
        state.ResumeTiming();
        for (auto &p : stations)
            p->write("go\n");
        // All at once: a write waits in the QProcess until handed over.
        for (auto &p : stations)
            p->waitForBytesWritten(10000);
        std::vector<Report> reports;
        for (auto &p : stations)
            reports.push_back(readLine(*p, "done", 300000));
        state.PauseTiming();
        for (auto &p : stations)
            p->waitForFinished(30000);

        // Every line done once: each workstation's last number claimed, its spool empty, no
        // call stored twice.
        PGconn *conn = server.connect(kDatabase);
        shared.groups.clear();
        for (const Report &r : reports) {
            if (r.station.isEmpty() || r.waiting != 0) {
                shared.failure = "a workstation's lines were left waiting";
                break;
            }
            const QByteArray name = r.station.toUtf8();
            const char *values[] = { name.constData() };
            PGresult *claimed = PQexecParams(conn,
                "SELECT SIRANO FROM SATIRSIRA WHERE ISTASYON = $1", 1, nullptr, values, nullptr,
                nullptr, 0);
            const bool ok = PQresultStatus(claimed) == PGRES_TUPLES_OK && PQntuples(claimed) == 1
                && std::stoll(PQgetvalue(claimed, 0, 0)) == r.lastNumber;
            PQclear(claimed);
            if (!ok) {
                shared.failure = "a workstation's last line is not claimed: lines lost";
                break;
            }
            shared.groups.push_back(r.groups);
        }
        const qint64 calls = BenchServer::count(conn, "SELECT COUNT(*) FROM SANTRAL");
        const qint64 twice = BenchServer::count(conn,
            "SELECT COUNT(*) FROM (SELECT 1 FROM SANTRAL WHERE NO > "
                + std::to_string(shared.warmedUpTo)
                + " GROUP BY TARIH, SAAT, ICHAT, ARANANNO, SURE HAVING COUNT(*) > 1) d");
        PQfinish(conn);
        if (twice != 0)
            shared.failure = "calls stored twice";
        if (!shared.failure.empty()) {
            state.SkipWithError(shared.failure.c_str());
            return;
        }
        state.counters["calls"] = double(calls - warmed);
        state.ResumeTiming();
    }
}

// The rows the workstations stored, read back as text; the baseline writes them again.
struct Rows
{
    int columns = 0;
    std::vector<std::vector<std::string>> values;
    std::vector<std::vector<bool>> nulls;
};

Rows readRows(const BenchServer &server, qint64 afterNo)
{
    Rows rows;
    PGconn *conn = server.connect(kDatabase);
    PGresult *r = PQexec(conn, (std::string("SELECT ") + kColumns + " FROM SANTRAL WHERE NO > "
                                   + std::to_string(afterNo) + " ORDER BY NO").c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        qFatal("%s", PQerrorMessage(conn));
    rows.columns = PQnfields(r);
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<std::string> values;
        std::vector<bool> nulls;
        for (int c = 0; c < rows.columns; ++c) {
            nulls.push_back(PQgetisnull(r, i, c));
            values.emplace_back(PQgetvalue(r, i, c));
        }
        rows.values.push_back(std::move(values));
        rows.nulls.push_back(std::move(nulls));
    }
    PQclear(r);
    PQfinish(conn);
    return rows;
}

// One client: the rows from `from` to `to`, `groups` rows a transaction (as many as its
// workstation's lines, so never fewer rows per commit than the workstation had), one
// prepared insert.
void client(const BenchServer &server, const Rows &rows, size_t from, size_t to,
    const std::vector<int> &groups)
{
    PGconn *conn = server.connect(kAloneDatabase);
    std::string insert = std::string("INSERT INTO SANTRAL (") + kColumns + ") VALUES (";
    for (int c = 0; c < rows.columns; ++c)
        insert += (c ? ",$" : "$") + std::to_string(c + 1);
    insert += ")";
    PGresult *prepared = PQprepare(conn, "ins", insert.c_str(), rows.columns, nullptr);
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
        qFatal("%s", PQerrorMessage(conn));
    PQclear(prepared);
    size_t at = from;
    std::vector<const char *> params(size_t(rows.columns));
    for (size_t g = 0; at < to; ++g) {
        const int group = g < groups.size() ? groups[g] : int(to - at);
        BenchServer::exec(conn, "BEGIN");
        for (int n = 0; n < group && at < to; ++n, ++at) {
            for (int c = 0; c < rows.columns; ++c)
                params[size_t(c)] = rows.nulls[at][size_t(c)] ? nullptr : rows.values[at][size_t(c)].c_str();
            PGresult *r = PQexecPrepared(conn, "ins", rows.columns, params.data(), nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("%s", PQerrorMessage(conn));
            PQclear(r);
        }
        BenchServer::exec(conn, "COMMIT");
    }
    PQfinish(conn);
}

void fourClients(benchmark::State &state, Shared &shared)
{
    if (shared.groups.size() != size_t(kStations)) {
        state.SkipWithError("the workstations did not run");
        return;
    }
    const BenchServer &server = *shared.server;
    const Rows rows = readRows(server, shared.warmedUpTo);
    // Each client takes a quarter of the rows.
    const size_t total = rows.values.size();
    for (auto _ : state) {
        state.PauseTiming();
        server.recreate(kAloneDatabase);
        if (Status s = createNewDatabase(server.settings(kAloneDatabase)); !s) {
            state.SkipWithError(qPrintable(s.error()));
            return;
        }
        state.ResumeTiming();
        std::vector<std::thread> clients;
        for (int i = 0; i < kStations; ++i)
            clients.emplace_back(client, std::cref(server), std::cref(rows),
                total * size_t(i) / kStations, total * size_t(i + 1) / kStations,
                std::cref(shared.groups[size_t(i)]));
        for (std::thread &t : clients)
            t.join();
    }
    state.counters["calls"] = double(rows.values.size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 3 && std::string(argv[1]) == "--station") {
        QStringList words;
        for (int i = 4; i < argc; ++i)
            words << QString::fromLocal8Bit(argv[i]);
        return station(words, std::atoi(argv[2]), quint32(std::atoi(argv[3])));
    }
    Shared shared;
    shared.server = std::make_unique<BenchServer>();
    const int code = runFigures(
        argc, argv, "ingest_pg", &fourStations, "postgres", &fourClients, shared,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(BenchSite::benchLines())->Iterations(1)->Unit(benchmark::kMillisecond);
        },
        [](const FigureReporter &r) -> std::vector<Figure> {
            // Calls a second, ours over the engine's: higher is better here.
            Figure f { "ingest_pg", r.counter("ingest_pg", "calls") / r.seconds.at("ingest_pg"),
                r.counter("postgres", "calls") / r.seconds.at("postgres"), "calls/s" };
            f.target = ">=0.5,no-line-lost-or-doubled";
            f.met = f.ratio >= 0.5;
            return { f };
        });
    shared.server->drop(kDatabase);
    shared.server->drop(kAloneDatabase);
    return code;
}
