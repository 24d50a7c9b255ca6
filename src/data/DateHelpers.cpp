/*
 * Builds the month and year bounds of a date and its texts in fixed numeric patterns.
 */
#include "data/DateHelpers.h"

QDate DateHelpers::FirstDayOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

QDate DateHelpers::LastDayOfMonth(const QDate &date)
{
    // daysInMonth follows leap years: 2024-02-10 gives 2024-02-29, and 2023-02-10 gives
    // 2023-02-28.
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QDate DateHelpers::FirstDayOfYear(const QDate &date)
{
    return QDate(date.year(), 1, 1);
}

QDate DateHelpers::LastDayOfYear(const QDate &date)
{
    return QDate(date.year(), 12, 31);
}

QString DateHelpers::dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString DateHelpers::timeText(const QTime &time)
{
    // HH is the 24-hour clock, so 21:05:07 stays 21:05:07.
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString DateHelpers::dateTimeText(const QDateTime &moment)
{
    return dateText(moment.date()) + QLatin1Char(' ') + timeText(moment.time());
}
