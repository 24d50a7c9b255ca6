/*
 * Tests the currency routines for each engine. ExchangeRate is checked for which column it reads
 * from DOVIZISL and for answering 1 when there is no usable rate. Other tests cover making the
 * home currency row, seeding the DOVIZ list, and the TFSDM datasets seeding on open and dating new
 * rate rows with the date held in PTARIH. rate() inserts one DOVIZISL row with KUR2 fixed at 9.
 */
#include "data/TFSDM.h"
#include "support/RoutinesFixture.h"

namespace {

class CurrencyTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
    }
    void rate(const QDate &day, const QString &code, const QVariant &kur1, const QVariant &kur3)
    {
        // KUR2 is always 9, which is the answer of the case that names the column "kur2".
        t->exec("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR2, KUR3) VALUES (?, ?, ?, 9, ?)",
                {day, code, kur1, kur3});
    }
    QStringList currencies()
    {
        QStringList out;
        QSqlQuery q = t->exec("SELECT KODU, ADI FROM DOVIZ ORDER BY KODU");
        while (q.next())
            out << q.value(0).toString() + "|" + q.value(1).toString();
        return out;
    }
    std::unique_ptr<RoutinesFixture> r;
    const QDate day{2024, 3, 1};
};

TEST_P(CurrencyTest, TheRateIsNeverZero)
{
    rate(day, "USD", 31.5, 32.25);
    rate(day, "EURO", 0.0, 0.0);
    // A null double, stored as NULL in both rate columns.
    const QVariant none{QMetaType(QMetaType::Double)};
    rate(day, "GBP", none, none);
    rate(day.addDays(-1), "CHF", 35.0, 35.5);
    // Sets the standard type to KUR1. An empty column still reads KUR3 (32.25), while an unknown
    // or tampered column reads KUR1 (31.5).
    ASSERT_TRUE(r->params.WriteParam("Sistem", "Standart Kur Tipi", "KUR1"));
    const struct
    {
        const char *code;
        const char *column;
        QDate date;
        double rate;
        const char *why;
    } cases[] = {
        {"USD", "KUR3", day, 32.25, "the stored rate"},
        {"USD", "", day, 32.25, "no column is the standard KUR3"},
        {"USD", "kur2", day, 9, "the column in any letter case"},
        {"USD", "X", day, 31.5, "a column that is no rate column is the standard one"},
        {"USD", "KUR9", day, 31.5, "a KUR name that is no column is the standard one too"},
        {"USD", "KUR3 FROM DOVIZ; --", day, 31.5, "text never becomes part of the statement"},
        {"", "KUR3", day, 1, "no currency"},
        {"JPY", "KUR3", day, 1, "no row"},
        {"EURO", "KUR3", day, 1, "a stored 0"},
        {"GBP", "KUR3", day, 1, "no value"},
        {"CHF", "KUR3", day, 1, "no fallback to an earlier day"},
        {"US'D", "KUR3", day, 1, "a quote in the code is only a value"},
    };
    // No code, no row, a stored 0, a NULL or a rate only on an earlier day all give 1, and none of
    // these cases shows a message.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(r->currency.ExchangeRate(c.code, c.column, c.date), c.rate) << c.why;
    EXPECT_TRUE(t->ui().shown.isEmpty());
}

TEST_P(CurrencyTest, AFailingLookupAnswersOneWithoutAWord)
{
    // Dropping the table makes the lookup fail; the answer is still 1, with no message and no
    // error log file.
    t->exec("DROP TABLE DOVIZISL");
    EXPECT_DOUBLE_EQ(r->currency.ExchangeRate("USD", "KUR3", day), 1);
    EXPECT_TRUE(t->ui().shown.isEmpty());
    EXPECT_FALSE(QFile::exists(r->errors.logPath()));
}

TEST_P(CurrencyTest, TheHomeCurrencyRowIsMadeOnceWithItsName)
{
    ASSERT_TRUE(r->params.WriteParam("TL", "TL Kodu", "usd"));
    const Currency::HomeCurrency home = r->currency.SetUpHomeCurrency();
    EXPECT_EQ(home.home, "TL");
    EXPECT_EQ(home.main, "TL");
    EXPECT_EQ(currencies(), QStringList{"TL|TURK LIRASI"});

    t->exec("UPDATE DOVIZ SET ADI='Lira'");
    ASSERT_TRUE(r->params.WriteParam("TL", "Ana Para Birimi", "EURO"));
    // Cleared so the next call looks up the value just written.
    r->params.ClearParamCache();
    EXPECT_EQ(r->currency.SetUpHomeCurrency().main, "EURO");
    // A second call finds the TL row and leaves its changed name alone.
    EXPECT_EQ(currencies(), QStringList{"TL|Lira"}) << "an existing row stays as it is";
}

