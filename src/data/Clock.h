#pragma once

#include <QDateTime>

#include <functional>

// The workstation clock. Everything that stamps a date or time reads it through this, so
// tests can pin the moment.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
