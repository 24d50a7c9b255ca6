#include "support/CaptureFixture.h"
#include "support/FeedProcess.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

namespace {

// A folder as a disk copy would carry it; the lock of a program that ran on the other
// machine is no lock here.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry :
         QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else if (!entry.fileName().endsWith(".lock"))
            QFile::copy(entry.filePath(), target);
    }
}

class ReliabilityTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        param("IPPhone", "Koc Net Aktif", "1"); // every line that passes the filters is a call
        t->exec("INSERT INTO ICHAT (KODU, YERI) VALUES ('105', '')");
    }

    QByteArray lines(int from, int to, int extension = 105) const
    {
        QByteArray out;
        for (int i = from; i < to; ++i)
            out += numberedCallLine(i, extension).toLatin1() + '\r';
        return out;
    }

    // Dialled numbers stored more than once.
    int duplicates()
    {
        return t->scalar("SELECT COUNT(*) FROM (SELECT ARANANNO FROM SANTRAL GROUP BY ARANANNO "
                         "HAVING COUNT(*) > 1) D")
            .toInt();
    }
    QSet<QString> stored()
    {
        QSet<QString> out;
        QSqlQuery q = t->exec("SELECT ARANANNO FROM SANTRAL");
        while (q.next())
            out.insert(q.value(0).toString());
        return out;
    }
};

TEST_P(ReliabilityTest, KilledAtAnyMomentEveryLoggedCallIsStoredExactlyOnce)
{
    constexpr int kKills = 20;
    QRandomGenerator random(20261201);
    int next = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        // Lines come at an exchange's pace, a few at a time; the kill lands wherever the
        // program is: reading, logging, in the middle of a transaction, starting up.
        FeedProcess p(t->homePath(), t->programArgs());
        const qint64 killAfter = 100 + random.bounded(500);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < killAfter) {
            const int batch = 1 + int(random.bounded(4));
            p.write(lines(next, next + batch));
            next += batch;
            QThread::msleep(2 + random.bounded(10));
        }
        ASSERT_TRUE(p.running()) << p.errors().toStdString();
        p.kill();
    }

    // The last run gets a few more lines and ends normally, storing what the kills left
    // waiting.
    FeedProcess last(t->homePath(), t->programArgs());
    last.write(lines(next, next + 50));
    next += 50;
    ASSERT_EQ(last.finish(), 0) << last.errors().toStdString();

    EXPECT_EQ(duplicates(), 0) << "no call stored twice";
    const QSet<QString> inDatabase = stored();
    const QStringList logged = loggedNumbers(t->homePath());
    ASSERT_GT(logged.size(), 100);
    int missing = 0;
    for (const QString &number : logged)
        if (!inDatabase.contains(number))
            ++missing;
    EXPECT_EQ(missing, 0) << "every call line that reached the line log is stored";
    // A line kept just before a kill is stored at the restart without having reached the
    // log; every stored call is one that was fed.
    for (const QString &number : inDatabase)
        EXPECT_LT(number.mid(4).toInt(), next) << number.toStdString();
    EXPECT_EQ(spoolEntries(t->homePath()), 0);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SATIRSIRA").toInt(), 1);
}

TEST_P(ReliabilityTest, TwoWorkstationsOnOneDatabaseStoreEveryCallOnce)
{
    constexpr int kEach = 1500;
    const struct
    {
        const char *what;
        QStringList a, b; // the programs' settings
    } cases[] = {
        {"two named workstations", {"SANTRAL_STATION=ISTASYON-A"}, {"SANTRAL_STATION=ISTASYON-B"}},
        {"two home folders on one host", {}, {}},
    };
    for (const auto &c : cases) {
        t->exec("DELETE FROM SANTRAL");
        t->exec("DELETE FROM SATIRSIRA");
        const QString home = t->homePath() + "/" + QString::number(&c - cases);
        FeedProcess a(home + "/a", t->programArgs(), c.a);
        FeedProcess b(home + "/b", t->programArgs(), c.b);
        for (int i = 0; i < kEach; i += 50) {
            a.write(lines(i, i + 50, 105));
            b.write(lines(kEach + i, kEach + i + 50, 105));
        }
        ASSERT_EQ(a.finish(), 0) << c.what << a.errors().toStdString();
        ASSERT_EQ(b.finish(), 0) << c.what << b.errors().toStdString();
        EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 2 * kEach) << c.what;
        EXPECT_EQ(duplicates(), 0) << c.what;
        EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SATIRSIRA").toInt(), 2) << c.what;
        EXPECT_EQ(spoolEntries(home + "/a") + spoolEntries(home + "/b"), 0) << c.what;
    }
}

