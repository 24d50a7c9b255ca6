/*
 * Checks SqlExecutor, first with a plain test of isQuery and then on each engine through
 * RoutinesFixture over a TestDatabase. The engine tests look at what the scripted user interface
 * showed, whether the error log file exists, and the busy flag. They cover queries opening into
 * the shared cursors q and qRapor, commands reporting rowsAffected, and how each listed routine
 * reports a failure and answers empty. They also cover which statements are journalled,
 * reconnecting after a lost server connection, and the report timeout.
 */
#include "support/RoutinesFixture.h"

#include <QFile>

#include <functional>
#include <vector>

namespace {

// SELECT counts only when it starts at index 0, 1 or 2, after spaces or an opening parenthesis.
// Three spaces, a WITH clause or a leading comment make a command, as does SELECT appearing inside
// a value.
TEST(SqlExecutorText, AStatementIsAQueryWhenSelectStartsWithinThreeCharacters)
{
    const struct
    {
        const char *sql;
        bool query;
    } cases[] = {
        {"SELECT 1", true},
        {" SELECT 1", true},
        {"  select 1", true},
        {"(SELECT 1)", true},
        {"   SELECT 1", false},
        {"WITH X AS (SELECT 1) SELECT * FROM X", false},
        {"-- note\nSELECT 1", false},
        {"/*x*/SELECT 1", false},
        {"UPDATE DOVIZ SET ADI='SELECT'", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlExecutor::isQuery(c.sql), c.query) << c.sql;
}

// SetUp builds the RoutinesFixture from *t, so the base SetUp that prepares t must run first.
class SqlExecutorTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
    }
    // Counts every box shown so far, whatever its kind; status-line text is not included.
    int boxes() const
    {
        return int(t->ui().texts("error").size() + t->ui().texts("info").size()
                   + t->ui().texts("warning").size());
    }
    // A failure counts as logged once the log file exists, whatever it holds.
    bool errorLogged() const { return QFile::exists(r->errors.logPath()); }
    std::unique_ptr<RoutinesFixture> r;
};

TEST_P(SqlExecutorTest, QueriesOpenIntoTheirSharedQueryAndCommandsCountTheirRows)
{
    SqlExecutor &x = r->sql;
    // The values are bound, so the quote in the second one needs no doubling and the
    // statement-like text is stored as it stands.
    ASSERT_TRUE(x.RunSQL("INSERT INTO DOVIZ (KODU, ADI) VALUES (?, ?)", {"USD", "O'NEIL"}));
    EXPECT_EQ(x.rowsAffected(), 1);
    // A value that reads like a statement stays a value when bound.
    ASSERT_TRUE(x.RunSQL("INSERT INTO DOVIZ (KODU, ADI) VALUES (?, ?)",
                         {"EUR", "x'); DELETE FROM DOVIZ--"}));
    // The UPDATE has no WHERE and touches both inserted rows, hence 2.
    ASSERT_TRUE(x.RunSQL("UPDATE DOVIZ SET TCMBKODU='A'"));
    EXPECT_EQ(x.rowsAffected(), 2);

    // Ordering by KODU descending puts USD before EUR, so the single row returned carries the USD
    // row's name.
    ASSERT_TRUE(x.RunSQL("SELECT TOP 1 KODU, ADI FROM [DOVIZ] ORDER BY KODU DESC"));
    ASSERT_TRUE(x.q().next());
    EXPECT_EQ(x.q().value(1).toString(), "O'NEIL");
    EXPECT_FALSE(x.q().next()) << "TOP 1 reaches the engine as its own row limit";

    // Exists leaves its row open in qRapor. Exists2 uses another cursor, so after its empty answer
    // qRapor still holds the EUR row.
    EXPECT_TRUE(x.Exists("SELECT ADI FROM DOVIZ WHERE KODU=?", {"EUR"}));
    EXPECT_EQ(x.qRapor().value(0).toString(), "x'); DELETE FROM DOVIZ--")
        << "the row of Exists stays for the caller";
    EXPECT_FALSE(x.Exists2("SELECT ADI FROM DOVIZ WHERE KODU=?", {"GBP"}));
    EXPECT_EQ(x.qRapor().value(0).toString(), "x'); DELETE FROM DOVIZ--")
        << "the second report query leaves the first alone";

    // OpenNewQuery moves the cursor into the caller's pointer, so reopening the shared q does not
    // move it. It stays on its first row, EUR, which sorts before USD.
    std::unique_ptr<SqlCursor> own;
    EXPECT_TRUE(x.OpenNewQuery(own, "SELECT KODU FROM DOVIZ ORDER BY KODU"));
    x.RunSQL("SELECT 'other'");
    EXPECT_EQ(own->value(0).toString(), "EUR") << "a new query is the caller's own";
    EXPECT_TRUE(own->next());

    EXPECT_EQ(boxes(), 0);
    EXPECT_FALSE(t->ui().busy());
}

