/*
 * Tests TDDSet, a record set that builds its SELECT from eTableName, eFilter, eOrder and eTop,
 * binds named parameters, moves over rows, and posts inserts, edits and deletes back. It also
 * covers KeyCounter numbering through SAYACLAR, text cutting to column widths, EnsureTableColumns
 * and the record-change hook. Each test is parameterized by database engine and works through the
 * fixture's connection t->db() and scripted UI t->ui(). Most tests follow the same order: set
 * properties, Open, then Append, Edit or SetFieldValue, then Post or Cancel, and check the stored
 * rows with t->scalar or t->exec.
 */
#include "data/KeyCounter.h"
#include "data/RecordChange.h"
#include "data/TDDSet.h"
#include "data/TableColumns.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <thread>

namespace {

// ODAHESAP is not one of the program's tables, so its kinds and widths come from the
// database itself.
class TDDSetTest : public EngineTest
{
protected:
    // The base setup runs first, so the table is created on the connection the test then uses.
    void SetUp() override
    {
        EngineTest::SetUp();
        // ADI is only 8 characters wide, which the width test relies on; KONTUR, CARIID and SUBEID
        // are integers and are used by the zero-fill and branch tests.
        t->exec("CREATE TABLE [ODAHESAP] ([ODAID] INTEGER, [ADI] VARCHAR(8), "
                "[TUTAR] DOUBLE PRECISION, [KONTUR] INTEGER, [CARIID] INTEGER, "
                "[SUBEID] INTEGER)");
    }
    // A failed open is recorded as a test failure with its reason, but the set is still returned
    // so the caller's own checks run and report as well.
    std::unique_ptr<TDDSet> open(const QString &table, const QString &order = {})
    {
        auto ds = std::make_unique<TDDSet>(&t->db(), &t->ui());
        ds->eTableName = table;
        ds->eOrder = order;
        const Status s = ds->Open();
        EXPECT_TRUE(s) << s.error().toStdString();
        return ds;
    }
    int count(const QString &table)
    {
        // The table name is spliced into the statement, so only names the tests choose are passed
        // here.
        return t->scalar("SELECT COUNT(*) FROM [" + table + "]").toInt();
    }
    void addRoom(const QString &no, const QString &state)
    {
        // Only the room number and state are written; the state values are bound, so a quote in
        // them needs no escaping.
        t->exec("INSERT INTO [ODALAR] ([ODANO], [DURUM]) VALUES (?, ?)", {no, state});
    }
};

// The state "K'LI" holds a quote and is bound to :DURUM, so two of the three rooms match and, in
// ODANO DESC order, come back as 103 then 102.
TEST_P(TDDSetTest, OpensWithBoundParametersAndNavigates)
{
    addRoom("101", "BOS");
    addRoom("102", "K'LI");
    addRoom("103", "K'LI");
    TDDSet ds(&t->db(), &t->ui());
    ds.eTableName = "ODALAR";
    ds.eFilter = "[DURUM] = :DURUM";
    ds.eOrder = "ODANO DESC";
    ds.setParam("DURUM", "K'LI");
    ASSERT_TRUE(ds.Open());
    EXPECT_EQ(ds.RecordCount(), 2);
    QStringList seen;
    // Field names are looked up without regard to case, so "odano" finds ODANO.
    for (ds.First(); !ds.Eof(); ds.Next())
        seen << ds.FieldByName("odano").toString();
    EXPECT_EQ(seen, QStringList({"103", "102"}));
    // The test expects Bof to stay false after the first Prior and to turn true after the second,
    // with the cursor left on the first row, 103.
    ds.Prior();
    EXPECT_FALSE(ds.Bof());
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.FieldByName("ODANO").toString(), "103");

