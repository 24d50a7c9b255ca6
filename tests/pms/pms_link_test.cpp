/*
 * Checks the live link between the started program and a FakePms inside the test process: the
 * start handshake, the guest picture and its changes, answers and resends, reconnecting after a
 * restart, keep-alive and link end. startLinked points the "Adres" parameter at the fake's port
 * before starting the program, then shortens the link's reconnect and poll times so retries happen
 * within the tests' waits. answerWith installs a handler that answers each PS with a PA carrying
 * that posting's room and number. state reads a posting's DURUM back from PMSKUYRUK by its number.
 */
#include "FakePms.h"
#include "PmsFixture.h"

namespace {

class PmsLinkTest : public PmsFixture
{
protected:
    // The 30 s answer timeout and 60 s keep-alive defaults are too long to fire in tests that do
    // not pass their own values.
    void startLinked(int answerTimeoutMs = 30000, int keepAliveMs = 60000)
    {
        param("PMS", "Adres", QString("127.0.0.1:%1").arg(fake.port()));
        startProgram();
        PmsLink::Timing timing;
        timing.answerTimeoutMs = answerTimeoutMs;
        timing.keepAliveMs = keepAliveMs;
        timing.reconnectMs = 100;
        timing.pollMs = 50;
        dm->pms()->setTiming(timing);
        ASSERT_TRUE(waitUntil([&] { return dm->pms()->isUp(); })) << dm->pms()->stateText().toStdString();
    }
    QString state(int no)
    {
        return t->scalar("SELECT DURUM FROM PMSKUYRUK WHERE PNO=?", {no}).toString();
    }
    // The fake answers every posting from now on with the answer `answerFor` gives.
    void answerWith(std::function<QString(const PmsRecord &)> answerFor)
    {
        // answerFor is captured by value, so the handler keeps it after this call returns. Only PS
        // records are answered. An empty answer sends nothing, which leaves the posting unanswered
        // until the answer timeout.
        fake.onRecord = [this, answerFor](const PmsRecord &r) {
            if (r.type != "PS")
                return;
            const QString as = answerFor(r);
            if (!as.isEmpty())
                fake.send(QString("PA|RN%1|P#%2|AS%3|DA261213|TI101600|")
                              .arg(r.value("RN"), r.value("P#"), as));
        };
    }

    FakePms fake;
};

TEST_P(PmsLinkTest, TheLinkStartsAsTheHotelSystemExpectsAndTheStaysAreReplacedByTheResync)
{
    guest("999", "1", "Eski Misafir"); // left from before: the resync drops it
    startLinked();
    ASSERT_TRUE(waitUntil([&] { return !fake.texts("DR").isEmpty(); }));
    QStringList start;
    for (const PmsRecord &r : fake.received)
        start << r.type;
    // The exact order: LD, six LR, LA, then DR asking for the picture.
    EXPECT_EQ(start.join(' ').toStdString(), "LD LR LR LR LR LR LR LA DR");
    const PmsRecord done = fake.received.first();
    EXPECT_EQ(done.value("V#"), "1.0");
    EXPECT_EQ(done.value("IF"), "PB");
    EXPECT_TRUE(done.has("DA") && done.has("TI"));
    EXPECT_EQ(fake.texts("LR").first(), "LR|RIPS|FLRNPTTAS#DDDUP#DATI|");

    // The picture comes in pieces, with noise, and a record of no interest in the middle.
    const QByteArray picture = "junk" + PmsRecord(QString("DS")).frame()
        + PmsRecord("GI").add("RN", "105").add("G#", "9001").add("GN", "Ayşe Yılmaz").frame()
        + "\r\n" + PmsRecord("XX").add("ZZ", "?").frame()
        + PmsRecord("GI").add("RN", "106").add("G#", "9002").add("GN", "Can Ek").frame()
        + PmsRecord("DE").frame();
    // Five-byte pieces with processEvents between them make records and noise reach the program
    // across many reads.
    for (int i = 0; i < picture.size(); i += 5) {
        fake.sendBytes(picture.mid(i, 5));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return t->scalar("SELECT COUNT(*) FROM PMSKONAK").toInt() == 2; }));
    EXPECT_EQ(t->scalar("SELECT ADI FROM PMSKONAK WHERE ODANO='105'").toString(), "Ayşe Yılmaz");
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM PMSKONAK WHERE ODANO='999'").toInt(), 0);

    // Later check-ins, moves and check-outs change the picture one by one.
    fake.send("GC|RN107|RO105|G#9001|GNAyşe Yılmaz|DA261213|TI101700|");
    fake.send("GO|RN106|G#9002|DA261213|TI101800|");
    fake.send("GI|RN110|G#9003|GNDeniz Su|DA261213|TI101900|");
    ASSERT_TRUE(waitUntil([&] {
        return t->scalar("SELECT COUNT(*) FROM PMSKONAK WHERE ODANO='110'").toInt() == 1;
    }));
    QStringList rooms;
    QSqlQuery q = t->exec("SELECT ODANO, KONAKNO FROM PMSKONAK ORDER BY ODANO");
    while (q.next())
        rooms << q.value(0).toString() + "/" + q.value(1).toString();
    EXPECT_EQ(rooms.join(',').toStdString(), "107/9001,110/9003");
}

