#pragma once

#include "data/Result.h"
#include "pipeline/CallPrice.h"
#include "pipeline/DecimalText.h"
#include "pipeline/ParsedCall.h"

#include <QDate>
#include <QLocale>
#include <QString>

class ParamStore;

// Decides whether a call line is kept and prices it: pulses times the pulse price with the
// dialled-number and extension multipliers, or per minute from the country-code tariff for
// KocNet and NetPhone calls, converted from the price-list currency.
//
// Deciding and pricing are functions of their input: the parsed call, the settings as a
// value and the tariff's answers. This class only holds the settings and reads them.
class CallPricer
{
public:
    explicit CallPricer(ParamStore *params, const QLocale &locale = QLocale::system());

    // Values read once when the program starts; until then they keep their defaults.
    void loadStartupValues();
    // The pulse price and limit, read by the port settings load at start-up and after
    // every settings change. A value that is not a number fails the load and the previous
    // values stay.
    Status loadPulseSettings();
    double pulsePrice() const { return m_settings.pulsePrice; }
    int pulseLimit() const { return m_settings.pulseLimit; }
    // The settings for a chunk of lines: the held ones, the switches read now.
    PricingSettings readSettings(const QDate &programDate);

    // The destination tariff's switches and values, read with the others for each round.
    static void readDestinationSettings(ParamStore &params, PricingSettings &settings);

    // Where the pulses are read, for status panel 1. Fails when the pulse start column is
    // not a whole number, which ends the store of that line.
    static Result<QString> pulseTrace(const ParsedCall &call, const FieldColumns &columns);
    // Whether a row is written at all.
    static bool AcceptCall(const ParsedCall &call, const PricingSettings &settings);

    // `BasePrice`, then the KocNet rule, then the NetPhone rule, then the destination tariff,
    // for an accepted call.
    static PricedCall priceCall(const ParsedCall &call, const PricingSettings &settings,
                                TariffLookup &tariffs);
    static void BasePrice(const CallToPrice &call, const PricingSettings &settings,
                          TariffLookup &tariffs, PricedCall &out);
    static void applyKocNetRule(const ParsedCall &call, const PricingSettings &settings,
                                TariffLookup &tariffs, PricedCall &out);
    static void applyNetPhoneRule(const ParsedCall &call, const PricingSettings &settings,
                                  TariffLookup &tariffs, PricedCall &out);
    // Calls without pulses (or every call, when the site says so) that neither per-minute
    // rule priced go to the destination tariff when it is on.
    static void applyDestinationRule(const ParsedCall &call, const PricingSettings &settings,
                                     TariffLookup &tariffs, PricedCall &out);
    // Set-up, first step and further steps, each at the multiplier of the time band it
    // starts in, at least the minimum, converted on the call's day, marked up, rounded.
    static void PriceByDestination(const CallToPrice &call, const QDateTime &endedAt,
                                   const PricingSettings &settings, TariffLookup &tariffs,
                                   PricedCall &out);
    static void PriceByCountryCode(const CallToPrice &call, const PricingSettings &settings,
                                   TariffLookup &tariffs, PerMinuteRule rule, PricedCall &out);
    // 2 characters are seconds, 5 mm:ss (or hmmss when the site says so), 8 hh:mm:ss;
    // anything else 0. Never fails.
    static double DurationMinutes(const QString &duration, const PricingSettings &settings);

    const DecimalText &numbers() const { return m_settings.numbers; }

private:
    ParamStore *m_params;
    PricingSettings m_settings;
};
