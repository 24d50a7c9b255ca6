/*
 * Checks pricing by destination through CallPricer::priceCall with a tariff built in memory. The
 * dialled number is matched to its longest prefix row, the duration is cut into a first step and
 * further steps, and each step is weighted by the band part it starts in. Minimum, set-up charge,
 * currency conversion and the extension group's mark-up then adjust the sum. DestinationTariffs
 * hands that tariff and euro rates by day to the pricer in place of the database tables, and
 * tariffOn gives the settings every call starts from.
 */
#include "data/Rounding.h"
#include "pipeline/CallPricer.h"
#include "pipeline/DestinationTariff.h"

#include "PricingFixture.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// The memory tariff of the cases: a city with time bands, two mobile prefixes, a country
// priced in euros whose price changed in July, any international call, an emergency number
// and a number with a set-up charge.
DestinationTariff sampleTariff()
{
    DestinationTariff t;
    // The prefix is passed twice, as prefix and as name, so the explanations show it twice, as in
    // "Hedef : 0212 0212". Trailing arguments default to no set-up charge, no minimum, no currency
    // and an open validity range.
    auto row = [&t](const char *prefix, const char *cls, const char *band, int first,
                    double firstPrice, int step, double stepPrice, double setUp = 0,
                    double minimum = 0, const char *currency = "", QDate from = {},
                    QDate to = {}) {
        t.addRow({u(prefix), u(prefix), u(cls), u(band), first, firstPrice, step, stepPrice,
                  setUp, minimum, u(currency), from, to});
    };
    row("0212", "SEHIRLERARASI", "STD", 60, 0.10, 60, 0.10);
    // A 30 s first step at 0.20, then 10 s steps at 0.05, with 0.50 as the least charge; the
    // longer 0532 below wins for its own numbers.
    row("05", "GSM", "", 30, 0.20, 10, 0.05, 0, 0.50);
    row("0532", "GSM", "", 60, 0.30, 60, 0.30);
    // Two 0044 rows split by validity date; the day the call ended picks which one applies.
    row("0044", "ULUSLARARASI", "", 60, 0.50, 30, 0.25, 0, 0, "EURO", QDate(2026, 1, 1),
        QDate(2026, 6, 30));
    row("0044", "ULUSLARARASI", "", 60, 0.40, 30, 0.20, 0, 0, "EURO", QDate(2026, 7, 1));
    // Catches any international number that no longer prefix matches.
    row("00", "ULUSLARARASI", "", 60, 1, 60, 1);
    row("112", "ACIL", "", 0, 0, 0, 0);
    // The 0.50 set-up charge is added once on top of the steps: one 60 s step of 0.10 gives 0.60.
    row("0850", "OZEL", "", 60, 0.10, 60, 0.10, 0.50);

    using D = DestinationTariff::DayKind;
    t.addBandPart("STD", {D::Weekday, QTime(8, 0), QTime(18, 0), 1});
    // The end lies before the start, so this part runs from 18:00 across midnight to 08:00.
    t.addBandPart("STD", {D::Weekday, QTime(18, 0), QTime(8, 0), 0.5}); // over midnight
    // Equal start and end times of 00:00 cover the whole day.
    t.addBandPart("STD", {D::Saturday, QTime(0, 0), QTime(0, 0), 0.5});
    t.addBandPart("STD", {D::Sunday, QTime(0, 0), QTime(0, 0), 0.5});
    // A listed holiday takes its own part even on a weekday: 29 October 2026 is a Thursday.
    t.addBandPart("STD", {D::Holiday, QTime(0, 0), QTime(0, 0), 0.25});
    t.addHoliday(QDate(2026, 10, 29));

    // For the default, empty group: 10 percent, then 0.05 added, so 0.90 becomes 0.99 and then
    // 1.04.
    t.setMarkUp("GSM", "", {10, 0.05});
    // A flat 1 added for the VIP group on intercity calls, which the next line gives to extension
    // 301.
    t.setMarkUp("SEHIRLERARASI", "VIP", {0, 1});
    t.setExtensionGroup("301", "VIP");
    return t;
}

