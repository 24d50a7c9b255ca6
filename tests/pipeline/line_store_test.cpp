#include "data/DbError.h"
#include "data/TFSDM.h"
#include "pipeline/TFDM.h"
#include "support/StationFixture.h"
#include "support/FeedProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlError>

namespace {

class LineStoreTest : public StationFixture
{
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        param("IPPhone", "Koc Net Aktif", "1");
        param("Sistem", "Telefonla Komut Sistemini Kullan", "1");
        t->exec("INSERT INTO ICHAT (KODU, YERI) VALUES ('105', '105')");
        t->exec("INSERT INTO ODALAR (ODANO, DURUM) VALUES ('105', NULL)");
    }

    void startProgram()
    {
        ASSERT_NO_FATAL_FAILURE(StationFixture::startProgram());
        ASSERT_TRUE(dm->lineStore().started());
    }
    // The next case on a fresh workstation: no program, no spool, no stored number, no call.
    void startAfresh()
    {
        dm.reset();
        sdm.reset();
        QDir(t->homePath() + "/Spool").removeRecursively();
        t->exec("DELETE FROM SATIRSIRA");
        t->exec("DELETE FROM SANTRAL");
        ui.shown.clear();
    }

    QString spoolPath() const { return t->homePath() + "/Spool/KAT1.spool"; }

    // The database goes out of reach of the program (not of the test's own connection).
    void cutOff()
    {
        if (GetParam() == Dialect::Engine::Sqlite) {
            sdm->DB().close();
            ASSERT_TRUE(QFile::rename(t->settings().filePath, t->settings().filePath + ".x"));
        } else {
            // New connections are refused and the program's own is ended, as a server
            // going down does.
            admin("ALTER DATABASE " + t->settings().databaseName + " ALLOW_CONNECTIONS false");
            t->exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                    "datname = current_database() AND pid <> pg_backend_pid()");
        }
    }
    void reconnect()
    {
        if (GetParam() == Dialect::Engine::Sqlite)
            ASSERT_TRUE(QFile::rename(t->settings().filePath + ".x", t->settings().filePath));
        else
            admin("ALTER DATABASE " + t->settings().databaseName + " ALLOW_CONNECTIONS true");
    }
    // A statement about the test's database, run from the server's own database.
    void admin(const QString &sql)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "line_store_admin");
            const ConnectionSettings s = TestDatabase::postgresServer("postgres");
            db.setHostName(s.host);
            db.setPort(s.port);
            db.setUserName(s.login);
            db.setDatabaseName(s.databaseName);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("line_store_admin");
    }
    static QString commandLine()
    {
        // Dialled 8811 from room 105's extension: the room becomes dirty.
        return numberedCallLine(7).replace("02120000007", "8811       ");
    }
};

TEST_P(LineStoreTest, EachLineIsStoredInTheTransactionThatRecordsItsNumber)
{
    startProgram();
    feed(numberedCallLine(1));
    feed(numberedCallLine(2));
    EXPECT_EQ(calls(), 2);
    EXPECT_EQ(t->scalar("SELECT SIRANO FROM SATIRSIRA WHERE ISTASYON='KAT1'").toInt(), 2);
    EXPECT_EQ(dm->lineStore().waiting(), 0);
    EXPECT_EQ(spoolEntries(t->homePath()), 0);
}

TEST_P(LineStoreTest, WithoutItsSpoolTheProgramExaminesNoLineAndSaysWhy)
{
    // A file where the spool's folder should be: the spool cannot start.
    QFile blocker(t->homePath() + "/Spool");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const Status started = startRefusable();
    EXPECT_FALSE(started.ok());
    EXPECT_TRUE(started.error().contains("çağrılar alınmıyor")) << started.error().toStdString();
    EXPECT_FALSE(dm->capturing());

    // A line that came anyway is neither stored without the spool nor marked as done.
    feed(numberedCallLine(1));
    EXPECT_EQ(calls(), 0);
    EXPECT_TRUE(dm->display().lines().contains(numberedCallLine(1)))
        << "the line stays unexamined in the display";
}

