#pragma once

#include "data/Result.h"
#include "pipeline/CallPrice.h"
#include "pipeline/DecimalText.h"
#include "pipeline/FieldSet.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <functional>

class FieldExtractor;
class LiveDisplay;
class ParamStore;
class TVarneloDB;
class UserInterface;

// Decides whether a call line is kept and prices it: pulses times the pulse price with the
// dialled-number and extension multipliers, or per minute from the country-code tariff for
// KocNet and NetPhone calls, converted from the price-list currency.
class CallPricer
{
public:
    // (currency code, rate column, day) -> rate; never 0.
    using ExchangeRateLookup = std::function<double(
        const QString &currency, const QString &rateColumn, const QDate &date)>;
    using ProgramDate = std::function<QDate()>;
    using ErrorSink = std::function<void(const QString &text)>;

    CallPricer(ParamStore *params, TVarneloDB *db, FieldExtractor *fields, LiveDisplay *display,
        UserInterface *ui, ExchangeRateLookup exchangeRate, ProgramDate programDate,
        const QLocale &locale = QLocale::system());

    // Values read once when the program starts; until then they keep their defaults.
    void loadStartupValues();
    // The pulse price and limit, read by the port settings load at start-up and after
    // every settings change. A value that is not a number fails the load and the previous
    // values stay.
    Status loadPulseSettings();
    double pulsePrice() const { return m_pulsePrice; }
    int pulseLimit() const { return m_pulseLimit; }

    // Operational errors of the tariff and dialled-number look-ups (`ReportError`); by
    // default an error box.
    void setErrorSink(ErrorSink sink) { m_reportError = std::move(sink); }
    // Where a failed look-up's box goes; without one it is shown at once.
    void setInfoSink(ErrorSink sink) { m_showInfo = std::move(sink); }

    // The layout's pulse field up to its first ".": 12.50 counts as 12.
    QString PulseText(CallLayout layout);
    // Shows where the pulses are read on status panel 1. Fails when the pulse start column
    // is not a whole number, which ends the store of that line.
    Status pulseTrace(CallLayout layout);
    // Whether a row is written at all. Reads `NetPhoneTrunk` of the current line.
    bool AcceptCall(const QString &pulseText);

    // `BasePrice`, then the KocNet rule, then the NetPhone rule, for an accepted call.
    CallPrice priceCall(const CallToPrice &call);
    void BasePrice(const CallToPrice &call, CallPrice &price);
    void applyKocNetRule(const CallToPrice &call, CallPrice &price);
    void applyNetPhoneRule(const CallToPrice &call, CallPrice &price);
    void PriceByCountryCode(const CallToPrice &call, CallPrice &price, PerMinuteRule rule);
    // 2 characters are seconds, 5 mm:ss (or hmmss when the site says so), 8 hh:mm:ss;
    // anything else 0. Never fails.
    double DurationMinutes(const QString &duration);

    const DecimalText &numbers() const { return m_numbers; }

private:
    struct Lookup
    {
        bool failed = false;
        bool found = false;
        QVariant value;
        QString error;
    };
    // The first row's first column of a statement with one text bound to it.
    Lookup lookupFirst(const QString &sql, const QString &boundText, int column = 0);
    bool isNetPhoneTrunk(const QString &trunk) const;
    // Explanations for whoever watches the display; never call lines.
    void explain(const QString &line);
    void reportError(const QString &text);

    ParamStore *m_params;
    TVarneloDB *m_db;
    FieldExtractor *m_fields;
    LiveDisplay *m_display;
    UserInterface *m_ui;
    ExchangeRateLookup m_exchangeRate;
    ProgramDate m_programDate;
    DecimalText m_numbers;
    ErrorSink m_reportError;
    ErrorSink m_showInfo;

    double m_pulsePrice = 0.01;
    int m_pulseLimit = 9999;
    bool m_dialledMultipliers = false;
    QString m_netPhoneTrunks = QStringLiteral("-");
    // Kept as typed and converted at each use.
    QString m_minimumSeconds = QStringLiteral("15");
    QString m_roundingFactor = QStringLiteral("100000");
    QString m_priceListCurrency = QStringLiteral("EURO");
};
