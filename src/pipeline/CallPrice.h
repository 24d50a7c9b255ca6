#pragma once

#include "pipeline/DecimalText.h"
#include "pipeline/ParsedCall.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The two call services priced per minute from the country-code tariff.
enum class PerMinuteRule { None, KocNet, NetPhone };

// What pricing reads of a call: the items as cut from the line for the layout in use, and
// the pulse text (`PulseText`). The pricer cuts them to the widths of the call row itself.
struct CallToPrice
{
    QString extension;
    QString dialledNumber;
    QString duration;
    QString pulseText;
};

// What pricing gives the call row: `KONTUR`, `FIYAT` and the texts to append to `NOTE`
// (after the store's own texts; the store cuts the whole note to its column), and how a
// per-minute rule reached its price.
struct CallPrice
{
    int pulses = 0;
    double price = 0;
    QString noteTexts;

    // The per-minute rule whose price stands; the rest is empty for pulse-priced calls.
    PerMinuteRule rule = PerMinuteRule::None;
    QString countryCode;
    bool codeInTariff = false;
    double minuteRate = 0; // price of one minute, in the price-list currency
    double minutes = 0; // to two decimals
    QString currency; // the price-list currency
    double exchangeRate = 1; // the rate the price was multiplied by; 1 when none was

    // Set when the destination tariff priced the call: the matched prefix (empty when the
    // number is not in the tariff), its call class and the carrier's price in local currency
    // before the hotel's mark-up.
    bool byDestination = false;
    QString tariffPrefix;
    QString callClass;
    double carrierCost = 0;
};

// The settings pricing reads, as values: the start-up ones, the pulse price and limit of the
// port settings, and the switches read once per chunk of lines.
struct PricingSettings
{
    DecimalText numbers{QLocale::c()};
    QDate programDate;

    double pulsePrice = 0.01;
    int pulseLimit = 9999;
    bool dialledMultipliers = false;
    QString netPhoneTrunks = QStringLiteral("-");
    // Kept as typed and converted at each use.
    QString minimumSeconds = QStringLiteral("15");
    QString roundingFactor = QStringLiteral("100000");
    QString priceListCurrency = QStringLiteral("EURO");

    bool extensionMultipliers = false;
    bool kocNet = true;
    bool netPhone = false;
    bool allTrunksNetPhone = false;
    QString countryCodeStart = QStringLiteral("2");
    QString missingCodeRate = QStringLiteral("1");
    bool hourDigitDuration = false; // a 5-character duration is hmmss, without colons

    // The destination tariff, for exchanges that send no pulses; off leaves pricing as it was.
    bool destinationTariff = false;
    bool allFromTariff = false; // every call, not only those without pulses
    QString accessCode; // the outside-line digit some exchanges put before the number
    QString freeSeconds = QStringLiteral("0"); // kept as typed
};

// The tariff tables' answers pricing needs, asked one value at a time. The program's own
// answers come from the database; tests hand in tables of their own.
class DestinationTariff;

class TariffLookup
{
public:
    struct Found
    {
        bool failed = false;
        bool found = false;
        double value = 0;
        QString error;
    };

    virtual ~TariffLookup() = default;
    // The number and extension (null: not asked) whose multipliers the call asks for next:
    // answers from one place may be read together.
    virtual void expect(const QString &number, const QString &extension)
    {
        Q_UNUSED(number);
        Q_UNUSED(extension);
    }
    // EXTRATEL.CARPAN of the number as stored.
    virtual Found dialledMultiplier(const QString &number) = 0;
    // ICHAT.CARPAN of the extension as stored.
    virtual Found extensionMultiplier(const QString &extension) = 0;
    // TELTARIFE.FIYAT of the code's first row in the order the tariff was entered.
    virtual Found minuteRate(const QString &countryCode) = 0;
    // The rate of the currency on the day; never 0.
    virtual double exchangeRate(const QString &currency, const QString &rateColumn,
                                const QDate &day) = 0;
    // "NetPhone" / "Ulke Kodu Uzunlugu": the two rules create it with their own default,
    // so whichever prices first decides it.
    virtual QString countryCodeLength(const QString &ruleDefault) = 0;
    // The destination tariff as loaded; null when there is none.
    virtual const DestinationTariff *destinations() { return nullptr; }
};

// A parsed call with its price: the second step of the call path.
struct PricedCall
{
    ParsedCall call;
    bool accepted = false;
    CallPrice price;
    // For whoever watches the display: how a per-minute price was reached.
    QStringList notes;
    // Failed look-ups: the tariff ones are reported, the extension multiplier's is told in
    // a box. Either way the call is priced without the value.
    QStringList errors;
    QStringList notices;
};
