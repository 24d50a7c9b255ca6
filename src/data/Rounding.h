#pragma once

#include <charconv>
#include <cmath>

// The program's one rounding rule: to the nearest whole number, halves to the even neighbour.
// Amounts are decimal amounts, so the value is first taken to 15 significant digits: a
// product such as 0.545 x 100, held in binary as 54.500000000000007, counts as the half it
// is on paper (54) and not as a little more (55).
// Amounts printed with decimals (reports, layouts) round half away from zero instead, in
// ReportNumber; this rule stays wherever a value is taken to a whole number of something:
// pulses, hundredths of a minute, price steps, widths, kuruş in words.
inline double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // to_chars and from_chars ignore the C locale, whatever the workstation's separator.
    char text[40];
    const auto written
        = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    double decimal = value;
    std::from_chars(text, written.ptr, decimal);
    const double down = std::floor(decimal);
    const double rest = decimal - down;
    if (rest < 0.5)
        return down;
    if (rest > 0.5)
        return down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}