TEST_P(LineStoreTest, LinesArrivingTogetherAreDoneInOneTransactionInOrder)
{
    startProgram();
    QList<int> groups;
    QObject::connect(&dm->lineStore(), &LineStore::linesDone,
                     [&groups](int count) { groups.append(count); });
    QByteArray chunk;
    for (int n = 1; n <= 4; ++n)
        chunk += numberedCallLine(n).toLatin1() + "\r";
    chunk += commandLine().toLatin1() + "\r";
    dm->linePass().ComPortRxFlag(chunk);
    EXPECT_EQ(groups, QList<int>{5}) << "one commit for the burst";
    EXPECT_EQ(calls(), 5);
    EXPECT_EQ(t->scalar("SELECT DURUM FROM ODALAR WHERE ODANO='105'").toString(), "KIRLI");
    EXPECT_EQ(t->scalar("SELECT SIRANO FROM SATIRSIRA WHERE ISTASYON='KAT1'").toInt(), 5);
    QSqlQuery q = t->exec("SELECT ARANANNO FROM SANTRAL ORDER BY NO");
    QStringList order;
    while (q.next())
        order << q.value(0).toString();
    EXPECT_EQ(order, (QStringList{"02120000001", "02120000002", "02120000003", "02120000004",
                                  "8811"}));
    EXPECT_EQ(spoolEntries(t->homePath()), 0);
}

TEST_P(LineStoreTest, ARestartStoresWhatTheSpoolHoldsAboveTheStoredNumber)
{
    // A run killed after storing line 2 of 4: lines 3 and 4 wait in its spool, and line 2's
    // entry is still there because the spool was not yet emptied.
    QDir().mkpath(t->homePath() + "/Spool");
    QFile spool(spoolPath());
    ASSERT_TRUE(spool.open(QIODevice::WriteOnly));
    for (int n = 2; n <= 4; ++n)
        spool.write(QByteArray::number(n) + "\tS\t" + numberedCallLine(n).toLatin1() + "\n");
    spool.write("5\tS\t" + numberedCallLine(5).toLatin1()); // the write the kill cut short
    spool.close();
    t->exec("INSERT INTO SATIRSIRA (ISTASYON, SIRANO) VALUES ('KAT1', 2)");

    startProgram();
    EXPECT_EQ(calls(), 2);
    EXPECT_EQ(calls("ARANANNO = '02120000003'"), 1);
    EXPECT_EQ(calls("ARANANNO = '02120000004'"), 1);
    EXPECT_EQ(calls("ARANANNO = '02120000002'"), 0) << "stored before the crash, not again";
    EXPECT_EQ(t->scalar("SELECT SIRANO FROM SATIRSIRA").toInt(), 4);
    EXPECT_EQ(spoolEntries(t->homePath()), 0);

    // New lines are numbered after the ones the earlier run handed out.
    feed(numberedCallLine(6));
    EXPECT_EQ(t->scalar("SELECT SIRANO FROM SATIRSIRA").toInt(), 5);
    EXPECT_EQ(calls(), 3);
}