TEST_P(PmsLinkTest, PostingsAreSentUntilAnsweredAndAnOkOneNeverAgain)
{
    guest("105", "9001");
    // P#1 OK, P#2 no guest, P#3 "try again" twice and then OK.
    QHash<QString, int> seen;
    // n counts sends per P#: P#3 gets RY on sends 1 and 2 and OK on the 3rd, hence three postings
    // and DENEME 3.
    answerWith([&](const PmsRecord &r) -> QString {
        const int n = ++seen[r.value("P#")];
        if (r.value("P#") == "1")
            return "OK";
        if (r.value("P#") == "2")
            return "NG";
        return n < 3 ? "RY" : "OK";
    });
    startLinked();
    for (int i = 1; i <= 3; ++i)
        feed(numberedCallLine(i));
    ASSERT_TRUE(waitUntil([&] { return state(3) == "TAMAM"; }));
    EXPECT_EQ(state(1), "TAMAM");
    EXPECT_EQ(state(2), "RED");
    EXPECT_EQ(t->scalar("SELECT CEVAP FROM PMSKUYRUK WHERE PNO=2").toString(), "NG");
    EXPECT_EQ(fake.postings("3"), 3) << "sent again with its number after each RY";
    EXPECT_EQ(t->scalar("SELECT DENEME FROM PMSKUYRUK WHERE PNO=3").toInt(), 3);
    const QStringList sent = fake.texts("PS");
    EXPECT_TRUE(sent.first().startsWith("PS|RN105|PTC|TA"));
    // Nothing answered goes again, even after a while.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(fake.postings("1"), 1);
    EXPECT_EQ(fake.postings("2"), 1);
    EXPECT_EQ(dm->pms()->waiting(), 0);
    EXPECT_TRUE(dm->pms()->waitingText().isEmpty());
}

TEST_P(PmsLinkTest, APostingWithoutAnAnswerGoesAgainWithItsNumber)
{
    guest("105", "9001");
    int calls = 0;
    // The first send is left unanswered, and the 300 ms answer timeout makes the program send it
    // again; that second send gets OK.
    answerWith([&](const PmsRecord &) { return ++calls == 1 ? QString() : QString("OK"); });
    startLinked(300);
    feed(numberedCallLine(1));
    ASSERT_TRUE(waitUntil([&] { return state(1) == "TAMAM"; }));
    EXPECT_EQ(fake.texts("PS").size(), 2);
    EXPECT_EQ(fake.texts("PS").at(0), fake.texts("PS").at(1)) << "the same record, P# and all";
}

