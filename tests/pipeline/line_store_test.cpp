#include "data/TFSDM.h"
#include "pipeline/TFDM.h"
#include "support/CaptureFixture.h"
#include "support/FeedProcess.h"

#include <QDir>
#include <QFile>
#include <QSqlError>

namespace {

class LineStoreTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        param("IPPhone", "Koc Net Aktif", "1");
        param("Sistem", "Telefonla Komut Sistemini Kullan", "1");
        t->exec("INSERT INTO ICHAT (KODU, YERI) VALUES ('105', '105')");
        t->exec("INSERT INTO ODALAR (ODANO, DURUM) VALUES ('105', NULL)");
        qputenv("SANTRAL_STATION", "KAT1");
    }
    void TearDown() override
    {
        dm.reset();
        sdm.reset();
        qunsetenv("SANTRAL_STATION");
    }

    void startProgram()
    {
        sdm = std::make_unique<TFSDM>(t->home(), &ui, databaseArgs());
        ASSERT_TRUE(sdm->start().ok());
        dm = std::make_unique<TFDM>(*sdm);
        const Status started = dm->start();
        ASSERT_TRUE(started.ok()) << started.error().toStdString();
        ASSERT_TRUE(dm->lineStore().started());
    }
    void feed(const QString &line) { dm->linePass().ComPortRxFlag((line + "\r").toLatin1()); }

    int calls(const QString &condition = "1=1")
    {
        return t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE " + condition).toInt();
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

    ScriptedUserInterface ui;
    std::unique_ptr<TFSDM> sdm;
    std::unique_ptr<TFDM> dm;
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
    dm->lineStore().process(); // as the retry timer does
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
    sdm = std::make_unique<TFSDM>(t->home(), &watching, databaseArgs());
    ASSERT_TRUE(sdm->start().ok());
    dm = std::make_unique<TFDM>(*sdm);
    ASSERT_TRUE(dm->start().ok());
    feed(numberedCallLine(1).replace("02120000001", "889925     "));
    ASSERT_EQ(watching.texts("info").size(), 1) << "the statement is shown";
    EXPECT_EQ(seen, (QList<int>{1, 1})) << "the charge and the line's number were committed";
    EXPECT_EQ(dm->lineStore().waiting(), 0);
}

INSTANTIATE_ENGINES(LineStoreTest);

} // namespace
