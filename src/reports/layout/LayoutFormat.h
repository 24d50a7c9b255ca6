#pragma once

#include "reports/layout/ReportLayout.h"

#include <QLocale>
#include <QVariant>

// A value as a text object shows it, by its display kind and format: numbers "%2.0f",
// "%2.2f" (decimals after the point), dates and times "HH:MM", "dd.mm.yyyy" (after an hour,
// "mm" is minutes).
namespace LayoutFormat {

QString format(const QVariant &value, DisplayKind kind, const QString &format,
    const QLocale &locale);
// The layouts' date-time format in Qt's spelling.
QString qtDateTimeFormat(const QString &format);

} // namespace LayoutFormat
