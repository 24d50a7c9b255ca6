/*
 * Checks the alarm window and alarm list against one database reached through two connections,
 * standing for two workstations. Alarms are written with AlarmStore, and each AlarmWatch learns of
 * them only when poll() is called. Each window follows its own watch. The list shows rows once it
 * is made, and it acknowledges the selected rows under the name its callback returns.
 */
#include "alerts/AlarmWatch.h"
#include "alerts/ui/AlarmList.h"
#include "alerts/ui/AlarmWindow.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Two workstations on one database: this test's connection and a second one of its own.
class AlarmWindowTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The second connection has its own name but the same settings, so it sees the same
        // database through a session of its own.
        other = std::make_unique<TVarneloDB>(QStringLiteral("second_workstation"));
        other->BuildConnectionString(t->settings());
        ASSERT_TRUE(other->open().ok());
    }
    // Closing it in TearDown, before t goes, keeps its session from standing in the way of
    // dropping a PostgreSQL test database.
    void TearDown() override { other.reset(); }

    // Adds one alarm raised at workstation KAT1 for a fixed call, so alarms differ only by rule,
    // priority and dialled number.
    void raise(const QString &rule, int priority, const QString &number)
    {
        RaisedAlarm a;
        a.rule = rule;
        a.priority = priority;
        a.text = "Acil numara arandı: " + number;
        a.call.at = QDateTime(QDate(2026, 12, 1), QTime(3, 15));
        a.call.extension = "105";
        a.call.room = "105";
        a.call.guest = "AYŞE YILMAZ";
        a.call.dialledNumber = number;
        ASSERT_TRUE(AlarmStore(t->db()).add({a}, "KAT1").ok());
    }

    std::unique_ptr<TVarneloDB> other;
};

TEST_P(AlarmWindowTest, TheUrgentWindowShowsEverywhereUntilOneWorkstationAcknowledges)
{
    AlarmWatch here(t->db());
    AlarmWatch there(*other);
    AlarmWindow hereWindow(here, [] { return QStringLiteral("GECE"); });
    AlarmWindow thereWindow(there, [] { return QStringLiteral("RESEPSIYON"); });

    // A priority-2 alarm is counted by the watches but does not open the window.
    raise("PAHALI", 2, "00493012345");
    here.poll();
    there.poll();
    EXPECT_FALSE(hereWindow.isVisible()) << "only priority 1 opens the window";
    EXPECT_EQ(there.count(), 1);

    // With two alarms waiting, each watch counts both, and the priority-1 one opens both windows.
    raise("ACIL", 1, "112");
    here.poll();
    there.poll();
    ASSERT_TRUE(hereWindow.isVisible());
    ASSERT_TRUE(thereWindow.isVisible());
    EXPECT_TRUE(thereWindow.list()->item(0)->text().contains("AYŞE YILMAZ"));
    EXPECT_EQ(here.count(), 2);
    // A screenshot is saved only when SANTRAL_TEST_SHOTS names a folder.
    if (const QByteArray shots = qgetenv("SANTRAL_TEST_SHOTS"); !shots.isEmpty())
        hereWindow.grab().save(QString::fromLocal8Bit(shots) + "/alarm-window.png");

    // Acknowledging on the second workstation hides its window at once and stores that
    // workstation's callback name in ONAYLAYAN. The count drops from 2 to 1 because the priority-2
    // alarm still waits.
    thereWindow.findChild<QPushButton *>("BOnayla")->click();
    EXPECT_FALSE(thereWindow.isVisible());
    // The first workstation learns it at its next look at the database.
    EXPECT_TRUE(hereWindow.isVisible());
    here.poll();
    EXPECT_FALSE(hereWindow.isVisible());
    EXPECT_EQ(here.count(), 1);
    EXPECT_EQ(t->scalar("SELECT ONAYLAYAN FROM ALARM WHERE KURAL = 'ACIL'").toString(),
              "RESEPSIYON");
}

TEST_P(AlarmWindowTest, TheListShowsWaitingAlertsFirstAndAcknowledgesTheChosenOnes)
{
    // Three alarms: ACIL 112, then PAHALI, then a second ACIL 155. Id 1, the first one added, is
    // acknowledged through the other connection before the third is raised.
    raise("ACIL", 1, "112");
    raise("PAHALI", 2, "00493012345");
    ASSERT_TRUE(AlarmStore(*other).acknowledge(1, "GECE", QDateTime::currentDateTime()).ok());
    raise("ACIL", 1, "155");
    AlarmWatch watch(t->db());
    QStringList failures;
    AlarmList list(watch, [] { return QStringLiteral("MUDUR"); },
                   [&](const QString &why) { failures << why; });
    // Column 5 holds the dialled number and column 0 carries the colour. The waiting 155 and
    // 00493012345 come first, newest first, then the acknowledged 112. Only the waiting priority-1
    // row is red.
    QTableWidget *table = list.table();
    ASSERT_EQ(table->rowCount(), 3);
    // Waiting ones first, newest first; the urgent waiting one red.
    EXPECT_EQ(table->item(0, 5)->text(), "155");
    EXPECT_EQ(table->item(1, 5)->text(), "00493012345");
    EXPECT_EQ(table->item(2, 5)->text(), "112");
    EXPECT_EQ(table->item(0, 0)->background().color(), QColor(0xc0, 0, 0));
    EXPECT_NE(table->item(1, 0)->background().color(), QColor(0xc0, 0, 0));

    // Acknowledging row 0 (155) leaves PAHALI as the only unacknowledged alarm, and the refreshed
    // list puts it at the top.
    table->selectRow(0);
    list.findChild<QPushButton *>("BOnayla")->click();
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ALARM WHERE ONAYLAYAN IS NULL").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT ONAYLAYAN FROM ALARM WHERE ARANANNO = '155'").toString(),
              "MUDUR");
    EXPECT_EQ(table->item(0, 5)->text(), "00493012345");
}

INSTANTIATE_ENGINES(AlarmWindowTest);

} // namespace

// Widgets need a QApplication before any test makes one; gtest then takes its own arguments.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
