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

// Names the machine's time zone in TZ when nothing does, once at start. Left unnamed, the C
// library looks at the zone file again at every reading of the local time, several times for
// every call line. Nothing changes when the named zone's file is not the one the machine uses;
// a zone changed while the program runs is followed from its next start.
void nameLocalTimeZone();
