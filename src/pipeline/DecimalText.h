#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// Numbers as the workstation writes them: decimal texts read and written with its regional
// decimal separator, never with group separators; written in the general decimal form with
// up to 15 significant digits. Whole numbers do not depend on the locale.
class DecimalText
{
public:
    explicit DecimalText(const QLocale &locale = QLocale::system());

    // 0.07 -> "0,07" on a Turkish workstation, "0.07" in the C locale; never an exponent.
    QString text(double value) const;
    // nullopt when the text is not a decimal number in the workstation's form.
    std::optional<double> decimal(const QString &text) const;
    static std::optional<int> whole(const QString &text);

    const QLocale &locale() const { return m_locale; }

private:
    QLocale m_locale;
};