struct DestinationTariffs : MemoryTariffs
{
    DestinationTariff tariff = sampleTariff();
    // Days that are not listed, and any currency but EURO, convert at 1.
    QHash<QString, double> euroRates; // by day, ISO text
    const DestinationTariff *destinations() override { return &tariff; }
    double exchangeRate(const QString &currency, const QString &, const QDate &day) override
    {
        return currency == QLatin1String("EURO") ? euroRates.value(day.toString(Qt::ISODate), 1)
                                                 : 1;
    }
};

// Calls shorter than 5 seconds are free: 4 s costs 0, 5 s is priced. A leading access code 9 is
// removed before the prefix search.
PricingSettings tariffOn()
{
    PricingSettings s;
    s.kocNet = false;
    s.destinationTariff = true;
    s.freeSeconds = QStringLiteral("5");
    s.accessCode = QStringLiteral("9");
    return s;
}

// Builds the parsed call without the extractor: the line holds trunk T3 and a '-' where KocNet's R
// mark would stand, and pulses default to "0", a call without pulses.
ParsedCall call(const char *extension, const char *number, const char *duration,
                const QDateTime &ended, const char *pulses = "0")
{
    ParsedCall p;
    p.line = QStringLiteral("T3     -  ") + u(number);
    p.items.extension = u(extension);
    p.items.dialledNumber = u(number);
    p.items.duration = u(duration);
    p.pulseText = u(pulses);
    p.endedAt = ended;
    return p;
}

QDateTime at(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// carrierCost is the price after minimum, set-up and conversion but before any mark-up; price
// includes the mark-up.
struct Case
{
    const char *what;
    const char *extension;
    const char *number;
    const char *duration;
    QDateTime ended;
    double price;
    const char *callClass;
    const char *prefix;
    double carrierCost;
};

// A duration is minutes:seconds and ended is when the call ended, so a call starts at ended minus
// duration.
const Case kCases[] = {
    // 60 s first step, then two 60 s steps for the remaining 90 s.
    {"steps on a weekday", "101", "02125551234", "02:30", at(2026, 12, 14, 10, 0), 0.30,
     "SEHIRLERARASI", "0212", 0.30},
    // 17:58-18:01: the first step and the one from 17:59 at x1, the one from 18:00 at x0.5.
    {"a call crossing a band boundary", "101", "02125551234", "03:00",
     at(2026, 12, 14, 18, 1), 0.25, "SEHIRLERARASI", "0212", 0.25},
    {"the evening band over midnight", "101", "02125551234", "02:30", at(2026, 12, 15, 2, 0),
     0.15, "SEHIRLERARASI", "0212", 0.15},
    {"a holiday on a Thursday", "101", "02125551234", "02:30", at(2026, 10, 29, 10, 0), 0.075,
     "SEHIRLERARASI", "0212", 0.075},
    {"a Saturday", "101", "02125551234", "02:30", at(2026, 12, 12, 10, 0), 0.15,
     "SEHIRLERARASI", "0212", 0.15},
    {"the access code removed", "101", "902125551234", "02:30", at(2026, 12, 14, 10, 0), 0.30,
     "SEHIRLERARASI", "0212", 0.30},
    {"the extension group's own mark-up", "301", "02125551234", "02:30",
     at(2026, 12, 14, 10, 0), 1.30, "SEHIRLERARASI", "0212", 0.30},
    // The longest prefix: 0532 before 05; then 10 % and 0.05 of the class's mark-up.
    {"longest prefix and mark-up", "101", "05321234567", "02:30", at(2026, 12, 14, 12, 0),
     1.04, "GSM", "0532", 0.90},
    {"the minimum before the mark-up", "101", "05051234567", "00:20", at(2026, 12, 14, 12, 0),
     0.60, "GSM", "05", 0.50},
    {"under the free threshold", "101", "05051234567", "00:04", at(2026, 12, 14, 12, 0), 0,
     "GSM", "05", 0},
    {"at the free threshold", "101", "05051234567", "00:05", at(2026, 12, 14, 12, 0), 0.60,
     "GSM", "05", 0.50},
    // 0.50 + one 30 s step = 0.75 EURO at 35.
    {"a tariff in euros", "101", "00441234567", "01:30", at(2026, 3, 2, 12, 0), 26.25,
     "ULUSLARARASI", "0044", 26.25},
    {"the row valid from July", "101", "00441234567", "01:30", at(2026, 7, 6, 12, 0), 21,
     "ULUSLARARASI", "0044", 21},
    {"any other country", "101", "0013125551234", "01:30", at(2026, 7, 6, 12, 0), 2,
     "ULUSLARARASI", "00", 2},
    {"emergency costs nothing", "101", "112", "01:30", at(2026, 7, 6, 12, 0), 0, "ACIL", "112",
     0},
    {"set-up charge", "101", "08501234567", "01:00", at(2026, 7, 6, 12, 0), 0.60, "OZEL",
     "0850", 0.60},
    {"not in the tariff", "101", "0900123456", "01:00", at(2026, 7, 6, 12, 0), 0, "", "", 0},
};

} // namespace

