/*
 * Checks the program's feed mode against santral-sim standing in for the hotel system. Each test
 * writes numbered call lines into a FeedProcess, which stores them and queues postings in
 * PMSKUYRUK, then reads the results back from the database and from the simulator's output. The
 * fixture sets the "Yeniden Bağlanma (sn)" parameter to 1 and puts a guest in room 105, the room
 * the default call lines post to. The first test covers a feed that ends normally and one that has
 * nobody to post to. The second kills the program twenty times mid-posting and checks that each
 * posting number reached the simulator once.
 */
#include "PmsFixture.h"
#include "SimPms.h"

#include <QRandomGenerator>

namespace {

class PmsFeedTest : public PmsFixture
{
protected:
    void SetUp() override
    {
        PmsFixture::SetUp();
        param("PMS", "Yeniden Bağlanma (sn)", "1");
        guest("105", "9001");
    }
    // The predicate never holds, so this just runs the event loop for the whole ms.
    static void pause(int ms)
    {
        waitUntil([] { return false; }, ms);
    }
    // Covers from up to to minus one, each line ended by "\r" and encoded as Latin-1; lines(1, 6)
    // is five calls, which is why five TAMAM rows are expected.
    QByteArray lines(int from, int to)
    {
        QByteArray out;
        for (int i = from; i < to; ++i)
            out += (numberedCallLine(i) + "\r").toLatin1();
        return out;
    }
    // P# -> how often the simulator posted it.
    static QHash<QString, int> posted(SimPms &sim)
    {
        QHash<QString, int> out;
        // mid(9) drops the nine characters of "POSTED P#" and keeps the number, so a count above 1
        // means the simulator took that number more than once.
        for (const QString &line : sim.output().split('\n'))
            if (line.startsWith("POSTED P#"))
                ++out[line.mid(9)];
        return out;
    }
};

TEST_P(PmsFeedTest, AFeedEndsOnceItsPostingsAreAnsweredOrTheWaitIsOver)
{
    {
        // The scope ends the simulator before the second half, so nothing is left listening there.
        SimPms sim("GI|RN105|G#9001|GNAyşe Yılmaz|\n", t->homePath());
        param("PMS", "Adres", QString("127.0.0.1:%1").arg(sim.port()));
        FeedProcess p(t->homePath(), t->programArgs());
        p.write(lines(1, 6));
        EXPECT_EQ(p.finish(60000), 0) << p.errors().toStdString();
        EXPECT_EQ(queue("DURUM").join(',').toStdString(), "TAMAM,TAMAM,TAMAM,TAMAM,TAMAM")
            << p.errors().toStdString();
        // Five distinct P# values, one per call line.
        EXPECT_EQ(posted(sim).size(), 5);
    }
    // Nobody answers: the feed waits its time, says what is left, and succeeds; the records
    // stay for the next run.
    param("PMS", "Adres", "127.0.0.1:1");
    param("PMS", "Bekleme (sn)", "1");
    FeedProcess p(t->homePath(), t->programArgs());
    p.write(lines(6, 8));
    EXPECT_EQ(p.finish(60000), 0) << p.errors().toStdString();
    EXPECT_TRUE(p.errors().contains("2 kayıt PMS bekliyor; bağlantı kurulunca gönderilecek"))
        << p.errors().toStdString();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM PMSKUYRUK WHERE DURUM='BEKLIYOR'").toInt(), 2);
}

// The program killed at any moment while postings flow: every call that reached it is
// posted, and the hotel system takes each posting number once.
TEST_P(PmsFeedTest, KilledTwentyTimesWhilePostingEveryPostingIsTakenExactlyOnce)
{
    SimPms sim("GI|RN105|G#9001|GNAyşe Yılmaz|\n", t->homePath());
    param("PMS", "Adres", QString("127.0.0.1:%1").arg(sim.port()));
    // A fixed seed makes the kill moments the same on every run.
    QRandomGenerator random(30);
    int next = 1;
    for (int kill = 0; kill < 20; ++kill) {
        FeedProcess p(t->homePath(), t->programArgs());
        // Once the program stores calls, more come, and it dies somewhere in their postings.
        const int before = t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt();
        p.write(lines(next, next + 4));
        next += 4;
        // Waits until SANTRAL grows, so the second batch arrives while the first is already being
        // stored and posted.
        waitUntil([&] { return t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt() > before; },
            15000);
        p.write(lines(next, next + 4));
        next += 4;
        // bounded(120) gives 0 to 119 ms before the kill.
        pause(int(random.bounded(120)));
        p.kill();
    }
    // Gets no new lines; finishing lets it post whatever the killed runs left queued.
    FeedProcess last(t->homePath(), t->programArgs());
    ASSERT_EQ(last.finish(120000), 0) << last.errors().toStdString();

    const QStringList reached = loggedNumbers(t->homePath());
    ASSERT_FALSE(reached.isEmpty());
    QSqlQuery calls = t->exec("SELECT ARANANNO, COUNT(*) FROM SANTRAL GROUP BY ARANANNO");
    QHash<QString, int> stored;
    while (calls.next())
        stored[calls.value(0).toString().trimmed()] = calls.value(1).toInt();
    for (const QString &number : reached)
        EXPECT_EQ(stored.value(number), 1) << number.toStdString();

    // One record per call, every one answered OK, none left.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM PMSKUYRUK").toInt(), stored.size());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM PMSKUYRUK WHERE DURUM<>'TAMAM'").toInt(), 0);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE AKTARILDI<>1").toInt(), 0);
    // Distinct SANTRALNO equal to the number of calls means no call got two records.
    EXPECT_EQ(t->scalar("SELECT COUNT(DISTINCT SANTRALNO) FROM PMSKUYRUK").toInt(),
        stored.size());
    const QHash<QString, int> taken = posted(sim);
    EXPECT_EQ(taken.size(), stored.size());
    for (auto it = taken.begin(); it != taken.end(); ++it)
        EXPECT_EQ(it.value(), 1) << "P#" << it.key().toStdString();
    QSqlQuery numbers = t->exec("SELECT PNO FROM PMSKUYRUK");
    while (numbers.next())
        EXPECT_TRUE(taken.contains(numbers.value(0).toString()))
            << "P#" << numbers.value(0).toString().toStdString();
}

INSTANTIATE_ENGINES(PmsFeedTest);

} // namespace
