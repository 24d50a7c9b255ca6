#pragma once

#include "alerts/AlarmStore.h"

#include <QObject>
#include <QTimer>

class TVarneloDB;

// What every workstation with the program open learns from the shared database: how many
// alerts wait for an acknowledgement, and which urgent ones (priority 1) do. It asks every
// few seconds, so an alert raised on the capture workstation, or acknowledged on another,
// shows everywhere.
class AlarmWatch : public QObject
{
    Q_OBJECT
public:
    explicit AlarmWatch(TVarneloDB &db, QObject *parent = nullptr);

    void start(int intervalMs = 5000);
    // Asks now; the timer calls it.
    void poll();
    int count() const { return m_count; }
    const QList<StoredAlarm> &urgent() const { return m_urgent; }
    AlarmStore &store() { return m_store; }

signals:
    void countChanged(int count);
    // The urgent alerts changed: new ones came, or some were acknowledged (anywhere).
    void urgentChanged(const QList<StoredAlarm> &urgent);

private:
    AlarmStore m_store;
    QTimer m_timer;
    int m_count = -1;
    QList<StoredAlarm> m_urgent;
};