TEST_P(LineStoreTest, ALineWhoseDatabaseIsOutOfReachWaitsAndIsStoredOnceItAnswers)
{
    startProgram();
    feed(numberedCallLine(1));
    cutOff();
    feed(numberedCallLine(2));
    feed(commandLine());
    feed(numberedCallLine(3));
    EXPECT_EQ(dm->lineStore().waiting(), 3);
    EXPECT_EQ(spoolEntries(t->homePath()), 3) << "kept in the spool, in arrival order";
    // The first wait is told at once; later counts at most once a second.
    EXPECT_TRUE(ui.texts("status").join("\n").contains("1 çağrı veritabanını bekliyor"))
        << ui.texts("status").join("\n").toStdString();
    EXPECT_EQ(dm->lineStore().waitingText(), "3 çağrı veritabanını bekliyor");

    reconnect();
    dm->lineStore().retry(); // as the retry timer does
    EXPECT_EQ(dm->lineStore().waiting(), 0);
    EXPECT_EQ(calls(), 4);
    EXPECT_EQ(calls("ARANANNO = '02120000002'"), 1);
    EXPECT_EQ(t->scalar("SELECT DURUM FROM ODALAR WHERE ODANO='105'").toString(), "KIRLI");
    EXPECT_EQ(spoolEntries(t->homePath()), 0);
    EXPECT_TRUE(ui.texts("status").join("\n").contains("hepsi veritabanına yazıldı"));
    // Stored in arrival order.
    QSqlQuery q = t->exec("SELECT ARANANNO FROM SANTRAL ORDER BY NO");
    QStringList order;
    while (q.next())
        order << q.value(0).toString();
    EXPECT_EQ(order, (QStringList{"02120000001", "02120000002", "8811", "02120000003"}));
}

TEST_P(LineStoreTest, ALineOfItsOwnFailingInABurstUndoesOnlyThatLine)
{
    // Room 105 has a guest, whose calls are posted; the database refuses the third call.
    t->exec("INSERT INTO CIN (KNO, ODANO, FOLYOIND, KONAKLAMA, EK3) "
            "VALUES (7001, '105', 0, 'SATIS', '')");
    if (GetParam() == Dialect::Engine::Sqlite) {
        t->exec("CREATE TRIGGER NOCALL BEFORE INSERT ON SANTRAL "
                "WHEN NEW.ARANANNO = '02120000003' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        t->exec("CREATE FUNCTION nocall() RETURNS trigger AS $$ BEGIN "
                "IF NEW.arananno = '02120000003' THEN RAISE EXCEPTION 'refused'; END IF; "
                "RETURN NEW; END $$ LANGUAGE plpgsql");
        t->exec("CREATE TRIGGER nocall BEFORE INSERT ON santral "
                "FOR EACH ROW EXECUTE FUNCTION nocall()");
    }
    startProgram();
    QList<int> groups;
    QObject::connect(&dm->lineStore(), &LineStore::linesDone,
                     [&groups](int count) { groups.append(count); });
    const QString bad = numberedCallLine(3);
    QByteArray chunk;
    for (const QString &line : {numberedCallLine(1), numberedCallLine(2), bad,
                                numberedCallLine(4), commandLine()})
        chunk += line.toLatin1() + "\r";
    dm->linePass().ComPortRxFlag(chunk);

    EXPECT_EQ(dm->lineStore().waiting(), 0);
    EXPECT_EQ(groups, (QList<int>{3, 2})) << "the refused line ends its group";
    EXPECT_EQ(calls(), 4);
    EXPECT_EQ(calls("ARANANNO = '02120000003'"), 0);
    const int posted = calls("AKTARILDI = 1");
    EXPECT_GT(posted, 0);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(), posted) << "none doubled";
    EXPECT_EQ(t->scalar("SELECT DURUM FROM ODALAR WHERE ODANO='105'").toString(), "KIRLI");
    EXPECT_EQ(t->scalar("SELECT SIRANO FROM SATIRSIRA WHERE ISTASYON='KAT1'").toInt(), 5);
    QFile rejected(t->homePath() + "/Spool/KAT1.rejected");
    ASSERT_TRUE(rejected.open(QIODevice::ReadOnly));
    const QList<LineSpool::Entry> refused = LineSpool::rejectedLines(rejected.readAll());
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].line, bad);

    // A posting that cannot be written leaves its call stored, in a burst as alone.
    t->exec("DROP TABLE FOLYOISL");
    chunk.clear();
    for (int n = 11; n <= 13; ++n)
        chunk += numberedCallLine(n).toLatin1() + "\r";
    dm->linePass().ComPortRxFlag(chunk);
    EXPECT_EQ(calls(), 7);
    EXPECT_EQ(calls("AKTARILDI = 1"), posted);
    EXPECT_EQ(dm->lineStore().waiting(), 0);
    EXPECT_EQ(t->scalar("SELECT SIRANO FROM SATIRSIRA WHERE ISTASYON='KAT1'").toInt(), 8);
}

