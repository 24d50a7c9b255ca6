/*
 * Tests Archiving::archive, which moves the calls in SANTRAL up to and including a given day into
 * SANTARV, against each database engine the suite is instantiated for. Each test seeds SANTRAL,
 * either one row at a time with addCall or in bulk with addCalls, and runs an Archiving built on
 * the fixture's connection and the RoutinesFixture parameters. It then compares row counts and
 * price totals of both tables, taken with tables(), before and after. The failure cases stop the
 * move through the progress callback or a delete trigger and expect both tables unchanged. The
 * concurrency case inserts rows from a second connection while the move runs.
 */
#include "hotel/Archiving.h"

#include "support/RoutinesFixture.h"
#include "support/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// 2024 is a leap year, so kDay.addDays(1) is 29 February, a day that must stay in SANTRAL.
const QDate kDay(2024, 2, 28);

class ArchivingTest : public EngineTest
{
protected:
    // The base SetUp must run first, because it creates the test database t that RoutinesFixture
    // is built on. r supplies the parameter store each Archiving reads.
    void SetUp() override
    {
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
    }

    // Every column gets a fixed, non-default value (time 09:30, duration 00:01:10, note, AKTARILDI
    // 1, KCN "K"), so the first test can check that each one survives the copy into SANTARV.
    void addCall(const QDate &day, const QString &extension, double price, int counter)
    {
        t->exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,[NOTE],"
                "AKTARILDI,KCN,COUNTER) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                {t->db().dialect().toDatabase(day), t->db().dialect().toDatabase(QTime(9, 30)),
                 extension, "02125550000", "00:01:10", 3, price, "not", 1, "K", counter});
    }

    // Many calls on one day, written by the database itself so the set-up stays quick.
    void addCalls(const QDate &day, int count)
    {
        // The literals come from the dialect because the same SQL text must run on both engines;
        // only the row source differs.
        const QString date = t->db().dialect().dateLiteral(day);
        // Row i gets price i * 0.5 and counter i. For count 3 the prices are 0.5, 1.0 and 1.5, and
        // for 100000 they sum to 2500025000.
        const QString values = "SELECT " + date + ", " + t->db().dialect().timeLiteral(QTime(10, 0))
                               + ", '101', '0090', '00:00:30', 1, i * 0.5, 'n', 0, 'K', i";
        const QString columns = "INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,"
                                "[NOTE],AKTARILDI,KCN,COUNTER) ";
        // PostgreSQL numbers the rows with generate_series; the other engine uses a recursive CTE
        // that counts from 1 up to count.
        if (t->engine() == Dialect::Engine::Postgres)
            t->exec(columns + values + QString(" FROM generate_series(1, %1) AS g(i)").arg(count));
        else
            t->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    + QString::number(count) + ") " + columns + values + " FROM n");
    }

    // A snapshot of both tables. The defaulted == lets the failure tests compare whole before and
    // after states in one check.
    struct Tables
    {
        qint64 calls = 0;
        qint64 archived = 0;
        double callTotal = 0;
        double archiveTotal = 0;
        bool operator==(const Tables &) const = default;
    };
    Tables tables()
    {
        // COALESCE turns the NULL sum of an empty table into 0, so an empty table compares equal
        // to a default Tables.
        return {t->scalar("SELECT COUNT(*) FROM SANTRAL").toLongLong(),
                t->scalar("SELECT COUNT(*) FROM SANTARV").toLongLong(),
                t->scalar("SELECT COALESCE(SUM(FIYAT), 0) FROM SANTRAL").toDouble(),
                t->scalar("SELECT COALESCE(SUM(FIYAT), 0) FROM SANTARV").toDouble()};
    }

    std::unique_ptr<RoutinesFixture> r;
};

