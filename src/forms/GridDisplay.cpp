/*
 * Chooses each field's grid format from its type and name, and renders values through the layout
 * formatter.
 */
#include "forms/GridDisplay.h"

#include "reports/layout/LayoutFormat.h"

namespace {

bool isPrice(const TDDField &f)
{
    // Only a float field named FIYAT, in any case, is a price; other floats show as they are.
    return f.type == ColumnType::Float
           && f.name.compare(QLatin1String("FIYAT"), Qt::CaseInsensitive) == 0;
}

bool isClockTime(const TDDField &f)
{
    // Only a time or date-time with SAAT in its name qualifies; a date-time without it gets no
    // format.
    return (f.type == ColumnType::Time || f.type == ColumnType::DateTime)
           && f.name.contains(QLatin1String("SAAT"), Qt::CaseInsensitive);
}

} // namespace

QString GridDisplay::format(const TDDField &field)
{
    if (isPrice(field))
        return QStringLiteral("#,###.##");
    if (isClockTime(field))
        return QStringLiteral("HH:MM");
    if (field.type == ColumnType::Date)
        return QStringLiteral("dd.mm.yyyy");
    return {};
}

QString GridDisplay::text(const QVariant &value, const TDDField &field, const QLocale &locale)
{
    const QString f = format(field);
    // An empty format shows plain text. Any other non-price format belongs to a date or a clock
    // time, so it is formatted as a date-time.
    const DisplayKind kind = f.isEmpty()  ? DisplayKind::Text
                             : isPrice(field) ? DisplayKind::Numeric
                                              : DisplayKind::DateTime;
    return LayoutFormat::format(value, kind, f, locale);
}

bool GridDisplay::rightAligned(const TDDField &field)
{
    return field.isNumeric() || field.type == ColumnType::Identity;
}
