/*
 * Tests the TariffBook cache against a test database. Rows are written straight into the tariff
 * tables, a TariffBook is built over them, and refresh() loads or re-checks the tables. Each test
 * reads the loaded DestinationTariff through match, multiplier, markUp and extensionGroup, and
 * uses loads() to count how often the tables were actually read. The last constructor argument
 * spaces out the change checks. With 0 every refresh notices a change; with 60000 a refresh made
 * right after the first one does not. Further tests show a bad band row keeping the earlier tariff
 * and an older schema being extended on refresh.
 */
#include "data/ParamStore.h"
#include "pipeline/CallPricer.h"
#include "pipeline/TariffBook.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class TariffBookTest : public EngineTest
{
protected:
    // Inserts one HEDEFTARIFE row whose prefix doubles as its name, with band STD, 60-second first
    // and step periods both priced at `first`, zero set-up and minimum, and an empty currency. A
    // validity bound that is left unset is written as a null date rather than an invalid QVariant,
    // so the row is open at that end.
    void addRow(const QString &prefix, const QString &cls, double first, QVariant from = {},
                QVariant to = {})
    {
        t->exec("INSERT INTO HEDEFTARIFE (ONEK,ADI,SINIF,BANT,ILKSURE,ILKUCRET,ADIMSURE,"
                "ADIMUCRET,ACILIS,ENAZ,DOVIZKODU,GECERLIBAS,GECERLIBIT) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {prefix, prefix, cls, "STD", 60, first, 60, first, 0, 0, "",
                 from.isValid() ? from : QVariant(QMetaType(QMetaType::QDate)),
                 to.isValid() ? to : QVariant(QMetaType(QMetaType::QDate))});
    }
};

} // namespace

// The tables as a site fills them: validity dates, time bands of each day kind, a holiday,
// the mark-ups and the extension groups they are chosen by.
TEST_P(TariffBookTest, LoadsTheTablesOnceForEachChange)
{
    // Two rows for one prefix split by date: 0.10 through 30 June 2026, then 0.20 from 1 July 2026
    // with no end, so match has to choose by the call's date.
    addRow("0212", "SEHIRLERARASI", 0.10, QDate(2026, 1, 1), QDate(2026, 6, 30));
    addRow("0212", "SEHIRLERARASI", 0.20, QDate(2026, 7, 1));
    // The STD band on the TATIL day kind runs from midnight to midnight at 0.5. The checks below
    // show it covers the whole listed holiday and does not reach the day before.
    t->exec("INSERT INTO TARIFEBANT (BANT,GUNTURU,BASSAAT,BITSAAT,CARPAN) VALUES (?,?,?,?,?)",
            {"STD", "TATIL", QTime(0, 0), QTime(0, 0), 0.5});
    t->exec("INSERT INTO TATIL (TARIH,ADI) VALUES (?,?)", {QDate(2026, 10, 29), "Bayram"});
    // The mark-up is chosen by class and group. Extension 301 is put in VIP, so
    // extensionGroup("301") leads to it, while 101 has no group and gets no mark-up.
    t->exec("INSERT INTO TARIFEKAR (SINIF,GRUBU,YUZDE,SABIT) VALUES (?,?,?,?)",
            {"SEHIRLERARASI", "VIP", 10, 1});
    t->exec("INSERT INTO ICHAT (KODU,GRUBU) VALUES (?,?)", {"301", "VIP"});

    ParamStore params(&t->db(), &t->ui(), &t->home());
    TariffBook book(t->db(), params, &t->ui(), 0);
    ASSERT_TRUE(book.refresh().ok());
    ASSERT_NE(book.tariff(), nullptr);
    const DestinationTariff &tariff = *book.tariff();
    // One prefix gives two loaded rows, one for each validity period.
    EXPECT_EQ(tariff.size(), 2);
    ASSERT_NE(tariff.match("02125551234", QDate(2026, 3, 1)), nullptr);
    EXPECT_DOUBLE_EQ(tariff.match("02125551234", QDate(2026, 3, 1))->firstPrice, 0.10);
    EXPECT_DOUBLE_EQ(tariff.match("02125551234", QDate(2026, 7, 1))->firstPrice, 0.20);
    // A call on the day before the first period begins matches neither row.
    EXPECT_EQ(tariff.match("02125551234", QDate(2025, 12, 31)), nullptr);
    EXPECT_DOUBLE_EQ(tariff.multiplier("STD", QDateTime(QDate(2026, 10, 29), QTime(12, 0))), 0.5);
    EXPECT_DOUBLE_EQ(tariff.multiplier("STD", QDateTime(QDate(2026, 10, 28), QTime(12, 0))), 1);
    ASSERT_TRUE(tariff.markUp("SEHIRLERARASI", tariff.extensionGroup("301")).has_value());
    EXPECT_DOUBLE_EQ(tariff.markUp("SEHIRLERARASI", "VIP")->fixed, 1);
    EXPECT_FALSE(tariff.markUp("SEHIRLERARASI", tariff.extensionGroup("101")).has_value());

    // Nothing changed: the tariff in memory stays, the tables are not read again.
    ASSERT_TRUE(book.refresh().ok());
    ASSERT_TRUE(book.refresh().ok());
    // Only the first of the three refreshes read the tables.
    EXPECT_EQ(book.loads(), 1);

    // A changed price, a changed validity date, a new holiday: each is loaded once.
    t->exec("UPDATE HEDEFTARIFE SET ADIMUCRET=0.3 WHERE ILKUCRET=0.2");
    ASSERT_TRUE(book.refresh().ok());
    ASSERT_TRUE(book.refresh().ok());
    EXPECT_EQ(book.loads(), 2);
    // The bare prefix as the dialled number still matches its own row.
    EXPECT_DOUBLE_EQ(book.tariff()->match("0212", QDate(2026, 7, 1))->stepPrice, 0.3);
    // Ending the first period on 31 May leaves 15 June 2026 between the two periods, with no row
    // to match.
    t->exec("UPDATE HEDEFTARIFE SET GECERLIBIT=? WHERE ILKUCRET=0.1", {QDate(2026, 5, 31)});
    ASSERT_TRUE(book.refresh().ok());
    EXPECT_EQ(book.loads(), 3);
    EXPECT_EQ(book.tariff()->match("0212", QDate(2026, 6, 15)), nullptr);
    // A second holiday on 28 October makes that day take the TATIL multiplier of 0.5 instead of 1.
    t->exec("INSERT INTO TATIL (TARIH,ADI) VALUES (?,?)", {QDate(2026, 10, 28), "Arife"});
    ASSERT_TRUE(book.refresh().ok());
    EXPECT_EQ(book.loads(), 4);
    EXPECT_DOUBLE_EQ(
        book.tariff()->multiplier("STD", QDateTime(QDate(2026, 10, 28), QTime(12, 0))), 0.5);
    // A prefix and a class changed to others of the same length.
    t->exec("UPDATE HEDEFTARIFE SET ONEK='0216' WHERE ILKUCRET=0.2");
    ASSERT_TRUE(book.refresh().ok());
    EXPECT_EQ(book.loads(), 5);
    EXPECT_NE(book.tariff()->match("02161234567", QDate(2026, 7, 1)), nullptr);
    // Two class changes in a row take the count from 5 to 7. SEHIRLERARASI to OZEL changes the
    // length; OZEL to ACIL keeps it at four characters, and each change is still loaded.
    t->exec("UPDATE HEDEFTARIFE SET SINIF='OZEL' WHERE ILKUCRET=0.2");
    ASSERT_TRUE(book.refresh().ok());
    t->exec("UPDATE HEDEFTARIFE SET SINIF='ACIL' WHERE ILKUCRET=0.2");
    ASSERT_TRUE(book.refresh().ok());
    EXPECT_EQ(book.loads(), 7);
    EXPECT_EQ(book.tariff()->match("02161234567", QDate(2026, 7, 1))->callClass, "ACIL");
}

