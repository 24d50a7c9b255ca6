// The first page of a million-call list with a filter-row condition, through the table
// screen's model, beside SQLite alone running the same SELECT for the same rows.
#include "CallFiles.h"
#include "Figure.h"

#include "data/ConsoleUserInterface.h"
#include "data/TDDSet.h"
#include "data/TVarneloDB.h"
#include "data/TextFold.h"
#include "forms/ListQuery.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kPage = 100;
// Every tenth number: the page is found near the start of the table, as a typed search is.
const QString kTyped = QStringLiteral("02120");

ListQuery typedSearch()
{
    ListQuery q;
    q.setMaxRecords(1000);
    if (Status s = q.setColumnFilter(QStringLiteral("ARANANNO"), ColumnType::Text, kTyped); !s)
        qFatal("%s", qPrintable(s.error()));
    return q;
}

// The calls file, and the statement the model's run filled, so that SQLite alone runs
// exactly what the model ran.
struct Shared
{
    CallFiles files;
    QString sql;
    QList<ListQuery::Bind> binds;
};

void modelFirstPage(benchmark::State &state, Shared &ran)
{
    ConnectionSettings settings;
    settings.filePath = ran.files.path(int(state.range(0)));
    TVarneloDB db(QStringLiteral("bench"));
    db.BuildConnectionString(settings);
    if (Status s = db.open(); !s) {
        state.SkipWithError(qPrintable(s.error()));
        return;
    }
    ConsoleUserInterface ui;
    const ListQuery q = typedSearch();
    for (auto _ : state) {
        TDDSet set(&db, &ui);
        set.eTableName = QStringLiteral("SANTRAL");
        set.ePacketRecords = kPage;
        q.apply(set);
        if (Status s = set.Open(); !s || set.RecordCount() != kPage) {
            state.SkipWithError(s ? "short page" : qPrintable(s.error()));
            break;
        }
        ran.sql = set.pageStatement(kPage + 1, 0);
        ran.binds = q.binds();
    }
}

void sqliteFirstPage(benchmark::State &state, Shared &ran)
{
    if (ran.sql.isEmpty()) {
        state.SkipWithError("the model did not run");
        return;
    }
    const QByteArray file = ran.files.path(int(state.range(0))).toLocal8Bit();
    const QByteArray sql = ran.sql.toUtf8();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    // The searches fold letter case with the program's function; the engine gets it too.
    if (!TextFold::registerOn(db)) {
        state.SkipWithError("the folding function could not be added");
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        for (const ListQuery::Bind &b : ran.binds) {
            const QByteArray value = b.value.toString().toUtf8();
            const int at = sqlite3_bind_parameter_index(stmt, (":" + b.name).toUtf8().constData());
            sqlite3_bind_text(stmt, at, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
        int rows = 0;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
            ++rows;
        }
        sqlite3_finalize(stmt);
        if (rows != kPage + 1) {
            state.SkipWithError("rows missing");
            break;
        }
    }
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Shared shared;
    return runFigures(
        argc, argv, "list", &modelFirstPage, &sqliteFirstPage, shared,
        [](benchmark::internal::Benchmark *b) {
            b->Arg(benchCalls())->Unit(benchmark::kMillisecond);
        },
        [](const FigureReporter &r) { return r.timeRatio("list", "list", "sqlite", 2); });
}
