#pragma once

#include "data/Result.h"

#include <QDate>
#include <QStringList>

class TFSDM;

// "Yeniden Fiyatla": the calls of a date range priced again from the destination tariff
// valid on each call's day, after the tariff changed. Guarantees: all or nothing, in one
// transaction (a cancel or a failure leaves every call and folio as it was); every changed
// price is written to the record history with the old and the new price; a call already
// posted to a folio is never changed silently: the difference goes to the same folio as an
// adjustment row, or, when the stay is no longer there, the call is listed and left alone.
// A second run over the same days finds nothing to change.
class Repricing
{
public:
    struct Outcome
    {
        int examined = 0;
        int changed = 0;
        int adjusted = 0; // adjustment rows posted
        QStringList leftAlone; // posted calls whose stay is closed, one text each
        bool cancelled = false;
    };

    explicit Repricing(TFSDM &sdm);

    Result<Outcome> run(const QDate &from, const QDate &to);

    // The outcome as told to the person.
    static QString summary(const Outcome &outcome);

private:
    TFSDM &m_sdm;
};
