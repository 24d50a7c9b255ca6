/*
 * Checks how CallPricer prices a call line: whether a line is accepted, where the pulse text is
 * read, the plain pulse price with its dialled-number and extension multipliers, and the
 * per-minute prices of the KocNet and NetPhone rules from the country-code tariff. Most tests set
 * parameter rows on a PricingFixture before start(), then use line() to build the current call
 * line, and only then call basePrice or priceCall. The EngineTest suites reach their database
 * through t and are instantiated with INSTANTIATE_ENGINES. The last test runs priceCall with
 * MemoryTariffs and no database, showing the price depends only on the call, the settings and the
 * tariffs.
 */
#include "pipeline/PricingFixture.h"

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QLocale kTurkish(QLocale::Turkish, QLocale::Turkey);

// The case tables hold Turkish text as UTF-8 literals, so every value passes through here before
// reaching Qt.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// --- Acceptance --------------------------------------------------------------------------

struct AcceptCase
{
    const char *what;
    const char *kocNet;
    const char *trunk;
    // The trunk counts as listed if its text appears anywhere in the list text, so "T" matches
    // "T1,T2". An empty trunk never matches.
    const char *netPhoneTrunks;
    const char *pulses;
    bool accepted;
};

// The pulse limit is 100 throughout.
const AcceptCase kAcceptCases[] = {
    {"KocNet on takes every line", "1", "T3", "-", "abc", true},
    {"KocNet on, pulses above the limit", "1", "T3", "-", "500", true},
    {"a NetPhone trunk takes the line", "0", "T1", "T1,T2", "0", true},
    {"a trunk inside the list text", "0", "T", "T1,T2", "0", true},
    {"a trunk outside the list", "0", "T3", "T1,T2", "1", true},
    {"no pulses", "0", "T3", "T1,T2", "0", false},
    {"pulses not a number", "0", "T3", "T1,T2", "abc", false},
    {"no pulse field", "0", "T3", "T1,T2", "", false},
    {"negative pulses", "0", "T3", "T1,T2", "-5", false},
    {"one below the limit", "0", "T3", "T1,T2", "99", true},
    {"the limit itself", "0", "T3", "T1,T2", "100", false},
    {"a fraction counts its whole part", "0", "T3", "T1,T2", "12.50", true},
    {"a fraction below one", "0", "T3", "T1,T2", "0.90", false},
    {"an empty trunk is never a NetPhone trunk", "0", "", "T1,T2", "0", false},
};

// With KocNet on, every line is accepted, whatever its pulses. Otherwise a listed trunk is
// accepted. Failing that, the pulses' whole part must be at least 1 and below the limit: "12.50"
// counts as 12 and is accepted, "0.90" counts as 0 and is not, and 99 passes while 100 does not.
TEST(AcceptCall, KocNetNetPhoneTrunksOrPulsesWithinTheLimit)
{
    for (const AcceptCase &c : kAcceptCases) {
        TestDatabase t(Dialect::Engine::Sqlite);
        PricingFixture p(t);
        p.set("Genel", "Kontür limiti", "100");
        p.set("IPPhone", "Koc Net Aktif", u(c.kocNet));
        p.set("NetPhone", "Netphone Dış Hatları", u(c.netPhoneTrunks));
        p.start();
        p.line(u(c.trunk), false, u(c.pulses));
        const ParsedCall call = FieldExtractor::parse(p.currentLine, p.fields.readColumns());
        EXPECT_EQ(CallPricer::AcceptCall(call, p.settings()), c.accepted) << c.what;
    }
}

TEST(PulseText, CutAtTheFirstDotInEitherLayout)
{
    TestDatabase t(Dialect::Engine::Sqlite);
    PricingFixture p(t);
    p.set("SANTRAL ALANLAR", "KONTUR2 Bas Kolon No", "1");
    p.set("SANTRAL ALANLAR", "KONTUR2 Bitis Kolon No", "6");
    // "3.1" names a special extension, which chooses the second layout.
    p.set("SANTRAL ALANLAR", "ICHAT2 Bas Kolon No", "1");
    p.set("SANTRAL ALANLAR", "ICHAT2 Bitis Kolon No", "3");
    p.set("Ozel Hatlar", "Ozel Ic Hatlar", "3.1");
    p.start();
    const FieldColumns columns = p.fields.readColumns();
    const auto pulseText = [&](const char *line) {
        return FieldExtractor::parse(line, columns).pulseText;
    };
    // In the first line the first three columns hold "3.1", so the second layout reads columns 1
    // to 6, "3.1.4 ", and keeps the text before the first dot, "3". The other lines use the main
    // layout's pulse field, where "12.50" is cut to "12".
    EXPECT_EQ(pulseText("3.1.4  R 12.50 |"), "3");
    EXPECT_EQ(pulseText("4.1.4  R 12.50 |"), "12");
    EXPECT_EQ(pulseText(".5     R 7     |"), "7");
    EXPECT_EQ(pulseText("3.1    R 7     |"), "3");
}

