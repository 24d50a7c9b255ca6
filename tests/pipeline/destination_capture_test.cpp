#include "data/TFSDM.h"
#include "pipeline/TFDM.h"
#include "pipeline/TariffBook.h"
#include "support/StationFixture.h"
#include "support/FeedProcess.h"

namespace {

// The call path of a site on an IP exchange: no pulses in the lines, KocNet off.
class DestinationCaptureTest : public StationFixture
{
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        param("IPPhone", "Koc Net Aktif", "0");
        t->exec("INSERT INTO HEDEFTARIFE (ONEK,ADI,SINIF,ILKSURE,ILKUCRET,ADIMSURE,ADIMUCRET) "
                "VALUES (?,?,?,?,?,?,?)",
                {"0212", "İstanbul", "SEHIRLERARASI", 60, 0.10, 60, 0.10});
    }
    // A call line of the simulator's layout without pulses.
    static QString pulseless(int n, const QString &number = {})
    {
        QString line = numberedCallLine(n);
        line.replace(50, 5, QStringLiteral("    0"));
        if (!number.isEmpty())
            line.replace(20, 11, number.leftJustified(11, QLatin1Char(' ')));
        return line;
    }
};

} // namespace

TEST_P(DestinationCaptureTest, WithTheSwitchOffACallWithoutPulsesIsDroppedAsBefore)
{
    startProgram();
    feed(pulseless(1));
    EXPECT_EQ(calls(), 0);
}

TEST_P(DestinationCaptureTest, CallsWithoutPulsesArePricedFromTheTariffLoadedOnce)
{
    param("Tarife", "Hedef Tarifesi Aktif", "1");
    startProgram();
    feed(pulseless(1)); // 00:01:01: the first minute and one more step
    feed(pulseless(2, "09001234567"));
    ASSERT_EQ(calls(), 2);
    QSqlQuery row = t->exec("SELECT FIYAT,KONTUR,SINIF,MALIYET,[NOTE] FROM SANTRAL "
                            "WHERE ARANANNO LIKE '0212%'");
    ASSERT_TRUE(row.next());
    EXPECT_DOUBLE_EQ(row.value(0).toDouble(), 0.2);
    EXPECT_EQ(row.value(1).toInt(), 20);
    EXPECT_EQ(row.value(2).toString(), "SEHIRLERARASI");
    EXPECT_DOUBLE_EQ(row.value(3).toDouble(), 0.2);

    // The number outside the tariff is stored at 0 and is the one unpriced call.
    EXPECT_EQ(calls("FIYAT = 0 AND ARANANNO LIKE '0900%'"), 1);
    EXPECT_EQ(calls(TariffBook::unpricedCondition()), 1);
    EXPECT_EQ(t->scalar("SELECT [NOTE] FROM SANTRAL WHERE " + TariffBook::unpricedCondition())
                  .toString()
                  .endsWith("Tarifede Yok : 090012"),
              true);

    // What pricing explained went to the live display.
    EXPECT_TRUE(dm->display().lines().contains(">>>Hedef : 0212 İstanbul (SEHIRLERARASI)"))
        << dm->display().lines().join('\n').toStdString();
    EXPECT_EQ(dm->path().tariffBook().loads(), 1);
}

INSTANTIATE_ENGINES(DestinationCaptureTest);
