#pragma once

#include "reports/RawPrintSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The bytes of raw printer output: the report's lines in the DOS Turkish code page (CP857),
// CR LF ended, with form feeds between pages and the two column heading lines repeated at
// the top of every page after the first.
class RawPrintLayout
{
public:
    // heading1/heading2 empty: the headings are the line above and the line of the first
    // "-- --" underline found after the third line.
    static QByteArray bytes(const QStringList &lines, const QString &heading1,
        const QString &heading2, const RawPrintSettings &settings);
};
