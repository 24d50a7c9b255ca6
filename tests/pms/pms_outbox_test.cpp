/*
 * Checks the PMSKUYRUK queue and its numbering without a live link. A call to a room with a
 * hotel-system stay is queued as a PS record in the same transaction that stores it, and dialled
 * service codes become RE or PS records. Numbers are taken in the caller's transaction. Answers,
 * resends and cancels move a record between BEKLIYOR, TAMAM, RED and IPTAL. A hand posting through
 * FolioPosting goes to the queue once. The fixture's queue() reads the rows and unstamped() makes
 * them comparable; this fixture adds nothing of its own.
 */
#include "PmsFixture.h"

#include "data/Transaction.h"
#include "pms/PmsOutbox.h"

namespace {

class PmsOutboxTest : public PmsFixture
{
};

TEST_P(PmsOutboxTest, ARoomCallBecomesAPostingInTheLinesTransactionInsteadOfAFolioRow)
{
    // A hotel-table stay that would be posted without the link: with it, only the hotel
    // system's stays count.
    t->exec("INSERT INTO CIN (KNO, ODANO, FOLYOIND, KONAKLAMA, EK3) "
            "VALUES (7001, '106', 0, 'SATIS', '')");
    guest("105", "9001");
    startProgram();
    feed(numberedCallLine(7, 105));
    feed(numberedCallLine(8, 106));

    // Both calls are stored, yet neither reaches FOLYOISL: 105 goes to the queue and 106 has no
    // stay with the hotel system.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 2);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(), 0);
    const QVariant price = t->scalar("SELECT FIYAT FROM SANTRAL WHERE ICHAT='105'");
    const QStringList q = queue("PNO, TUR, ODANO, DURUM, DENEME, SANTRALNO, KAYIT");
    ASSERT_EQ(q.size(), 1) << q.join('\n').toStdString();
    const qint64 callNo = t->scalar("SELECT NO FROM SANTRAL WHERE ICHAT='105'").toLongLong();
    // TA is the stored price times 100, rounded; a price of 12.50 would give TA1250.
    EXPECT_EQ(unstamped(q.first()).toStdString(),
        QString("1 PS 105 BEKLIYOR 0 %1 PS|RN105|PTC|TA%2|DD02120000007|DU000107|P#1|")
            .arg(callNo)
            .arg(qRound64(price.toDouble() * 100))
            .toStdString());
    EXPECT_EQ(t->scalar("SELECT AKTARILDI FROM SANTRAL WHERE ICHAT='105'").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT AKTARILDI FROM SANTRAL WHERE ICHAT='106'").toInt(), 0)
        << "nobody stays in 106 for the hotel system";
    EXPECT_EQ(dm->pms()->waitingText(), "1 kayıt PMS bekliyor");
}

TEST_P(PmsOutboxTest, RoomStatusAndMinibarCodesBecomeRecords)
{
    guest("105", "9001");
    param("Genel", "Database Aktar", "0"); // the command lines are no calls here
    startProgram();
    const struct
    {
        const char *dialled;
        const char *record;
    } cases[] = {
        {"8811", "RE|RN105|RS1|"},
        {"8810", "RE|RN105|RS2|"},
        {"8812", "RE|RN105|RS3|"},
        {"8813", "RE|RN105|RS4|"},
        // 25 dialled, times the default multiplier 1000: 25000.00 in kuruş.
        {"889925", "PS|RN105|PTM|TA2500000|DD25|DU000000|P#5|"},
    };
    int n = 0;
    // Line n dials "0212" followed by n padded to seven digits (n=3 gives "02120000003"); that is
    // replaced with the code, padded to eleven characters.
    for (const auto &c : cases)
        feed(numberedCallLine(++n).replace(QString("0212%1").arg(n, 7, 10, QChar('0')),
            QString(c.dialled).leftJustified(11)));
    QStringList expected;
    n = 0;
    for (const auto &c : cases)
        expected << QString("%1 BEKLIYOR %2").arg(++n).arg(c.record);
    QStringList got;
    for (const QString &row : queue())
        got << unstamped(row);
    EXPECT_EQ(got.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_TRUE(t->scalar("SELECT DURUM FROM ODALAR WHERE ODANO='105'").isNull())
        << "the hotel tables are left to the hotel system";
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(), 0);
}

TEST_P(PmsOutboxTest, ACallWhoseRecordCannotBeKeptStaysUnposted)
{
    guest("105", "9001");
    startProgram();
    // Dropped after the start, so the queue insert fails during the call's own storing.
    t->exec("DROP TABLE PMSKUYRUK");
    feed(numberedCallLine(1));
    // The posting's failure is the call's: stored, unposted, as a failed folio posting.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT AKTARILDI FROM SANTRAL").toInt(), 0)
        << "marked posted only together with its record";
}

TEST_P(PmsOutboxTest, NumbersAreClaimedInTheTransactionAndNeverHandedOutTwice)
{
    startProgram();
    PmsOutbox &box = dm->pms()->outbox();
    // A failed add gives -1, so the following number check fails too instead of reading an empty
    // result.
    const auto add = [&] {
        const Result<qint64> no = box.add(PmsRecord("RE").add("RN", "105"), "105");
        EXPECT_TRUE(no.ok()) << no.error().toStdString();
        return no ? *no : -1;
    };
    {
        Transaction tx(sdm->DB());
        EXPECT_EQ(add(), 1);
        ASSERT_TRUE(tx.commit().ok());
    }
    {
        Transaction tx(sdm->DB());
        EXPECT_EQ(add(), 2);
        tx.rollback(); // nobody saw 2: it is free again
    }
    // Outside any explicit transaction, the rolled-back 2 is handed out again.
    EXPECT_EQ(add(), 2);
    ASSERT_TRUE(box.cancel(2).ok());
    EXPECT_EQ(add(), 3) << "a cancelled record keeps its number";
    EXPECT_EQ(queue("PNO, DURUM").join(',').toStdString(), "1 BEKLIYOR,2 IPTAL,3 BEKLIYOR");
}

TEST_P(PmsOutboxTest, AnswersMoveARecordOnlyFromTheStatesTheyMayLeave)
{
    startProgram();
    PmsOutbox &box = dm->pms()->outbox();
    const struct
    {
        const char *name;
        QStringList steps; // answers, or "resend" / "cancel"
        const char *state;
        const char *answer;
    } cases[] = {
        {"ok", {"OK"}, "TAMAM", "OK"},
        {"no guest", {"NG"}, "RED", "NG"},
        {"checked out", {"CO"}, "RED", "CO"},
        {"unprocessable", {"UR"}, "RED", "UR"},
        {"try again changes nothing", {"RY"}, "BEKLIYOR", ""},
        {"ok after a refusal is too late", {"NG", "OK"}, "RED", "NG"},
        {"refused, sent again, then ok", {"NG", "resend", "OK"}, "TAMAM", "OK"},
        {"ok after cancel: it is on the folio", {"cancel", "OK"}, "TAMAM", "OK"},
        {"refusal after cancel is not kept", {"cancel", "NG"}, "IPTAL", ""},
        {"done is never waiting again", {"OK", "resend", "cancel"}, "TAMAM", "OK"},
    };
    // Each case gets its own record, so one case's steps cannot change another's result.
    for (const auto &c : cases) {
        const Result<qint64> no = box.add(PmsRecord("PS").add("RN", "105"), "105");
        ASSERT_TRUE(no.ok());
        for (const QString &step : c.steps) {
            // "resend" and "cancel" are actions; any other step is taken as the answer text.
            const Status s = step == "resend" ? box.resend(*no)
                : step == "cancel"            ? box.cancel(*no)
                                              : box.answered(*no, step);
            EXPECT_TRUE(s.ok()) << c.name << ": " << s.error().toStdString();
        }
        const Result<std::optional<PmsOutbox::Entry>> e = box.entry(*no);
        ASSERT_TRUE(e.ok() && e->has_value());
        EXPECT_EQ((*e)->state, c.state) << c.name;
        EXPECT_EQ((*e)->answer, c.answer) << c.name;
    }
}

TEST_P(PmsOutboxTest, ADatabaseMadeBeforeTheLinkGetsItsTables)
{
    // Removes the tables and their "Olusturuldu" CONFIG rows, so the start finds neither.
    for (const char *table : {"PMSKONAK", "PMSKUYRUK", "PMSSAYAC"}) {
        t->exec(QString("DROP TABLE %1").arg(table));
        t->exec("DELETE FROM [CONFIG] WHERE KEYNAME=?", {QString("%1 Olusturuldu").arg(table)});
    }
    startProgram();
    guest("105", "9001");
    feed(numberedCallLine(1));
    EXPECT_EQ(queue("PNO, DURUM").join(',').toStdString(), "1 BEKLIYOR");
}

TEST_P(PmsOutboxTest, PostingByHandGoesToTheQueueForTheRoomAskedForAndOnlyOnce)
{
    guest("106", "9002");
    startProgram();
    feed(numberedCallLine(1, 105)); // nobody stays in 105 for the hotel system
    const qint64 callNo = t->scalar("SELECT NO FROM SANTRAL").toLongLong();
    ASSERT_TRUE(queue().isEmpty());

    const struct
    {
        const char *room; // the answer to the room question
        bool posted;
        const char *message;
    } cases[] = {
        {"", false, "Oda Bulunamadi : 105"}, // the extension's own room is empty
        {"106", true, "Aktarma Başarı İle Gerçekleşti"},
        {"106", false, "Bu Görüşme Zaten Aktarılmış Bir Daha Aktarılamaz."},
    };
    for (const auto &c : cases) {
        // The three cases run in order on the same call, so the third sees the posting the second
        // made.
        const FolioPosting::HandPosting r = dm->folio().PostCallByHand(
            callNo, [&] { return QString(c.room); }, "TEST");
        EXPECT_EQ(r.posted, c.posted) << c.room;
        // A result message may arrive in messages or as the error, so either is accepted.
        EXPECT_TRUE(r.messages.contains(c.message) || r.error == c.message)
            << c.message << " / " << r.messages.join('|').toStdString() << " / "
            << r.error.toStdString();
    }
    EXPECT_EQ(queue("PNO, ODANO, DURUM").join(',').toStdString(), "1 106 BEKLIYOR");
    EXPECT_EQ(t->scalar("SELECT AKTARILDI FROM SANTRAL").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(), 0);
}

INSTANTIATE_ENGINES(PmsOutboxTest);

} // namespace
