/*
 * Tests TariffImport in two steps. parse() takes tariff text, detects the field delimiter, the
 * decimal separator and whether the first line is a header, and splits the text into accepted rows
 * and refused lines, each with its line number and reason. store() then writes a Parsed result
 * into HEDEFTARIFE of a test database. The store test shows that a single refused line stops the
 * whole batch and leaves the table as it was.
 */
#include "pipeline/TariffImport.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// One detection case: the input, the delimiter, decimal separator and header flag parse should
// report, the number of rows it should accept, and the first price expected on the first row.
struct Case
{
    const char *what;
    const char *text;
    char delimiter;
    char decimal;
    bool header;
    int rows;
    double firstStepPrice; // of the first row
};

} // namespace

TEST(TariffImport, FindsTheDelimiterTheDecimalSeparatorAndTheHeader)
{
    // The second case keeps a quoted name containing a comma as one field and ends its line with
    // CR LF. The third case skips the blank line rather than refusing it, and its first row, all
    // zeros, gives a first price of 0.
    const Case cases[] = {
        {"semicolons and decimal commas with a header",
         "Önek;Ad;Sınıf;İlk Süre;İlk Ücret;Adım;Adım Ücret\n"
         "0212;İstanbul;SEHIRLERARASI;60;0,10;60;0,10\n05;Mobil;GSM;30;0,2;10;0,05\n",
         ';', ',', true, 2, 0.10},
        {"commas and decimal points", "0044,\"Birleşik Krallık, Londra\",ULUSLARARASI,60,0.5,30,0.25\r\n",
         ',', '.', false, 1, 0.5},
        {"tabs, a byte-order mark and blank lines",
         "\xEF\xBB\xBF" "112\tAcil\tACIL\t0\t0\t0\t0\n\n0850\tÖzel\tozel\t60\t0,1\t60\t0,1\n",
         '\t', ',', false, 2, 0},
    };
    for (const Case &c : cases) {
        const TariffImport::Parsed p = TariffImport::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(p.delimiter, QLatin1Char(c.delimiter)) << c.what;
        EXPECT_EQ(p.decimalSeparator, QLatin1Char(c.decimal)) << c.what;
        EXPECT_EQ(p.header, c.header) << c.what;
        EXPECT_TRUE(p.refused.isEmpty()) << c.what << ": " << p.refused.value(0).reason.toStdString();
        ASSERT_EQ(p.rows.size(), c.rows) << c.what;
        EXPECT_DOUBLE_EQ(p.rows.first().firstPrice, c.firstStepPrice) << c.what;
    }
}

TEST(TariffImport, EveryRefusedLineIsListedWithItsNumber)
{
    const TariffImport::Parsed p = TariffImport::parse(QString::fromUtf8(
        "0212;İstanbul;SEHIRLERARASI;60;0,10;60;0,10\n"
        "02A2;Hatalı;YEREL;60;0,10;60;0,10\n"
        "0216;İstanbul;KITALARARASI;60;0,10;60;0,10\n"
        "0312;Ankara;SEHIRLERARASI;60;on kuruş;60;0,10\n"
        "0232;İzmir\n"
        "0044;UK;ULUSLARARASI;60;0,5;30;0,25;0;1;EURO;STD;01.01.2026;31.13.2026\n"
        "0236;Manisa;SEHIRLERARASI;60;0,10;60;0,10;0,5;1;;STD;01.01.2026;\n"));
    ASSERT_EQ(p.refused.size(), 5);
    const int lines[] = {2, 3, 4, 5, 6};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.refused.at(i).line, lines[i]) << p.refused.at(i).reason.toStdString();
    EXPECT_NE(p.refused.at(0).reason.indexOf("02A2"), -1);
    EXPECT_NE(p.refused.at(1).reason.indexOf("KITALARARASI"), -1);
    ASSERT_EQ(p.rows.size(), 2);
    // The seventh line's extra fields give a set-up of 0.5, band STD and a start of 1 January
    // 2026, read day first. Its empty end date stays invalid.
    EXPECT_DOUBLE_EQ(p.rows.at(1).setUp, 0.5);
    EXPECT_EQ(p.rows.at(1).band, "STD");
    EXPECT_EQ(p.rows.at(1).validFrom, QDate(2026, 1, 1));
    EXPECT_FALSE(p.rows.at(1).validTo.isValid());
}

class TariffImportStoreTest : public EngineTest
{
};

// The table starts with one row. The bad batch's second line has x as its first duration, so store
// returns an error containing "hiçbir satır kaydedilmedi" and the count stays at 1.
TEST_P(TariffImportStoreTest, NothingIsStoredWhenALineIsRefused)
{
    t->exec("INSERT INTO HEDEFTARIFE (ONEK,ADI,SINIF) VALUES ('0212','Eski','SEHIRLERARASI')");
    const TariffImport::Parsed bad = TariffImport::parse(
        "0212;İstanbul;SEHIRLERARASI;60;0,10;60;0,10\n0312;Ankara;SEHIRLERARASI;x;0,10;60;0,10\n");
    const Result<int> refused = TariffImport::store(t->db(), bad, true);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().indexOf("hiçbir satır kaydedilmedi"), -1);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM HEDEFTARIFE").toInt(), 1);

    const TariffImport::Parsed good = TariffImport::parse(
        "0212;İstanbul;SEHIRLERARASI;60;0,10;60;0,10\n"
        "0044;UK;ULUSLARARASI;60;0,5;30;0,25;;;EURO;;01.01.2026;30.06.2026\n");
    // With true as the third argument the table ends with exactly the two imported rows, so the
    // earlier 0212 row is not kept alongside them.
    const Result<int> stored = TariffImport::store(t->db(), good, true);
    ASSERT_TRUE(stored.ok()) << stored.error().toStdString();
    EXPECT_EQ(*stored, 2);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM HEDEFTARIFE").toInt(), 2);
    EXPECT_DOUBLE_EQ(t->scalar("SELECT ADIMUCRET FROM HEDEFTARIFE WHERE ONEK='0044'").toDouble(),
                     0.25);
    EXPECT_EQ(t->scalar("SELECT DOVIZKODU FROM HEDEFTARIFE WHERE ONEK='0044'").toString(), "EURO");
    // An empty validity start is stored as NULL.
    EXPECT_TRUE(t->scalar("SELECT GECERLIBAS FROM HEDEFTARIFE WHERE ONEK='0212'").isNull());
}

INSTANTIATE_ENGINES(TariffImportStoreTest);