struct TraceCase
{
    const char *column;
    CallLayout layout;
    bool ok;
    const char *status;
};

// With the line "TRUNK -  1234567|", position 10 counted from 1 is where "1234567" starts, so the
// first five characters are "12345". Positions 0 and -3 start at the line's beginning, and 99 lies
// past the end, giving nothing. A column that is no number fails only in the main layout; the
// second layout shows an empty position.
const TraceCase kTraceCases[] = {
    {"10", CallLayout::Main, true, "Kontur Sıra No :10KOnturun İlk 5 Karekteri:12345:"},
    {"0", CallLayout::Main, true, "Kontur Sıra No :0KOnturun İlk 5 Karekteri:TRUNK:"},
    {"-3", CallLayout::Main, true, "Kontur Sıra No :-3KOnturun İlk 5 Karekteri:TRUNK:"},
    {"99", CallLayout::Main, true, "Kontur Sıra No :99KOnturun İlk 5 Karekteri::"},
    {"x", CallLayout::SecondLayout, true, "Kontur Sıra No :KOnturun İlk 5 Karekteri::"},
    {"x", CallLayout::Main, false, nullptr},
};

TEST(PulseTrace, ShowsWhereThePulsesAreReadOnPanelOne)
{
    for (const TraceCase &c : kTraceCases) {
        TestDatabase t(Dialect::Engine::Sqlite);
        PricingFixture p(t);
        p.set("SANTRAL ALANLAR", "KONTUR Bas Kolon No", u(c.column));
        ParsedCall call = FieldExtractor::parse("TRUNK -  1234567|", p.fields.readColumns());
        // The layout is overwritten so that both layouts can be traced with the same line.
        call.layout = c.layout;
        const Result<QString> s = CallPricer::pulseTrace(call, p.fields.readColumns());
        EXPECT_EQ(bool(s), c.ok) << c.column;
        if (c.ok)
            EXPECT_EQ(*s, u(c.status)) << c.column;
        else
            EXPECT_TRUE(s.error().contains("'x'")) << s.error().toStdString();
    }
}

// --- Pulse prices and multipliers ---------------------------------------------------------

class BasePriceTest : public EngineTest
{
};

struct BaseCase
{
    const char *what;
    const char *pulses;
    const char *dialled;
    const char *extension;
    // "1" or "0" for the two multiplier switches, "Bazi Telefonlara Carpan Uygula" and "Ichat
    // carpan uygula ".
    const char *dialledMultipliers;
    const char *extensionMultipliers;
    int expectedPulses;
    double expectedPrice;
    const char *note;
};

// Pulse price 0.01, limit 100; EXTRATEL and ICHAT rows as in the test below.
const BaseCase kBaseCases[] = {
    {"pulses times the pulse price", "7", "123", "201", "0", "0", 7, 0.07, ""},
    {"pulses not a number", "abc", "123", "201", "0", "0", 0, 0, ""},
    {"the limit is priced", "100", "123", "201", "0", "0", 100, 1, ""},
    {"above the limit", "101", "00902125551234", "201", "1", "1", 101, 0, "Yüksek Kontur Değeri"},
    {"dialled-number multiplier", "10", "00902125551234", "999", "1", "0", 10, 0.3, ""},
    {"dialled multipliers off", "10", "00902125551234", "999", "0", "0", 10, 0.1, ""},
    {"dialled number not listed", "10", "00902125551235", "999", "1", "0", 10, 0.1, ""},
    {"dialled match is case-sensitive", "10", "abc", "999", "1", "0", 10, 0.1, ""},
    {"a listed zero multiplier", "10", "444", "999", "1", "0", 10, 0, ""},
    {"an apostrophe is a plain character", "10", "0090'212", "999", "1", "0", 10, 0.2, ""},
    {"extension multiplier", "10", "123", "201", "0", "1", 10, 0.15, " x1.5"},
    {"extension multipliers off", "10", "123", "201", "0", "0", 10, 0.1, ""},
    // ICHAT.KODU is text: 202 is not 0202, as a numeric comparison would have it.
    {"extension compared as text", "10", "123", "202", "0", "1", 10, 0.1, ""},
    {"zero extension multiplier", "10", "123", "203", "0", "1", 10, 0.1, ""},
    {"negative extension multiplier", "10", "123", "204", "0", "1", 10, 0.1, ""},
    {"an empty extension is looked up", "10", "123", "", "0", "1", 10, 0.4, " x4"},
    {"extension not listed", "10", "123", "999", "0", "1", 10, 0.1, ""},
    {"an apostrophe in the extension", "10", "123", "2'1", "0", "1", 10, 0.5, " x5"},
    {"both multipliers", "10", "00902125551234", "201", "1", "1", 10, 0.45, " x1.5"},
    // The row holds the first 20 characters of the number.
    {"the dialled number as stored", "10", "12345678901234567890XYZ", "999", "1", "0", 10, 0.6,
        ""},
};

