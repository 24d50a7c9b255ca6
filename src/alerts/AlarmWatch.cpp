#include "alerts/AlarmWatch.h"

#include "data/TVarneloDB.h"

AlarmWatch::AlarmWatch(TVarneloDB &db, QObject *parent)
    : QObject(parent),
      m_store(db)
{
    connect(&m_timer, &QTimer::timeout, this, &AlarmWatch::poll);
}

void AlarmWatch::start(int intervalMs)
{
    m_timer.start(intervalMs);
    poll();
}

void AlarmWatch::poll()
{
    // A database without the tables yet, or out of reach, shows nothing new; the next poll
    // tries again.
    const Result<int> count = m_store.unacknowledgedCount();
    if (!count)
        return;
    if (*count != m_count) {
        m_count = *count;
        emit countChanged(m_count);
    }
    const Result<QList<StoredAlarm>> urgent = m_store.unacknowledged(1);
    if (!urgent)
        return;
    QList<qint64> before, now;
    for (const StoredAlarm &a : std::as_const(m_urgent))
        before.append(a.id);
    for (const StoredAlarm &a : *urgent)
        now.append(a.id);
    m_urgent = *urgent;
    if (before != now)
        emit urgentChanged(m_urgent);
}
