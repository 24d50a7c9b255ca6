// The first page of the calls list on PostgreSQL over SANTRAL_BENCH_CALLS calls (ten million
// unless told), for 200 conditions typed in the filter row as people type them (an extension,
// a date range, the start of a dialled number, a room's calls over its stay), through the
// table screen's model; beside the engine's own client library running the same statement
// with the same values, each side on a server started afresh. Each side's 50th and 99th
// percentile over the 200.
#include "BenchServer.h"
#include "Figure.h"
#include "Percentiles.h"

#include "data/ConsoleUserInterface.h"
#include "data/TDDSet.h"
#include "data/TVarneloDB.h"
#include "forms/ListQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPage = 100;
constexpr int kFilters = 200;

// The calls of the table: SANTRAL_BENCH_CALLS, else ten million.
int listCalls()
{
    const int wanted = qEnvironmentVariableIntValue("SANTRAL_BENCH_CALLS");
    return wanted > 0 ? wanted : 10000000;
}

struct Typed
{
    QString field;
    ColumnType type;
    QString text;
};

// The filter rows typed, always the same ones: a quarter of each kind.
std::vector<std::vector<Typed>> typedFilters(int calls)
{
    QRandomGenerator random(31);
    const auto day = [&random](int from) {
        return QDate(2024, 3, from).toString(QStringLiteral("dd.MM.yyyy"));
    };
    std::vector<std::vector<Typed>> out;
    for (int i = 0; i < kFilters; ++i) {
        const QString extension = QString::number(100 + random.bounded(kExtensions));
        const int first = 1 + random.bounded(20);
        const QString range = day(first) + QLatin1Char('~') + day(first + random.bounded(8));
        switch (i % 4) {
        case 0:
            out.push_back({ { "ICHAT", ColumnType::Text, extension } });
            break;
        case 1:
            out.push_back({ { "TARIH", ColumnType::Date, range } });
            break;
        case 2: {
            // The start of a number stored somewhere in the table, three to seven digits
            // after the city code.
            const QString number = QString::fromLatin1(CallRow(random.bounded(calls)).number);
            out.push_back({ { "ARANANNO", ColumnType::Text, number.left(7 + random.bounded(5)) } });
            break;
        }
        default:
            out.push_back({ { "ICHAT", ColumnType::Text, QLatin1Char('=') + extension },
                { "TARIH", ColumnType::Date, range } });
        }
    }
    return out;
}

struct Ran
{
    std::string sql; // with $1.. for the values
    std::vector<std::string> values;
    int rows = 0;
};

struct Shared
{
    std::unique_ptr<BenchServer> server;
    QString database;
    std::vector<Ran> ran;
};

void modelFirstPages(benchmark::State &state, Shared &shared)
{
    const int calls = int(state.range(0));
    shared.database = shared.server->calls(calls);
    shared.server->restart();
    TVarneloDB db(QStringLiteral("bench"));
    db.BuildConnectionString(shared.server->settings(shared.database));
    if (Status s = db.open(); !s) {
        state.SkipWithError(qPrintable(s.error()));
        return;
    }
    ConsoleUserInterface ui;
    const std::vector<std::vector<Typed>> filters = typedFilters(calls);
    std::vector<double> seconds;
    for (auto _ : state) {
        shared.ran.clear();
        seconds.clear();
        double total = 0;
        for (const std::vector<Typed> &filter : filters) {
            ListQuery q;
            q.setMaxRecords(1000);
            for (const Typed &t : filter)
                if (Status s = q.setColumnFilter(t.field, t.type, t.text); !s)
                    qFatal("%s", qPrintable(s.error()));
            TDDSet set(&db, &ui);
            set.eTableName = QStringLiteral("SANTRAL");
            set.ePacketRecords = kPage;
            q.apply(set);
            const auto start = std::chrono::steady_clock::now();
            if (Status s = set.Open(); !s) {
                state.SkipWithError(qPrintable(s.error()));
                return;
            }
            const double took
                = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds.push_back(took);
            total += took;
            // The statement as the model ran it, its named values numbered for the library.
            Ran r;
            QString sql = set.pageStatement(kPage + 1, 0);
            int n = 0;
            for (const ListQuery::Bind &b : q.binds()) {
                const QRegularExpression name(QLatin1Char(':') + b.name + QStringLiteral("\\b"));
                if (!sql.contains(name))
                    continue;
                sql.replace(name, QStringLiteral("$%1").arg(++n));
                const QVariant v = db.dialect().toDatabase(b.value);
                r.values.push_back(v.typeId() == QMetaType::QDate
                        ? v.toDate().toString(Qt::ISODate).toStdString()
                        : v.toString().toStdString());
            }
            r.sql = sql.toStdString();
            r.rows = set.RecordCount();
            shared.ran.push_back(std::move(r));
        }
        state.SetIterationTime(total);
    }
    countPercentiles(state, seconds);
}

void libraryFirstPages(benchmark::State &state, Shared &shared)
{
    if (shared.ran.empty()) {
        state.SkipWithError("the model did not run");
        return;
    }
    shared.server->restart();
    PGconn *conn = shared.server->connect(shared.database);
    std::vector<double> seconds;
    for (auto _ : state) {
        seconds.clear();
        double total = 0;
        for (const Ran &r : shared.ran) {
            std::vector<const char *> values;
            for (const std::string &v : r.values)
                values.push_back(v.c_str());
            const auto start = std::chrono::steady_clock::now();
            PGresult *result = PQexecParams(conn, r.sql.c_str(), int(values.size()), nullptr,
                values.data(), nullptr, nullptr, 0);
            const int rows = PQntuples(result);
            for (int i = 0; i < rows; ++i)
                for (int c = 0; c < PQnfields(result); ++c)
                    benchmark::DoNotOptimize(PQgetvalue(result, i, c));
            const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
            PQclear(result);
            const double took
                = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!ok || std::min(rows, kPage) != r.rows) {
                state.SkipWithError(ok ? "other rows than the model's" : PQerrorMessage(conn));
                PQfinish(conn);
                return;
            }
            seconds.push_back(took);
            total += took;
        }
        state.SetIterationTime(total);
    }
    PQfinish(conn);
    countPercentiles(state, seconds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Shared shared;
    shared.server = std::make_unique<BenchServer>();
    return runFigures(
        argc, argv, "list_pg", &modelFirstPages, "postgres", &libraryFirstPages, shared,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(listCalls())->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        },
        [](const FigureReporter &r) -> std::vector<Figure> {
            // The 99th percentile, ours against the library's.
            Figure f { "list_pg", r.counter("list_pg", "p99_ms"), r.counter("postgres", "p99_ms"),
                "ms" };
            f.target = "<=2,p99<200ms(p50=" + FigureReporter::number(r.counter("list_pg", "p50_ms"))
                + "ms/" + FigureReporter::number(r.counter("postgres", "p50_ms")) + "ms)";
            f.met = f.ratio <= 2 && f.ours < 200;
            return { f };
        });
}