// Every price is pulses times 0.01: 7 pulses give 0.07, and the limit of 100 is still priced at 1.
// 101 pulses price at 0 and add the high-value note. A dialled multiplier of 3 gives 10 × 0.01 × 3
// = 0.3. A listed zero multiplier makes the price 0. The dialled match is exact text, so "abc"
// misses "ABC". Only the first 20 characters are looked up, which finds the row with multiplier 6.
TEST_P(BasePriceTest, PulsesTimesThePulsePriceAndMultipliers)
{
    const QString extraTel = "INSERT INTO EXTRATEL (TELNO,CARPAN) VALUES (?,?)";
    t->exec(extraTel, {"00902125551234", 3});
    t->exec(extraTel, {"0090'212", 2});
    t->exec(extraTel, {"ABC", 5});
    t->exec(extraTel, {"444", 0});
    t->exec(extraTel, {"12345678901234567890", 6});
    const QString ichat = "INSERT INTO ICHAT (KODU,CARPAN) VALUES (?,?)";
    t->exec(ichat, {"201", 1.5});
    t->exec(ichat, {"0202", 2});
    t->exec(ichat, {"203", 0});
    t->exec(ichat, {"204", -1});
    t->exec(ichat, {"", 4});
    t->exec(ichat, {"2'1", 5});

    // Extension multipliers apply only when positive, and they add a note such as " x1.5". The
    // lookup is text, so "202" misses "0202", and an empty extension finds the "" row. With both
    // multipliers the price is 0.1 × 3 × 1.5 = 0.45, and only the extension multiplier is noted.
    for (const BaseCase &c : kBaseCases) {
        PricingFixture p(*t);
        p.set("Genel", "Kontür limiti", "100");
        p.set("Genel", "Bazi Telefonlara Carpan Uygula", u(c.dialledMultipliers));
        p.set("Tarife", "Ichat carpan uygula ", u(c.extensionMultipliers));
        p.start();
        p.line("T3", false);
        const CallPrice price = p.basePrice({u(c.extension), u(c.dialled), "01:30", u(c.pulses)});
        EXPECT_EQ(price.pulses, c.expectedPulses) << c.what;
        EXPECT_DOUBLE_EQ(price.price, c.expectedPrice) << c.what;
        EXPECT_EQ(price.noteTexts, u(c.note)) << c.what;
        EXPECT_EQ(price.rule, PerMinuteRule::None) << c.what;
        EXPECT_TRUE(p.last.notices.isEmpty()) << c.what;
    }
}

TEST_P(BasePriceTest, FailedLookupsLeaveThePlainPulsePrice)
{
    // With both tables gone, each lookup's query fails, and the price stays the plain 10 × 0.01.
    t->exec("DROP TABLE EXTRATEL");
    t->exec("DROP TABLE ICHAT");
    PricingFixture p(*t);
    p.set("Genel", "Bazi Telefonlara Carpan Uygula", "1");
    p.set("Tarife", "Ichat carpan uygula ", "1");
    p.start();
    p.line("T3", false);
    const CallPrice price = p.priceCall({"201", "00902125551234", "01:30", "10"});
    EXPECT_DOUBLE_EQ(price.price, 0.1);
    EXPECT_EQ(price.pulses, 10);
    EXPECT_EQ(price.noteTexts, "");
    EXPECT_EQ(p.errors.size(), 1); // the dialled-number table
    EXPECT_EQ(p.last.notices.size(), 1); // the extension statement
}

