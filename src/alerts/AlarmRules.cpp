/*
 * Applies alarm rules to one call's facts at a time, and to the time since the last line. evaluate
 * first records an accepted call in its extension's recent times for SIK, then passes each active
 * rule that watches the extension and hour to apply, which builds the alert text when the rule's
 * condition holds. silence raises SESSIZ alerts, remembering each rule it raised until lineCame
 * clears that list. setRules replaces the rules but keeps the recent times.
 */
#include "alerts/AlarmRules.h"

#include "pipeline/DecimalText.h"

#include <algorithm>

void AlarmRules::setRules(QList<AlarmRule> rules)
{
    m_rules = std::move(rules);
}

bool AlarmRules::needsRooms() const
{
    // Only an active BOSODA rule looks at the room and its stay.
    return std::any_of(m_rules.cbegin(), m_rules.cend(), [](const AlarmRule &r) {
        return r.active && r.kind == AlarmKind::EmptyRoom;
    });
}

bool AlarmRules::listMatches(const QString &list, const QString &value, bool prefixes)
{
    // Items are split on commas and trimmed, so "112, 155" matches "155". With prefixes false, a
    // trailing '*' is compared literally.
    const QStringList items = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString item : items) {
        item = item.trimmed();
        if (item.isEmpty())
            continue;
        if (prefixes && item.endsWith(QLatin1Char('*'))) {
            if (value.startsWith(item.chopped(1)))
                return true;
        } else if (value == item) {
            return true;
        }
    }
    return false;
}

QList<RaisedAlarm> AlarmRules::evaluate(const CallFacts &call)
{
    // The call joins its extension's recent calls first, so that it counts itself.
    int longest = 0;
    // The recent times are kept for the longest window among active SIK rules, so one list serves
    // rules with different windows. With no such rule, nothing is recorded and recent stays null.
    for (const AlarmRule &r : m_rules)
        if (r.active && r.kind == AlarmKind::Frequent)
            longest = std::max(longest, r.windowMinutes);
    std::deque<QDateTime> *recent = nullptr;
    if (longest > 0 && call.accepted) {
        recent = &m_recent[call.extension.trimmed()];
        recent->push_back(call.at);
        // Times at or before the call's time minus that window are dropped. For example, with a
        // 30-minute window, a call at 10:00 drops 09:30 and earlier.
        const QDateTime oldest = call.at.addSecs(-60LL * longest);
        while (!recent->empty() && recent->front() <= oldest)
            recent->pop_front();
    }

    QList<RaisedAlarm> raised;
    for (const AlarmRule &rule : m_rules) {
        if (!rule.active || !rule.watchesExtension(call.extension)
            || !rule.watchesTime(call.at.time()))
            continue;
        int count = 0;
        if (rule.kind == AlarmKind::Frequent && recent) {
            // Each rule counts only the times strictly after the start of its own window, and the
            // count includes this call.
            const QDateTime since = call.at.addSecs(-60LL * rule.windowMinutes);
            count = int(std::count_if(recent->cbegin(), recent->cend(),
                                      [&](const QDateTime &t) { return t > since; }));
        }
        if (std::optional<RaisedAlarm> a = apply(rule, call, count))
            raised.append(*a);
    }
    return raised;
}

std::optional<RaisedAlarm> AlarmRules::apply(const AlarmRule &rule, const CallFacts &call,
                                             int recentCalls) const
{
    const DecimalText numbers;
    const QString number = call.dialledNumber.trimmed();
    QString text;
    switch (rule.kind) {
    case AlarmKind::Emergency:
        // Every line counts: an emergency call is free and often reports no pulses.
        if (!number.isEmpty() && listMatches(rule.pattern, number, false))
            text = QStringLiteral("Acil numara arandı: %1").arg(number);
        break;
    case AlarmKind::EmptyRoom:
        // Fires only for an accepted call priced above zero, from an extension that is a room with
        // no open stay.
        if (call.accepted && call.price > 0 && !call.room.isEmpty() && !call.stay)
            text = QStringLiteral("Boş odadan ücretli arama: oda %1, %2")
                       .arg(call.room.trimmed(), number);
        break;
    case AlarmKind::Night: {
        if (!call.accepted)
            break;
        const QStringList prefixes = rule.pattern.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &p : prefixes)
            if (!p.trimmed().isEmpty() && number.startsWith(p.trimmed())) {
                text = QStringLiteral("Gece yurt dışı / özel ücretli arama: %1").arg(number);
                break;
            }
        break;
    }
    case AlarmKind::Expensive:
        // The price must be strictly above the limit; a price equal to the limit raises nothing.
        if (call.accepted && call.price > rule.limit)
            text = QStringLiteral("Pahalı arama: %1 (sınır %2), %3")
                       .arg(numbers.text(call.price), numbers.text(rule.limit), number);
        break;
    case AlarmKind::Long:
        if (call.accepted && call.minutes > rule.limit)
            text = QStringLiteral("Uzun arama: %1 dakika (sınır %2), %3")
                       .arg(numbers.text(call.minutes), numbers.text(rule.limit), number);
        break;
    case AlarmKind::Frequent:
        // Raised as the count goes over the limit, not again while it stays there.
        if (call.accepted && recentCalls == rule.count + 1)
            text = QStringLiteral("Sık arama: %1 dakikada %2 arama")
                       .arg(rule.windowMinutes)
                       .arg(recentCalls);
        break;
    case AlarmKind::Silence:
    case AlarmKind::Unknown:
        break;
    }
    // No text means no alert; Silence and Unknown never set one, so they never fire from a call.
    if (text.isEmpty())
        return std::nullopt;
    RaisedAlarm a;
    a.rule = rule.code;
    a.priority = rule.priority;
    a.text = text;
    a.mail = rule.mail;
    a.command = rule.command;
    a.call = call;
    return a;
}

QList<RaisedAlarm> AlarmRules::silence(const QDateTime &lastLine, const QDateTime &now)
{
    QList<RaisedAlarm> raised;
    // With no valid time of a last line, no silence can be measured.
    if (!lastLine.isValid())
        return raised;
    for (const AlarmRule &rule : m_rules) {
        if (!rule.active || rule.kind != AlarmKind::Silence || rule.limit <= 0
            || m_silenceRaised.contains(rule.code) || !rule.watchesTime(now.time()))
            continue;
        // The limit is in hours and may be fractional: 1.5 waits 5400 seconds.
        if (lastLine.secsTo(now) < qint64(rule.limit * 3600))
            continue;
        // Recorded before the alert is built, so later checks skip this rule until lineCame clears
        // the list.
        m_silenceRaised.append(rule.code);
        RaisedAlarm a;
        a.rule = rule.code;
        a.priority = rule.priority;
        a.text = QStringLiteral("Santralden %1 saattir satır gelmiyor (son satır %2)")
                     .arg(DecimalText().text(rule.limit),
                          lastLine.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        a.mail = rule.mail;
        a.command = rule.command;
        a.call.at = now;
        raised.append(a);
    }
    return raised;
}
