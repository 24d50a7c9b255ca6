#include "pipeline/DecimalText.h"

#include <charconv>
#include <cmath>

DecimalText::DecimalText(const QLocale &locale) : m_locale(locale)
{
    // "1.000" on a Turkish workstation is not a thousand: a typed group separator fails.
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
}

QString DecimalText::text(double value) const
{
    if (!std::isfinite(value))
        return m_locale.toString(value);
    // Cut to 15 significant digits first, then write the shortest plain decimal of that:
    // 0.1 + 0.2 shows as 0.3, and a tiny price as 0.00001 rather than 1e-05.
    char digits[40];
    const auto written
        = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    double shown = value;
    std::from_chars(digits, written.ptr, shown);
    if (shown == 0.0)
        shown = 0.0; // no "-0"
    return m_locale.toString(shown, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> DecimalText::decimal(const QString &text) const
{
    bool ok = false;
    const double value = m_locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> DecimalText::whole(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
