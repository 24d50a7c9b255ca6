#pragma once

#include "alerts/AlarmRules.h"
#include "alerts/AlarmStore.h"
#include "alerts/MailSender.h"
#include "data/Result.h"
#include "pipeline/LineSpool.h"
#include "pipeline/SettledCall.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class CallPath;
class QThread;
class TFSDM;

// The alerts of committed calls, and their actions.
//
// Why: an alert must never slow, undo or lose a call line, and must itself never be lost.
// How: the line store hands each committed group's calls here after its commit (including
// calls pricing did not accept and lines the database refused: an emergency call reports
// no pulses); the rules are pure (AlarmRules). The alerts are gathered and written at most
// every second, an urgent one (priority 1) at once, in one transaction with the number of
// the last line they cover (ALARMSIRA): a durable commit per group would cost capture as
// much as the lines' own. Until that number is stored the line store keeps the lines in its
// spool, and a run that died before hands them here at the next start, to be priced and
// looked at again: the alerts of the lines after the stored number are raised then, once.
// The actions (e-mail, the command hook) run on a thread of their own, by the workstation
// that raised the alert; a failed one stays waiting and is tried again by a timer, and at
// the next start. Off ("Alarm" / "Alarmlar Açık" = 0) nothing is evaluated.
class AlarmStep : public QObject
{
    Q_OBJECT
public:
    AlarmStep(TFSDM &sdm, CallPath &path, std::function<QString()> station,
              QObject *parent = nullptr);
    // Writes what is still gathered.
    ~AlarmStep() override;

    // Ensures the tables and the shipped rules, reads the switch, starts the timers and the
    // actions an earlier run left waiting.
    Status start();
    bool enabled() const { return m_enabled; }

    // Told the number of the workstation's last line whose alerts are stored: the lines up
    // to it need not be kept for a restart any more.
    void setLinesStored(std::function<void(qint64 upTo)> told) { m_linesStored = std::move(told); }
    // The calls of a committed group whose last line is `upTo`.
    void callsCommitted(const QList<SettledCall> &calls, qint64 upTo);
    // At start: the lines an earlier run committed (up to `upTo`) and left in the spool.
    void recover(const QList<LineSpool::Entry> &lines, qint64 upTo);
    // Writes the gathered alerts and the number of the last line looked at.
    Status flush();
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
    void readRules();
    // The rooms and stays as read with the rules, read when a call first needs them.
    const AlarmStore::Rooms &rooms();
    QList<RaisedAlarm> evaluate(const QList<SettledCall> &calls);
    // Adds raised alerts to those to write, and writes them when due.
    void gather(const QList<RaisedAlarm> &alarms);
    // The transaction of flush, without starting the actions.
    Status write();
    void finishActions();
    static QString describe(const StoredAlarm &a);

    TFSDM &m_sdm;
    CallPath &m_path;
    std::function<QString()> m_station;
    AlarmStore m_store;
    AlarmRules m_rules;
    QElapsedTimer m_readAt;
    std::optional<AlarmStore::Rooms> m_rooms;
    bool m_enabled = false;
    QDateTime m_lastLine;
    // Raised and not yet written, and the lines looked at beyond the stored number.
    QList<RaisedAlarm> m_gathered;
    qint64 m_linesUpTo = 0;
    qint64 m_storedUpTo = 0;
    std::function<void(qint64)> m_linesStored;
    QTimer m_flush;
    QElapsedTimer m_sinceFlush;
    QString m_flushFailure; // told once while it lasts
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
