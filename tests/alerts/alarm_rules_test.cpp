/*
 * Tests AlarmRules against the rules that AlarmStore::ensure writes, once on each database engine.
 * The fixture makes the tables and rules, maps three extensions to places, and gives room 101 a
 * stay. It also moves the GECE rule's start to 22:00. only() narrows the evaluator to one stored
 * rule, so each case sees a single kind. call() builds CallFacts from AlarmStore::rooms the way
 * the call path would. Two plain tests build SIK and SESSIZ rules in memory to check the sliding
 * window and the silence timer.
 */
#include "alerts/AlarmRules.h"
#include "alerts/AlarmStore.h"
#include "data/ParamStore.h"
#include "pipeline/CallPricer.h"
#include "support/TestDatabase.h"

namespace {

// The shipped rules as the database gives them back, with the rooms of a small hotel: 101
// with a guest, 102 empty, the front desk's 900 no room at all.
class AlarmRulesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        params = std::make_unique<ParamStore>(&t->db(), &t->ui(), &t->home());
        store = std::make_unique<AlarmStore>(t->db());
        // ensure creates the shipped rules; ShippedRulesComeOnceAndEditsStand expects seven of
        // them.
        const Status ensured = store->ensure(*params, &t->ui());
        ASSERT_TRUE(ensured.ok()) << ensured.error().toStdString();
        // 900 has an ICHAT place but no ODALAR row, so the BOSODA case for it expects no alarm.
        t->exec("INSERT INTO ICHAT (KODU, YERI) VALUES ('101', '101'), ('102', '102'), "
                "('900', 'Resepsiyon')");
        t->exec("INSERT INTO ODALAR (ODANO) VALUES ('101'), ('102')");
        t->exec("INSERT INTO CIN (KNO, ODANO, MADI1) VALUES (7, '101', 'AYŞE YILMAZ')");
        // The night watched from 22:00, across midnight.
        t->exec("UPDATE ALARMKURAL SET BASSAAT = ? WHERE KOD = 'GECE'", {QTime(22, 0)});
    }

    // Only the named rule, as stored.
    void only(const QString &code)
    {
        const Result<QList<AlarmRule>> all = store->rules();
        ASSERT_TRUE(all.ok()) << all.error().toStdString();
        QList<AlarmRule> kept;
        for (const AlarmRule &r : *all)
            if (r.code == code)
                kept.append(r);
        // Exactly one stored rule must carry the code; a missing or doubled code fails the test
        // here.
        ASSERT_EQ(kept.size(), 1) << code.toStdString();
        rules.setRules(kept);
    }

    CallFacts call(const QString &ext, const QString &number, const QTime &time,
                   double price = 1, const QString &duration = "00:01:00",
                   bool accepted = true)
    {
        const Result<AlarmStore::Rooms> rooms = store->rooms();
        EXPECT_TRUE(rooms.ok());
        CallFacts f;
        f.at = QDateTime(QDate(2026, 12, 1), time);
        f.extension = ext;
        f.dialledNumber = number;
        f.duration = duration;
        // Minutes come from the duration string under default pricing settings.
        f.minutes = CallPricer::DurationMinutes(duration, PricingSettings{});
        f.price = price;
        f.accepted = accepted;
        // An extension without a room yields an empty room, so stay is false and the guest is
        // empty.
        f.room = rooms->roomOf.value(ext);
        f.stay = rooms->guestIn.contains(f.room);
        f.guest = rooms->guestIn.value(f.room);
        return f;
    }

    std::unique_ptr<ParamStore> params;
    std::unique_ptr<AlarmStore> store;
    AlarmRules rules;
};

