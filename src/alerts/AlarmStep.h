#pragma once

#include "alerts/AlarmRules.h"
#include "alerts/AlarmStore.h"
#include "alerts/MailSender.h"
#include "data/Result.h"
#include "pipeline/SettledCall.h"

#include <QObject>
#include <QTimer>

#include <functional>

class CallPath;
class QThread;
class TFSDM;

// The alerts of committed calls, and their actions.
//
// Why: an alert must never slow, undo or lose a call line, and must itself never be lost.
// How: the line store hands each committed group's calls here after its commit (including
// calls pricing did not accept: an emergency call reports no pulses); the rules are pure
// (AlarmRules), the alerts are written in a transaction of their own with their actions
// marked waiting. The actions (e-mail, the command hook) run on a thread of their own, by
// the workstation that raised the alert; a failed one stays waiting and is tried again by a
// timer, and at the next start. Off ("Alarm" / "Alarmlar Açık" = 0) nothing is evaluated.
class AlarmStep : public QObject
{
    Q_OBJECT
public:
    AlarmStep(TFSDM &sdm, const CallPath &path, std::function<QString()> station,
              QObject *parent = nullptr);
    ~AlarmStep() override;

    // Ensures the tables and the shipped rules, reads the switch, starts the timers and the
    // actions an earlier run left waiting.
    Status start();
    bool enabled() const { return m_enabled; }

    void callsCommitted(const QList<SettledCall> &calls);
    // SESSIZ at `now`; the timer calls it every minute.
    void checkSilence(const QDateTime &now);
    // Starts the waiting actions on the worker unless it is busy (then it runs again after).
    void runActions();
    bool actionsRunning() const { return m_worker != nullptr; }

    MailSettings mailSettings();

signals:
    void raised(const RaisedAlarm &alarm);
    // One round of actions has ended and its results are stored.
    void actionsDone();

private:
    struct Job
    {
        AlarmStore::Action action;
        QList<qint64> ids;
        QString subject;
        QString body;
        QStringList arguments;
        Status result;
    };
    void store(const QList<RaisedAlarm> &alarms);
    void finishActions();
    static QString describe(const StoredAlarm &a);

    TFSDM &m_sdm;
    const CallPath &m_path;
    std::function<QString()> m_station;
    AlarmStore m_store;
    AlarmRules m_rules;
    bool m_enabled = false;
    QDateTime m_lastLine;
    QTimer m_retry;
    QTimer m_silence;
    QThread *m_worker = nullptr;
    bool m_again = false;
    QList<Job> m_jobs;
    MailSettings m_mail;
    QString m_command;
    QString m_folder; // the hook runs in the home folder
    int m_commandTimeoutMs = 10000;
};
