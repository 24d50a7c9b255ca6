#pragma once

#include "data/ParamStore.h"
#include "pipeline/CallPricer.h"
#include "pipeline/FieldExtractor.h"
#include "pipeline/LiveDisplay.h"

#include "support/TestDatabase.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QStringList>

// A pricer on a given test database with the collaborators it needs: a call line whose
// columns 1-6 hold the trunk (the note), 7-9 the KocNet mark " R ", 10-15 the pulses; an
// exchange rate that answers `rate` and records what it was asked.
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
          fields(&params, &display),
          pricer(
              &params, &t.db(), &fields, &display, &t.ui(),
              [this](const QString &currency, const QString &column, const QDate &date) {
                  asked.append({ currency, column, date });
                  return rate;
              },
              [] { return QDate(2024, 3, 15); }, locale)
    {
        set("SANTRAL ALANLAR", "NOTE Bas Kolon No", "1");
        set("SANTRAL ALANLAR", "NOTE Bitis Kolon No", "6");
        set("SANTRAL ALANLAR", "KONTUR Bas Kolon No", "10");
        set("SANTRAL ALANLAR", "KONTUR Bitis Kolon No", "15");
        pricer.setErrorSink([this](const QString &text) { errors.append(text); });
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
        fields.setCurrentLine(trunk.leftJustified(6, QLatin1Char(' '))
            + (kocNetMark ? QStringLiteral(" R ") : QStringLiteral(" - "))
            + pulses.leftJustified(6, QLatin1Char(' ')) + QStringLiteral("|"));
        fields.computeNetPhoneTrunk(CallLayout::Main);
    }

    // The explanations the pricing wrote, without the display's mark.
    QStringList explained() const
    {
        QStringList out;
        for (const QString &l : display.lines())
            out << (l.startsWith(LiveDisplay::kMark) ? l.mid(LiveDisplay::kMark.size()) : l);
        return out;
    }

    ParamStore params;
    LiveDisplay display;
    FieldExtractor fields;
    double rate = 2;
    QList<RateAsked> asked;
    QStringList errors;
    CallPricer pricer;
};
