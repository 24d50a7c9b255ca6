#pragma once

#include <QLocale>
#include <QString>

// The one place where report amounts are rounded and written. An amount with decimals is
// rounded half away from zero on its decimal value, the double as 15 significant digits show
// it: 12.345 and 2.675 (stored as 12.3449... and 2.6749...) give 12.35 and 2.68, as on paper,
// and a line and the total under it agree. A whole number keeps the program's rule, halves
// to the even neighbour.
namespace ReportNumber {

// The value as plainText shows it.
double round(double value, int decimals);
// Whole-number rounding of value x 10^decimals, halves to even, for the rules that ask for it
// (kuruş in words, old lira).
double roundHalfEven(double value, int decimals);
// The rounded value as plain digits ("-1234.50"), no group separators.
QString plainText(double value, int decimals);
// Fixed format with the locale's group and decimal separators.
QString formatNumber(double value, int decimals, const QLocale &locale);

} // namespace ReportNumber
