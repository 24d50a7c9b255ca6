#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Calendar helpers and the workstation's date and time texts (Turkish short forms), used in
// journal keys, file names and messages.
class DateHelpers
{
public:
    static QDate FirstDayOfMonth(const QDate &date);
    static QDate LastDayOfMonth(const QDate &date);
    static QDate FirstDayOfYear(const QDate &date);
    static QDate LastDayOfYear(const QDate &date);

    // "15.02.2001"
    static QString dateText(const QDate &date);
    // "09:05:07"
    static QString timeText(const QTime &time);
    // "15.02.2001 09:05:07"
    static QString dateTimeText(const QDateTime &moment);
};