TEST_P(PmsLinkTest, AnAnswerSplitAcrossReadsWithNoiseAroundItIsTaken)
{
    guest("105", "9001");
    fake.onRecord = [&](const PmsRecord &r) {
        if (r.type != "PS")
            return;
        // Two 0x05 bytes before the frame and "garbage\n" after it, all sent one byte at a time.
        const QByteArray bytes = "\x05\x05" + PmsRecord("PA").add("RN", "105").add("P#", "1")
            .add("AS", "OK").frame() + "garbage\n";
        for (char c : bytes)
            fake.sendBytes(QByteArray(1, c));
    };
    startLinked();
    feed(numberedCallLine(1));
    EXPECT_TRUE(waitUntil([&] { return state(1) == "TAMAM"; }));
}

TEST_P(PmsLinkTest, WhenTheHotelSystemRestartsMidPostingTheUnansweredOnesGoAgainAfterTheNewStart)
{
    guest("105", "9001");
    // Only P#1 is answered, so P#2 is still open when the fake shuts down.
    answerWith([&](const PmsRecord &r) { return r.value("P#") == "1" ? QString("OK") : QString(); });
    startLinked();
    feed(numberedCallLine(1));
    feed(numberedCallLine(2));
    ASSERT_TRUE(waitUntil([&] { return state(1) == "TAMAM" && fake.postings("2") == 1; }));

    // The restarted fake listens on the same port, so the program reconnects to the address it
    // already has.
    const quint16 port = fake.port();
    fake.shutDown();
    ASSERT_TRUE(waitUntil([&] { return !dm->pms()->isUp(); }));
    feed(numberedCallLine(3)); // made while the link is down: it waits
    // P#2, sent but never answered, and the new P#3.
    EXPECT_EQ(dm->pms()->waitingText(), "2 kayıt PMS bekliyor");

    FakePms restarted(port);
    restarted.onRecord = [&](const PmsRecord &r) {
        if (r.type == "PS")
            restarted.send(QString("PA|RN105|P#%1|ASOK|").arg(r.value("P#")));
    };
    ASSERT_TRUE(waitUntil([&] { return state(2) == "TAMAM" && state(3) == "TAMAM"; }));
    EXPECT_EQ(restarted.postings("1"), 0) << "an answered posting is never sent again";
    EXPECT_EQ(restarted.postings("2"), 1);
    EXPECT_EQ(restarted.texts("DR").size(), 1) << "every start asks for the picture again";
    EXPECT_TRUE(waitUntil([&] { return dm->pms()->waiting() == 0; }));
}

TEST_P(PmsLinkTest, SilenceIsAnsweredWithKeepAliveAndTooMuchOfItEndsTheLink)
{
    // A 200 ms keep-alive, so LA and the give-up after three silent periods fall within the waits.
    startLinked(30000, 200);
    const int before = fake.texts("LA").size();
    ASSERT_TRUE(waitUntil([&] { return fake.texts("LA").size() > before; }, 2000))
        << "LA after the keep-alive time";
    // The fake answers nothing at all: after three keep-alive times the link is given up
    // and made again.
    ASSERT_TRUE(waitUntil([&] { return fake.connections >= 2; }, 5000));
    // LE from the hotel system ends it too.
    const int connections = fake.connections;
    // The link must be up again before LE is sent, or the LE would go nowhere.
    ASSERT_TRUE(waitUntil([&] { return dm->pms()->isUp(); }));
    fake.send("LE|DA261213|TI102000|");
    EXPECT_TRUE(waitUntil([&] { return fake.connections > connections; }, 5000));
}

TEST_P(PmsLinkTest, RoomStatusGoesOutAndIsDoneWithoutAnAnswer)
{
    param("Genel", "Database Aktar", "0");
    startLinked();
    // The dialled number is replaced by the 8812 code, padded to the same eleven characters, so
    // the line keeps its layout.
    feed(numberedCallLine(1).replace("02120000001", "8812       "));
    ASSERT_TRUE(waitUntil([&] { return !fake.texts("RE").isEmpty(); }));
    EXPECT_TRUE(fake.texts("RE").first().startsWith("RE|RN105|RS3|DA"));
    EXPECT_TRUE(waitUntil([&] { return state(1) == "TAMAM"; }));
}

INSTANTIATE_ENGINES(PmsLinkTest);

} // namespace