    // The statement is composed again at each open, so a changed property takes effect.
    ds.Close();
    // Close empties the composed text, so the next Open builds it again from the current
    // properties.
    EXPECT_TRUE(ds.commandText().isEmpty());
    // With the filter dropped, all three rooms qualify, and eTop "2" keeps the first two in
    // descending order, so 103 is first.
    ds.eFilterOptions = TDDSet::foNotUseFilter;
    ds.eTop = "2";
    ASSERT_TRUE(ds.Open());
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName("ODANO").toString(), "103");

    // Kept text is reused as it stands.
    ds.eNotClrCT = true;
    // eNotClrCT was set before this Close, so the text built with eTop "2" is kept; clearing eTop
    // therefore has no effect, and the reopen still returns two of the three rooms.
    ds.Close();
    ds.eTop.clear();
    ASSERT_TRUE(ds.Open());
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST_P(TDDSetTest, BoundNamesAreFoundWholeWhateverTheirCase)
{
    addRoom("101", "BOS");
    addRoom("102", "DOLU");
    // In each case DURUM is bound to BOS and DURUM2 to DOLU. ":durum" still finds DURUM and
    // matches one room. In the second filter :DURUM2 takes its own value, so both rooms match. The
    // quoted ':DURUM' is a literal that no ODANO equals, so it matches no rows.
    const struct
    {
        const char *filter;
        int rows;
    } cases[] = {
        {"[DURUM] = :durum", 1},                       // written in small letters
        {"[DURUM] = :DURUM2 OR [DURUM] = :DURUM", 2}, // a longer name is not this one
        {"[ODANO] = ':DURUM'", 0},                     // text that only looks like a name
    };
    for (const auto &c : cases) {
        TDDSet ds(&t->db(), &t->ui());
        ds.eTableName = "ODALAR";
        ds.eFilter = c.filter;
        ds.setParam("DURUM", "BOS");
        ds.setParam("DURUM2", "DOLU");
        ASSERT_TRUE(ds.Open()) << c.filter;
        EXPECT_EQ(ds.RecordCount(), c.rows) << c.filter;
    }
}

// Statements the pipeline runs for every call are parsed once and kept; a kept statement
// must hold no lock once read, or every other workstation's writes would wait on it.
TEST_P(TDDSetTest, AKeptStatementIsReusedAndHoldsNoLockOnceRead)
{
    addRoom("101", "BOS");
    const QString sql = "SELECT ODANO FROM ODALAR WHERE ODANO = ?";
    bool ok = false;
    // prepared() hands out a shared statement for the SQL text and reports through ok whether it
    // could be prepared.
    std::shared_ptr<QSqlQuery> first = t->db().prepared(sql, &ok);
    ASSERT_TRUE(ok);
    QSqlQuery *kept = first.get();
    {
        // Held by a caller: the next asker gets a statement of its own.
        bool ok2 = false;
        // While first is still held, a second request for the same text must get a different
        // object.
        EXPECT_NE(t->db().prepared(sql, &ok2).get(), kept);
    }
    // Once the caller lets go, the same object, compared by its address, is handed out again.
    first.reset();
    EXPECT_EQ(t->db().prepared(sql, &ok).get(), kept) << "let go: handed out again";

    TDDSet ds(&t->db(), &t->ui());
    ds.eTableName = "ODALAR";
    ds.eFilter = "[ODANO] = :ODANO";
    ds.setParam("ODANO", "101");
    ASSERT_TRUE(ds.Open());
    ASSERT_EQ(ds.RecordCount(), 1);
    // A second connection with its own name and the same settings stands for another workstation.
    TVarneloDB other(QStringLiteral("another_workstation"));
    other.BuildConnectionString(t->settings());
    ASSERT_TRUE(other.open());
    QSqlQuery write(other.database());
    // ds has already read row 101 and is still open; the update from the other connection must
    // succeed.
    EXPECT_TRUE(write.exec("UPDATE ODALAR SET DURUM = 'DOLU' WHERE ODANO = '101'"))
        << write.lastError().text().toStdString();

    ds.Close();
    // The main connection is closed and reopened before the reopen of ds, so ds has to prepare its
    // statements again on the new connection; it then reads the state the other connection wrote.
    t->db().close();
    ASSERT_TRUE(t->db().open());
    ASSERT_TRUE(ds.Open()) << "the statements of a closed connection are not used again";
    EXPECT_EQ(ds.FieldByName("DURUM").toString(), "DOLU");

    // Another workstation adds a column: a list of every column read again shows it.
    TDDSet all(&t->db(), &t->ui());
    all.eTableName = "ODALAR";
    all.eFilter = "[ODANO] = :ODANO";
    all.setParam("ODANO", "101");
    ASSERT_TRUE(all.Open());
    all.Close();
    QSqlQuery alter(other.database());
    ASSERT_TRUE(alter.exec("ALTER TABLE ODALAR ADD COLUMN EKNOT VARCHAR(20)"))
        << alter.lastError().text().toStdString();
    ASSERT_TRUE(all.Open());
    // FieldIndex is expected to be non-negative for a column the set knows.
    EXPECT_GE(all.FieldIndex("EKNOT"), 0);
}

