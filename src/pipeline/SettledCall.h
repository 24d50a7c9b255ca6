#pragma once

#include "pipeline/CallPrice.h"

#include <QDateTime>

// A call line whose work is committed, as the steps after the commit see it: priced (or
// not accepted), when it came, and its number in the workstation's spool.
struct SettledCall
{
    PricedCall priced;
    QDateTime at;
    qint64 line = 0;
};
