/*
 * Turns a raised alarm into a freedesktop Notify call and sends it on the session bus without
 * waiting. A watcher checks the reply later. Any error other than a missing service goes to the
 * tell callback, and only once for the life of this object.
 */
#include "alerts/DesktopNotice.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

DesktopNotice::DesktopNotice(std::function<void(const QString &)> tell, QObject *parent)
    : QObject(parent),
      m_tell(std::move(tell))
{
}

uchar DesktopNotice::urgencyOf(int priority)
{
    // Priority 1 or lower maps to critical (2), priority 2 to normal (1), and anything higher to
    // low (0). For example, priority 0 gives 2 and priority 5 gives 0.
    return priority <= 1 ? 2 : priority == 2 ? 1 : 0;
}

void DesktopNotice::show(const RaisedAlarm &alarm)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QString body = alarm.text;
    const CallFacts &c = alarm.call;
    // Room and guest take precedence over the extension, and at most one of the two location lines
    // is added to the body.
    if (!c.room.isEmpty())
        body += QStringLiteral("\nOda %1 %2").arg(c.room, c.guest).trimmed();
    else if (!c.extension.isEmpty())
        body += QStringLiteral("\nİç hat %1").arg(c.extension);
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(urgencyOf(alarm.priority))},
        {QStringLiteral("desktop-entry"), QStringLiteral("santral")},
    };
    // The arguments follow Notify's order: application name, replaces-id 0 (a new notice), icon,
    // summary, body, no actions, hints, and expire timeout -1 (the server's default).
    notify << QStringLiteral("Santral") << 0u << QStringLiteral("dialog-warning")
           << QStringLiteral("Alarm %1 (öncelik %2)").arg(alarm.rule).arg(alarm.priority)
           << body << QStringList() << hints << -1;
    auto *answer = new QDBusPendingCallWatcher(bus.asyncCall(notify), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // A desktop without the service has nothing to show notices with; not a failure.
        if (!w->isError() || w->error().type() == QDBusError::ServiceUnknown || m_told)
            return;
        m_told = true;
        if (m_tell)
            m_tell(QStringLiteral("Masaüstü bildirimi gösterilemedi: ") + w->error().message());
    });
}
