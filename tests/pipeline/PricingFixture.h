#pragma once

#include "data/ParamStore.h"
#include "pipeline/CallPricer.h"
#include "pipeline/FieldExtractor.h"
#include "pipeline/TariffTables.h"

#include "support/TestDatabase.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QStringList>

// The tariff's answers from tables held in memory: pricing needs no database.
struct MemoryTariffs : TariffLookup
{
    QHash<QString, double> dialled; // EXTRATEL
    QHash<QString, double> extensions; // ICHAT
    QHash<QString, double> rates; // TELTARIFE, the first row of each code
    double rate = 2;
    QString codeLength; // empty: the first rule's default, kept as the key would be
    bool failing = false;
    int ratesAsked = 0;

    Found from(const QHash<QString, double> &table, const QString &key) const
    {
        if (failing)
            return {true, false, 0, QStringLiteral("no such table")};
        const auto it = table.constFind(key);
        return it == table.constEnd() ? Found{} : Found{false, true, *it, {}};
    }
    Found dialledMultiplier(const QString &number) override { return from(dialled, number); }
    Found extensionMultiplier(const QString &extension) override
    {
        return from(extensions, extension);
    }
    Found minuteRate(const QString &code) override { return from(rates, code); }
    double exchangeRate(const QString &, const QString &, const QDate &) override
    {
        ++ratesAsked;
        return rate;
    }
    QString countryCodeLength(const QString &ruleDefault) override
    {
        if (codeLength.isEmpty())
            codeLength = ruleDefault;
        return codeLength;
    }
};

// A pricer on a given test database with the collaborators it needs: a call line whose
// columns 1-6 hold the trunk (the note), 7-9 the KocNet mark " R ", 10-15 the pulses; the
// tariff tables of that database, with an exchange rate that answers `rate` and records
// what it was asked.
struct PricingFixture
{
    struct RateAsked
    {
        QString currency;
        QString column;
        QDate date;
    };

    explicit PricingFixture(TestDatabase &t, const QLocale &locale = QLocale::c())
        : params(&t.db(), &t.ui(), &t.home()),
          fields(&params, nullptr),
          pricer(&params, locale),
          tariffs(t.db(), params,
                  [this](const QString &currency, const QString &column, const QDate &date) {
                      asked.append({currency, column, date});
                      return rate;
                  })
    {
        set("SANTRAL ALANLAR", "NOTE Bas Kolon No", "1");
        set("SANTRAL ALANLAR", "NOTE Bitis Kolon No", "6");
        set("SANTRAL ALANLAR", "KONTUR Bas Kolon No", "10");
        set("SANTRAL ALANLAR", "KONTUR Bitis Kolon No", "15");
    }

    void set(const char *section, const char *key, const QString &value)
    {
        params.WriteParam(QString::fromUtf8(section), QString::fromUtf8(key), value);
    }

    // Start-up values are read after the parameters a test sets.
    void start()
    {
        fields.loadStartupValues();
        pricer.loadStartupValues();
        EXPECT_TRUE(pricer.loadPulseSettings().ok());
    }

    void line(const QString &trunk, bool kocNetMark, const QString &pulses = QString())
    {
        currentLine = trunk.leftJustified(6, QLatin1Char(' '))
                      + (kocNetMark ? QStringLiteral(" R ") : QStringLiteral(" - "))
                      + pulses.leftJustified(6, QLatin1Char(' ')) + QStringLiteral("|");
    }

    PricingSettings settings() { return pricer.readSettings(QDate(2024, 3, 15)); }

    // The line as cut, with the items a test names in place of the cut ones.
    ParsedCall parsed(const CallToPrice &call)
    {
        ParsedCall p = FieldExtractor::parse(currentLine, fields.readColumns());
        p.items.extension = call.extension;
        p.items.dialledNumber = call.dialledNumber;
        p.items.duration = call.duration;
        p.pulseText = call.pulseText;
        return p;
    }

    CallPrice priceCall(const CallToPrice &call)
    {
        last = CallPricer::priceCall(parsed(call), settings(), tariffs);
        errors += last.errors;
        return last.price;
    }

    CallPrice basePrice(const CallToPrice &call)
    {
        last = PricedCall{};
        CallPricer::BasePrice(call, settings(), tariffs, last);
        errors += last.errors;
        return last.price;
    }

    // The explanations of the latest pricing.
    QStringList explained() const { return last.notes; }

    ParamStore params;
    FieldExtractor fields;
    CallPricer pricer;
    double rate = 2;
    QList<RateAsked> asked;
    TariffTables tariffs;
    QString currentLine;
    PricedCall last;
    QStringList errors;
};
