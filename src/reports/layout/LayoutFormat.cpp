/*
 * Turns a cell value into the text a layout's text object shows. format chooses by display kind. A
 * numeric object with a format goes through the shared report-number formatter. A date-time object
 * with a format has that format rewritten into Qt's spelling by qtDateTimeFormat. Any other value,
 * or an object whose format is empty, gets a fixed text for its value type.
 */
#include "reports/layout/LayoutFormat.h"

#include "reports/ReportNumber.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <QTime>

QString LayoutFormat::qtDateTimeFormat(const QString &format)
{
    // The layouts spell minutes "mm" after an hour ("HH:MM") and "nn" anywhere, months
    // "mm" elsewhere, as the older report packs did.
    QString out;
    // Set by a run of h and cleared only by the next run of m. In "dd.mm.yyyy HH:MM" the first
    // "mm" becomes months "MM" and the last "MM" becomes minutes "mm".
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype run = 1;
        // Letters are grouped without regard to case, so "Mm" is one run of two and gets a single
        // spelling.
        while (i + run < format.size() && format[i + run].toLower() == c.toLower())
            ++run;
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('h')) {
            out += QString(run, QLatin1Char('H'));
            afterHour = true;
        } else if (lower == QLatin1Char('m')) {
            out += QString(run, afterHour ? QLatin1Char('m') : QLatin1Char('M'));
            afterHour = false;
        } else if (lower == QLatin1Char('n')) {
            out += QString(run, QLatin1Char('m'));
        } else if (lower == QLatin1Char('d') || lower == QLatin1Char('y')
                   || lower == QLatin1Char('s')) {
            out += QString(run, lower);
        } else {
            // Any other character, letter or not, is copied unchanged, run by run.
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString LayoutFormat::format(const QVariant &value, DisplayKind kind, const QString &format,
    const QLocale &locale)
{
    // A null or invalid value is empty text for every display kind and format.
    if (value.isNull() || !value.isValid())
        return {};
    if (kind == DisplayKind::Numeric && !format.isEmpty()) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // A numeric object whose value is not a number shows the value's own text.
        if (!ok)
            return value.toString();
        static const QRegularExpression printf(QStringLiteral("^%(\\d*)(?:\\.(\\d+))?([fdgn])$"));
        const auto m = printf.match(format);
        int decimals = 2;
        // printf style: "%2.2f" gives 2 decimals, "%2.0n" gives 0 and grouping, and "%d" always
        // gives 0. "%f" with no precision also gives 0, because the empty capture converts to 0.
        if (m.hasMatch())
            decimals = m.captured(3) == QLatin1String("d") ? 0 : m.captured(2).toInt();
        else if (format.contains(QLatin1Char('.')))
            decimals = int(format.size() - format.lastIndexOf(QLatin1Char('.')) - 1);
        else
            decimals = 0;
        const bool grouped = m.hasMatch() ? m.captured(3) == QLatin1String("n")
                                          : format.contains(QLatin1Char(','));
        // Rounded as every report amount, by the one formatter.
        decimals = std::clamp(decimals, 0, 10);
        if (grouped)
            return ReportNumber::formatNumber(d, decimals, locale);
        // Ungrouped text, with each '.' in it swapped for the locale's decimal separator.
        return ReportNumber::plainText(d, decimals).replace(QLatin1Char('.'), locale.decimalPoint());
    }
    if (kind == DisplayKind::DateTime && !format.isEmpty()) {
        const QString f = qtDateTimeFormat(format);
        switch (value.typeId()) {
        case QMetaType::QDate: return value.toDate().toString(f);
        // A bare time is placed on 1 January 2000, so a format with date parts shows that day.
        case QMetaType::QTime: return QDateTime(QDate(2000, 1, 1), value.toTime()).toString(f);
        case QMetaType::QDateTime: return value.toDateTime().toString(f);
        default: {
            // Other types are parsed first as an ISO date-time, then as an ISO time. Text that
            // reads as neither is returned unchanged.
            const QString s = value.toString();
            QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
            if (!dt.isValid()) {
                const QTime t = QTime::fromString(s, Qt::ISODate);
                if (t.isValid())
                    dt = QDateTime(QDate(2000, 1, 1), t);
            }
            return dt.isValid() ? dt.toString(f) : s;
        }
        }
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    // The fallbacks: up to 15 significant digits in the locale's spelling, and fixed day-first
    // date and 24-hour time patterns.
    case QMetaType::Float: return locale.toString(value.toDouble(), 'g', 15);
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    default: return value.toString();
    }
}