// Values come back as they were stored: an empty text is a text and not a missing value,
// Turkish letters survive, and a column the statement computes takes its values' kind.
TEST_P(TDDSetTest, ValuesComeBackAsStored)
{
    // The first row holds an empty name, TUTAR 2.5 and no KONTUR. The second holds a Turkish name,
    // no TUTAR and KONTUR 7. So CIFT (KONTUR * 2) is NULL then 14, and YARIM (TUTAR / 2) is 1.25
    // then NULL.
    t->exec("INSERT INTO [ODAHESAP] ([ODAID], [ADI], [TUTAR], [KONTUR]) VALUES (1, '', 2.5, NULL)");
    t->exec("INSERT INTO [ODAHESAP] ([ODAID], [ADI], [TUTAR], [KONTUR]) "
            "VALUES (2, 'Çağrı', NULL, 7)");
    TDDSet ds(&t->db(), &t->ui());
    // setCommandText supplies the whole statement, so nothing is built from eTableName here.
    ds.setCommandText("SELECT ODAID, ADI, TUTAR, KONTUR, KONTUR * 2 AS CIFT, "
                      "TUTAR / 2 AS YARIM FROM ODAHESAP ORDER BY ODAID");
    ASSERT_TRUE(ds.Open());
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_FALSE(ds.FieldByName("ADI").isNull());
    EXPECT_EQ(ds.FieldByName("ADI").toString(), "");
    EXPECT_EQ(ds.FieldByName("TUTAR").toDouble(), 2.5);
    EXPECT_TRUE(ds.FieldByName("KONTUR").isNull());
    EXPECT_TRUE(ds.FieldByName("CIFT").isNull());
    EXPECT_EQ(ds.FieldByName("YARIM").toDouble(), 1.25);
    ds.Next();
    EXPECT_EQ(ds.FieldByName("ADI").toString(), "Çağrı");
    EXPECT_TRUE(ds.FieldByName("TUTAR").isNull());
    EXPECT_EQ(ds.FieldByName("CIFT").toLongLong(), 14);
    // Field 1 is ADI and field 5 is the computed YARIM, which the test expects to have the Float
    // kind.
    const QList<TDDField> &fields = ds.Fields();
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields.at(1).type, ColumnType::Text);
    EXPECT_EQ(fields.at(5).type, ColumnType::Float);
}

// Closing the connection lets go of the database file, kept statements and all: a site
// restoring a copy of the file, or moving to another one, must not find it still open.
TEST_P(TDDSetTest, ClosingLetsGoOfTheFile)
{
    // The handle count below reads /proc/self/fd, which exists only on Linux, and applies only to
    // a database kept in a file.
    if (GetParam() != Dialect::Engine::Sqlite)
        GTEST_SKIP() << "a file database only";
    // The path is made canonical because the link targets under /proc/self/fd are resolved paths;
    // an uncanonical path would never compare equal.
    const QString file = QFileInfo(t->settings().filePath).canonicalFilePath();
    // The lambda counts this process's open descriptors whose link target is the database file.
    const auto handlesOnFile = [&] {
        int n = 0;
        for (const QFileInfo &fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files))
            n += fd.symLinkTarget() == file;
        return n;
    };
    // before already includes the fixture's own connection to the file.
    const int before = handlesOnFile();
    TVarneloDB db(QStringLiteral("closing"));
    db.BuildConnectionString(t->settings());
    ASSERT_TRUE(db.open());
    EXPECT_GT(handlesOnFile(), before);
    // Each Open prepares statements on db; the sets are destroyed after every loop pass, but db
    // stays open until its close below.
    for (const char *table : {"ODALAR", "ODAHESAP", "SANTRAL"}) {
        TDDSet ds(&db, &t->ui());
        ds.eTableName = QString::fromLatin1(table);
        ASSERT_TRUE(ds.Open()) << table;
    }
    db.close();
    EXPECT_EQ(handlesOnFile(), before);
}

// A missing table fails with a non-empty reason. A non-numeric row limit is refused with a message
// that quotes it. A set built without a connection reports that it has none.
TEST_P(TDDSetTest, OpenFailuresCarryTheReason)
{
    TDDSet ds(&t->db(), &t->ui());
    ds.eTableName = "YOKTABLO";
    const Status missing = ds.Open();
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().isEmpty());
    // The failed open leaves no composed text behind, so the next Open builds the statement again.
    EXPECT_TRUE(ds.commandText().isEmpty()) << "the next open composes afresh";

    ds.eTableName = "ODALAR";
    // The limit must be a number; text that carries a second statement is refused before anything
    // runs.
    ds.eTop = "5; DELETE FROM ODALAR";
    EXPECT_EQ(ds.Open().error(), "Satır sınırı bir sayı değil: 5; DELETE FROM ODALAR");

    TDDSet unconnected;
    unconnected.eTableName = "ODALAR";
    EXPECT_EQ(unconnected.Open().error(), "Veritabanı bağlantısı yok");
}

