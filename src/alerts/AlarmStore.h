#pragma once

#include "alerts/AlarmRule.h"
#include "data/Result.h"

#include <QHash>

#include <optional>

class ParamStore;
class TVarneloDB;
class UserInterface;

// One stored ALARM row, as the screens and the actions read it.
struct StoredAlarm
{
    qint64 id = 0;
    QDateTime at;
    QString rule;
    QString extension;
    QString room;
    QString guest;
    QString dialledNumber;
    double price = 0;
    QString duration;
    QString text;
    int priority = 2;
    QString acknowledgedBy;
    int tries = 0;
};

// The alarm tables on one connection: the rules, the alerts, their acknowledgement and
// the state of their actions. Every value is bound.
class AlarmStore
{
public:
    explicit AlarmStore(TVarneloDB &db);

    // The tables in a database made before alarms existed, and the shipped rules once (a
    // site that deleted them does not get them back).
    Status ensure(ParamStore &params, UserInterface *ui);
    static QList<AlarmRule> shippedRules();

    Result<QList<AlarmRule>> rules();

    // The rooms of room extensions (ICHAT.YERI found in ODALAR) and the guest of each
    // room with an open stay (CIN.MADI1), for the calls of one round.
    struct Rooms
    {
        QHash<QString, QString> roomOf;
        QHash<QString, QString> guestIn; // only rooms with a stay
    };
    Result<Rooms> rooms();

    // The alerts in one transaction, their actions waiting, with the number of the
    // workstation's last line looked at for them (unless negative). Each keeps the
    // workstation that raised it: that one does its actions. lockWaitMs as Transaction's.
    Status add(const QList<RaisedAlarm> &alarms, const QString &station, qint64 linesUpTo = -1,
               int lockWaitMs = -1);
    // The number add stored last for the workstation; empty before its first.
    Result<std::optional<qint64>> linesUpTo(const QString &station);

    Result<int> unacknowledgedCount();
    // Unacknowledged alerts at or above the priority (1 is the highest), oldest first.
    Result<QList<StoredAlarm>> unacknowledged(int upToPriority);
    // The latest alerts, those waiting for an acknowledgement first.
    Result<QList<StoredAlarm>> latest(int count);
    // True when this call acknowledged it; false when someone else had already.
    Result<bool> acknowledge(qint64 id, const QString &user, const QDateTime &when);

    enum class Action { Mail, Command };
    // The station's alerts whose action is waiting, oldest first.
    Result<QList<StoredAlarm>> waiting(Action action, const QString &station);
    Status actionDone(Action action, qint64 id);
    Status actionFailed(Action action, qint64 id, const QString &why);

private:
    static QString stateColumn(Action action);
    Result<QList<StoredAlarm>> read(const QString &where, const QVariantList &binds,
                                    const QString &order = QStringLiteral("[ALARMID]"),
                                    int top = 0);

    TVarneloDB &m_db;
};