// Worked cases: over midnight the call starts 01:57:30 on a Tuesday, inside the evening part, so
// 0.30 x 0.5 = 0.15. On the holiday 0.30 x 0.25 = 0.075. For the minimum, 20 s buys the 0.20 first
// step, raised to 0.50, then 10 percent and 0.05 give 0.60.
TEST(DestinationPricing, PrefixBandStepMinimumCurrencyAndMarkUp)
{
    DestinationTariffs tariffs;
    tariffs.euroRates.insert(QStringLiteral("2026-03-02"), 35);
    tariffs.euroRates.insert(QStringLiteral("2026-07-06"), 35);
    // The ASSERT inside the loop stops the whole test at the first rejected call, so later cases
    // are not priced.
    for (const Case &c : kCases) {
        const PricedCall out = CallPricer::priceCall(
            call(c.extension, c.number, c.duration, c.ended), tariffOn(), tariffs);
        ASSERT_TRUE(out.accepted) << c.what;
        EXPECT_DOUBLE_EQ(out.price.price, c.price) << c.what;
        EXPECT_TRUE(out.price.byDestination) << c.what;
        EXPECT_EQ(out.price.callClass, u(c.callClass)) << c.what;
        EXPECT_EQ(out.price.tariffPrefix, u(c.prefix)) << c.what;
        EXPECT_DOUBLE_EQ(out.price.carrierCost, c.carrierCost) << c.what;
        // The equivalent pulses at the default pulse price of 0.01.
        EXPECT_EQ(out.price.pulses, int(RoundHalfEven(c.price * 100))) << c.what;
    }
}

// The access code 9 is removed first, so the note carries 090012 from the remaining 0900123456;
// the call is still priced at 0.
TEST(DestinationPricing, ANumberNotInTheTariffIsNotedAndShown)
{
    DestinationTariffs tariffs;
    const PricedCall out = CallPricer::priceCall(
        call("101", "90900123456", "01:00", at(2026, 7, 6, 12, 0)), tariffOn(), tariffs);
    EXPECT_EQ(out.price.noteTexts, u("Tarifede Yok : 090012"));
    EXPECT_TRUE(out.notes.contains(u("Tarifede Yok : 090012")));
    EXPECT_DOUBLE_EQ(out.price.price, 0);
}

