#pragma once

#include <QString>

#include <functional>

// The Turkish words of an amount, as slips and invoices state their total.
namespace AmountInWords {

// The nearest whole number (halves to even) in words, words joined without blanks; empty for
// values not above 0. Only the last fifteen digits are spoken.
QString NumberInWords(double value);

// "YALNIZ:" + lira words + "TL" + "-" + kuruş words + "KR" + " tur. "; the two fixed texts go
// through translate when one is given.
QString WrittenAmount(double value, const std::function<QString(const QString &)> &translate = {});

} // namespace AmountInWords
