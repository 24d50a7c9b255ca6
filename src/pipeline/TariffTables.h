#pragma once

#include "data/Result.h"
#include "pipeline/CallPrice.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class ParamStore;
class TVarneloDB;

// The tariff's answers from the program's database: the multiplier tables, the country-code
// tariff and the day's exchange rate. A failed read is answered as such, never thrown.
class TariffTables : public TariffLookup
{
public:
    // (currency code, rate column, day) -> rate; never 0.
    using ExchangeRate = std::function<double(const QString &currency,
                                              const QString &rateColumn, const QDate &day)>;

    TariffTables(TVarneloDB &db, ParamStore &params, ExchangeRate exchangeRate);

    // Both multipliers and the extension's room in one trip, kept for the call.
    void expect(const QString &number, const QString &extension) override;
    Found dialledMultiplier(const QString &number) override;
    Found extensionMultiplier(const QString &extension) override;
    Found minuteRate(const QString &countryCode) override;
    double exchangeRate(const QString &currency, const QString &rateColumn,
                        const QDate &day) override;
    QString countryCodeLength(const QString &ruleDefault) override;
    // YERI of the extension as stored, read with its multiplier: invalid when the extension
    // is not defined.
    Result<QVariant> extensionRoom(const QString &extension);
    // The first stay in the extension's room (CIN: FOLYOIND, KNO, KONAKLAMA, EK3; empty when
    // no one stays) when it came with this call's look-up; given once, never kept for a
    // later call, as a guest may leave meanwhile.
    std::optional<QVariantList> takeRoomStay(const QString &extension);
    // Answers are kept until forget(): the tables are settings, read once for the lines
    // that come together as the other settings are, and a call of an extension seen before
    // in the round costs no trip to the server. Failures are never kept.
    void rememberAnswers() { m_remember = true; }
    void forget();
    // The destination tariff held in memory (TariffBook); the tables answer nothing of it.
    void setDestinations(const DestinationTariff *tariff) { m_destinations = tariff; }
    const DestinationTariff *destinations() override { return m_destinations; }

private:
    // The first row's columns of a statement with one text bound to it; found, each value.
    struct Row
    {
        Found found;
        QVariantList values;
    };
    Row lookupFirst(const QString &sql, const QString &boundText, QHash<QString, Row> *kept);
    Row extensionRow(const QString &extension);

    TVarneloDB &m_db;
    ParamStore &m_params;
    ExchangeRate m_exchangeRate;
    const DestinationTariff *m_destinations = nullptr;
    bool m_remember = false;
    QHash<QString, Row> m_dialled;
    QHash<QString, Row> m_extensions;
    QHash<QString, Row> m_minuteRates;
    std::optional<std::pair<QString, QVariantList>> m_stay; // by extension
};
