#pragma once

#include "pipeline/CallPrice.h"

#include <QDateTime>

// A call line whose work is committed, as the steps after the commit see it: priced (or
// not accepted), and when it came.
struct SettledCall
{
    PricedCall priced;
    QDateTime at;
};
