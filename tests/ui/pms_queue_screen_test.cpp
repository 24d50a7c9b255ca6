/*
 * Tests the PMS queue window over an outbox filled by a guest and three numbered call lines.
 * Answers mark record 2 as refused and record 3 as done, so only waiting and refused records are
 * listed. rows reads the number and status columns, choose selects a row by its number, and
 * history counts LOG rows for a record and operation. The test checks that resending a waiting
 * record is refused with an error, and that resending and cancelling change the list and the
 * stored status and each write one history row.
 */
#include "pms/PmsFixture.h"

#include "pms/PmsOutbox.h"
#include "pms/ui/PmsQueueWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

namespace {

class PmsQueueScreenTest : public PmsFixture
{
protected:
    QStringList rows(PmsQueueWindow &w)
    {
        QStringList out;
        for (int r = 0; r < w.table()->rowCount(); ++r)
            out << w.table()->item(r, 0)->text() + " " + w.table()->item(r, 3)->text();
        return out;
    }
    void choose(PmsQueueWindow &w, const QString &no)
    {
        for (int r = 0; r < w.table()->rowCount(); ++r)
            if (w.table()->item(r, 0)->text() == no)
                w.table()->setCurrentCell(r, 0);
    }
    int history(const QString &no, const QString &operation)
    {
        return t->scalar("SELECT COUNT(*) FROM [LOG] WHERE [TABLE]='PMSKUYRUK' AND KAYITNO=? "
                         "AND ISLEM=?",
                    {no, operation})
            .toInt();
    }
};

TEST_P(PmsQueueScreenTest, WaitingAndRefusedRecordsAreListedAndActedOnWithTheirHistory)
{
    guest("105", "9001");
    startProgram();
    for (int i = 1; i <= 3; ++i)
        feed(numberedCallLine(i));
    PmsOutbox &box = dm->pms()->outbox();
    // NG turns record 2 into a refusal and OK finishes record 3, which drops it from the list.
    ASSERT_TRUE(box.answered(2, "NG").ok());
    ASSERT_TRUE(box.answered(3, "OK").ok());

    PmsQueueWindow w(*sdm, box);
    EXPECT_EQ(w.windowTitle(), "PMS Kuyruğu");
    EXPECT_EQ(rows(w).join(',').toStdString(), "1 BEKLIYOR,2 RED") << "a done one is not listed";

    // A waiting record cannot be sent "again": it is told, and nothing changes.
    choose(w, "1");
    // Resending a waiting record must raise exactly one error and log nothing.
    w.resendButton()->click();
    EXPECT_EQ(ui.texts("error").size(), 1);
    EXPECT_EQ(history("1", "TEKRAR GONDER"), 0);

    choose(w, "2");
    w.resendButton()->click();
    EXPECT_EQ(rows(w).join(',').toStdString(), "1 BEKLIYOR,2 BEKLIYOR");
    EXPECT_EQ(history("2", "TEKRAR GONDER"), 1);

    choose(w, "1");
    // Cancelling takes record 1 off the list and stores IPTAL, with no new error.
    w.cancelButton()->click();
    EXPECT_EQ(rows(w).join(',').toStdString(), "2 BEKLIYOR");
    EXPECT_EQ(history("1", "IPTAL"), 1);
    EXPECT_EQ(t->scalar("SELECT DURUM FROM PMSKUYRUK WHERE PNO=1").toString(), "IPTAL");
    EXPECT_EQ(ui.texts("error").size(), 1);
}

INSTANTIATE_ENGINES(PmsQueueScreenTest);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
