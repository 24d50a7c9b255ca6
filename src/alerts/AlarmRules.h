#pragma once

#include "alerts/AlarmRule.h"

#include <QHash>

#include <deque>

// The rules applied to calls as values: which alerts a call raises, and whether the line
// has been silent too long. The only state is the recent calls per extension that SIK
// counts, kept here so that a test drives the window with the times it chooses.
class AlarmRules
{
public:
    void setRules(QList<AlarmRule> rules);
    const QList<AlarmRule> &rules() const { return m_rules; }
    // Whether any active rule needs the room and its stay for a call.
    bool needsRooms() const;

    // The alerts of one call, in the rules' order; a call counts towards SIK once.
    QList<RaisedAlarm> evaluate(const CallFacts &call);

    // SESSIZ: the alerts due at `now` when the last line came at `lastLine`. Each rule
    // raises once per silence; a line coming ends it (lineCame).
    QList<RaisedAlarm> silence(const QDateTime &lastLine, const QDateTime &now);
    void lineCame() { m_silenceRaised.clear(); }

    // One item of a comma list matches: exactly, or as a prefix when it ends with '*'.
    static bool listMatches(const QString &list, const QString &value, bool prefixes);

private:
    std::optional<RaisedAlarm> apply(const AlarmRule &rule, const CallFacts &call,
                                     int recentCalls) const;

    QList<AlarmRule> m_rules;
    // Times of the accepted calls of each extension within the longest SIK window.
    QHash<QString, std::deque<QDateTime>> m_recent;
    QStringList m_silenceRaised;
};
