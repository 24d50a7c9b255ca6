// Pricing calls from a destination tariff of 60,000 prefixes: the tariff loaded into memory
// once per change (each round only asks whether the tables changed), beside SQLite alone
// finding the same longest valid prefix of each number with one indexed statement per call.
#include "Figure.h"

#include "data/ConsoleUserInterface.h"
#include "data/HomeFolder.h"
#include "data/NewDatabase.h"
#include "data/ParamStore.h"
#include "data/TVarneloDB.h"
#include "pipeline/CallPricer.h"
#include "pipeline/TariffBook.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

constexpr int kPrefixes = 60000;
constexpr int kCalls = 10000; // one iteration: the calls of a busy day

// The lookups a tariff memory would answer: NULL when the number is not in the tariff.
struct TariffFile
{
    QTemporaryDir dir;
    QString path;
    std::vector<std::string> numbers;
    QString error;

    TariffFile()
    {
        path = dir.filePath(QStringLiteral("tariff.db"));
        ConnectionSettings settings;
        settings.filePath = path;
        if (Status s = createNewDatabase(settings); !s) {
            error = s.error();
            return;
        }
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO HEDEFTARIFE (ONEK,ADI,SINIF,BANT,ILKSURE,ILKUCRET,ADIMSURE,"
                           "ADIMUCRET,ACILIS,ENAZ,DOVIZKODU) VALUES (?,?,?,'STD',60,?,60,?,0,0,'')",
                           -1, &insert, nullptr);
        std::mt19937 random(28);
        std::vector<std::string> prefixes;
        std::set<std::string> seen;
        // Distinct countries, cities and operators' ranges of 4 to 8 digits, as carriers'
        // lists are.
        while (int(prefixes.size()) < kPrefixes) {
            const int digits = 4 + int(random() % 5);
            std::string p = "0";
            for (int d = 1; d < digits; ++d)
                p += char('0' + random() % 10);
            if (!seen.insert(p).second)
                continue;
            prefixes.push_back(p);
            const double price = 0.01 * double(1 + random() % 100);
            sqlite3_bind_text(insert, 1, p.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, p.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, "ULUSLARARASI", -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 4, price);
            sqlite3_bind_double(insert, 5, price);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db,
                     "INSERT INTO TARIFEBANT (BANT,GUNTURU,BASSAAT,BITSAAT,CARPAN) VALUES "
                     "('STD','HAFTAICI','08:00:00','18:00:00',1),"
                     "('STD','HAFTAICI','18:00:00','08:00:00',0.5)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Nine in ten calls go to a listed destination, one in ten to no listed prefix.
        for (int i = 0; i < kCalls; ++i) {
            std::string n = i % 10 == 9 ? std::string("9") : prefixes[random() % prefixes.size()];
            while (n.size() < 11)
                n += char('0' + random() % 10);
            numbers.push_back(n);
        }
    }
};

ParsedCall callTo(const std::string &number)
{
    ParsedCall p;
    p.items.extension = QStringLiteral("101");
    p.items.dialledNumber = QString::fromStdString(number);
    p.items.duration = QStringLiteral("00:02:30");
    p.pulseText = QStringLiteral("0");
    p.endedAt = QDateTime(QDate(2026, 12, 14), QTime(17, 59));
    return p;
}

void ours(benchmark::State &state, TariffFile &file)
{
    QTemporaryDir home;
    HomeFolder folder(home.path());
    ConsoleUserInterface ui;
    ConnectionSettings settings;
    settings.filePath = file.path;
    TVarneloDB db(QStringLiteral("bench"));
    db.BuildConnectionString(settings);
    ParamStore params(&db, &ui, &folder);
    TariffBook book(db, params, &ui);
    PricingSettings pricing;
    pricing.kocNet = false;
    pricing.destinationTariff = true;
    std::vector<ParsedCall> calls;
    for (const std::string &n : file.numbers)
        calls.push_back(callTo(n));
    double total = 0;
    // Loaded when the tariff is turned on or changed, before calls come.
    if (Status s = book.refresh(); !s)
        state.SkipWithError(qPrintable(s.error()));
    for (auto _ : state) {
        // A round of the line store: the tables asked whether they changed.
        if (Status s = book.refresh(); !s) {
            state.SkipWithError(qPrintable(s.error()));
            break;
        }
        struct Lookup : TariffLookup
        {
            const DestinationTariff *tariff = nullptr;
            Found dialledMultiplier(const QString &) override { return {}; }
            Found extensionMultiplier(const QString &) override { return {}; }
            Found minuteRate(const QString &) override { return {}; }
            double exchangeRate(const QString &, const QString &, const QDate &) override
            {
                return 1;
            }
            QString countryCodeLength(const QString &d) override { return d; }
            const DestinationTariff *destinations() override { return tariff; }
        } lookup;
        lookup.tariff = book.tariff();
        for (const ParsedCall &c : calls)
            total += CallPricer::priceCall(c, pricing, lookup).price.price;
    }
    benchmark::DoNotOptimize(total);
    if (book.loads() != 1)
        state.SkipWithError("the tariff was loaded more than once");
    state.counters["calls_per_s"]
        = benchmark::Counter(double(kCalls), benchmark::Counter::kIsIterationInvariantRate);
}

void sqliteAlone(benchmark::State &state, TariffFile &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The longest prefix of the number valid on the day, through the prefix index.
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT ILKUCRET,ADIMUCRET FROM HEDEFTARIFE WHERE ONEK IN "
                       "(?1,?2,?3,?4,?5,?6,?7,?8) "
                       "AND (GECERLIBAS IS NULL OR GECERLIBAS<=?9) "
                       "AND (GECERLIBIT IS NULL OR GECERLIBIT>=?9) "
                       "ORDER BY LENGTH(ONEK) DESC, HEDEFTARIFEID LIMIT 1",
                       -1, &q, nullptr);
    double total = 0;
    for (auto _ : state) {
        for (const std::string &n : file.numbers) {
            // Every prefix of the number, each found through the prefix index.
            for (int length = 1; length <= 8; ++length)
                sqlite3_bind_text(q, length, n.c_str(), std::min<int>(length, int(n.size())),
                                  SQLITE_STATIC);
            sqlite3_bind_text(q, 9, "2026-12-14", -1, SQLITE_STATIC);
            if (sqlite3_step(q) == SQLITE_ROW)
                total += sqlite3_column_double(q, 0) + sqlite3_column_double(q, 1);
            sqlite3_reset(q);
        }
    }
    benchmark::DoNotOptimize(total);
    sqlite3_finalize(q);
    sqlite3_close(db);
    state.counters["calls_per_s"]
        = benchmark::Counter(double(kCalls), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TariffFile file;
    if (!file.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(file.error));
        return 1;
    }
    // Calls a second at least half of SQLite's alone: the time of ours at most twice its.
    return runFigures(
        argc, argv, "tariff", ours, sqliteAlone, file,
        [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->MinTime(1); },
        [](const FigureReporter &r) {
            return r.timeRatio("destination_pricing_calls", "tariff", "sqlite", 2);
        });
}
