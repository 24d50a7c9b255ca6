#pragma once

#include "data/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The simulator's command line.
struct SimOptions
{
    double rate = 0;    // lines per second, 0 as fast as possible
    qint64 count = 100; // 0 runs until stopped
    QString to = QStringLiteral("-");
    QByteArray lineEnd = QByteArrayLiteral("\r");
    std::optional<quint32> seed;
    qint32 baud = 38400;
    bool layout = false;
    // Plays the hotel system on this port of 127.0.0.1 instead of printing lines; 0 is off.
    std::optional<quint16> pms;
    QString pmsScript; // guest records to send once the link has started
    bool help = false;

    static Result<SimOptions> parse(const QStringList &arguments);
    static QString usage();
};