TEST_P(ArchivingTest, MovesTheCallsUpToThePickedDayAndKeepsTheLaterOnes)
{
    struct Case
    {
        const char *copyCounter; // "Database" / "SQL Server 2000"
        QVariant archivedCounter;
    };
    // The first case leaves the counter copy off and expects NULL COUNTER values in the archive.
    // The second turns it on and expects the source value 7.
    for (const Case &c : {Case{"0", QVariant()}, Case{"1", QVariant(7)}}) {
        SCOPED_TRACE(c.copyCounter);
        // Both tables are emptied on each pass, so the second case starts from the same three
        // calls as the first.
        t->exec("DELETE FROM SANTRAL");
        t->exec("DELETE FROM SANTARV");
        r->params.WriteParam("Database", "SQL Server 2000", c.copyCounter);
        addCall(kDay.addDays(-1), "101", 1.5, 7);
        addCall(kDay, "102", 2.25, 7);
        addCall(kDay.addDays(1), "103", 4, 7);

        Archiving archiving(t->db(), r->params);
        // Only the calls of the day before and of kDay itself are moved, so the count is 2 and the
        // price total is 1.5 + 2.25 = 3.75. The call of the following day stays.
        const Result<qint64> moved = archiving.archive(kDay);
        ASSERT_TRUE(moved.ok()) << moved.error().toStdString();
        EXPECT_EQ(*moved, 2);
        EXPECT_EQ(t->scalar("SELECT ICHAT FROM SANTRAL").toString(), "103");
        // Ordering by NO shows that the calls arrive in SANTARV in their original order.
        QSqlQuery archived = t->exec("SELECT ICHAT, FIYAT, [NOTE], AKTARILDI, KCN, SURE, COUNTER "
                                     "FROM SANTARV ORDER BY NO");
        QStringList extensions;
        while (archived.next()) {
            extensions << archived.value(0).toString();
            EXPECT_EQ(archived.value(2).toString(), "not");
            EXPECT_EQ(archived.value(3).toInt(), 1);
            EXPECT_EQ(archived.value(4).toString(), "K");
            EXPECT_EQ(archived.value(5).toString(), "00:01:10");
            EXPECT_EQ(archived.value(6).isNull(), c.archivedCounter.isNull());
            if (!c.archivedCounter.isNull()) {
                EXPECT_EQ(archived.value(6).toInt(), c.archivedCounter.toInt());
            }
        }
        EXPECT_EQ(extensions, QStringList({"101", "102"}));
        EXPECT_DOUBLE_EQ(t->scalar("SELECT SUM(FIYAT) FROM SANTARV").toDouble(), 3.75);
    }
}

TEST_P(ArchivingTest, ADayOfAHundredThousandCallsMovesAsOneWithProgress)
{
    addCalls(kDay, 100000);
    addCall(kDay.addDays(1), "104", 9, 1);
    const Tables before = tables();

    Archiving archiving(t->db(), r->params);
    QList<qint64> reports;
    // The callback receives the number moved so far and the full count. It must return an empty
    // Status to let the move go on.
    const Result<qint64> moved = archiving.archive(kDay, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 100000);
        reports << done;
        return Status();
    });
    ASSERT_TRUE(moved.ok()) << moved.error().toStdString();
    EXPECT_EQ(*moved, 100000);
    // At least two reports and a last one of 100000 show that the day moved in several steps,
    // reported in rising order. The counts show it was not split across runs.
    ASSERT_GE(reports.size(), 2);
    EXPECT_EQ(reports.last(), 100000);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));

    const Tables after = tables();
    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(after.archived, 100000);
    EXPECT_DOUBLE_EQ(after.callTotal, 9);
    // The one later call, priced 9, stays behind, so the archive holds the whole starting total
    // minus 9.
    EXPECT_DOUBLE_EQ(after.archiveTotal, before.callTotal - 9);
}

TEST_P(ArchivingTest, AFailureInTheMiddleLeavesBothTablesAsTheyWere)
{
    addCalls(kDay, 100000);
    // An earlier archive row is seeded, so the rollback must also leave existing SANTARV content
    // untouched, not merely empty it.
    t->exec("INSERT INTO SANTARV (TARIH, ICHAT, FIYAT) VALUES (?, '100', 1)",
            {t->db().dialect().toDatabase(kDay.addDays(-30))});
    const Tables before = tables();
    const bool sqlite = GetParam() == Dialect::Engine::Sqlite;
    // The cache size is read only on SQLite; the value 0 is never compared on PostgreSQL.
    const int cacheBefore = sqlite ? t->scalar("PRAGMA cache_size").toInt() : 0;

    Archiving archiving(t->db(), r->params);
    int batches = 0;
    const Result<qint64> moved = archiving.archive(kDay, [&](qint64, qint64) {
        // The fifth progress report returns a failure. Its text must come back unchanged as the
        // error of archive().
        return ++batches == 5 ? Status::failure("disk dolu") : Status();
    });
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error(), "disk dolu");
    EXPECT_EQ(tables(), before);
    // The connection is usable again afterwards and a second run moves everything.
    const Result<qint64> again = archiving.archive(kDay);
    ASSERT_TRUE(again.ok()) << again.error().toStdString();
    EXPECT_EQ(*again, 100000);
    if (sqlite) {
        // Freed pages are zeroed again after the move, and the page cache is back to its
        // size, whichever way it ended.
        EXPECT_EQ(t->scalar("PRAGMA secure_delete").toInt(), 1);
        EXPECT_EQ(t->scalar("PRAGMA cache_size").toInt(), cacheBefore);
    }
}

