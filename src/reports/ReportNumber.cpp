#include "reports/ReportNumber.h"

#include "data/Rounding.h"

#include <QByteArray>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ReportNumber {

namespace {

// Digits as characters: a report writes an amount for every record, and building them as
// strings piece by piece cost more than reading the record.
using Digits = QVarLengthArray<char, 48>;

// Adds one in the last place; a carry out of the first digit puts a "1" before them.
void incrementLast(Digits &digits)
{
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits[i] == '9') {
        digits[i] = '0';
        --i;
    }
    if (i < 0)
        digits.insert(digits.cbegin(), '1');
    else
        ++digits[i];
}

// The first 15 significant digits of magnitude (< 1e15) and the power of ten of the first,
// rounded as Qt's "%.14e" writes them: to nearest, a half exactly away from zero.
void significantDigits(double magnitude, char (&digits)[15], int &exponent)
{
    // The shortest digits that read back as the double are its rounding to 15 when there
    // are no more than 15 of them: they lie within half a unit in the last binary place,
    // far inside half a step of the fifteenth digit. Amounts read from a table mostly are.
    char shortest[32];
    const char *first = shortest;
    const char *end = std::to_chars(
        shortest, shortest + sizeof shortest, magnitude, std::chars_format::scientific).ptr;
    const char *mark = std::find(first, end, 'e');
    const qsizetype significant = mark - first - (mark - first > 1 ? 1 : 0);
    if (significant <= 15) {
        std::fill_n(digits, 15, '0');
        digits[0] = first[0];
        if (significant > 1)
            std::copy(first + 2, mark, digits + 1);
        std::from_chars(mark + 1 + (mark[1] == '+'), end, exponent);
        return;
    }
    // Thirty digits tell which side of a half the rest lies on; only an exact half (or one
    // too near to tell) needs the library's slower exact answer, where the two differ.
    char text[64];
    const auto written = std::to_chars(
        text, text + sizeof text, magnitude, std::chars_format::scientific, 29);
    const char *e = std::find(text, written.ptr, 'e');
    const char *rest = text + 2 + 14; // the 16th digit on
    const bool half = *rest == '5' && std::all_of(rest + 1, e, [](char c) { return c == '0'; });
    if (half) {
        const QByteArray exact = QByteArray::number(magnitude, 'e', 14);
        digits[0] = exact.at(0);
        std::copy_n(exact.constData() + 2, 14, digits + 1);
        exponent = exact.mid(exact.indexOf('e') + 1).toInt();
        return;
    }
    std::from_chars(e + 1 + (e[1] == '+'), written.ptr, exponent);
    Digits kept;
    kept.append(text[0]);
    kept.append(text + 2, 14);
    if (*rest >= '5')
        incrementLast(kept);
    if (kept.size() > 15) { // 9.99…e+n became 1.00…e+(n+1)
        kept.resize(15);
        ++exponent;
    }
    std::copy_n(kept.constData(), 15, digits);
}

// The whole and fraction digits of magnitude as 15 significant digits show it. Past 15
// whole digits there is no fraction to round, and the whole digits are written in full.
void decimalDigits(double magnitude, Digits &whole, Digits &fraction)
{
    if (magnitude >= 1e15) {
        const QByteArray full = QByteArray::number(magnitude, 'f', 0);
        whole.append(full.constData(), full.size());
        return;
    }
    char digits[15];
    int exponent = 0;
    significantDigits(magnitude, digits, exponent);
    if (exponent >= 0) {
        const int wholeDigits = exponent + 1;
        const int taken = qMin(wholeDigits, 15);
        whole.append(digits, taken);
        for (int i = taken; i < wholeDigits; ++i)
            whole.append('0');
        fraction.append(digits + taken, 15 - taken);
    } else {
        whole.append('0');
        for (int i = 0; i < -exponent - 1; ++i)
            fraction.append('0');
        fraction.append(digits, 15);
    }
}

// |value| rounded at `decimals` places, half away from zero: the whole digits, then the
// fraction's (none when decimals is 0).
void roundDigits(double magnitude, int decimals, Digits &whole, Digits &fraction)
{
    decimalDigits(magnitude, whole, fraction);
    if (fraction.size() <= decimals) {
        while (fraction.size() < decimals)
            fraction.append('0');
    } else {
        const bool up = fraction[decimals] >= '5';
        fraction.resize(decimals);
        if (up) {
            Digits digits = whole;
            digits.append(fraction.constData(), fraction.size());
            incrementLast(digits);
            whole.clear();
            whole.append(digits.constData(), digits.size() - decimals);
            fraction.clear();
            fraction.append(digits.constData() + digits.size() - decimals, decimals);
        }
    }
    if (whole.isEmpty())
        whole.append('0');
}

bool isZero(const Digits &whole, const Digits &fraction)
{
    const auto zero = [](char c) { return c == '0'; };
    return std::all_of(whole.begin(), whole.end(), zero)
        && std::all_of(fraction.begin(), fraction.end(), zero);
}

// The rounded digits of value and whether a minus goes before them.
bool roundedDigits(double value, int decimals, Digits &whole, Digits &fraction)
{
    // Whole numbers: halves to even. From 15 whole digits on, the digits are written in full.
    if (decimals == 0 && std::fabs(value) < 1e15)
        value = RoundHalfEven(value);
    roundDigits(std::fabs(value), decimals, whole, fraction);
    // A value that rounds to zero is written without a sign.
    return value < 0 && !isZero(whole, fraction);
}

} // namespace

QString plainText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    decimals = qBound(0, decimals, 15);
    Digits whole;
    Digits fraction;
    Digits text;
    if (roundedDigits(value, decimals, whole, fraction))
        text.append('-');
    text.append(whole.constData(), whole.size());
    if (decimals > 0) {
        text.append('.');
        text.append(fraction.constData(), fraction.size());
    }
    return QString::fromLatin1(text.constData(), text.size());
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
    if (!std::isfinite(value))
        return QStringLiteral("0");
    decimals = qBound(0, decimals, 15);
    Digits whole;
    Digits fraction;
    const bool negative = roundedDigits(value, decimals, whole, fraction);
    const QString group = locale.groupSeparator();
    QString out;
    out.reserve(whole.size() * (1 + group.size()) + fraction.size() + 4);
    if (negative)
        out += locale.negativeSign();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += group;
        out += QLatin1Char(whole[i]);
    }
    if (decimals > 0) {
        out += locale.decimalPoint();
        out += QLatin1StringView(fraction.constData(), fraction.size());
    }
    return out;
}

} // namespace ReportNumber