// Each case allows only the other two kinds of change. The refused action returns a status that
// isSilentAbort accepts, the set stays in dsBrowse, a Post then has nothing to write and succeeds,
// and nothing is shown to the user.
TEST_P(TDDSetTest, RefusedKindsAbortSilently)
{
    addRoom("101", "BOS");
    const struct
    {
        const char *name;
        TDDSet::UpdateKinds allowed;
        std::function<Status(TDDSet &)> act;
    } cases[] = {
        {"insert", TDDSet::ukModify | TDDSet::ukDelete, [](TDDSet &d) { return d.Append(); }},
        {"modify", TDDSet::ukInsert | TDDSet::ukDelete, [](TDDSet &d) { return d.Edit(); }},
        {"modify by setting a field", TDDSet::ukInsert | TDDSet::ukDelete,
         [](TDDSet &d) { return d.SetFieldValue("DURUM", "DOLU"); }},
        {"delete", TDDSet::ukInsert | TDDSet::ukModify, [](TDDSet &d) { return d.Delete(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh set on the one stored room.
        auto ds = open("ODALAR");
        ds->eAllowedUpdateKinds = c.allowed;
        const Status s = c.act(*ds);
        EXPECT_TRUE(TDDSet::isSilentAbort(s));
        EXPECT_EQ(ds->state(), TDDSet::dsBrowse);
        EXPECT_TRUE(ds->Post());
        EXPECT_EQ(ds->RecordCount(), 1);
    }
    EXPECT_EQ(count("ODALAR"), 1);
    EXPECT_EQ(t->scalar("SELECT DURUM FROM [ODALAR]").toString(), "BOS");
    EXPECT_TRUE(t->ui().shown.isEmpty());
}

// The row is posted with only ADI typed. With zero-fill, TUTAR and KONTUR are stored as 0; with
// eNotSetNumFZero they stay NULL. CARIID and SUBEID stay NULL in both passes.
TEST_P(TDDSetTest, EmptyNumbersBecomeZeroExceptReferences)
{
    for (const bool keepEmpty : {false, true}) {
        SCOPED_TRACE(keepEmpty ? "eNotSetNumFZero" : "zero-fill");
        t->exec("DELETE FROM [ODAHESAP]");
        auto ds = open("ODAHESAP");
        // eNotSetNumFZero is set after Open and before Append.
        ds->eNotSetNumFZero = keepEmpty;
        ASSERT_TRUE(ds->Append());
        ASSERT_TRUE(ds->SetFieldValue("ADI", "Ali"));
        ASSERT_TRUE(ds->Post());
        QSqlQuery q = t->exec("SELECT TUTAR, KONTUR, CARIID, SUBEID FROM [ODAHESAP]");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).isNull(), keepEmpty);
        EXPECT_EQ(q.value(1).isNull(), keepEmpty);
        if (!keepEmpty) {
            EXPECT_EQ(q.value(0).toDouble(), 0.0);
            EXPECT_EQ(q.value(1).toInt(), 0);
        }
        EXPECT_TRUE(q.value(2).isNull()) << "CARIID names a record and stays empty";
        EXPECT_TRUE(q.value(3).isNull());
    }
}

// eSUBEID on the connection is the user's branch, and eSubeZorunlu on the set makes the branch
// mandatory. A mandatory, empty, NULL or 0 SUBEID is replaced at Post by the user's branch, a
// chosen branch is kept, and nothing is stamped when the branch is not mandatory or the user has
// none.
TEST_P(TDDSetTest, MandatoryBranchIsStamped)
{
    const struct
    {
        const char *name;
        bool mandatory;
        QString userBranch;
        QVariant typed; // invalid: left as the new record has it
        QVariant expected;
    } cases[] = {
        {"new record gets the user's branch", true, "7", {}, 7},
        {"a typed 0 is replaced at post", true, "7", 0, 7},
        {"a chosen branch is kept", true, "7", 3, 3},
        {"an emptied branch is stamped too", true, "7", QString(), 7},
        {"not mandatory", false, "7", {}, {}},
        {"the user has no branch", true, "", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        t->exec("DELETE FROM [ODAHESAP]");
        t->db().eSUBEID = c.userBranch;
        auto ds = open("ODAHESAP");
        ds->eSubeZorunlu = c.mandatory;
        ASSERT_TRUE(ds->Append());
        // Without a typed branch, ADI is set instead, so the new record still has a change to
        // post.
        if (c.typed.isValid()) {
            ASSERT_TRUE(ds->SetFieldValue("SUBEID", c.typed));
        } else {
            ASSERT_TRUE(ds->SetFieldValue("ADI", "x"));
        }
        ASSERT_TRUE(ds->Post());
        const QVariant stored = t->scalar("SELECT SUBEID FROM [ODAHESAP]");
        // An expected NULL is checked through isNull, since toInt gives 0 for both NULL and 0.
        EXPECT_EQ(stored.isNull(), c.expected.isNull());
        EXPECT_EQ(stored.toInt(), c.expected.toInt());
    }
}

// No counter row exists at first, so numbering starts from the table's largest ODAID, 41, plus
// one, which gives 42. The counter row then keeps the next number to hand out, 43, and each Append
// takes the next number.
TEST_P(TDDSetTest, IntegerKeysAreNumberedFromTheCounterTable)
{
    t->exec("INSERT INTO [ODAHESAP] ([ODAID], [ADI]) VALUES (41, 'a'), (7, 'b')");
    auto ds = open("ODAHESAP");
    ASSERT_TRUE(ds->Append());
    EXPECT_EQ(ds->FieldByName("ODAID").toInt(), 42);
    EXPECT_EQ(t->scalar("SELECT SIRANO FROM [SAYACLAR] WHERE [TABLENAME]='ODAHESAP'").toInt(),
              43);
    ASSERT_TRUE(ds->SetFieldValue("ADI", "c"));
    ASSERT_TRUE(ds->Post());
    ASSERT_TRUE(ds->Append());
    EXPECT_EQ(ds->FieldByName("ODAID").toInt(), 43);
    // Cancel does not return 43 to the counter, so the next number asked for is 44. The counter
    // table still holds only the one row for ODAHESAP.
    ds->Cancel();
    EXPECT_EQ(ds->NextKeyNumber(), 44) << "a cancelled record's number is not reused";
    EXPECT_EQ(count("SAYACLAR"), 1);

    // A key named just ID counts; an auto-increment key is left to the database.
    t->exec("CREATE TABLE [NOTLAR] ([ID] INTEGER, [METIN] VARCHAR(20))");
    auto notes = open("NOTLAR");
    ASSERT_TRUE(notes->Append());
    EXPECT_EQ(notes->FieldByName("ID").toInt(), 1);
    auto tariffs = open("TELTARIFE");
    ASSERT_TRUE(tariffs->Append());
    EXPECT_TRUE(tariffs->FieldByName("TARIFEID").isNull());
    ASSERT_TRUE(tariffs->SetFieldValue("ULKE", "ALMANYA"));
    ASSERT_TRUE(tariffs->Post());
    EXPECT_EQ(tariffs->FieldByName("TARIFEID"),
              t->scalar("SELECT TARIFEID FROM [TELTARIFE]").toLongLong());
    EXPECT_EQ(count("SAYACLAR"), 2);
}

TEST_P(TDDSetTest, CounterRowsAreFoundWhateverTheCaseAndRepairedWhenEmpty)
{
    // The counter row is written in small letters, and its SIRANO of 10 is below the table's ODAID
    // of 50. The SUBELER row has a NULL SIRANO.
    t->exec("INSERT INTO [SAYACLAR] ([TABLENAME], [SIRANO]) VALUES ('odahesap', 10)");
    t->exec("INSERT INTO [SAYACLAR] ([TABLENAME], [SIRANO]) VALUES ('SUBELER', NULL)");
    t->exec("INSERT INTO [ODAHESAP] ([ODAID]) VALUES (50)");
    t->exec("INSERT INTO [SUBELER] ([SUBEID]) VALUES (3)");
    // A failed call returns -1, so the comparison fails as well as the EXPECT_TRUE.
    const auto next = [this](const char *table, const char *key) {
        const Result<qint64> r = KeyCounter::next(t->db(), table, key);
        EXPECT_TRUE(r) << r.error().toStdString();
        return r ? *r : -1;
    };
    // SUBELER's empty counter is rebuilt from the table's largest SUBEID, 3, so it gives 4 and
    // then 5. No new counter row is added.
    EXPECT_EQ(next("ODAHESAP", "ODAID"), 10) << "the counter, not the table, decides";
    EXPECT_EQ(next("SUBELER", "SUBEID"), 4);
    EXPECT_EQ(next("SUBELER", "SUBEID"), 5);
    EXPECT_EQ(count("SAYACLAR"), 2);
}

// The table does not exist, so the counter cannot be read. NextKeyNumber returns 0 and shows
// exactly one error, whose text starts with the fixed message followed by an opening parenthesis.
TEST_P(TDDSetTest, CounterFailureIsShownAndGivesZero)
{
    TDDSet ds(&t->db(), &t->ui());
    ds.eTableName = "YOKTABLO";
    ds.AddFieldDef(Col::integer("YOKID"));
    EXPECT_EQ(ds.NextKeyNumber(), 0);
    ASSERT_EQ(t->ui().texts("error").size(), 1);
    EXPECT_TRUE(t->ui().texts("error").first().startsWith(
        "Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.("));
}

// Two workstations taking numbers for the same table at the same time, the counter row
// not existing at first.
TEST_P(TDDSetTest, TwoConnectionsNeverReceiveTheSameNumber)
{
    // Each thread opens its own TVarneloDB under a distinct connection name and writes only to its
    // own slot in numbers and errors, so the two threads share no result.
    constexpr int perConnection = 60;
    const ConnectionSettings settings = t->settings();
    std::vector<qint64> numbers[2];
    QString errors[2];
    const auto work = [&](int n) {
        {
            // The connection is created, used and destroyed inside the thread that owns it.
            TVarneloDB db(QStringLiteral("race_%1").arg(n));
            db.BuildConnectionString(settings);
            if (Status s = db.open(); !s) {
                errors[n] = s.error();
                return;
            }
            for (int i = 0; i < perConnection; ++i) {
                Result<qint64> r = KeyCounter::next(db, "ODAHESAP", "ODAID");
                if (!r) {
                    errors[n] = r.error();
                    return;
                }
                numbers[n].push_back(*r);
            }
        }
    };
    std::thread a(work, 0);
    std::thread b(work, 1);
    a.join();
    b.join();
    ASSERT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    ASSERT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    QSet<qint64> all;
    for (const auto &list : numbers)
        for (qint64 v : list)
            all.insert(v);
    // The table is empty and has no counter row, so the 120 distinct numbers run from 1 to 120,
    // and the counter is left holding 121.
    EXPECT_EQ(all.size(), 2 * perConnection);
    EXPECT_EQ(*std::min_element(all.begin(), all.end()), 1);
    EXPECT_EQ(t->scalar("SELECT SIRANO FROM [SAYACLAR]").toInt(), 2 * perConnection + 1);
}

// Forty Ş characters are set; the value is expected to be cut to the column width both in the set
// after Post and in the stored row. Ş takes two bytes in UTF-8, so the expected strings show that
// the width counts characters, not bytes.
TEST_P(TDDSetTest, TextsAreCutToTheColumnWidth)
{
    const struct
    {
        QString table;
        QString field;
        int width;
    } cases[] = {
        {"ODALAR", "ODANO", 10},  // described by the program
        {"ODAHESAP", "ADI", 8},   // known only to the database
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        auto ds = open(c.table);
        ASSERT_TRUE(ds->Append());
        ASSERT_TRUE(ds->SetFieldValue(c.field, QString(40, QChar(u'Ş'))));
        ASSERT_TRUE(ds->Post());
        EXPECT_EQ(ds->FieldByName(c.field).toString(), QString(c.width, QChar(u'Ş')));
        EXPECT_EQ(t->scalar("SELECT " + c.field + " FROM [" + c.table + "]").toString(),
                  QString(c.width, QChar(u'Ş')));
    }
}

// ODAID already exists, so it is not added again. ACIKLAMA, ORAN, GIRIS and KAPALI are appended
// after the six existing columns in the order given. BOZUK has a width of 0 and is refused with a
// warning, and the set is left open.
TEST_P(TDDSetTest, EnsureTableColumnsAddsWhatTheTableLacks)
{
    TDDSet ds(&t->db(), &t->ui());
    ds.eTableName = "ODAHESAP";
    ds.AddFieldDef(Col::integer("ODAID"));
    ds.AddFieldDef(Col::text("ACIKLAMA", 12));
    ds.AddFieldDef(Col::real("ORAN"));
    ds.AddFieldDef(Col::date("GIRIS"));
    ds.AddFieldDef(Col::flag("KAPALI"));
    ds.AddFieldDef({"BOZUK", ColumnType::Text, 0});
    ASSERT_TRUE(EnsureTableColumns(ds));
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(t->ui().texts("warning"),
              QStringList{"Bu Alan Tipi Bulunamadı; Field Name :BOZUK"});
    const QList<ColumnDef> columns =
        TableColumns::read(t->sql(), t->db().dialect(), "ODAHESAP");
    QStringList names;
    for (const ColumnDef &c : columns)
        names << c.name.toUpper();
    EXPECT_EQ(names, QStringList({"ODAID", "ADI", "TUTAR", "KONTUR", "CARIID", "SUBEID",
                                  "ACIKLAMA", "ORAN", "GIRIS", "KAPALI"}));
    // Index 6 is ACIKLAMA and index 8 is GIRIS, counting from the six original columns.
    EXPECT_EQ(columns.at(6).width, 12);
    EXPECT_EQ(columns.at(8).type, ColumnType::Date);

    // The new column is written at once, cut to its width; the date reads back as a date.
    ASSERT_TRUE(ds.Append());
    ASSERT_TRUE(ds.SetFieldValue("ACIKLAMA", "uzun bir açıklama"));
    ASSERT_TRUE(ds.SetFieldValue("GIRIS", QDate(2024, 2, 29)));
    ASSERT_TRUE(ds.Post());
    ASSERT_TRUE(ReopenDataSet(ds));
    EXPECT_EQ(ds.FieldByName("ACIKLAMA").toString(), "uzun bir açı");
    EXPECT_EQ(ds.FieldByName("GIRIS"), QVariant(QDate(2024, 2, 29)));
}

// The first pass answers No and the second Yes. On Postgres the table is made in the first pass
// and the loop stops; on the file database the first pass fails after asking, and the second pass
// creates it.
TEST_P(TDDSetTest, EnsureTableColumnsCreatesAMissingTable)
{
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "yes" : "no");
        t->ui().answers.enqueue(agree ? UserInterface::Answer::Yes : UserInterface::Answer::No);
        TDDSet ds(&t->db(), &t->ui());
        ds.eTableName = "YENITABLO";
        ds.AddFieldDef(Col::text("ADI", 20));
        const Status s = EnsureTableColumns(ds);
        // The server creates the table without asking; the file database asks first.
        const bool created = t->engine() == Dialect::Engine::Postgres || agree;
        EXPECT_EQ(bool(s), created) << s.error().toStdString();
        if (created) {
            EXPECT_EQ(ds.Fields().size(), 2);
            // The created table gets a key column named after the table, placed first, followed by
            // ADI, which makes two fields.
            EXPECT_EQ(ds.Fields().at(0).name.toUpper(), "YENITABLOID");
            break;
        }
        EXPECT_TRUE(t->ui().texts("question").first().startsWith(
            "SELECT  * FROM [YENITABLO] : Belirtilen Table Yok Yaratılsın mı ?\n"));
    }
}