TEST_P(SqlExecutorTest, StatementsWithoutValuesRunUnprepared)
{
    // The server refuses to prepare DDL.
    EXPECT_TRUE(r->sql.RunSQL("CREATE TABLE EKTABLO (A INTEGER)"));
    // With values the statement is prepared and bound. SQLNumber then reads the first column of
    // the first row, giving 7.
    EXPECT_TRUE(r->sql.RunSQL("INSERT INTO EKTABLO (A) VALUES (?)", {7}));
    EXPECT_EQ(r->sql.SQLNumber("SELECT A FROM EKTABLO"), 7);
    EXPECT_EQ(boxes(), 0);
}

TEST_P(SqlExecutorTest, EachExecutorReportsAFailureItsOwnWayAndAnswersEmpty)
{
    struct Case
    {
        const char *name;
        std::function<bool(SqlExecutor &)> run; // true when the answer was empty or false
        const char *shownAs;                    // "error", "info" or "status"
        // The expected start of the shown message; an empty string matches any message.
        QString textStart;
        bool logged;
    };
    const QString badQuery = "SELECT NOPE FROM DOVIZ";
    const QString badCommand = "UPDATE DOVIZ SET NOPE=1";
    const std::vector<Case> cases = {
        {"RunSQL query", [&](SqlExecutor &x) { return !x.RunSQL(badQuery); }, "error",
         "Query Calismadi : ", true},
        {"RunSQL command", [&](SqlExecutor &x) { return !x.RunSQL(badCommand); }, "error", "",
         true},
        {"RunSQLQuiet", [&](SqlExecutor &x) { return !x.RunSQLQuiet(badQuery); }, "status",
         "Query Calismadi : ", false},
        {"RunLookupSQL", [&](SqlExecutor &x) { return !x.RunLookupSQL(badQuery); }, "error",
         "Query Calismadi : ", true},
        {"RunSQL2", [&](SqlExecutor &x) { return !x.RunSQL2(badCommand); }, "info", "", false},
        {"RunSQL3", [&](SqlExecutor &x) { return !x.RunSQL3(badQuery); }, "info",
         "Query Calismadi : ", false},
        {"Exists", [&](SqlExecutor &x) { return !x.Exists(badQuery); }, "error",
         "Query Calismadi : ", true},
        {"ExistsQuiet", [&](SqlExecutor &x) { return !x.ExistsQuiet(badQuery); }, "status",
         "Query Calismadi : ", false},
        {"SQLLookup", [&](SqlExecutor &x) { return x.SQLLookup(badQuery).isEmpty(); }, "error",
         "SQLLookup: " + badQuery + " ", true},
        {"SQLNumber", [&](SqlExecutor &x) { return x.SQLNumber(badQuery) == 0; }, "info", "",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh database and fixture, so boxes, status lines and the log file of
        // one case cannot leak into the next.
        TestDatabase fresh(GetParam());
        ASSERT_TRUE(fresh.ok());
        RoutinesFixture f(fresh);
        EXPECT_TRUE(c.run(f.sql));
        // Status cases read the newest status line at index 0; the other cases read the boxes of
        // the named kind.
        const QStringList shown = c.shownAs == QString("status")
                                      ? QStringList{fresh.ui().lastStatus(0)}
                                      : fresh.ui().texts(c.shownAs);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(c.textStart)) << shown[0].toStdString();
        // Only the RunSQL command case is checked to end its message with a space and the failed
        // statement.
        if (QString(c.name).endsWith("command")) {
            EXPECT_TRUE(shown[0].endsWith(" " + badCommand)) << shown[0].toStdString();
        }
        // A status case must raise no box, and every other case exactly one error or info box.
        EXPECT_EQ(fresh.ui().texts("error").size() + fresh.ui().texts("info").size(),
                  c.shownAs == QString("status") ? 0 : 1)
            << "one box per failure";
        EXPECT_EQ(QFile::exists(f.errors.logPath()), c.logged);
        EXPECT_FALSE(fresh.ui().busy());
    }
}