INSTANTIATE_ENGINES(BasePriceTest);

// 8 × 0.01 × 1.25 gives 0.1, and the note writes 1,25 with the Turkish separator.
TEST(BasePrice, TheMultiplierIsNotedWithTheRegionalSeparator)
{
    TestDatabase t(Dialect::Engine::Sqlite);
    t.exec("INSERT INTO ICHAT (KODU,CARPAN) VALUES (?,?)", {"201", 1.25});
    PricingFixture p(t, kTurkish);
    p.set("Tarife", "Ichat carpan uygula ", "1");
    p.start();
    const CallPrice price = p.basePrice({"201", "123", "01:30", "8"});
    EXPECT_EQ(price.noteTexts, " x1,25");
    EXPECT_DOUBLE_EQ(price.price, 0.1);
}

// --- Per-minute prices from the country-code tariff ---------------------------------------

class PerMinuteTest : public EngineTest
{
};

struct PerMinuteCase
{
    const char *what;
    const char *dialled;
    const char *duration;
    // The price is multiplied by this rate. Under KocNet a negative rate is used as it is.
    double exchangeRate;
    // Rounds the price to 1/factor: with 100, 0.545 becomes 54.5 cents and then 0.54 by half-even,
    // and 0.575 becomes 0.58. A factor of 0 leaves the price unrounded, and a text that is no
    // number counts as 100.
    const char *roundingFactor;
    // Calls shorter than this many seconds are priced at 0. A text that is no number counts as 15.
    const char *minimumSeconds;
    // When this is non-zero, pulses are the price divided by it, rounded half-even: 0.75 / 0.01
    // gives 75. When it is 0, the pulses read from the line are kept.
    const char *pulsePrice;
    const char *pulseText;
    double price;
    int pulses;
    double minutes;
    const char *note;
    bool asksRate;
};

// KocNet lines (" R "), code from position 2 for 5 characters; tariff rows in the test.
const PerMinuteCase kPerMinuteCases[] = {
    {"the first tariff row", "00441234567", "01:30", 2, "100000", "15", "10000", "0", 0.75, 75,
        1.5, "", true},
    {"code missing: the missing-code price", "00331234567", "01:30", 2, "100000", "15", "10000",
        "0", 3, 300, 1.5, "Ulke Kodu Tarifede Yok : 03312", true},
    {"a number shorter than the code", "0044", "01:30", 2, "100000", "15", "10000", "0", 3, 300,
        1.5, "Ulke Kodu Tarifede Yok : 044", true},
    {"below the minimum duration", "00441234567", "14", 2, "100000", "15", "10000", "0", 0, 0,
        0.23, "", true},
    {"exactly the minimum; pulses 12.5 go to 12", "00441234567", "15", 2, "100000", "15", "10000",
        "0", 0.125, 12, 0.25, "", true},
    // 2.05 minutes times 60 is 122.99999999999999 in binary.
    {"a minimum that binary arithmetic misses", "00441234567", "02:03", 2, "100000", "123",
        "10000", "0", 1.025, 102, 2.05, "", true},
    {"minimum not a number counts as 15", "00441234567", "14", 2, "100000", "x", "10000", "0", 0,
        0, 0.23, "", true},
    {"rounded to cents, 54.5 to 54", "0044551234", "01:00", 1, "100", "15", "10000", "0", 0.54, 54,
        1, "", true},
    {"rounded to cents, 57.5 to 58", "0044571234", "01:00", 1, "100", "15", "10000", "0", 0.58, 58,
        1, "", true},
    {"rounding factor 0: no rounding", "0044991234", "01:00", 2, "0", "15", "10000", "0",
        0.246913578, 25, 1, "", true},
    {"rounding factor not a number counts as 100", "0044991234", "01:00", 2, "abc", "15", "10000",
        "0", 0.25, 25, 1, "", true},
    {"minutes to two decimals", "00441234567", "01:25", 1, "100000", "15", "10000", "0", 0.355, 36,
        1.42, "", true},
    {"pulse price 0 keeps the pulses", "00441234567", "01:30", 2, "100000", "15", "0", "7", 0.75,
        7, 1.5, "", true},
    {"a zero price asks no exchange rate", "0044001234", "01:30", 2, "100000", "15", "10000", "0",
        0, 0, 1.5, "", false},
    {"an apostrophe in the code", "0'44121234", "01:30", 2, "100000", "15", "10000", "0", 1.5, 150,
        1.5, "", true},
    {"KocNet takes a negative rate as it is", "00441234567", "01:30", -1, "100000", "15", "10000",
        "0", -0.375, -38, 1.5, "", true},
};

