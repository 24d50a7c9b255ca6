#pragma once

// The 2005 redenomination: one new lira is 1,000,000 old lira, rounded to the new kuruş.
namespace LiraConversion {

// The last four digits of the (halves-to-even rounded) old amount decide the kuruş: 5,000
// and above count as one more kuruş.
double oldToNew(double oldLira);
// Old lira had no smaller unit, so the result is a whole number.
double newToOld(double newLira);

} // namespace LiraConversion