// The book loads once. A row added straight after is not seen by the next refresh, so the tariff
// keeps its single row.
TEST_P(TariffBookTest, ALoadedTariffIsCheckedForChangesAtMostEveryFewSeconds)
{
    addRow("05", "GSM", 0.2);
    ParamStore params(&t->db(), &t->ui(), &t->home());
    TariffBook book(t->db(), params, &t->ui(), 60000);
    ASSERT_TRUE(book.refresh().ok());
    addRow("0212", "SEHIRLERARASI", 0.1);
    ASSERT_TRUE(book.refresh().ok());
    EXPECT_EQ(book.loads(), 1);
    EXPECT_EQ(book.tariff()->size(), 1);
}

// A band row with the day kind PERSEMBE makes refresh fail with an error naming that value.
// tariff() still returns the tariff from the first load, so numbers can go on being matched.
TEST_P(TariffBookTest, ABandWithAnUnknownDayKindKeepsTheTariffLoadedBefore)
{
    addRow("05", "GSM", 0.2);
    ParamStore params(&t->db(), &t->ui(), &t->home());
    TariffBook book(t->db(), params, &t->ui(), 0);
    ASSERT_TRUE(book.refresh().ok());
    t->exec("INSERT INTO TARIFEBANT (BANT,GUNTURU,BASSAAT,BITSAAT,CARPAN) VALUES (?,?,?,?,?)",
            {"STD", "PERSEMBE", QTime(8, 0), QTime(18, 0), 2});
    const Status s = book.refresh();
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().indexOf("PERSEMBE"), -1) << s.error().toStdString();
    ASSERT_NE(book.tariff(), nullptr);
    EXPECT_NE(book.tariff()->match("0532", QDate(2026, 1, 1)), nullptr);
}

// A database made before the tariff: its tables and the call row's columns are added.
TEST_P(TariffBookTest, AnOlderDatabaseGetsTheTablesAndColumns)
{
    // Both tariff tables and SANTRAL's SINIF column are removed before the book is built. A
    // successful refresh has to create them again, which is checked through the dialect's table
    // and column queries.
    t->exec("DROP TABLE HEDEFTARIFE");
    t->exec("DROP TABLE TARIFEBANT");
    t->exec("ALTER TABLE SANTRAL DROP COLUMN SINIF");
    ParamStore params(&t->db(), &t->ui(), &t->home());
    TariffBook book(t->db(), params, &t->ui(), 0);
    ASSERT_TRUE(book.refresh().ok());
    const Dialect &d = t->db().dialect();
    EXPECT_TRUE(d.tableExists(t->sql(), "HEDEFTARIFE"));
    EXPECT_TRUE(d.tableExists(t->sql(), "TARIFEBANT"));
    EXPECT_TRUE(d.columnNames(t->sql(), "SANTRAL").contains("SINIF", Qt::CaseInsensitive));
}

INSTANTIATE_ENGINES(TariffBookTest);
