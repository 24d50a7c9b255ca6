/*
 * Turns amounts into Turkish words for printed totals. NumberInWords pads the rounded whole number
 * to fifteen digits and speaks each three-digit group with threeDigits. It then prepends the scale
 * words from thousands upward. WrittenAmount splits an amount into lira and kuruş and wraps both
 * in the fixed texts.
 */
#include "reports/AmountInWords.h"

#include "reports/ReportNumber.h"

#include <QStringList>

#include <cmath>

namespace AmountInWords {

namespace {

const QStringList &ones()
{
    // Index 0 is empty, so a zero digit adds no word.
    static const QStringList words = { QString(), QStringLiteral("Bir"), QStringLiteral("İki"),
        QStringLiteral("Üç"), QStringLiteral("Dört"), QStringLiteral("Beş"), QStringLiteral("Altı"),
        QStringLiteral("Yedi"), QStringLiteral("Sekiz"), QStringLiteral("Dokuz") };
    return words;
}

const QStringList &tens()
{
    static const QStringList words
        = { QString(), QStringLiteral("On"), QStringLiteral("Yirmi"), QStringLiteral("Otuz"),
              QStringLiteral("Kırk"), QStringLiteral("Elli"), QStringLiteral("Altmış"),
              QStringLiteral("Yetmiş"), QStringLiteral("Seksen"), QStringLiteral("Doksan") };
    return words;
}

// A character that is not a digit counts as 0.
int digitAt(const QString &group, int i)
{
    const int d = group.at(i).digitValue();
    return d < 0 ? 0 : d;
}

QString threeDigits(const QString &group)
{
    QString out;
    // A hundreds digit of 1 says only "Yüz", so "105" becomes "Yüz" + "" + "Beş" = "YüzBeş". A
    // zero says nothing.
    const int hundreds = group.at(0).digitValue();
    if (hundreds >= 2)
        out += ones().at(hundreds) + QStringLiteral("Yüz");
    else if (hundreds == 1)
        out += QStringLiteral("Yüz");
    out += tens().at(digitAt(group, 1));
    out += ones().at(digitAt(group, 2));
    return out;
}

QString tr(const std::function<QString(const QString &)> &translate, const QString &text)
{
    return translate ? translate(text) : text;
}

} // namespace

QString NumberInWords(double value)
{
    if (!(value > 0) || !std::isfinite(value))
        return {};
    // Non-positive, NaN and infinite values have already returned empty. For 1235, the digits
    // become "000000000001235"; anything longer than fifteen digits keeps only its last fifteen.
    const QString digits
        = (QString(15, QLatin1Char('0')) + ReportNumber::plainText(value, 0)).right(15);
    const QString units = threeDigits(digits.mid(12, 3));
    const QString thousands = threeDigits(digits.mid(9, 3));
    const QString millions = threeDigits(digits.mid(6, 3));
    const QString billions = threeDigits(digits.mid(3, 3));
    const QString trillions = threeDigits(digits.mid(0, 3));

    QString out = units;
    if (!thousands.isEmpty())
        out.prepend(digits.mid(9, 3) == QLatin1String("001") ? QStringLiteral("Bin")
                                                             : thousands + QStringLiteral("Bin"));
    if (!millions.isEmpty())
        out.prepend(millions + QStringLiteral("Milyon"));
    if (!billions.isEmpty())
        out.prepend(billions + QStringLiteral("Milyar"));
    if (!trillions.isEmpty())
        out.prepend(trillions + QStringLiteral("Trilyon"));
    return out;
}

QString WrittenAmount(double value, const std::function<QString(const QString &)> &translate)
{
    // Rounding the amount itself to kuruş equals rounding (x - lira) * 100, without the
    // binary error of the subtraction; 9.999 comes to ten lira and no kuruş.
    double lira = 0;
    double kurus = 0;
    if (std::isfinite(value)) {
        // For 12.5, rounded is 12.5, lira is 12 and kuruş is 50. trunc moves toward zero, so the
        // lira keeps the amount's sign.
        const double rounded = ReportNumber::roundHalfEven(value, 2);
        lira = std::trunc(rounded);
        kurus = ReportNumber::roundHalfEven((rounded - lira) * 100, 0);
        // Rounding the scaled fraction can reach 100; the whole lira then takes it, and the kuruş
        // becomes 0.
        if (std::fabs(kurus) >= 100) {
            lira += kurus > 0 ? 1 : -1;
            kurus = 0;
        }
    }
    // A part that is zero gives no words, so 0.5 comes out as "YALNIZ:TL-ElliKR tur. " when no
    // translate is given.
    return tr(translate, QStringLiteral("YALNIZ:")) + NumberInWords(lira) + QStringLiteral("TL")
        + QStringLiteral("-") + NumberInWords(kurus) + QStringLiteral("KR")
        + tr(translate, QStringLiteral(" tur. "));
}

} // namespace AmountInWords