// Two programs that would capture under one workstation name: one named twice, or a home
// folder copied to a second machine (a cloned disk). The clash is told and nothing is lost.
TEST_P(ReliabilityTest, AWorkstationNameTakenTwiceIsRefusedAndSaidSo)
{
    const auto waitForCalls = [this](int count) {
        QElapsedTimer clock;
        clock.start();
        while (t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt() < count
               && clock.elapsed() < 60000)
            QThread::msleep(50);
        return t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt();
    };
    const QString a = t->homePath() + "/a", b = t->homePath() + "/b";
    {
        // One name on two homes, while the first program runs.
        FeedProcess first(a, t->programArgs(), {"SANTRAL_STATION=KAT1"});
        first.write(lines(0, 5));
        ASSERT_EQ(waitForCalls(5), 5) << first.errors().toStdString();
        FeedProcess second(b, t->programArgs(), {"SANTRAL_STATION=KAT1"});
        second.write(lines(100, 105));
        EXPECT_NE(second.finish(60000), 0);
        EXPECT_TRUE(second.errors().contains("çalışan başka bir santral"))
            << second.errors().toStdString();
        first.write(lines(5, 10));
        ASSERT_EQ(first.finish(), 0) << first.errors().toStdString();
        EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 10);
    }
    {
        // A home copied whole: the copy runs while the original is off, then the original.
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
        FeedProcess original(a, t->programArgs());
        original.write(lines(10, 15));
        ASSERT_EQ(original.finish(), 0) << original.errors().toStdString();
        copyFolder(a, b);
        FeedProcess copy(b, t->programArgs());
        copy.write(lines(15, 20));
        ASSERT_EQ(copy.finish(), 0) << copy.errors().toStdString();
        FeedProcess again(a, t->programArgs());
        again.write(lines(20, 25));
        EXPECT_NE(again.finish(60000), 0);
        EXPECT_TRUE(again.errors().contains("numaraları başka bir santral"))
            << again.errors().toStdString();
        EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 20);
        EXPECT_EQ(duplicates(), 0);
    }
}

// A collector pipes an exchange's lines in as they come: each is stored as it arrives, and
// a stop between lines ends the program.
TEST_P(ReliabilityTest, AFedStreamIsStoredLineByLineAndAStopEndsIt)
{
    FeedProcess p(t->homePath(), t->programArgs());
    for (int i = 0; i < 20; ++i)
        p.write(lines(i, i + 1)); // 20 lines, far less than a chunk
    QElapsedTimer clock;
    clock.start();
    while (t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt() < 20 && clock.elapsed() < 60000)
        QThread::msleep(50);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 20)
        << "stored while the stream is still open";
    ASSERT_TRUE(p.running());
    EXPECT_EQ(p.stop(), 0) << "a stop with nothing waiting: " << p.errors().toStdString();
    EXPECT_EQ(spoolEntries(t->homePath()), 0);
}

TEST_P(ReliabilityTest, TwoProgramsOfOneWorkstationOnOneHomeAreRefused)
{
    FeedProcess first(t->homePath(), t->programArgs());
    first.write(lines(0, 5));
    QElapsedTimer clock;
    clock.start();
    while (t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt() < 5 && clock.elapsed() < 30000)
        QThread::msleep(50); // the first program has taken the spool
    QProcess second;
    second.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/src/santral",
                 QStringList{"--home", t->homePath(), "--headless", "--feed", "/dev/null"}
                     + t->programArgs());
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("başka bir santral"));
    ASSERT_EQ(first.finish(), 0) << first.errors().toStdString();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 5);
}

TEST_P(ReliabilityTest, ARefusedLineIsKeptWithItsReasonAndStoredWhenFedAgain)
{
    // A definition that does not fit the table: the note column is gone.
    t->exec("CREATE TABLE SANTRAL_ESKI AS SELECT * FROM SANTRAL");
    t->exec("DROP TABLE SANTRAL");
    t->exec("CREATE TABLE SANTRAL AS SELECT NO, TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, "
            "FIYAT, AKTARILDI, KCN FROM SANTRAL_ESKI");
    {
        FeedProcess p(t->homePath(), t->programArgs());
        p.write(lines(0, 3));
        ASSERT_EQ(p.finish(), 0) << p.errors().toStdString();
    }
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 0);
    EXPECT_EQ(spoolEntries(t->homePath()), 0) << "refused lines do not block the spool";
    const QStringList rejected = QDir(t->homePath() + "/Spool").entryList({"*.rejected"});
    ASSERT_EQ(rejected.size(), 1);
    const QString path = t->homePath() + "/Spool/" + rejected[0];
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_TRUE(text.contains(numberedCallLine(0))) << text.toStdString();
    EXPECT_TRUE(text.contains("NOTE")) << "the reason names what went wrong";

    // The administrator mends the table and feeds the file again.
    t->exec("DROP TABLE SANTRAL");
    t->exec("CREATE TABLE SANTRAL AS SELECT * FROM SANTRAL_ESKI");
    t->exec("DELETE FROM SANTRAL");
    QProcess again;
    again.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/src/santral",
                QStringList{"--home", t->homePath(), "--headless", "--feed", path}
                    + t->programArgs());
    ASSERT_TRUE(again.waitForFinished(60000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 3);
    EXPECT_FALSE(QFile::exists(path)) << "the fed file is set aside";
}

TEST_P(ReliabilityTest, GarbageAtAWrongSpeedIsShownAndNeverStallsThePass)
{
    QRandomGenerator random(99);
    QByteArray garbage;
    for (int i = 0; i < 60000; ++i)
        garbage += char(random.bounded(256));
    FeedProcess p(t->homePath(), t->programArgs());
    p.write(garbage);
    p.write("\r" + lines(0, 10));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(p.finish(120000), 0) << p.errors().toStdString();
    EXPECT_LT(clock.elapsed(), 120000);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE ARANANNO LIKE '0212%'").toInt(), 10);
}

INSTANTIATE_ENGINES(ReliabilityTest);

} // namespace
