/*
 * Checks that repricing a date range against the target tariff rewrites call prices, adds one
 * folio adjustment row for a posted call whose stay is still in, and logs each change. SetUp seeds
 * four calls with the call and folioRow helpers. Each test then runs reprice, which starts a fresh
 * TFSDM on the same database and runs Repricing over December 2026, and reads single calls back
 * with price. The ProgressWatcher ui is handed to the run and both records and cancels its
 * progress.
 */
#include "data/TFSDM.h"
#include "pipeline/Repricing.h"
#include "support/CaptureFixture.h"
#include "support/ProgressWatcher.h"

namespace {

class RepricingTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        // The run is refused while this parameter is 0, so every test but the refusal one needs it
        // switched on here.
        param("Tarife", "Hedef Tarifesi Aktif", "1");
        t->exec("INSERT INTO HEDEFTARIFE (ONEK,ADI,SINIF,ILKSURE,ILKUCRET,ADIMSURE,ADIMUCRET) "
                "VALUES (?,?,?,?,?,?,?)",
                {"0212", "İstanbul", "SEHIRLERARASI", 60, 0.10, 60, 0.10});
        // Posted to stay 501, whose folio has a 10 % discount on calls.
        call(QDate(2026, 12, 1), QTime(10, 0), "02125551234", 30, 0.30, "SEHIRLERARASI", "",
             true);
        // 0.27 is what the posting charged: the call's 0.30 less the stay's 10 % discount.
        folioRow(501, QDate(2026, 12, 1), QTime(10, 0), "02125551234 (01.12.2026) Ichat",
                 0.27);
        // KNO 501 matches the first folio, so that call has a stay still in; folio 777 gets no row
        // here.
        t->exec("INSERT INTO CIN (KNO,ODANO,FOLYOIND) VALUES (?,?,?)", {501, "105", 10});
        // Not in the tariff when it came.
        call(QDate(2026, 12, 2), QTime(11, 0), "09001234567", 0, 0, "",
             "Tarifede Yok : 090012", false);
        // Posted to a stay that has left.
        call(QDate(2026, 12, 2), QTime(12, 0), "02124443322", 30, 0.30, "SEHIRLERARASI", "",
             true);
        folioRow(777, QDate(2026, 12, 2), QTime(12, 0), "02124443322 (02.12.2026) Ichat",
                 0.30);
        // Before the range.
        call(QDate(2026, 11, 1), QTime(9, 0), "02125551234", 30, 0.30, "SEHIRLERARASI", "",
             false);
    }

    // Every call is from extension 105 and lasts 150 seconds, so only the tariff and the stored
    // price decide the outcome; MALIYET is seeded equal to the price, and posted sets AKTARILDI to
    // 1.
    void call(const QDate &day, const QTime &time, const QString &number, int pulses,
              double price, const QString &cls, const QString &note, bool posted)
    {
        t->exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,[NOTE],"
                "AKTARILDI,SINIF,MALIYET) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                {day, time, "105", number, "00:02:30", pulses, price, note, posted ? 1 : 0, cls,
                 price});
    }
    void folioRow(int folio, const QDate &day, const QTime &time, const QString &note,
                  double amount)
    {
        t->exec("INSERT INTO FOLYOISL (FOLYONO,ILKKNO,KISINO,TARIH,SAAT,DEPT,[NOTE],BORC,"
                "DOVIZTUTAR,DOVIZKODU) VALUES (?,?,?,?,?,?,?,?,?,?)",
                {folio, folio, "1", day, time, "TEL", note, amount, amount, "TL"});
    }

    // A new TFSDM per call means the second run in the first test sees only what the first run
    // stored.
    Result<Repricing::Outcome> reprice()
    {
        TFSDM sdm(t->home(), &ui, t->programArgs());
        EXPECT_TRUE(sdm.start().ok());
        return Repricing(sdm).run(QDate(2026, 12, 1), QDate(2026, 12, 31));
    }
    // Both the date and the number are needed, because 02125551234 has one call in November and
    // one in December.
    double price(const QString &number, const QDate &day)
    {
        return t->scalar("SELECT FIYAT FROM SANTRAL WHERE ARANANNO=? AND TARIH=?",
                         {number, day})
            .toDouble();
    }

    ProgressWatcher ui;
};

} // namespace

