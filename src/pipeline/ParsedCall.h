#pragma once

#include "pipeline/FieldSet.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// The column definitions of "SANTRAL ALANLAR" and the start-up switches that choose a layout,
// read once for a chunk of lines, so that cutting a line is a function of the line alone.
struct FieldColumns
{
    struct Range
    {
        int start = 0; // 0: undefined
        int end = 0;
    };

    QHash<QString, Range> ranges; // by field name; a missing name is undefined
    bool columnMode = true;
    QString specialExtensions = QStringLiteral("-");
    // "KONTUR Bas Kolon No" as typed, for the trace of where the pulses are read.
    QString pulseStartText = QStringLiteral("0");

    Range range(const QString &name) const { return ranges.value(name); }
};

// A call line cut into its items: the first step of the call path.
struct ParsedCall
{
    QString line; // as examined, after any adjustment for the exchange
    CallLayout layout = CallLayout::Main;
    FieldSet items;
    // The layout's pulse field up to its first ".": 12.50 counts as 12.
    QString pulseText;
    QString netPhoneTrunk;
    // For whoever watches the display: why the second layout was chosen.
    QStringList notes;
    // When the call ended: the row's TARIH and SAAT, given by the call path (the line says
    // nothing of it); the destination tariff's time bands are read back from it.
    QDateTime endedAt;
};
