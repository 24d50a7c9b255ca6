#include "reports/ReportNumber.h"

#include <cmath>

namespace ReportNumber {

namespace {

bool hasNonZero(const QString &digits)
{
    for (QChar c : digits)
        if (c != QLatin1Char('0'))
            return true;
    return false;
}

// Rounds the decimal digits of |value| (shortest round-trip text) at `decimals` places,
// halves to even. Returns the digits with a '.' when decimals > 0.
QString roundDigits(double magnitude, int decimals)
{
    QString text = QString::number(magnitude, 'f', QLocale::FloatingPointShortest);
    qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? text : text.left(dot);
    QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    if (fraction.size() <= decimals) {
        fraction = fraction.leftJustified(decimals, QLatin1Char('0'));
    } else {
        const QString dropped = fraction.mid(decimals);
        fraction.truncate(decimals);
        QString digits = whole + fraction;
        const QChar first = dropped.at(0);
        const bool beyondHalf
            = first > QLatin1Char('5') || (first == QLatin1Char('5') && hasNonZero(dropped.mid(1)));
        const bool half = first == QLatin1Char('5') && !beyondHalf;
        const bool lastOdd = !digits.isEmpty() && (digits.back().digitValue() % 2) == 1;
        if (beyondHalf || (half && lastOdd)) {
            qsizetype i = digits.size() - 1;
            while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            }
            if (i < 0)
                digits.prepend(QLatin1Char('1'));
            else
                digits[i] = QChar(digits.at(i).unicode() + 1);
        }
        whole = digits.left(digits.size() - decimals);
        fraction = digits.right(decimals);
    }
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    return decimals > 0 ? whole + QLatin1Char('.') + fraction : whole;
}

bool isZeroText(const QString &digits)
{
    for (QChar c : digits)
        if (c != QLatin1Char('0') && c != QLatin1Char('.'))
            return false;
    return true;
}

} // namespace

QString plainText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    decimals = qBound(0, decimals, 15);
    const QString digits = roundDigits(std::fabs(value), decimals);
    // A value that rounds to zero is written without a sign.
    return (value < 0 && !isZeroText(digits)) ? QLatin1Char('-') + digits : digits;
}

double roundHalfEven(double value, int decimals)
{
    return plainText(value, decimals).toDouble();
}

QString formatNumber(double value, int decimals, const QLocale &locale)
{
    decimals = qBound(0, decimals, 15);
    QString digits = plainText(value, decimals);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? digits : digits.left(dot);
    QString grouped;
    const QString group = locale.groupSeparator();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += group;
        grouped += whole.at(i);
    }
    QString out = negative ? locale.negativeSign() + grouped : grouped;
    if (dot >= 0)
        out += locale.decimalPoint() + digits.mid(dot + 1);
    return out;
}

} // namespace ReportNumber