TEST_P(PerMinuteTest, KocNetCallsArePricedPerMinute)
{
    // "04412" has two rows, and the first, 0.25, is used; the 9 would give 27. The code is read
    // from the dialled text, so "0'44121234" gives "'4412" and finds its row.
    const QString tariff = "INSERT INTO TELTARIFE (ULKE,ULKEKODU,FIYAT) VALUES (?,?,?)";
    t->exec(tariff, {"England", "04412", 0.25});
    t->exec(tariff, {"England again", "04412", 9});
    t->exec(tariff, {"A", "04455", 0.545});
    t->exec(tariff, {"B", "04457", 0.575});
    t->exec(tariff, {"C", "04499", 0.123456789});
    t->exec(tariff, {"Free", "04400", 0});
    t->exec(tariff, {"Quoted", "'4412", 0.5});

    // For example, "00441234567" gives the code "04412". 01:30 is 1.5 minutes, so 1.5 × 0.25 × 2 =
    // 0.75. A missing code costs 1 a minute, so 1.5 × 1 × 2 = 3. Minutes are rounded to two
    // decimals before multiplying: 01:25 gives 1.42 and 1.42 × 0.25 = 0.355. 02:03 is still at
    // least 123 seconds even though 2.05 × 60 falls just short in binary.
    for (const PerMinuteCase &c : kPerMinuteCases) {
        PricingFixture p(*t);
        p.rate = c.exchangeRate;
        p.set("NetPhone", "TL Fiyat Yuvarlama", u(c.roundingFactor));
        p.set("NetPhone", "Ücretleme İçin Min Süre", u(c.minimumSeconds));
        p.set("Genel", "Kontür ücreti", u(c.pulsePrice));
        p.start();
        p.line("T3", true);
        const CallPrice price
            = p.priceCall({"201", u(c.dialled), u(c.duration), u(c.pulseText)});
        EXPECT_EQ(price.rule, PerMinuteRule::KocNet) << c.what;
        EXPECT_DOUBLE_EQ(price.price, c.price) << c.what;
        EXPECT_EQ(price.pulses, c.pulses) << c.what;
        EXPECT_DOUBLE_EQ(price.minutes, c.minutes) << c.what;
        EXPECT_EQ(price.noteTexts, u(c.note)) << c.what;
        // The exchange rate is asked once per priced call, except when the tariff price is 0.
        EXPECT_EQ(p.asked.size(), c.asksRate ? 1 : 0) << c.what;
        EXPECT_TRUE(p.errors.isEmpty()) << c.what;
    }
}

// The rate request carries the currency from "Fiyat Listesi Doviz Kodu", the KUR3 column and the
// fixture's program date. The price then records the currency and the rate it used.
TEST_P(PerMinuteTest, TheRateIsTheStandardOneOfTheProgramDate)
{
    PricingFixture p(*t);
    p.set("NetPhone", "Fiyat Listesi Doviz Kodu", "USD");
    p.start();
    p.line("T3", true);
    const CallPrice price = p.priceCall({"201", "00441234567", "01:30", "0"});
    ASSERT_EQ(p.asked.size(), 1);
    EXPECT_EQ(p.asked[0].currency, "USD");
    EXPECT_EQ(p.asked[0].column, "KUR3");
    EXPECT_EQ(p.asked[0].date, QDate(2024, 3, 15));
    EXPECT_EQ(price.currency, "USD");
    EXPECT_DOUBLE_EQ(price.exchangeRate, 2);
}

// Without the tariff table, the lookup error is reported and the code is priced like a missing
// one: 1 × 1.5 × 2 = 3.
TEST_P(PerMinuteTest, AFailedTariffLookupCountsAsAMissingCode)
{
    t->exec("DROP TABLE TELTARIFE");
    PricingFixture p(*t);
    p.start();
    p.line("T3", true);
    const CallPrice price = p.priceCall({"201", "00441234567", "01:30", "0"});
    EXPECT_EQ(price.noteTexts, "Ulke Kodu Tarifede Yok : 04412");
    EXPECT_DOUBLE_EQ(price.price, 3);
    ASSERT_EQ(p.errors.size(), 1);
    EXPECT_TRUE(p.errors[0].startsWith("Query Calismadi : "));
}