TEST_P(RepricingTest, APostedCallGetsOneAdjustmentRowAndASecondRunChangesNothing)
{
    // At 0.10 the 150-second call already costs 0.30 over three units (the first 60 seconds plus
    // two 60-second steps for the other 90), so nothing would change; at 0.20 the same three units
    // give 0.6.
    t->exec("UPDATE HEDEFTARIFE SET ILKUCRET=0.2, ADIMUCRET=0.2");
    // Gives the unlisted 0900 call a tariff, so at 1 a unit its three units give 3 and its class
    // becomes OZEL.
    t->exec("INSERT INTO HEDEFTARIFE (ONEK,ADI,SINIF,ILKSURE,ILKUCRET,ADIMSURE,ADIMUCRET) "
            "VALUES (?,?,?,?,?,?,?)",
            {"0900", "Özel", "OZEL", 60, 1, 60, 1});

    const Result<Repricing::Outcome> first = reprice();
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    // Three calls fall in December and the November one is outside; two change, and the call whose
    // folio has no stay is only reported.
    EXPECT_EQ(first->examined, 3);
    EXPECT_EQ(first->changed, 2);
    EXPECT_EQ(first->adjusted, 1);
    ASSERT_EQ(first->leftAlone.size(), 1);
    EXPECT_TRUE(first->leftAlone.first().contains("02124443322"));

    // The posted call: its new price, and the difference less the stay's discount.
    EXPECT_DOUBLE_EQ(price("02125551234", QDate(2026, 12, 1)), 0.6);
    QSqlQuery adj = t->exec("SELECT FOLYONO,BORC,[NOTE] FROM FOLYOISL WHERE [NOTE] LIKE ?",
                            {"FIYAT DUZELTME%"});
    ASSERT_TRUE(adj.next());
    EXPECT_EQ(adj.value(0).toInt(), 501);
    // The 0.3 rise less the 10 % discount gives 0.27.
    EXPECT_NEAR(adj.value(1).toDouble(), 0.27, 1e-9);
    EXPECT_EQ(adj.value(2).toString(), "FIYAT DUZELTME 01.12.2026");
    EXPECT_FALSE(adj.next());
    // The call that was not in the tariff is priced and no longer noted as such.
    EXPECT_DOUBLE_EQ(price("09001234567", QDate(2026, 12, 2)), 3);
    EXPECT_EQ(t->scalar("SELECT [NOTE] FROM SANTRAL WHERE ARANANNO='09001234567'").toString(),
              "");
    EXPECT_EQ(t->scalar("SELECT SINIF FROM SANTRAL WHERE ARANANNO='09001234567'").toString(),
              "OZEL");
    // Left alone: the closed stay's call and the call before the range.
    EXPECT_DOUBLE_EQ(price("02124443322", QDate(2026, 12, 2)), 0.3);
    EXPECT_DOUBLE_EQ(price("02125551234", QDate(2026, 11, 1)), 0.3);
    // Each change is in the record history with its old and new price.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [LOG] WHERE [TABLE]='SANTRAL' AND "
                        "ISLEM='YENIDEN FIYAT'")
                  .toInt(),
              2);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [LOG] WHERE DEGISIKLIK='FIYAT 0.3 -> 0.6'").toInt(),
              1);

    const Result<Repricing::Outcome> second = reprice();
    ASSERT_TRUE(second.ok()) << second.error().toStdString();
    EXPECT_EQ(second->changed, 0);
    EXPECT_EQ(second->adjusted, 0);
    // Two rows come from SetUp and one is the adjustment; a repeated adjustment would make it
    // four.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(), 3);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [LOG] WHERE ISLEM='YENIDEN FIYAT'").toInt(), 2);
}

TEST_P(RepricingTest, ACancelLeavesEveryCallAsItWas)
{
    t->exec("UPDATE HEDEFTARIFE SET ILKUCRET=0.2, ADIMUCRET=0.2");
    ui.cancelAtCall = 1; // at the first call told
    const Result<Repricing::Outcome> run = reprice();
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    // A cancel comes back as a successful result flagged as cancelled, not as an error.
    EXPECT_TRUE(run->cancelled);
    ASSERT_FALSE(ui.begun.isEmpty());
    EXPECT_TRUE(ui.begun.last().cancellable);
    EXPECT_DOUBLE_EQ(price("02125551234", QDate(2026, 12, 1)), 0.3);
    // Only the two SetUp rows remain: no adjustment is posted for a cancelled run.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(), 2);
}

TEST_P(RepricingTest, RefusedWhileTheTariffIsOff)
{
    param("Tarife", "Hedef Tarifesi Aktif", "0");
    const Result<Repricing::Outcome> run = reprice();
    ASSERT_FALSE(run.ok());
    // The error names the parameter that blocks the run.
    EXPECT_NE(run.error().indexOf("Hedef Tarifesi Aktif"), -1);
}

INSTANTIATE_ENGINES(RepricingTest);
