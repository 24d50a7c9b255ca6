#pragma once

#include <QString>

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
};
