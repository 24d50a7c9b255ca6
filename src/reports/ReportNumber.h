#pragma once

#include <QLocale>
#include <QString>

// The one place where report amounts are rounded and written: halves go to the even
// neighbour, judged on the shortest decimal text of the double, so that 2.675 (stored as
// 2.67499...) rounds as the person who typed it expects.
namespace ReportNumber {

double roundHalfEven(double value, int decimals);
// The rounded value as plain digits ("-1234.50"), no group separators.
QString plainText(double value, int decimals);
// Fixed format with the locale's group and decimal separators.
QString formatNumber(double value, int decimals, const QLocale &locale);

} // namespace ReportNumber