TEST_P(AlarmRulesTest, EachKindRaisesOnlyWhenItsConditionHolds)
{
    const struct
    {
        const char *rule;
        const char *ext;
        const char *number;
        QTime time;
        double price;
        const char *duration;
        bool accepted;
        bool raised;
    } cases[] = {
        // An emergency call is free and reports no pulses: pricing drops it, the rule not.
        {"ACIL", "101", "112", QTime(10, 0), 0, "00:00:20", false, true},
        {"ACIL", "900", "911", QTime(10, 0), 0, "00:00:20", true, true},
        {"ACIL", "101", "1120", QTime(10, 0), 0, "00:00:20", true, false},
        // A room without a stay; a room with one; an extension that is no room.
        {"BOSODA", "102", "02125550000", QTime(10, 0), 4.5, "00:02:00", true, true},
        {"BOSODA", "101", "02125550000", QTime(10, 0), 4.5, "00:02:00", true, false},
        {"BOSODA", "900", "02125550000", QTime(10, 0), 4.5, "00:02:00", true, false},
        {"BOSODA", "102", "02125550000", QTime(10, 0), 0, "00:02:00", true, false},
        // The night from 22:00 to 06:00 crosses midnight.
        {"GECE", "101", "00493012345", QTime(23, 30), 9, "00:03:00", true, true},
        {"GECE", "101", "00493012345", QTime(0, 0), 9, "00:03:00", true, true},
        {"GECE", "101", "09001234567", QTime(5, 59, 59), 9, "00:03:00", true, true},
        {"GECE", "101", "00493012345", QTime(6, 0), 9, "00:03:00", true, false},
        {"GECE", "101", "00493012345", QTime(21, 59), 9, "00:03:00", true, false},
        {"GECE", "101", "02125550000", QTime(23, 30), 9, "00:03:00", true, false},
        {"PAHALI", "101", "00493012345", QTime(10, 0), 500.01, "00:30:00", true, true},
        {"PAHALI", "101", "00493012345", QTime(10, 0), 500, "00:30:00", true, false},
        {"UZUN", "101", "02125550000", QTime(10, 0), 50, "01:00:01", true, true},
        {"UZUN", "101", "02125550000", QTime(10, 0), 50, "01:00:00", true, false},
    };
    // Each case reloads just its own rule, so an earlier case's rule never raises in a later one.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.number + " " + c.ext + " "
                     + c.time.toString().toStdString());
        only(c.rule);
        const QList<RaisedAlarm> raised
            = rules.evaluate(call(c.ext, c.number, c.time, c.price, c.duration, c.accepted));
        // The pairs at 500 against 500.01 and at "01:00:00" against "01:00:01" show that a value
        // equal to the limit raises nothing.
        ASSERT_EQ(raised.size(), c.raised ? 1 : 0);
        if (c.raised) {
            EXPECT_EQ(raised[0].rule, QString(c.rule));
            EXPECT_FALSE(raised[0].text.isEmpty());
        }
    }
}

TEST_P(AlarmRulesTest, AnAlertKeepsTheRoomAndGuestAndIsAcknowledgedOnce)
{
    only("ACIL");
    const QList<RaisedAlarm> raised = rules.evaluate(call("101", "112", QTime(3, 0), 0));
    ASSERT_EQ(raised.size(), 1);
    EXPECT_EQ(raised[0].priority, 1);
    ASSERT_TRUE(store->add(raised, "KAT1").ok());
    const Result<QList<StoredAlarm>> urgent = store->unacknowledged(1);
    ASSERT_TRUE(urgent.ok());
    ASSERT_EQ(urgent->size(), 1);
    EXPECT_EQ((*urgent)[0].room, "101");
    EXPECT_EQ((*urgent)[0].guest, "AYŞE YILMAZ");
    EXPECT_EQ((*urgent)[0].dialledNumber, "112");
    EXPECT_EQ((*urgent)[0].at, QDateTime(QDate(2026, 12, 1), QTime(3, 0)));
    const qint64 id = (*urgent)[0].id;
    // The first acknowledgement returns true; the second, by another user, returns false and
    // leaves ADMIN as ONAYLAYAN.
    EXPECT_TRUE(*store->acknowledge(id, "ADMIN", QDateTime::currentDateTime()));
    EXPECT_FALSE(*store->acknowledge(id, "OTHER", QDateTime::currentDateTime()));
    EXPECT_EQ(*store->unacknowledgedCount(), 0);
    EXPECT_EQ(t->scalar("SELECT ONAYLAYAN FROM ALARM").toString(), "ADMIN");
}

