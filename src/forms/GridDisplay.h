#pragma once

#include "data/TDDField.h"

#include <QLocale>
#include <QString>
#include <QVariant>

// How a list grid shows a field's value, the same in every table screen: prices as
// "#,###.##", times of day named SAAT as "HH:MM", dates as dd.mm.yyyy, other numbers as
// they are; separators follow the workstation's regional settings. The texts come from the
// layouts' formatter, so a grid and a printed report round an amount alike.
namespace GridDisplay {

// The display format of a field, in the layouts' spelling; empty when the value is shown
// as it is.
QString format(const TDDField &field);
QString text(const QVariant &value, const TDDField &field, const QLocale &locale);
// Numbers stand right-aligned under a right-aligned title.
bool rightAligned(const TDDField &field);

} // namespace GridDisplay
