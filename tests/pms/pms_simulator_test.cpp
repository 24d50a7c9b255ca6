#include "PmsFixture.h"
#include "SimPms.h"

namespace {

class PmsSimulatorTest : public PmsFixture
{
};

TEST_P(PmsSimulatorTest, TheSimulatorTellsItsGuestsAndAnswersPostingsByThem)
{
    SimPms sim("GI|RN105|G#9001|GNAyşe Yılmaz|\nbekle 10\nGI|RN106|G#9002|GNCan Ek|\n"
               "GO|RN106|G#9002|\n",
        t->homePath());
    ASSERT_NE(sim.port(), 0) << sim.output().toStdString();
    param("PMS", "Adres", QString("127.0.0.1:%1").arg(sim.port()));
    startProgram();
    ASSERT_TRUE(waitUntil([&] { return sim.output().contains("> GO|RN106|G#9002|"); }))
        << sim.output().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return t->scalar("SELECT COUNT(*) FROM PMSKONAK").toInt() == 1
            && t->scalar("SELECT COUNT(*) FROM PMSKONAK WHERE ODANO='105'").toInt() == 1;
    })) << sim.output().toStdString();

    // 106 left: the program posts nothing for it, so the PMS is asked only for 105. A
    // posting for a room the hotel system has emptied meanwhile is refused (NG).
    feed(numberedCallLine(1, 105));
    feed(numberedCallLine(2, 106));
    t->exec("INSERT INTO PMSKONAK (ODANO, KONAKNO, ADI) VALUES ('106', '9002', 'Can Ek')");
    feed(numberedCallLine(3, 106));
    ASSERT_TRUE(waitUntil([&] { return dm->pms()->waiting() == 0; })) << sim.output().toStdString();
    EXPECT_EQ(queue("PNO, DURUM, CEVAP").join(',').toStdString(), "1 TAMAM OK,2 RED NG");
    EXPECT_EQ(sim.count("POSTED P#1"), 1);
    EXPECT_TRUE(sim.output().contains("< LD|")) << "it prints what it receives";
    EXPECT_TRUE(sim.output().contains("< PS|RN106|PTC|"));
}

INSTANTIATE_ENGINES(PmsSimulatorTest);

} // namespace
