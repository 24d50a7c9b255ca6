/*
 * Converts amounts between old and new lira.
 */
#include "reports/LiraConversion.h"

#include "reports/ReportNumber.h"

#include <cmath>

namespace LiraConversion {

double oldToNew(double oldLira)
{
    // Example: for 12,345,678 old lira, rest is 5,678 and trunc(12,340,000) / 1,000,000 gives
    // 12.34; since 5,678 > 4,999, one kuruş is added, giving 12.35.
    const double rest = std::fmod(ReportNumber::roundHalfEven(oldLira, 0), 10000.0);
    double result = std::trunc(oldLira - rest) / 1000000.0;
    if (rest > 4999)
        result += 0.01;
    return ReportNumber::roundHalfEven(result, 2);
}

double newToOld(double newLira)
{
    return ReportNumber::roundHalfEven(newLira * 1000000.0, 0);
}

} // namespace LiraConversion
