/*
 * Converts ALARMKURAL.TUR text to AlarmKind and back through one table, and decides whether a rule
 * watches a given extension and time of day.
 */
#include "alerts/AlarmRule.h"

#include "alerts/AlarmRules.h"

namespace {
const struct
{
    AlarmKind kind;
    const char *text;
} kKinds[] = {
    {AlarmKind::Emergency, "ACIL"}, {AlarmKind::EmptyRoom, "BOSODA"},
    {AlarmKind::Night, "GECE"},     {AlarmKind::Expensive, "PAHALI"},
    {AlarmKind::Long, "UZUN"},      {AlarmKind::Frequent, "SIK"},
    {AlarmKind::Silence, "SESSIZ"},
};
} // namespace

AlarmKind alarmKindOf(const QString &text)
{
    // The match ignores surrounding spaces and case, so " gece " gives Night; any other text gives
    // Unknown.
    const QString t = text.trimmed();
    for (const auto &k : kKinds)
        if (t.compare(QLatin1String(k.text), Qt::CaseInsensitive) == 0)
            return k.kind;
    return AlarmKind::Unknown;
}

QString alarmKindText(AlarmKind kind)
{
    for (const auto &k : kKinds)
        if (k.kind == kind)
            return QString::fromLatin1(k.text);
    // Unknown has no entry in the table, so it gives an empty string.
    return {};
}

bool AlarmRule::watchesExtension(const QString &extension) const
{
    // A blank list watches every extension; an item ending in '*' matches as a prefix, so "1*"
    // watches 101.
    return extensions.trimmed().isEmpty()
           || AlarmRules::listMatches(extensions, extension.trimmed(), true);
}

bool AlarmRule::watchesTime(const QTime &time) const
{
    // Invalid or equal bounds watch the whole day. From 08:00 to 18:00 includes 08:00 but not
    // 18:00.
    if (!from.isValid() || !to.isValid() || from == to)
        return true;
    if (from < to)
        return time >= from && time < to;
    // 22:00-06:00 crosses midnight: late evening or early morning.
    return time >= from || time < to;
}
