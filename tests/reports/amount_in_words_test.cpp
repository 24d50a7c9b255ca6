#include "reports/AmountInWords.h"
#include "reports/LiraConversion.h"
#include "reports/ReportNumber.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

struct WordsCase
{
    double value;
    const char *words;
};

TEST(AmountInWords, NumberInWords)
{
    const WordsCase cases[] = {
        { 0, "" },
        { -5, "" },
        { 1, "Bir" },
        { 10, "On" },
        { 100, "Yüz" },
        { 101, "YüzBir" },
        { 999, "DokuzYüzDoksanDokuz" },
        { 1000, "Bin" },
        { 1001, "BinBir" },
        { 2000, "İkiBin" },
        { 11000, "OnBirBin" },
        { 100000, "YüzBin" },
        { 1000000, "BirMilyon" },
        { 1001000, "BirMilyonBin" },
        { 1234567, "BirMilyonİkiYüzOtuzDörtBinBeşYüzAltmışYedi" },
        { 2000000000, "İkiMilyar" },
        { 3000000000000.0, "ÜçTrilyon" },
        { 2.5, "İki" }, // halves to the even neighbour
        { 3.5, "Dört" },
        { 0.4, "" },
        // Only fifteen digits remain: the leading 1 of a quadrillion is lost.
        { 1000000000000001.0, "Bir" },
    };
    for (const WordsCase &c : cases)
        EXPECT_EQ(AmountInWords::NumberInWords(c.value), QString::fromUtf8(c.words)) << c.value;
}

TEST(AmountInWords, WrittenAmount)
{
    const WordsCase cases[] = {
        { 12.5, "YALNIZ:OnİkiTL-ElliKR tur. " },
        { 9.999, "YALNIZ:OnTL-KR tur. " },
        { 0.75, "YALNIZ:TL-YetmişBeşKR tur. " },
        { 0.125, "YALNIZ:TL-OnİkiKR tur. " }, // 12.5 kuruş to the even 12
        { 0.135, "YALNIZ:TL-OnDörtKR tur. " }, // 13.5 kuruş to the even 14
        { 1000.01, "YALNIZ:BinTL-BirKR tur. " },
    };
    for (const WordsCase &c : cases)
        EXPECT_EQ(AmountInWords::WrittenAmount(c.value), QString::fromUtf8(c.words)) << c.value;

    const auto english = [](const QString &t) {
        return t == QLatin1String("YALNIZ:") ? QStringLiteral("ONLY:") : QStringLiteral(" only.");
    };
    EXPECT_EQ(AmountInWords::WrittenAmount(1, english), "ONLY:BirTL-KR only.");
}

TEST(LiraConversion, OldAndNewLira)
{
    EXPECT_DOUBLE_EQ(LiraConversion::oldToNew(1234567), 1.23);
    EXPECT_DOUBLE_EQ(LiraConversion::oldToNew(1235000), 1.24);
    EXPECT_DOUBLE_EQ(LiraConversion::oldToNew(1234999), 1.23);
    EXPECT_DOUBLE_EQ(LiraConversion::oldToNew(4999.5), 0.01) << "rounds to 5000";
    EXPECT_DOUBLE_EQ(LiraConversion::oldToNew(4998.5), 0.0) << "rounds to the even 4998";
    EXPECT_DOUBLE_EQ(LiraConversion::oldToNew(0), 0.0);
    EXPECT_DOUBLE_EQ(LiraConversion::newToOld(1.5), 1500000);
    EXPECT_DOUBLE_EQ(LiraConversion::newToOld(1.23), 1230000);
}

struct NumberCase
{
    double value;
    int decimals;
    const char *c; // C locale
    const char *tr; // Turkish locale
};

// Amounts with decimals round half away from zero on their decimal value; whole numbers
// keep halves to even.
TEST(ReportNumber, RoundsAmountsAndGroupsThousands)
{
    const NumberCase cases[] = {
        { 1234.5, 2, "1,234.50", "1.234,50" },
        { 1234567.891, 2, "1,234,567.89", "1.234.567,89" },
        { 0.125, 2, "0.13", "0,13" },
        { 0.375, 2, "0.38", "0,38" },
        { 2.675, 2, "2.68", "2,68" }, // stored just below the half, typed as one
        { 12.345, 2, "12.35", "12,35" },
        { -12.345, 2, "-12.35", "-12,35" },
        { 1.005, 2, "1.01", "1,01" },
        { -0.005, 2, "-0.01", "-0,01" },
        { 0.0049999999, 2, "0.00", "0,00" },
        { 1.2345, 3, "1.235", "1,235" },
        { 0.00012345, 7, "0.0001235", "0,0001235" },
        // Fifteen significant digits decide: the half beyond them is rounded first.
        { 999999999999999.5, 2, "1,000,000,000,000,000.00", "1.000.000.000.000.000,00" },
        { 2.5, 0, "2", "2" },
        { 3.5, 0, "4", "4" },
        { -2.5, 0, "-2", "-2" },
        { -0.001, 2, "0.00", "0,00" },
        { 999.999, 2, "1,000.00", "1.000,00" },
        { 12.0, 0, "12", "12" },
        { 1e15, 0, "1,000,000,000,000,000", "1.000.000.000.000.000" },
        // A half exactly at the sixteenth digit goes up, as a half at the last place does.
        { 12345678901234.25, 2, "12,345,678,901,234.30", "12.345.678.901.234,30" },
        { 100000000000000.5, 1, "100,000,000,000,001.0", "100.000.000.000.001,0" },
        { 99999999999999.95, 1, "100,000,000,000,000.0", "100.000.000.000.000,0" },
        { 1e20, 2, "100,000,000,000,000,000,000.00", "100.000.000.000.000.000.000,00" },
        { 5e-324, 2, "0.00", "0,00" },
    };
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    for (const NumberCase &n : cases) {
        EXPECT_EQ(ReportNumber::formatNumber(n.value, n.decimals, QLocale::c()), n.c) << n.value;
        EXPECT_EQ(ReportNumber::formatNumber(n.value, n.decimals, turkish), n.tr) << n.value;
    }
}

} // namespace