TEST_P(LineStoreTest, AFailedFolioPostingLeavesTheCallStoredAndUnposted)
{
    t->exec("INSERT INTO CIN (KNO, ODANO, FOLYOIND, KONAKLAMA, EK3) "
            "VALUES (7001, '105', 0, 'SATIS', '')");
    startProgram();
    t->exec("DROP TABLE FOLYOISL");
    feed(numberedCallLine(1));
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(calls("AKTARILDI = 1"), 0);
    EXPECT_EQ(dm->lineStore().waiting(), 0) << "not an outage: the line is done";
    EXPECT_FALSE(QFile::exists(t->homePath() + "/Spool/KAT1.rejected"));
}

TEST_P(LineStoreTest, TheMinibarStatementBoxComesAfterTheLineIsCommitted)
{
    // Another workstation's view while the box is open: rows it can see are committed, so
    // no write lock is held for the time a person reads the box.
    struct WatchingUi : ScriptedUserInterface
    {
        std::function<void()> onInfo;
        void showInfo(const QString &text) override
        {
            ScriptedUserInterface::showInfo(text);
            if (onInfo)
                onInfo();
        }
    } watching;
    t->exec("INSERT INTO CIN (KNO, ODANO, FOLYOIND, KONAKLAMA, EK3) "
            "VALUES (7001, '105', 0, 'SATIS', '')");
    param("Telefonla Komut", "Minibar POSTING Uyar", "1");
    QList<int> seen;
    watching.onInfo = [&] {
        seen << t->scalar("SELECT COUNT(*) FROM FOLYOISL WHERE DEPT='13'").toInt()
             << t->scalar("SELECT SIRANO FROM SATIRSIRA WHERE ISTASYON='KAT1'").toInt();
    };
    sdm = std::make_unique<TFSDM>(t->home(), &watching, t->programArgs());
    ASSERT_TRUE(sdm->start().ok());
    dm = std::make_unique<TFDM>(*sdm);
    ASSERT_TRUE(dm->start().ok());
    feed(numberedCallLine(1).replace("02120000001", "889925     "));
    ASSERT_EQ(watching.texts("info").size(), 1) << "the statement is shown";
    EXPECT_EQ(seen, (QList<int>{1, 1})) << "the charge and the line's number were committed";
    EXPECT_EQ(dm->lineStore().waiting(), 0);
}

// Another program that captures under this workstation's name (a cloned machine, a copied
// home folder, one SANTRAL_STATION given twice) takes the row while this one runs.
TEST_P(LineStoreTest, ALineIsNeverDroppedForANumberAnotherProgramClaimed)
{
    const struct
    {
        const char *what;
        const char *change;
    } cases[] = {
        {"the other program's numbers ahead",
         "UPDATE SATIRSIRA SET SAHIP = 'klon 42 00ff00ff', SIRANO = SIRANO + 5"},
        {"the other program's numbers behind", "UPDATE SATIRSIRA SET SAHIP = 'klon 42 00ff00ff'"},
    };
    for (const auto &c : cases) {
        startAfresh();
        startProgram();
        feed(numberedCallLine(1));
        ASSERT_EQ(calls(), 1) << c.what;
        t->exec(c.change);
        feed(numberedCallLine(2));
        feed(numberedCallLine(3));
        EXPECT_EQ(calls(), 1) << c.what << ": nothing stored under another program's numbers";
        EXPECT_EQ(dm->lineStore().waiting(), 2) << c.what << ": the lines wait in the spool";
        EXPECT_EQ(spoolEntries(t->homePath()), 2) << c.what;
        EXPECT_TRUE(dm->lineStore().refusal().contains("başka bir santral")) << c.what;
        EXPECT_TRUE(ui.texts("status").join("\n").contains("klon 42 00ff00ff"))
            << c.what << ": the status bar names the other program";
    }
}

