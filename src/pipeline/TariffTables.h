#pragma once

#include "pipeline/CallPrice.h"

#include <functional>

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

    Found dialledMultiplier(const QString &number) override;
    Found extensionMultiplier(const QString &extension) override;
    Found minuteRate(const QString &countryCode) override;
    double exchangeRate(const QString &currency, const QString &rateColumn,
                        const QDate &day) override;
    QString countryCodeLength(const QString &ruleDefault) override;
    // The destination tariff held in memory (TariffBook); the tables answer nothing of it.
    void setDestinations(const DestinationTariff *tariff) { m_destinations = tariff; }
    const DestinationTariff *destinations() override { return m_destinations; }

private:
    // The first row's column of a statement with one text bound to it.
    Found lookupFirst(const QString &sql, const QString &boundText, int column = 0);

    TVarneloDB &m_db;
    ParamStore &m_params;
    ExchangeRate m_exchangeRate;
    const DestinationTariff *m_destinations = nullptr;
};