// The hook collects every change it is handed and reports success.
TEST_P(TDDSetTest, HistoryHookReceivesOldAndNewValues)
{
    QList<RecordChange> changes;
    t->db().recordChangeHook = [&changes](const RecordChange &c) {
        changes << c;
        return Status();
    };
    t->db().eUserCode = "ALI (ws1)";
    auto ds = open("ODAHESAP");

    ASSERT_TRUE(ds->Append());
    ASSERT_TRUE(ds->SetFieldValue("ADI", "Veli"));
    ASSERT_TRUE(ds->Post());
    ASSERT_TRUE(ds->Edit());
    // An Edit posted without any changed field produces no change record, so the insert, the edit
    // and the delete make three.
    ASSERT_TRUE(ds->Post()) << "an edit without changes";
    ASSERT_TRUE(ds->SetFieldValue("ADI", "Ayşe"));
    ASSERT_TRUE(ds->Post());
    ASSERT_TRUE(ds->Delete());

    ASSERT_EQ(changes.size(), 3);
    const RecordChange &insert = changes.at(0);
    EXPECT_EQ(insert.kind, RecordChange::Kind::Insert);
    EXPECT_EQ(insert.table, "ODAHESAP");
    // The first counter number for the empty table is 1. In fields, index 1 is ADI and index 2 is
    // TUTAR, which holds 0 after zero-fill.
    EXPECT_EQ(insert.key.toInt(), 1);
    EXPECT_TRUE(insert.fields.at(1).oldValue.isNull());
    EXPECT_EQ(insert.fields.at(1).newValue.toString(), "Veli");
    EXPECT_EQ(insert.fields.at(2).newValue.toDouble(), 0.0) << "after zero-fill";

    const RecordChange &edit = changes.at(1);
    EXPECT_EQ(edit.kind, RecordChange::Kind::Edit);
    QStringList changed;
    for (const RecordChange::Field &f : edit.fields)
        if (f.changed())
            changed << f.name + ":" + f.oldValue.toString() + "->" + f.newValue.toString();
    EXPECT_EQ(changed, QStringList{"ADI:Veli->Ayşe"});

    // A delete carries the record's last values as its new values.
    EXPECT_EQ(changes.at(2).kind, RecordChange::Kind::Delete);
    EXPECT_EQ(changes.at(2).fields.at(1).newValue.toString(), "Ayşe");

    // A failing history write is shown and the change stands; without a user nothing goes.
    t->db().recordChangeHook = [](const RecordChange &) {
        return Status::failure("disk dolu");
    };
    ASSERT_TRUE(ds->Append());
    ASSERT_TRUE(ds->SetFieldValue("ADI", "Can"));
    ASSERT_TRUE(ds->Post());
    EXPECT_EQ(t->ui().texts("error"), QStringList{"Log Kaydedilemedi; disk dolu"});
    EXPECT_EQ(count("ODAHESAP"), 1);
    // With no user code, the Delete does not reach the failing hook, so no second error appears.
    t->db().eUserCode.clear();
    ASSERT_TRUE(ds->Delete());
    EXPECT_EQ(t->ui().texts("error").size(), 1);
}

