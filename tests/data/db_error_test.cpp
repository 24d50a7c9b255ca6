/*
 * Checks how database failures are sorted into ErrorKind values: first by mapping raw SQLite
 * result codes and server SQLSTATE strings through DbError, then by provoking real failures on
 * each engine. Raw queries are classified through failure(), while the run routine both returns
 * the kind and notes it until takeFailure reads and clears it. A second connection holding a row
 * lock supplies the Busy case, which also shows that a Transaction's own wait leaves the
 * connection's later waits as they were.
 */
#include "data/DbError.h"
#include "data/Transaction.h"
#include "support/TestDatabase.h"

#include <QSqlError>

namespace {

TEST(DbErrorCodes, EachDriverCodeHasTheKindOfWhatItMeansForTheWork)
{
    const struct
    {
        int sqlite;
        ErrorKind kind;
    } sqlite[] = {
        {5, ErrorKind::Busy},           // SQLITE_BUSY
        {261, ErrorKind::Busy},         // SQLITE_BUSY_RECOVERY
        {6, ErrorKind::Busy},           // SQLITE_LOCKED
        {13, ErrorKind::Outage},        // SQLITE_FULL
        {11, ErrorKind::Outage},        // SQLITE_CORRUPT
        {267, ErrorKind::Outage},       // SQLITE_CORRUPT_VTAB
        {10, ErrorKind::Outage},        // SQLITE_IOERR
        {778, ErrorKind::Outage},       // SQLITE_IOERR_WRITE
        {14, ErrorKind::Outage},        // SQLITE_CANTOPEN
        {26, ErrorKind::Outage},        // SQLITE_NOTADB
        {8, ErrorKind::Outage},         // SQLITE_READONLY
        {19, ErrorKind::Constraint},    // SQLITE_CONSTRAINT
        {1555, ErrorKind::Constraint},  // SQLITE_CONSTRAINT_PRIMARYKEY
        {20, ErrorKind::Constraint},    // SQLITE_MISMATCH
        {1, ErrorKind::Schema},         // SQLITE_ERROR: no such table or column
        {21, ErrorKind::Other},         // SQLITE_MISUSE
    };
    // Extended SQLite codes keep their primary code in the low byte, e.g. 261 = 256 + 5 and 778 =
    // 768 + 10, and each is expected in the same kind as that primary code.
    for (const auto &c : sqlite)
        EXPECT_EQ(DbError::ofSqlite(c.sqlite), c.kind) << c.sqlite;

    const struct
    {
        const char *state;
        ErrorKind kind;
    } server[] = {
        {"", ErrorKind::Outage},      // made by the client library: the connection
        {"08006", ErrorKind::Outage}, // connection failure
        {"57P01", ErrorKind::Outage}, // the server shuts down
        {"57P03", ErrorKind::Outage}, // the server is starting
        {"53100", ErrorKind::Outage}, // disk full
        {"58030", ErrorKind::Outage}, // input/output error
        {"XX001", ErrorKind::Outage}, // data corrupted
        {"55P03", ErrorKind::Busy},   // lock not available
        {"40P01", ErrorKind::Busy},   // deadlock
        {"57014", ErrorKind::Busy},   // statement timeout
        {"23505", ErrorKind::Constraint},
        {"22001", ErrorKind::Constraint}, // value too long
        {"22007", ErrorKind::Constraint}, // malformed date
        {"42703", ErrorKind::Schema},     // no such column
        {"42P01", ErrorKind::Schema},     // no such table
        {"25P02", ErrorKind::Other},      // an earlier failure spoiled the transaction
        {"XX000", ErrorKind::Other},
    };
    // The mapping cannot go by the two-character class alone: 57014 is expected as Busy but 57P01
    // as Outage, and XX001 as Outage but XX000 as Other.
    for (const auto &c : server)
        EXPECT_EQ(DbError::ofServer(QString::fromLatin1(c.state)), c.kind) << c.state;
}

class DbErrorTest : public EngineTest
{
protected:
    // Runs one statement translated into the current engine's dialect and returns None on success,
    // else the kind failure() assigns to the driver's error; run is bypassed, so nothing here
    // depends on run's bookkeeping.
    ErrorKind kindOf(const QString &sql)
    {
        QSqlQuery q(t->db().database());
        if (q.exec(t->db().dialect().translate(sql)))
            return ErrorKind::None;
        return t->db().failure(q.lastError()).kind();
    }
};

TEST_P(DbErrorTest, TheEnginesOwnFailuresCarryTheirKind)
{
    // A first row with ODANO '101' so that repeating this insert is expected to fail as
    // Constraint.
    t->exec("INSERT INTO ODALAR (ODANO) VALUES ('101')");
    const struct
    {
        const char *sql;
        ErrorKind kind;
    } cases[] = {
        {"INSERT INTO ODALAR (ODANO) VALUES ('101')", ErrorKind::Constraint},
        {"INSERT INTO ODALAR (YOKALAN) VALUES ('101')", ErrorKind::Schema},
        {"SELECT * FROM YOKTABLO", ErrorKind::Schema},
        {"SELECT ODANO FROM ODALAR", ErrorKind::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kindOf(QString::fromLatin1(c.sql)), c.kind) << c.sql;
}

TEST_P(DbErrorTest, TheStatementRoutineHandsBackTheKindAndNotesIt)
{
    t->exec("INSERT INTO ODALAR (ODANO) VALUES ('101')");
    // Brackets and TOP are the program's own SQL spelling, so these rows also show that run
    // translates before executing; placeholders take their values from binds.
    const struct
    {
        const char *sql;
        QVariantList binds;
        ErrorKind kind;
    } cases[] = {
        {"INSERT INTO ODALAR (ODANO) VALUES (?)", {"101"}, ErrorKind::Constraint},
        {"INSERT INTO [ODALAR] ([ODANO]) VALUES ('101')", {}, ErrorKind::Constraint},
        {"UPDATE ODALAR SET YOKALAN = ? WHERE ODANO = ?", {"x", "101"}, ErrorKind::Schema},
        {"SELECT TOP 1 * FROM YOKTABLO", {}, ErrorKind::Schema},
        {"SELECT ODANO FROM ODALAR WHERE ODANO = ?", {"101"}, ErrorKind::None},
    };
    for (const auto &c : cases) {
        const Result<SqlCursor> run = t->db().run(QString::fromLatin1(c.sql), c.binds);
        EXPECT_EQ(run.kind(), c.kind) << c.sql;
        // takeFailure gives what the last run noted, None after a success, and clears it so the
        // next row starts empty.
        EXPECT_EQ(t->db().takeFailure(), c.kind) << c.sql;
        // An error text is present exactly when the kind is not None.
        EXPECT_EQ(run.error().isEmpty(), c.kind == ErrorKind::None) << c.sql;
    }
}

TEST_P(DbErrorTest, ALockHeldElsewhereFailsAsBusyAfterTheTransactionsOwnWait)
{
    t->exec("INSERT INTO ODALAR (ODANO) VALUES ('101')");
    // A second, separately named connection with the same settings takes a row lock in an open
    // transaction and keeps it until the ROLLBACK below.
    TVarneloDB other("db_error_other");
    other.BuildConnectionString(t->settings());
    ASSERT_TRUE(other.open());
    QSqlQuery hold(other.database());
    ASSERT_TRUE(hold.exec("BEGIN"));
    ASSERT_TRUE(hold.exec("UPDATE ODALAR SET DURUM = 'KIRLI' WHERE ODANO = '101'"));

    Status failed;
    {
        // The 50 is this transaction's own wait; depending on the engine it ends either in BEGIN
        // or in the UPDATE, so both paths feed the same Busy check.
        Transaction tx(t->db(), 50);
        if (!tx.begun()) {
            failed = Status::failure(tx.error(), tx.kind()); // SQLite waits in BEGIN
        } else {
            QSqlQuery q(t->db().database());
            if (!q.exec("UPDATE ODALAR SET DURUM = 'TEMIZ' WHERE ODANO = '101'"))
                failed = t->db().failure(q.lastError());
        }
    }
    EXPECT_EQ(failed.kind(), ErrorKind::Busy) << failed.error().toStdString();
    EXPECT_EQ(t->db().takeFailure(), ErrorKind::Busy) << "remembered by the connection";
    EXPECT_EQ(t->db().takeFailure(), ErrorKind::None);
    hold.exec("ROLLBACK");

    // The transaction's wait was its own: the connection waits as long as before.
    Transaction again(t->db());
    ASSERT_TRUE(again.begun()) << again.error().toStdString();
    QSqlQuery q(t->db().database());
    // With the lock released, the same update must now succeed and commit.
    EXPECT_TRUE(q.exec("UPDATE ODALAR SET DURUM = 'TEMIZ' WHERE ODANO = '101'"));
    EXPECT_TRUE(again.commit());
}

INSTANTIATE_ENGINES(DbErrorTest);

} // namespace