TEST_P(LineStoreTest, AProgramRefusesAWorkstationThatAnotherProgramHoldsOrNumberedAhead)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const struct
    {
        const char *what;
        QByteArray spool; // what an earlier run on this home left; empty: none ran here
        QByteArray lastOwner;
        qint64 storedUpTo;
        QString owner;
        qint64 aliveAt;
        const char *refusal; // empty: the program captures
        qint64 numberOfNextLine;
    } cases[] = {
        {"another program alive", "", "", 8, "klon 42 00ff00ff", now, "çalışan başka bir santral",
         0},
        {"another program claimed this home's numbers", "#5\n", "otel-pc 7 0000abcd", 8,
         "klon 42 00ff00ff", 0, "numaraları başka bir santral", 0},
        {"another program claimed the numbers of a waiting line", "#5\n6\tS\tx\n",
         "otel-pc 7 0000abcd", 6, "klon 42 00ff00ff", 0, "numaraları başka bir santral", 0},
        {"a new home takes over a stopped workstation", "", "", 8, "eski 9 0000abcd", 0, "", 9},
        {"this home's own last run, its end lost with the machine", "#5\n",
         "otel-pc 7 0000abcd", 8, "otel-pc 7 0000abcd", now, "", 9},
        {"a row of an earlier version", "#5\n", "", 8, "", 0, "", 9},
        // Killed after keeping its token and before the database took it: the database still
        // names the run before, alive a moment ago.
        {"this home's run killed before the database took its token", "#5\n",
         "otel-pc 8 0000beef\notel-pc 7 0000abcd", 8, "otel-pc 7 0000abcd", now, "", 9},
    };
    for (const auto &c : cases) {
        startAfresh();
        QDir().mkpath(t->homePath() + "/Spool");
        if (!c.spool.isEmpty()) {
            QFile spool(spoolPath());
            ASSERT_TRUE(spool.open(QIODevice::WriteOnly));
            spool.write(c.spool);
        }
        if (!c.lastOwner.isEmpty()) {
            QFile owner(t->homePath() + "/Spool/KAT1.owner");
            ASSERT_TRUE(owner.open(QIODevice::WriteOnly));
            owner.write(c.lastOwner + "\n");
        }
        t->exec("INSERT INTO SATIRSIRA (ISTASYON, SIRANO, SAHIP, CANLI) VALUES ('KAT1', ?, ?, ?)",
                {c.storedUpTo, c.owner.isEmpty() ? QVariant() : QVariant(c.owner), c.aliveAt});
        const Status started = startRefusable();
        const QString refusal = dm->lineStore().refusal();
        feed(numberedCallLine(1));
        if (*c.refusal) {
            EXPECT_FALSE(started.ok()) << c.what;
            EXPECT_TRUE(refusal.contains(c.refusal)) << c.what << ": " << refusal.toStdString();
            EXPECT_TRUE(started.error().contains(c.owner)) << c.what << ": names the other";
            EXPECT_EQ(calls(), 0) << c.what;
            EXPECT_EQ(t->scalar("SELECT SIRANO FROM SATIRSIRA").toLongLong(), c.storedUpTo)
                << c.what;
            EXPECT_EQ(t->scalar("SELECT SAHIP FROM SATIRSIRA").toString(), c.owner) << c.what;
            EXPECT_GE(dm->lineStore().waiting(), 1) << c.what << ": the line waits, kept";
        } else {
            EXPECT_TRUE(started.ok()) << c.what << ": " << started.error().toStdString();
            EXPECT_TRUE(refusal.isEmpty()) << c.what;
            EXPECT_EQ(calls(), 1) << c.what;
            EXPECT_EQ(t->scalar("SELECT SIRANO FROM SATIRSIRA").toLongLong(),
                      c.numberOfNextLine)
                << c.what;
        }
    }
}

// A fault of the database itself, made and mended on the program's own connection or file.
struct DatabaseFault
{
    const char *what;
    std::function<void(TestDatabase &, TVarneloDB &)> make;
    std::function<void(TestDatabase &, TVarneloDB &)> mend;
    // Keeps the fault on a connection the program opened afresh; may be unset.
    std::function<void(TestDatabase &, TVarneloDB &)> keep = {};
};

