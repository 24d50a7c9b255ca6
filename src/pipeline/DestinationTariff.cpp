/*
 * Holds the destination tariff in hash tables that the add and set methods fill, and answers every
 * pricing question from those tables alone. Rows are grouped under their exact prefix, and the
 * longest prefix length is kept so that match can walk lengths downward. Band parts are grouped by
 * trimmed band name and picked by day kind and second of day. Mark-ups are keyed by class and
 * group joined with a tab and looked up from the most to the least particular.
 */
#include "pipeline/DestinationTariff.h"

namespace {

// Both ends are inclusive, and a null date leaves its side open, so a row with neither date is
// valid on every day.
bool validOn(const DestinationTariff::Row &row, const QDate &day)
{
    return (row.validFrom.isNull() || row.validFrom <= day)
        && (row.validTo.isNull() || day <= row.validTo);
}

// Seconds since midnight, with a to-time of 00:00 standing for the end of the day.
int secondOfDay(const QTime &t) { return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0; }
int endSecond(const QTime &t)
{
    const int s = secondOfDay(t);
    // An invalid to-time also reads as 0 and so as 86400: a part from 18:00 to 00:00 covers
    // seconds 64800 to 86399.
    return s == 0 ? 86400 : s;
}

bool covers(const DestinationTariff::BandPart &part, int second)
{
    const int from = secondOfDay(part.from);
    const int to = endSecond(part.to);
    // A part whose from equals its to covers the whole day: 00:00–00:00 gives 0 < 86400, and
    // 08:00–08:00 falls to the over-midnight test, which every second passes.
    if (from < to)
        return from <= second && second < to;
    // Example: 22:00–06:00 gives from 79200 and to 21600, so 23:00 (82800) and 05:00 (18000) are
    // covered and 12:00 is not.
    return second >= from || second < to; // over midnight
}

QString markUpKey(const QString &callClass, const QString &group)
{
    // The class is upper-cased but the group is only trimmed, so groups match case-sensitively.
    return callClass.trimmed().toUpper() + QLatin1Char('\t') + group.trimmed();
}

} // namespace

void DestinationTariff::addRow(const Row &row)
{
    // Rows of one prefix keep the order they were added in, and match returns the first one valid
    // on the day, so that order decides between overlapping validity periods.
    m_byPrefix[row.prefix].append(row);
    m_longest = std::max<int>(m_longest, int(row.prefix.size()));
    ++m_rowCount;
}

void DestinationTariff::addBandPart(const QString &band, const BandPart &part)
{
    m_bands[band.trimmed()].append(part);
}

void DestinationTariff::setMarkUp(const QString &callClass, const QString &group,
                                  const MarkUp &markUp)
{
    m_markUps.insert(markUpKey(callClass, group), markUp);
}

void DestinationTariff::setExtensionGroup(const QString &extension, const QString &group)
{
    m_groups.insert(extension.trimmed(), group.trimmed());
}

const DestinationTariff::Row *DestinationTariff::match(const QString &number,
                                                       const QDate &day) const
{
    // Longest first: one hash probe per length, whatever the size of the tariff.
    for (int length = std::min<int>(m_longest, int(number.size())); length > 0; --length) {
        // Example: with prefixes "00" and "0044", the number "00441234" tries "0044" first; when
        // no "0044" row is valid on the day, it goes on down to "00".
        const auto it = m_byPrefix.constFind(number.left(length));
        if (it == m_byPrefix.constEnd())
            continue;
        for (const Row &row : *it)
            if (validOn(row, day))
                return &row;
    }
    return nullptr;
}

DestinationTariff::DayKind DestinationTariff::dayKind(const QDate &day) const
{
    // A listed holiday wins over its weekday, even on a Saturday or Sunday.
    if (m_holidays.contains(day))
        return DayKind::Holiday;
    switch (day.dayOfWeek()) {
    case Qt::Saturday: return DayKind::Saturday;
    case Qt::Sunday: return DayKind::Sunday;
    default: return DayKind::Weekday;
    }
}

double DestinationTariff::multiplier(const QString &band, const QDateTime &at) const
{
    const auto it = m_bands.constFind(band.trimmed());
    if (it == m_bands.constEnd())
        return 1;
    const DayKind kind = dayKind(at.date());
    const int second = secondOfDay(at.time());
    // The first part of the day's kind that covers the second wins, in the order the parts were
    // added.
    for (const BandPart &part : *it)
        if (part.day == kind && covers(part, second))
            return part.multiplier;
    return 1;
}

QDateTime DestinationTariff::nextChange(const QString &band, const QDateTime &at) const
{
    // Midnight is the fallback because the day kind, and with it the parts that apply, can change
    // there.
    const QDateTime midnight(at.date().addDays(1), QTime(0, 0));
    const auto it = m_bands.constFind(band.trimmed());
    if (it == m_bands.constEnd())
        return midnight;
    const DayKind kind = dayKind(at.date());
    const int second = secondOfDay(at.time());
    int next = 86400;
    for (const BandPart &part : *it) {
        if (part.day != kind)
            continue;
        // Example: at 07:30 with a weekday part 08:00–18:00, the edges are 28800 and 64800, so the
        // next change is 08:00 the same day; an end of 86400 is never below next and leaves
        // midnight.
        for (int edge : {secondOfDay(part.from), endSecond(part.to)})
            if (edge > second && edge < next)
                next = edge;
    }
    return next >= 86400 ? midnight : QDateTime(at.date(), QTime(0, 0).addSecs(next));
}

std::optional<DestinationTariff::MarkUp> DestinationTariff::markUp(const QString &callClass,
                                                                   const QString &group) const
{
    // Tries the exact class and group, then the class for any group, then the group for any class,
    // then the row for all.
    for (const QString &key : {markUpKey(callClass, group), markUpKey(callClass, {}),
                               markUpKey({}, group), markUpKey({}, {})}) {
        const auto it = m_markUps.constFind(key);
        if (it != m_markUps.constEnd())
            return *it;
    }
    return std::nullopt;
}

QString DestinationTariff::extensionGroup(const QString &extension) const
{
    // Empty when the extension has no group.
    return m_groups.value(extension.trimmed());
}

std::optional<DestinationTariff::DayKind> DestinationTariff::dayKindOf(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    // Compared after trimming and upper-casing, so "  haftaici " also reads as Weekday; any other
    // text gives nullopt.
    if (t == QLatin1String("HAFTAICI"))
        return DayKind::Weekday;
    if (t == QLatin1String("CUMARTESI"))
        return DayKind::Saturday;
    if (t == QLatin1String("PAZAR"))
        return DayKind::Sunday;
    if (t == QLatin1String("TATIL"))
        return DayKind::Holiday;
    return std::nullopt;
}

QString DestinationTariff::dayKindText(DayKind kind)
{
    switch (kind) {
    case DayKind::Weekday: return QStringLiteral("HAFTAICI");
    case DayKind::Saturday: return QStringLiteral("CUMARTESI");
    case DayKind::Sunday: return QStringLiteral("PAZAR");
    case DayKind::Holiday: return QStringLiteral("TATIL");
    }
    return {};
}