TEST_P(CurrencyTest, AnEmptyCurrencyListIsSeededOnce)
{
    // True when it seeded. The second call finds the list not empty and returns false, and the
    // four codes, each with an empty name, stay as they are.
    EXPECT_TRUE(r->currency.SeedCurrencies());
    EXPECT_EQ(currencies(), QStringList({"EURO|", "GBP|", "TL|", "USD|"}));
    EXPECT_FALSE(r->currency.SeedCurrencies());
    EXPECT_EQ(currencies().size(), 4);
}

TEST_P(CurrencyTest, ANewRateRowIsDatedWithTheProgramDate)
{
    // PTARIH's row holds the program date that new rate rows take.
    t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", {QDate(2024, 2, 27)});
    EXPECT_EQ(r->currency.NewRateDefaults().value("TARIH").toDate(), QDate(2024, 2, 27));
}

TEST_P(CurrencyTest, StartGivesAnEmptyCurrencyListTheHomeCurrency)
{
    t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", {QDate(2024, 2, 27)});
    ScriptedUserInterface ui;
    // Built on the fixture's home folder and arguments with a scripted interface; start() must
    // give the empty DOVIZ list the TL row.
    TFSDM sdm(t->home(), &ui, t->programArgs());
    ASSERT_TRUE(sdm.start());
    EXPECT_EQ(currencies(), QStringList{"TL|TURK LIRASI"});
    EXPECT_EQ(sdm.startup().homeCurrency, "TL");
}

TEST_P(CurrencyTest, TheSharedCurrencyDatasetsSeedTheListAndDateNewRates)
{
    t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", {QDate(2024, 2, 27)});
    ScriptedUserInterface ui;
    TFSDM sdm(t->home(), &ui, t->programArgs());
    ASSERT_TRUE(sdm.start());
    // Emptying DOVIZ after start, so the dataset opens below must seed again.
    t->exec("DELETE FROM DOVIZ");

    // A filtered open must not seed; the table stays empty.
    sdm.tDoviz().eFilter = "KODU='USD'";
    ASSERT_TRUE(sdm.tDoviz().Open());
    EXPECT_EQ(sdm.tDoviz().RecordCount(), 0) << "a filtered list says nothing of the table";
    EXPECT_TRUE(currencies().isEmpty());
    sdm.tDoviz().Close();

    sdm.tDoviz().eFilter.clear();
    sdm.tDoviz().eOrder = "KODU";
    // An unfiltered open seeds the four codes and reads them in the same open.
    ASSERT_TRUE(sdm.tDoviz().Open());
    EXPECT_EQ(currencies(), QStringList({"EURO|", "GBP|", "TL|", "USD|"}));
    EXPECT_EQ(sdm.tDoviz().RecordCount(), 4) << "the seeded rows are read by the same open";

    rate(day, "USD", 31.5, 32.25);
    rate(day, "EURO", 34.0, 34.5);
    // With rows ordered by KODU (EURO, GBP, TL, USD), position 3 is USD, as the ASSERT confirms.
    ASSERT_TRUE(sdm.tDoviz().MoveTo(3));
    ASSERT_EQ(sdm.tDoviz().FieldByName("KODU").toString(), "USD");
    // Only USD's one rate row is read, not EURO's.
    ASSERT_TRUE(sdm.tDovizD().Open());
    ASSERT_EQ(sdm.tDovizD().RecordCount(), 1) << "only the current currency's rates";
    EXPECT_DOUBLE_EQ(sdm.tDovizD().FieldByName("KUR3").toDouble(), 32.25);

    // tKurGir may not be open yet. Each new row must start on the program date, and Cancel drops
    // it without writing.
    for (TDDSet *rates : {&sdm.tDovizD(), &sdm.tKurGir()}) {
        if (!rates->Active()) {
            ASSERT_TRUE(rates->Open());
        }
        ASSERT_TRUE(rates->Append());
        EXPECT_EQ(rates->FieldByName("TARIH").toDate(), QDate(2024, 2, 27))
            << rates->eTableName.toStdString() << " starts a new row on the program date";
        rates->Cancel();
    }
}

} // namespace

INSTANTIATE_ENGINES(CurrencyTest);