// The cap is the connection's: a connection opened afresh gets it again.
void capAtItsSize(TestDatabase &, TVarneloDB &program)
{
    ASSERT_TRUE(program.open());
    QSqlQuery q(program.database());
    ASSERT_TRUE(q.exec("PRAGMA page_count") && q.next());
    ASSERT_TRUE(
        QSqlQuery(program.database()).exec("PRAGMA max_page_count = " + q.value(0).toString()));
}

// SQLite: a database that may not grow, the file's cap standing for a full disk. The call
// table is filled up to it with copies of a stored call, so the next call finds no room.
void fillToTheCap(TestDatabase &t, TVarneloDB &program)
{
    t.exec("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, FIYAT, NOTE, "
           "AKTARILDI) VALUES ('2026-12-01', '08:00:00', '105', '02129999999', '00:01:00', 1, "
           "0.01, '', 0)");
    capAtItsSize(t, program);
    QSqlQuery fill(program.database());
    fill.prepare("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, FIYAT, NOTE, "
                 "AKTARILDI) SELECT TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, FIYAT, NOTE, "
                 "AKTARILDI FROM SANTRAL WHERE ARANANNO = '02129999999' LIMIT 1");
    for (int i = 0; i < 100000 && fill.exec(); ++i) {
    }
    ASSERT_EQ(DbError::ofSqlite(fill.lastError().nativeErrorCode().toInt()), ErrorKind::Outage)
        << fill.lastError().text().toStdString();
}

// SQLite: the call table's root page overwritten, as a damaged disk leaves it.
struct DamagedPage
{
    qint64 offset = 0;
    QByteArray original;
};
DamagedPage damaged;

void bumpChangeCounter(QFile &file)
{
    // Other connections then read the file afresh instead of trusting their cached pages.
    file.seek(24);
    QByteArray counter = file.read(4);
    counter[3] = char(counter[3] + 1);
    file.seek(24);
    file.write(counter);
}