// The copies done, the delete of the copied calls fails (a full disk, say): the copies are
// undone with it.
TEST_P(ArchivingTest, AFailingDeleteAfterTheCopiesLeavesBothTablesAsTheyWere)
{
    // 30000 rows, fewer than in the other bulk tests, because every copy completes and only the
    // delete is refused.
    addCalls(kDay, 30000);
    const Tables before = tables();
    // The trigger rejects every delete on SANTRAL. PostgreSQL needs a plpgsql function to raise
    // the error; SQLite raises it inline with RAISE(ABORT).
    if (t->engine() == Dialect::Engine::Postgres) {
        t->exec("CREATE FUNCTION refuse_delete() RETURNS trigger AS $$ BEGIN "
                "RAISE EXCEPTION 'silinemez'; END $$ LANGUAGE plpgsql");
        t->exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON SANTRAL FOR EACH ROW "
                "EXECUTE FUNCTION refuse_delete()");
    } else {
        t->exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON SANTRAL "
                "BEGIN SELECT RAISE(ABORT, 'silinemez'); END");
    }

    Archiving archiving(t->db(), r->params);
    qint64 copied = 0;
    const Result<qint64> moved = archiving.archive(kDay, [&](qint64 done, qint64) {
        copied = done;
        return Status();
    });
    ASSERT_FALSE(moved.ok());
    // The trigger's message must reach the caller inside the error text.
    EXPECT_NE(moved.error().indexOf("silinemez"), -1) << moved.error().toStdString();
    // Only on SQLite is the last progress report checked to show that every row was copied before
    // the delete failed.
    if (t->engine() == Dialect::Engine::Sqlite) {
        EXPECT_EQ(copied, 30000);
    }
    EXPECT_EQ(tables(), before);
}

// Another workstation stores a call of the archived day while archiving runs: the call is
// either refused (the file database is locked) or stays in SANTRAL; it is never deleted
// without having been copied.
TEST_P(ArchivingTest, ACallStoredMeanwhileIsNeverLost)
{
    // A second named connection is opened on the same database, as another workstation would. On
    // SQLite, a busy timeout of 0 makes a locked insert fail at once instead of waiting.
    addCalls(kDay, 3000);
    QSqlDatabase other = QSqlDatabase::addDatabase(t->db().dialect().qtDriver(), "other");
    const ConnectionSettings &s = t->settings();
    if (t->engine() == Dialect::Engine::Postgres) {
        other.setHostName(s.host);
        other.setPort(s.port);
        other.setDatabaseName(s.databaseName);
        other.setUserName(s.login);
        other.setPassword(s.password);
    } else {
        other.setDatabaseName(s.filePath);
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
    }
    ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();

    int stored = 0;
    Archiving archiving(t->db(), r->params);
    // With 3000 calls and batches of 1000, the PostgreSQL run expects exactly three callbacks,
    // each of which tries to insert one new call of the archived day.
    archiving.setBatchSize(1000);
    const Result<qint64> moved = archiving.archive(kDay, [&](qint64, qint64) {
        QSqlQuery insert(other);
        insert.prepare(t->db().dialect().translate(
            "INSERT INTO SANTRAL (TARIH, ICHAT, FIYAT) VALUES (?, '555', 100)"));
        insert.addBindValue(t->db().dialect().toDatabase(kDay));
        if (insert.exec())
            ++stored;
        return Status();
    });
    ASSERT_TRUE(moved.ok()) << moved.error().toStdString();
    // The handle is closed and released before removeDatabase, so Qt does not find the connection
    // still in use.
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("other");

    const qint64 inCalls = t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT = '555'").toLongLong();
    const qint64 inArchive =
        t->scalar("SELECT COUNT(*) FROM SANTARV WHERE ICHAT = '555'").toLongLong();
    // Every insert that succeeded must end up in exactly one of the two tables. The next check
    // shows that the archive holds nothing beyond what archive() reports as moved.
    EXPECT_EQ(inCalls + inArchive, stored);
    EXPECT_EQ(*moved + inCalls, 3000 + stored);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTARV").toLongLong(), *moved);
    if (t->engine() == Dialect::Engine::Postgres) {
        EXPECT_EQ(stored, 3);
    }
}

TEST_P(ArchivingTest, NothingToMoveIsNoFailure)
{
    addCall(kDay.addDays(1), "101", 1, 1);
    Archiving archiving(t->db(), r->params);
    const Result<qint64> moved = archiving.archive(kDay);
    ASSERT_TRUE(moved.ok()) << moved.error().toStdString();
    // An empty selection is a successful move of zero rows, and the later call is left alone.
    EXPECT_EQ(*moved, 0);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 1);
}

} // namespace

// Instantiates the suite over the database engines; GetParam() gives each one as a
// Dialect::Engine.
INSTANTIATE_ENGINES(ArchivingTest);