// The 17:58-18:01 call touches two band parts, and each gets its own note. The first step and the
// one from 17:59 give 0.2 at x1, the step from 18:00 gives 0.05 at x0.5.
TEST(DestinationPricing, EachBandPartIsExplained)
{
    DestinationTariffs tariffs;
    const PricedCall out = CallPricer::priceCall(
        call("101", "02125551234", "03:00", at(2026, 12, 14, 18, 1)), tariffOn(), tariffs);
    EXPECT_TRUE(out.notes.contains(u("Hedef : 0212 0212 (SEHIRLERARASI)"))) << out.notes.join('\n').toStdString();
    EXPECT_TRUE(out.notes.contains(u("Bant 17:58 x1 : ilk adım + 1 adım x 0.1 = 0.2")))
        << out.notes.join('\n').toStdString();
    EXPECT_TRUE(out.notes.contains(u("Bant 18:00 x0.5 : 1 adım x 0.1 = 0.05")));
    EXPECT_TRUE(out.notes.contains(u("Hedef Tarifesi Kullanıldı : 0.25 -> 0.25")));
}

// The unrounded price is 0.30 x 0.25 = 0.075; at a factor of 100 it rounds to hundredths.
TEST(DestinationPricing, TheRoundingFactorAppliesToTheCharge)
{
    DestinationTariffs tariffs;
    PricingSettings s = tariffOn();
    s.roundingFactor = QStringLiteral("100");
    // 0.075 on the holiday, to hundredths with halves to even.
    const PricedCall out = CallPricer::priceCall(
        call("101", "02125551234", "02:30", at(2026, 10, 29, 10, 0)), s, tariffs);
    EXPECT_DOUBLE_EQ(out.price.price, 0.08);
}

// Which calls the tariff takes: without pulses, or all when the site says so; KocNet and
// NetPhone keep theirs; with the switch off nothing changes.
TEST(DestinationPricing, WhichCallsTheTariffPrices)
{
    struct Row
    {
        const char *what;
        bool tariff;
        bool all;
        bool kocNet;
        bool kocNetMark;
        const char *pulses;
        bool accepted;
        double price;
        bool byDestination;
    };
    // Expected prices: 2:30 to 0212 on a weekday morning is 0.30 by the tariff, "7" pulses at 0.01
    // give 0.07, and the KocNet row charges 150 s at 1 a minute, 2.5.
    const Row rows[] = {
        {"off: no pulses, KocNet off, dropped", false, false, false, false, "0", false, 0, false},
        {"off: pulses priced by pulses", false, false, false, false, "7", true, 0.07, false},
        {"on: no pulses accepted and priced", true, false, false, false, "0", true, 0.30, true},
        {"on: empty pulses accepted and priced", true, false, false, false, "", true, 0.30,
         true},
        {"on: pulses stay pulse-priced", true, false, false, false, "7", true, 0.07, false},
        {"on, every call: pulses too", true, true, false, false, "7", true, 0.30, true},
        {"KocNet keeps its calls", true, true, true, true, "0", true, 2.5, false},
    };
    for (const Row &r : rows) {
        DestinationTariffs tariffs;
        // The minute-rate table holds 1 a minute under code 02125, which the KocNet row is priced
        // from.
        tariffs.rates.insert(QStringLiteral("02125"), 1); // KocNet: 1 a minute
        tariffs.rate = 1;
        PricingSettings s = tariffOn();
        s.destinationTariff = r.tariff;
        s.allFromTariff = r.all;
        s.kocNet = r.kocNet;
        ParsedCall p = call("101", "02125551234", "02:30", at(2026, 12, 14, 10, 0), r.pulses);
        if (r.kocNetMark)
            p.line = QStringLiteral("T3     R  02125551234");
        s.countryCodeStart = QStringLiteral("1");
        const PricedCall out = CallPricer::priceCall(p, s, tariffs);
        EXPECT_EQ(out.accepted, r.accepted) << r.what;
        // A dropped call carries no price to check.
        if (!r.accepted)
            continue;
        EXPECT_NEAR(out.price.price, r.price, 1e-9) << r.what;
        EXPECT_EQ(out.price.byDestination, r.byDestination) << r.what;
    }
}