TEST_P(SqlExecutorTest, LookupsAnswerTheFirstValueOrEmpty)
{
    t->exec("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR3) VALUES (?, 'USD', 2.5, NULL)",
            {QDate(2024, 1, 2)});
    t->exec("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR3) VALUES (?, 'USD', 1.25, NULL)",
            {QDate(2024, 1, 3)});
    const struct
    {
        const char *sql;
        double number;
        const char *text;
    } cases[] = {
        {"SELECT SUM(KUR1) FROM DOVIZISL WHERE KODU='YOK'", 0, ""},
        {"SELECT SUM(KUR1) FROM DOVIZISL", 3.75, "3.75"},
        {"SELECT COUNT(*) FROM DOVIZISL", 2, "2"},
        {"SELECT KUR3 FROM DOVIZISL", 0, ""},
        {"SELECT KUR1 FROM DOVIZISL WHERE KODU='YOK'", 0, ""},
        {"SELECT KODU FROM DOVIZISL", 0, "USD"},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(r->sql.SQLNumber(c.sql), c.number) << c.sql;
        EXPECT_EQ(r->sql.SQLLookup(c.sql), c.text) << c.sql;
    }
    EXPECT_EQ(boxes(), 0);
}

// Only commands are recorded, whether run by RunSQL, RunSQL2, RunLookupSQL or RunSQLQuiet, and a
// failing one too. Queries through RunSQL, Exists and SQLNumber are not recorded. Passing an empty
// function stops the journal, so the final DELETE is not added.
TEST_P(SqlExecutorTest, InReportModeOnlyTheCommandsOfTheRunRoutinesAreJournalled)
{
    QStringList journalled;
    r->sql.setStatementJournal([&](const QString &s) { journalled << s; });
    r->sql.RunSQL("INSERT INTO DOVIZ (KODU) VALUES ('USD')");
    r->sql.RunSQL("SELECT KODU FROM DOVIZ");
    r->sql.RunSQL2("UPDATE DOVIZ SET ADI='A'");
    r->sql.RunLookupSQL("DELETE FROM DOVIZ WHERE KODU='X'");
    r->sql.Exists("SELECT KODU FROM DOVIZ");
    r->sql.SQLNumber("SELECT COUNT(*) FROM DOVIZ");
    r->sql.RunSQLQuiet("UPDATE DOVIZ SET NOPE=1"); // a failing one is journalled as well
    EXPECT_EQ(journalled, QStringList({"INSERT INTO DOVIZ (KODU) VALUES ('USD')",
                                       "UPDATE DOVIZ SET ADI='A'",
                                       "DELETE FROM DOVIZ WHERE KODU='X'",
                                       "UPDATE DOVIZ SET NOPE=1"}));
    r->sql.setStatementJournal({});
    r->sql.RunSQL("DELETE FROM DOVIZ");
    EXPECT_EQ(journalled.size(), 4);
}

// Ending its own backend makes the statement fail with one error box. The next SQLNumber still
// answers 42, so the executor connected again.
TEST_P(SqlExecutorTest, ALostServerConnectionIsClosedAndTheNextStatementReconnects)
{
    if (GetParam() != Dialect::Engine::Postgres)
        GTEST_SKIP() << "a file database does not lose its connection";
    EXPECT_FALSE(r->sql.RunSQL("SELECT pg_terminate_backend(pg_backend_pid())"));
    EXPECT_EQ(t->ui().texts("error").size(), 1);
    EXPECT_EQ(r->sql.SQLNumber("SELECT 41 + 1"), 42);
}

// The report timeout written as 7 appears on the server session as a statement_timeout of 7s.
TEST_P(SqlExecutorTest, TheReportTimeoutAppliesToTheServerStatements)
{
    if (GetParam() != Dialect::Engine::Postgres)
        GTEST_SKIP() << "SQLite has no statement timeout";
    ASSERT_TRUE(r->params.WriteParam("Raporlar", "Zaman Asimi Suresi", "7"));
    ASSERT_TRUE(r->sql.RunSQL("SELECT current_setting('statement_timeout')"));
    ASSERT_TRUE(r->sql.q().next());
    EXPECT_EQ(r->sql.q().value(0).toString(), "7s");
}

} // namespace

// Runs each TEST_P above once for every engine given by INSTANTIATE_ENGINES; GetParam yields that
// engine.
INSTANTIATE_ENGINES(SqlExecutorTest);