void damageCallTable(TestDatabase &t, TVarneloDB &)
{
    const int pageSize = t.scalar("PRAGMA page_size").toInt();
    const int root =
        t.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'SANTRAL'").toInt();
    ASSERT_GT(root, 1);
    QFile file(t.settings().filePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    damaged.offset = qint64(root - 1) * pageSize;
    file.seek(damaged.offset);
    damaged.original = file.read(pageSize);
    file.seek(damaged.offset);
    file.write(QByteArray(pageSize, char(0x5a)));
    bumpChangeCounter(file);
}

void repairCallTable(TestDatabase &t, TVarneloDB &)
{
    QFile file(t.settings().filePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(damaged.offset);
    file.write(damaged.original);
    bumpChangeCounter(file);
}

// The server: the insert fails with the state a full disk or a damaged page gives.
std::function<void(TestDatabase &, TVarneloDB &)> serverFails(const char *state)
{
    return [state](TestDatabase &t, TVarneloDB &) {
        t.exec(QString("CREATE FUNCTION ariza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                          "'ariza' USING ERRCODE = '%1'; END $$ LANGUAGE plpgsql")
                      .arg(state));
        t.exec("CREATE TRIGGER ariza BEFORE INSERT ON SANTRAL FOR EACH ROW "
                  "EXECUTE FUNCTION ariza()");
    };
}
void serverMended(TestDatabase &t, TVarneloDB &)
{
    t.exec("DROP TRIGGER ariza ON SANTRAL");
    t.exec("DROP FUNCTION ariza()");
}

TEST_P(LineStoreTest, ALineMeetingAFullOrDamagedDatabaseWaitsAndIsNeverRejected)
{
    const std::vector<DatabaseFault> faults =
        GetParam() == Dialect::Engine::Sqlite
            ? std::vector<DatabaseFault>{
                  {"full", fillToTheCap,
                   [](TestDatabase &, TVarneloDB &program) {
                       ASSERT_TRUE(program.open());
                       QSqlQuery(program.database()).exec("PRAGMA max_page_count = 1000000");
                   },
                   capAtItsSize},
                  {"damaged page", damageCallTable, repairCallTable}}
            : std::vector<DatabaseFault>{{"full", serverFails("disk_full"), serverMended},
                                         {"damaged page", serverFails("data_corrupted"),
                                          serverMended}};
    for (const DatabaseFault &fault : faults) {
        SCOPED_TRACE(fault.what);
        startProgram();
        fault.make(*t, sdm->DB());
        feed(numberedCallLine(1));

        for (int i = 0; i < 3; ++i) {
            if (fault.keep)
                fault.keep(*t, sdm->DB());
            dm->lineStore().retry(); // as the timer does, every 2 s
        }
        EXPECT_EQ(dm->lineStore().waiting(), 1);
        EXPECT_EQ(spoolEntries(t->homePath()), 1) << "kept in the spool";
        EXPECT_FALSE(QFile::exists(t->homePath() + "/Spool/KAT1.rejected"))
            << "a fault of the database is no reason to refuse the line";
        EXPECT_TRUE(dm->lineStore().outage());

        fault.mend(*t, sdm->DB());
        dm->lineStore().retry();
        EXPECT_EQ(dm->lineStore().waiting(), 0);
        EXPECT_EQ(calls("ARANANNO = '02120000001'"), 1);
        EXPECT_EQ(spoolEntries(t->homePath()), 0);
        EXPECT_FALSE(QFile::exists(t->homePath() + "/Spool/KAT1.rejected"));
        startAfresh();
    }
}

TEST_P(LineStoreTest, ARefusedLineIsRejectedOnceAndFeedingItAgainNeverDoublesACall)
{
    // A column definition the table does not fit: the note column is gone.
    t->exec("ALTER TABLE SANTRAL RENAME COLUMN NOTE TO ESKINOTE");
    startProgram();
    feed(numberedCallLine(1));
    feed(numberedCallLine(2));
    for (int i = 0; i < 3; ++i)
        dm->lineStore().retry();
    EXPECT_EQ(dm->lineStore().waiting(), 0) << "refused lines do not block the spool";
    const QString rejectedPath = t->homePath() + "/Spool/KAT1.rejected";
    const auto rejected = [&] {
        QFile f(rejectedPath);
        return f.open(QIODevice::ReadOnly) ? LineSpool::rejectedLines(f.readAll())
                                           : QList<LineSpool::Entry>();
    };
    QList<LineSpool::Entry> refused = rejected();
    ASSERT_EQ(refused.size(), 2) << "each line once";
    EXPECT_EQ(refused[1].line, numberedCallLine(2));
    EXPECT_EQ(refused[1].origin.station, "KAT1");
    EXPECT_EQ(refused[1].origin.number, 2);
    EXPECT_EQ(calls(), 0);

    // Line 3 was stored; a record of it in the file (a run killed between writing it and a
    // commit that failed) must not store it again.
    t->exec("ALTER TABLE SANTRAL RENAME COLUMN ESKINOTE TO NOTE");
    feed(numberedCallLine(3));
    ASSERT_EQ(calls(), 1);
    refused.append({0, true, false, numberedCallLine(3), {"KAT1", 3}});

    dm->lineStore().refeed(refused);
    EXPECT_EQ(calls("ARANANNO = '02120000001'"), 1);
    EXPECT_EQ(calls("ARANANNO = '02120000002'"), 1);
    EXPECT_EQ(calls("ARANANNO = '02120000003'"), 1);
    dm->lineStore().refeed(refused); // the same file fed twice
    EXPECT_EQ(calls(), 3) << "no call doubled";
    EXPECT_EQ(dm->lineStore().waiting(), 0);
    EXPECT_EQ(rejected().size(), 2) << "nothing refused again";
}

INSTANTIATE_ENGINES(LineStoreTest);

} // namespace
