#include "reports/ReportNumber.h"

#include "data/Rounding.h"

#include <cmath>

namespace ReportNumber {

namespace {

// The whole and fraction digits of magnitude as 15 significant digits show it. Past 15
// whole digits there is no fraction to round, and the whole digits are written in full.
void decimalDigits(double magnitude, QString &whole, QString &fraction)
{
    if (magnitude >= 1e15) {
        whole = QString::number(magnitude, 'f', 0);
        fraction.clear();
        return;
    }
    const QString e = QString::number(magnitude, 'e', 14); // "d.dddddddddddddde+xx"
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    const int exponent = e.mid(ePos + 1).toInt();
    const QString digits = e.left(1) + e.mid(2, ePos - 2);
    if (exponent >= 0) {
        whole = digits.left(exponent + 1).leftJustified(exponent + 1, QLatin1Char('0'));
        fraction = digits.mid(exponent + 1);
    } else {
        whole = QStringLiteral("0");
        fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
}

// |value| rounded at `decimals` places, half away from zero; digits with a '.' when
// decimals > 0.
QString roundDigits(double magnitude, int decimals)
{
    QString whole;
    QString fraction;
    decimalDigits(magnitude, whole, fraction);
    if (fraction.size() <= decimals) {
        fraction = fraction.leftJustified(decimals, QLatin1Char('0'));
    } else {
        const bool up = fraction.at(decimals) >= QLatin1Char('5');
        fraction.truncate(decimals);
        QString digits = whole + fraction;
        if (up) {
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
    // Whole numbers: halves to even. From 15 whole digits on, the digits are written in full.
    if (decimals == 0 && std::fabs(value) < 1e15)
        value = RoundHalfEven(value);
    const QString digits = roundDigits(std::fabs(value), decimals);
    // A value that rounds to zero is written without a sign.
    return (value < 0 && !isZeroText(digits)) ? QLatin1Char('-') + digits : digits;
}

double round(double value, int decimals)
{
    return plainText(value, decimals).toDouble();
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return 0;
    const double factor = std::pow(10.0, qBound(0, decimals, 15));
    return RoundHalfEven(value * factor) / factor;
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
