#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The kinds of ALARMKURAL.TUR: what a rule looks at.
enum class AlarmKind {
    Unknown,
    Emergency, // ACIL: the dialled number is one of the pattern's numbers
    EmptyRoom, // BOSODA: a chargeable call from a room with no open stay
    Night,     // GECE: a number starting with one of the pattern's prefixes, in the hours
    Expensive, // PAHALI: price above the limit
    Long,      // UZUN: duration above the limit, in minutes
    Frequent,  // SIK: more than the count of calls from one extension within the window
    Silence,   // SESSIZ: no call line for the limit's hours, within the hours
};

AlarmKind alarmKindOf(const QString &text);
QString alarmKindText(AlarmKind kind);

// One row of ALARMKURAL.
struct AlarmRule
{
    QString code;   // KOD
    AlarmKind kind = AlarmKind::Unknown;
    QString title;  // ACIKLAMA
    QString pattern; // DESEN: numbers or prefixes, separated by commas
    double limit = 0; // SINIR: price, minutes, hours
    int count = 0;    // ADET (SIK)
    int windowMinutes = 0; // PENCERE (SIK)
    // BASSAAT / BITSAAT: the hours the rule watches; equal times mean the whole day, and a
    // start after the end crosses midnight.
    QTime from;
    QTime to;
    QString extensions; // DAHILI: empty for every extension; "1*" for a prefix
    int priority = 2;   // ONCELIK: 1 is the most urgent
    bool active = true; // AKTIF
    bool mail = false;  // EPOSTA
    bool command = false; // KOMUT

    bool watchesExtension(const QString &extension) const;
    bool watchesTime(const QTime &time) const;
};

// What the rules look at of one call, as the call path settled it.
struct CallFacts
{
    QDateTime at;
    QString extension;
    QString dialledNumber;
    QString duration; // as on the line
    double minutes = 0;
    double price = 0;
    bool accepted = false; // pricing accepted it as a call
    // ICHAT.YERI when it is a room of ODALAR; empty for any other extension.
    QString room;
    bool stay = false;  // the room has an open stay in CIN
    QString guest;      // CIN.MADI1 of that stay
};

// An alert raised by a rule, before it is stored.
struct RaisedAlarm
{
    QString rule;
    int priority = 2;
    QString text;
    bool mail = false;
    bool command = false;
    CallFacts call; // empty for SESSIZ
};