INSTANTIATE_ENGINES(PerMinuteTest);

// explained() returns the step lines in order. The unknown code falls back to a price of 1, and 14
// seconds, about 0.23 minutes, is under the 15-second minimum, so the price is reset to 0.
TEST(PerMinute, KocNetExplainsEachStep)
{
    TestDatabase t(Dialect::Engine::Sqlite);
    PricingFixture p(t);
    p.start();
    p.line("T3", true);
    const CallPrice price = p.priceCall({"201", "00331234567", "14", "0"});
    EXPECT_DOUBLE_EQ(price.price, 0);
    const QStringList expected = {
        "Ulke Kodu Okundu :03312",
        "Ulke Kodu Fiyatı Bulunamadı :03312",
        "Ulke Kodu Fiyatı  :1",
        "Hesaplanan süre : 0.233333333333333",
        "Toplam Süre min süreden daha az olduğu için fiyat sıfırlandı",
        "=================================",
        "KocNet Kullanıldı BFiyatxSure : 1x0.23sn =0",
        "=================================",
    };
    EXPECT_EQ(p.explained(), expected);
}

// Both the tariff's numbers and the computed ones are written with a comma: 1.42 × 0.25 × 2 =
// 0.71.
TEST(PerMinute, NumbersAreShownWithTheRegionalSeparator)
{
    TestDatabase t(Dialect::Engine::Sqlite);
    t.exec("INSERT INTO TELTARIFE (ULKE,ULKEKODU,FIYAT) VALUES (?,?,?)", {"E", "04412", 0.25});
    PricingFixture p(t, kTurkish);
    p.set("NetPhone", "Ulke Kodu Tarifesinde Yoksa Fiyat", "0,5");
    p.start();
    p.line("T3", true);
    CallPrice price = p.priceCall({"201", "00441234567", "01:25", "0"});
    EXPECT_DOUBLE_EQ(price.price, 0.71);
    const QStringList expected = {
        "Ulke Kodu Okundu :04412",
        "Ulke Kodu Fiyatı  :0,25",
        "Hesaplanan süre : 1,41666666666667",
        "=================================",
        "KocNet Kullanıldı BFiyatxSure : 0,25x1,42sn =0,71",
        "=================================",
    };
    EXPECT_EQ(p.explained(), expected);

    // The missing-code price is typed the workstation's way too.
    price = p.priceCall({"201", "00331234567", "01:00", "0"});
    // The missing-code price "0,5" is read with the Turkish separator, so one minute costs 0.5 × 2
    // = 1.
    EXPECT_DOUBLE_EQ(price.minuteRate, 0.5);
    EXPECT_DOUBLE_EQ(price.price, 1);
}

struct NetPhoneCase
{
    const char *what;
    const char *netPhone;
    const char *trunk;
    // The value for "Tum dis hatlari kullan"; "1" makes every non-empty trunk a NetPhone trunk.
    const char *allTrunks;
    const char *pulses;
    bool kocNetLine;
    const char *duration;
    double exchangeRate;
    PerMinuteRule rule;
    const char *code;
    double price;
    int expectedPulses;
};

// NetPhone trunks "T1,T2"; no tariff rows, so every code costs 1 a minute.
const NetPhoneCase kNetPhoneCases[] = {
    {"a listed trunk without pulses", "1", "T1", "0", "0", false, "01:30", 2,
        PerMinuteRule::NetPhone, "044", 3, 300},
    {"NetPhone off", "0", "T1", "0", "0", false, "01:30", 2, PerMinuteRule::None, "", 0, 0},
    {"an unlisted trunk", "1", "T3", "0", "0", false, "01:30", 2, PerMinuteRule::None, "", 0, 0},
    {"every trunk is NetPhone", "1", "T3", "1", "0", false, "01:30", 2, PerMinuteRule::NetPhone,
        "044", 3, 300},
    {"no trunk", "1", "", "1", "0", false, "01:30", 2, PerMinuteRule::None, "", 0, 0},
    {"the exchange reported pulses", "1", "T1", "0", "5", false, "01:30", 2, PerMinuteRule::None,
        "", 0.05, 5},
    {"a rate that is not positive is not applied", "1", "T1", "0", "0", false, "01:30", -1,
        PerMinuteRule::NetPhone, "044", 1.5, 150},
    {"KocNet priced it first", "1", "T1", "0", "0", true, "01:30", 2, PerMinuteRule::KocNet,
        "04412", 3, 300},
    // KocNet leaves no pulses, so NetPhone prices again, with the code length KocNet
    // created first.
    {"NetPhone replaces a zero KocNet price", "1", "T1", "0", "0", true, "10", 2,
        PerMinuteRule::NetPhone, "04412", 0, 0},
};

