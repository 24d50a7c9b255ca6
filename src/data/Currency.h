#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

class ParamStore;
class ProgramDateSource;
class SqlExecutor;
class TDDSet;

// Currencies (DOVIZ) and the daily rates (DOVIZISL): the rate lookup used in pricing and
// posting, the home-currency row made at start, and the defaults of the currency screens.
class Currency
{
public:
    struct HomeCurrency
    {
        QString home;
        QString main;
    };

    Currency(SqlExecutor &sql, ParamStore &params, ProgramDateSource &programDate);

    // Never 0: a missing rate, a rate of 0 and any error all give 1.
    double ExchangeRate(const QString &code, const QString &column, const QDate &date);
    // KUR1..KUR4 as asked; anything else is the standard rate column.
    QString rateColumn(const QString &column);

    // The home code is "TL" at every start; DOVIZ gets its row when missing. Errors here
    // are ignored: the program starts without the row.
    HomeCurrency SetUpHomeCurrency();
    // An empty currency list gets TL, USD, EURO and GBP. True when rows were added.
    bool SeedCurrencies();
    // Field values of a new rate row.
    QVariantMap NewRateDefaults();

    // The shared currency datasets: the whole list seeds an empty table as it opens (a
    // filtered one does not, its emptiness says nothing), and a rate row starts on the
    // program date.
    void AttachCurrencyList(TDDSet &set);
    void AttachRates(TDDSet &set);

private:
    SqlExecutor &m_sql;
    ParamStore &m_params;
    ProgramDateSource &m_programDate;
};
