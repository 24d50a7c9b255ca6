#pragma once

#include "alerts/AlarmRule.h"

#include <QObject>

#include <functional>

// Alerts on the desktop of the workstation that raised them, through the freedesktop
// notification service (org.freedesktop.Notifications on the session bus) where there is
// one. Without a session bus, as under a service manager, or without the service, nothing
// is shown; capture never waits for the desktop, as the call is not waited for.
class DesktopNotice : public QObject
{
    Q_OBJECT
public:
    // tell: where a failure of the service is told, once a run.
    explicit DesktopNotice(std::function<void(const QString &)> tell, QObject *parent = nullptr);

    void show(const RaisedAlarm &alarm);

    // The service's urgency hint: 2 critical (stays until closed), 1 normal, 0 low.
    static uchar urgencyOf(int priority);

private:
    std::function<void(const QString &)> m_tell;
    bool m_told = false;
};