TEST(NetPhone, CallsOnNetPhoneTrunksWithoutPulsesArePricedPerMinute)
{
    // NetPhone prices only calls that came without pulses. It reads a three-character code, "044",
    // so with no tariff rows the price is 1 × 1.5 × 2 = 3. A rate that is not positive is left
    // out, giving 1.5. Reported pulses keep the plain price of 5 × 0.01. When KocNet has already
    // priced the call above zero, NetPhone leaves it.
    for (const NetPhoneCase &c : kNetPhoneCases) {
        TestDatabase t(Dialect::Engine::Sqlite);
        PricingFixture p(t);
        p.rate = c.exchangeRate;
        p.set("IPPhone", "Koc Net Aktif", "1");
        p.set("NetPhone", "NetPhone Sistemi Aktif", u(c.netPhone));
        p.set("NetPhone", "Netphone Dış Hatları", "T1,T2");
        p.set("NetPhone", "Tum dis hatlari kullan", u(c.allTrunks));
        p.start();
        p.line(u(c.trunk), c.kocNetLine);
        const CallPrice price
            = p.priceCall({"201", "00441234567", u(c.duration), u(c.pulses)});
        EXPECT_EQ(price.rule, c.rule) << c.what;
        EXPECT_EQ(price.countryCode, u(c.code)) << c.what;
        EXPECT_DOUBLE_EQ(price.price, c.price) << c.what;
        EXPECT_EQ(price.pulses, c.expectedPulses) << c.what;
    }
}

// NetPhone writes only its summary block, without the code and duration steps that KocNet
// explains.
TEST(NetPhone, ShowsOnlyItsSummary)
{
    TestDatabase t(Dialect::Engine::Sqlite);
    PricingFixture p(t);
    p.set("NetPhone", "NetPhone Sistemi Aktif", "1");
    p.set("NetPhone", "Netphone Dış Hatları", "T1,T2");
    p.start();
    p.line("T1", false);
    const CallPrice price = p.priceCall({"201", "00441234567", "01:30", "0"});
    EXPECT_EQ(price.noteTexts, "Ulke Kodu Tarifede Yok : 044");
    const QStringList expected = {
        "=================================",
        "NetPhone Kullanıldı BFiyatxSure : 1x1.5sn =3",
        "=================================",
    };
    EXPECT_EQ(p.explained(), expected);
}

// --- The whole pricing as a function of its input, without a database -----------------------

struct PureCase
{
    const char *what;
    const char *trunk;
    bool kocNetMark; // " R " in the line
    CallToPrice call;
    // Changes the default settings and fills the in-memory tariffs before pricing; null keeps both
    // as they are.
    void (*setUp)(PricingSettings &, MemoryTariffs &);
    bool accepted;
    double price;
    int pulses;
    PerMinuteRule rule;
    const char *note;
    int ratesAsked;
    int errors;
};

// Cases that rest on pulses turn KocNet off, because with it on every line is accepted.
void kocNetOff(PricingSettings &s, MemoryTariffs &)
{
    s.kocNet = false;
}