TEST_P(AlarmRulesTest, ShippedRulesComeOnceAndEditsStand)
{
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ALARMKURAL").toInt(), 7);
    // After a shipped rule is deleted, a second ensure leaves six rows, so ensure does not bring
    // back a rule a site removed.
    t->exec("DELETE FROM ALARMKURAL WHERE KOD = 'UZUN'");
    ASSERT_TRUE(store->ensure(*params, &t->ui()).ok());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ALARMKURAL").toInt(), 6);
}

INSTANTIATE_ENGINES(AlarmRulesTest);

// SIK counts one extension's accepted calls in a window that slides with each call.
TEST(FrequentCalls, TheWindowSlides)
{
    AlarmRule sik;
    sik.code = "SIK";
    sik.kind = AlarmKind::Frequent;
    // With count 10 and window 15, an alarm needs more than ten calls within fifteen minutes, the
    // limit itself included.
    sik.count = 10;
    sik.windowMinutes = 15;
    const struct
    {
        const char *name;
        std::vector<int> minutes; // of the calls from extension 101
        std::vector<int> raisedAt; // indexes of the calls that raise
    } cases[] = {
        {"eleven in the window raise once, the twelfth does not",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {10}},
        {"ten are not more than ten", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"calls older than the window slide out",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
         {20}},
        {"a call exactly a window later no longer counts the first",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15}, {}},
    };
    // In the third case, index 20 is the call at minute 30, where minutes 20 to 30 make eleven
    // calls after the first ten have slid out. In the fourth case, the call at minute 15 no longer
    // counts minute 0, which leaves ten.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AlarmRules rules;
        rules.setRules({sik});
        std::vector<int> raised;
        for (size_t i = 0; i < c.minutes.size(); ++i) {
            CallFacts f;
            // The calls start at 23:50, so the later ones fall on the next day and the window must
            // work across midnight.
            f.at = QDateTime(QDate(2026, 12, 1), QTime(23, 50)).addSecs(60 * c.minutes[i]);
            f.extension = "101";
            f.dialledNumber = "02125550000";
            f.accepted = true;
            if (!rules.evaluate(f).isEmpty())
                raised.push_back(int(i));
            // Another extension's calls between them never count for 101.
            f.extension = "102";
            rules.evaluate(f);
        }
        EXPECT_EQ(raised, c.raisedAt);
    }
}

TEST(Silence, RaisedOnceInTheWorkingHoursUntilALineComes)
{
    AlarmRule sessiz;
    sessiz.code = "SESSIZ";
    sessiz.kind = AlarmKind::Silence;
    sessiz.limit = 4;
    sessiz.from = QTime(8, 0);
    sessiz.to = QTime(23, 0);
    AlarmRules rules;
    rules.setRules({sessiz});
    const QDate day(2026, 12, 1);
    const QDateTime last(day, QTime(8, 0));
    EXPECT_TRUE(rules.silence(last, QDateTime(day, QTime(11, 59))).isEmpty());
    // With a limit of 4 hours after an 08:00 line, 11:59 is quiet enough for nothing and 12:00
    // raises once; 12:30 stays silent because it was already raised.
    EXPECT_EQ(rules.silence(last, QDateTime(day, QTime(12, 0))).size(), 1);
    EXPECT_TRUE(rules.silence(last, QDateTime(day, QTime(12, 30))).isEmpty());
    // lineCame resets the once-only state, so the next long quiet can raise again.
    rules.lineCame();
    const QDateTime evening(day, QTime(19, 0));
    // Outside the working hours the quiet exchange is no alarm.
    EXPECT_TRUE(rules.silence(evening, QDateTime(day, QTime(23, 30))).isEmpty());
    // From 19:00, 22:59 is only 3 h 59 min of quiet. From 18:00, 22:30 is 4 h 30 min inside the
    // working hours and raises; 23:30 is past the 23:00 end and raises nothing.
    EXPECT_EQ(rules.silence(evening, QDateTime(day, QTime(22, 59))).size(), 0);
    EXPECT_EQ(rules.silence(QDateTime(day, QTime(18, 0)), QDateTime(day, QTime(22, 30))).size(),
              1);
}

} // namespace