// SANTRAL is opened in NO order and given a date, a time, a long digit string and a price. KONTUR
// refuses "abc" with a message, and the post goes ahead without it. NO is filled by the database
// and read back after Post.
TEST_P(TDDSetTest, PostCancelAndDeleteRoundTrips)
{
    auto ds = open("SANTRAL", "NO");
    ASSERT_TRUE(ds->Append());
    ASSERT_TRUE(ds->SetFieldValue("TARIH", QDate(2024, 3, 1)));
    ASSERT_TRUE(ds->SetFieldValue("SAAT", "09:05:07"));
    ASSERT_TRUE(ds->SetFieldValue("ARANANNO", "00902125551234"));
    ASSERT_TRUE(ds->SetFieldValue("FIYAT", 12.5));
    EXPECT_EQ(ds->SetFieldValue("KONTUR", "abc").error(), "'abc' geçerli bir tamsayı değil");
    ASSERT_TRUE(ds->Post());
    const QVariant no = ds->FieldByName("NO");
    EXPECT_FALSE(no.isNull()) << "the database's number is read back";

    ASSERT_TRUE(ds->Append());
    // Append followed by Cancel adds no row. SetFieldValue on a browsed row starts an edit, and
    // Cancel restores FIYAT to 12.5.
    ds->Cancel();
    EXPECT_EQ(ds->RecordCount(), 1);
    ASSERT_TRUE(ds->SetFieldValue("FIYAT", 99));
    ds->Cancel();
    EXPECT_EQ(ds->FieldByName("FIYAT").toDouble(), 12.5);

    // Moving away posts an edit; a fresh read sees the values with their own kinds.
    ASSERT_TRUE(ds->SetFieldValue("ICHAT", "205"));
    // Moving with Last posts the pending ICHAT edit; the set is back in dsBrowse.
    ASSERT_TRUE(ds->Last());
    EXPECT_EQ(ds->state(), TDDSet::dsBrowse);
    ASSERT_TRUE(ReopenDataSet(*ds));
    EXPECT_EQ(ds->FieldByName("TARIH"), QVariant(QDate(2024, 3, 1)));
    EXPECT_EQ(ds->FieldByName("SAAT"), QVariant(QTime(9, 5, 7)));
    EXPECT_EQ(ds->FieldByName("ARANANNO").toString(), "00902125551234");
    EXPECT_EQ(ds->FieldByName("ICHAT").toString(), "205");

    // Through the model, as a table screen edits.
    ASSERT_TRUE(ds->setData(ds->index(0, ds->FieldIndex("NOTE")), "not"));
    ASSERT_TRUE(ds->Post());
    EXPECT_EQ(t->scalar("SELECT [NOTE] FROM [SANTRAL]").toString(), "not");

    // A row another workstation deleted cannot be changed.
    t->exec("DELETE FROM [SANTRAL]");
    ASSERT_TRUE(ds->SetFieldValue("ICHAT", "206"));
    EXPECT_EQ(ds->Post().error(),
              "Kayıt bulunamadı; başka bir kullanıcı değiştirmiş ya da silmiş olabilir.");
    ds->Cancel();
    EXPECT_FALSE(ds->Delete());
}

// The two rows are identical and the table has no key. Editing the first row changes only one of
// them to 3. Moving to the second row and deleting it leaves the edited row, 3.0.
TEST_P(TDDSetTest, KeylessTablesChangeExactlyOneOfIdenticalRows)
{
    t->exec("INSERT INTO [EXTRATEL] ([TELNO], [CARPAN]) VALUES ('444', 2.5), ('444', 2.5)");
    auto ds = open("EXTRATEL");
    ASSERT_TRUE(ds->SetFieldValue("CARPAN", 3));
    ASSERT_TRUE(ds->Post());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [EXTRATEL] WHERE CARPAN = 3").toInt(), 1);
    ASSERT_TRUE(ds->Next());
    ASSERT_TRUE(ds->Delete());
    EXPECT_EQ(count("EXTRATEL"), 1);
    EXPECT_EQ(t->scalar("SELECT CARPAN FROM [EXTRATEL]").toDouble(), 3.0);
}

INSTANTIATE_ENGINES(TDDSetTest);

} // namespace