// The expectations follow the database tests above. The multipliers give 0.1 × 3 × 1.5 = 0.45; the
// dialled number is looked up by its first 20 characters; a failing look-up yields one error and
// the plain price. A tariff price of 0 asks for no rate, and NetPhone on T1 uses the
// three-character code "044".
const PureCase kPureCases[] = {
    {"pulses times the pulse price", "T3", false, {"201", "123", "01:30", "7"}, kocNetOff, true,
     0.07, 7, PerMinuteRule::None, "", 0, 0},
    {"no pulses without KocNet: no call", "T3", false, {"201", "123", "01:30", "0"}, kocNetOff,
     false, 0, 0, PerMinuteRule::None, "", 0, 0},
    {"above the limit", "T3", false, {"201", "123", "01:30", "101"},
     [](PricingSettings &s, MemoryTariffs &) { s.pulseLimit = 100; }, true, 0, 101,
     PerMinuteRule::None, "Yüksek Kontur Değeri", 0, 0},
    {"both multipliers", "T3", false, {"201", "0090212", "01:30", "10"},
     [](PricingSettings &s, MemoryTariffs &t) {
         s.dialledMultipliers = s.extensionMultipliers = true;
         t.dialled.insert("0090212", 3);
         t.extensions.insert("201", 1.5);
     },
     true, 0.45, 10, PerMinuteRule::None, " x1.5", 0, 0},
    {"the dialled number is looked up as the row holds it", "T3", false,
     {"201", "12345678901234567890XYZ", "01:30", "10"},
     [](PricingSettings &s, MemoryTariffs &t) {
         s.dialledMultipliers = true;
         t.dialled.insert("12345678901234567890", 6);
     },
     true, 0.6, 10, PerMinuteRule::None, "", 0, 0},
    {"a failed look-up leaves the plain price, reported", "T3", false,
     {"201", "0090212", "01:30", "10"},
     [](PricingSettings &s, MemoryTariffs &t) {
         s.dialledMultipliers = true;
         t.failing = true;
     },
     true, 0.1, 10, PerMinuteRule::None, "", 0, 1},
    {"KocNet per minute, converted", "T3", true, {"201", "00441234567", "01:30", "0"},
     [](PricingSettings &, MemoryTariffs &t) { t.rates.insert("04412", 0.25); }, true, 0.75, 75,
     PerMinuteRule::KocNet, "", 1, 0},
    {"KocNet, a code not in the tariff", "T3", true, {"201", "00441234567", "01:30", "0"},
     nullptr, true, 3, 300, PerMinuteRule::KocNet, "Ulke Kodu Tarifede Yok : 04412", 1, 0},
    {"a free code asks no exchange rate", "T3", true, {"201", "00441234567", "01:30", "0"},
     [](PricingSettings &, MemoryTariffs &t) { t.rates.insert("04412", 0); }, true, 0, 0,
     PerMinuteRule::KocNet, "", 0, 0},
    {"NetPhone on its trunk, with its own code length", "T1", false,
     {"201", "00441234567", "01:30", "0"},
     [](PricingSettings &s, MemoryTariffs &) {
         s.kocNet = false;
         s.netPhone = true;
         s.netPhoneTrunks = "T1,T2";
     },
     true, 3, 300, PerMinuteRule::NetPhone, "Ulke Kodu Tarifede Yok : 044", 1, 0},
};

TEST(Pricing, IsAFunctionOfTheCallTheSettingsAndTheTariff)
{
    for (const PureCase &c : kPureCases) {
        PricingSettings settings;
        // Rate requests carry the program date, so it is fixed for every case.
        settings.programDate = QDate(2024, 3, 15);
        MemoryTariffs tariffs;
        if (c.setUp)
            c.setUp(settings, tariffs);
        ParsedCall call;
        // The line is built as the fixture builds it: the trunk padded to six characters, " R "
        // for a KocNet line or " - " otherwise, then the pulse text.
        call.line = u(c.trunk).leftJustified(6) + (c.kocNetMark ? " R " : " - ") + c.call.pulseText;
        // The items are in the order extension, dialled number, duration, pulse text, trunk; the
        // pulse text and the NetPhone trunk are also set as separate fields.
        call.items = {c.call.extension, c.call.dialledNumber, c.call.duration, c.call.pulseText,
                      u(c.trunk)};
        call.pulseText = c.call.pulseText;
        call.netPhoneTrunk = u(c.trunk);

        const PricedCall priced = CallPricer::priceCall(call, settings, tariffs);
        EXPECT_EQ(priced.accepted, c.accepted) << c.what;
        EXPECT_DOUBLE_EQ(priced.price.price, c.price) << c.what;
        EXPECT_EQ(priced.price.pulses, c.pulses) << c.what;
        EXPECT_EQ(priced.price.rule, c.rule) << c.what;
        EXPECT_EQ(priced.price.noteTexts, u(c.note)) << c.what;
        // ratesAsked counts the exchange-rate requests made to the in-memory tariffs, so a free
        // code shows 0.
        EXPECT_EQ(tariffs.ratesAsked, c.ratesAsked) << c.what;
        EXPECT_EQ(priced.errors.size(), c.errors) << c.what;
        // The priced call carries the parsed call back, and its line must come back unchanged.
        EXPECT_EQ(priced.call.line, call.line) << c.what;
    }
}

} // namespace
