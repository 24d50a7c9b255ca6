#pragma once

#include "data/Result.h"
#include "pipeline/DestinationTariff.h"

#include <QElapsedTimer>

#include <memory>

class ParamStore;
class TVarneloDB;
class UserInterface;

// The destination tariff of the database, loaded into memory once per change of its tables:
// a refresh (at most every few seconds) asks the database for a short summary of the tables
// and reloads only when it differs from the one the tariff was loaded with. Pricing then reads the tariff in memory,
// without a statement per call. A failed load keeps the tariff loaded before.
class TariffBook
{
public:
    // checkEveryMs: how long a loaded tariff is used before the tables are asked again
    // whether they changed; 0 asks at every refresh.
    TariffBook(TVarneloDB &db, ParamStore &params, UserInterface *ui, int checkEveryMs = 5000);

    Status refresh();
    // Null until the first load succeeded.
    const DestinationTariff *tariff() const { return m_tariff.get(); }
    // How many times the tables were read, for whoever checks that it is once per change.
    int loads() const { return m_loads; }

    // Creates the tariff tables and the call row's class and cost columns in a database made
    // before they existed.
    static void EnsureTables(TVarneloDB &db, ParamStore &params, UserInterface *ui);
    static Result<DestinationTariff> load(TVarneloDB &db);
    static Result<QString> summary(TVarneloDB &db);
    // The calls the tariff could not price ("Tarifesiz Çağrılar"), as a condition on SANTRAL:
    // their note says so, and the country-code rule's note of the same words is not theirs.
    static QString unpricedCondition();

private:
    TVarneloDB &m_db;
    ParamStore &m_params;
    UserInterface *m_ui;
    std::shared_ptr<const DestinationTariff> m_tariff;
    QString m_summary;
    bool m_ensured = false;
    int m_checkEveryMs = 0;
    QElapsedTimer m_sinceCheck;
    int m_loads = 0;
};
