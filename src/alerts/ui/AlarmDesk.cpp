/*
 * Puts the alarm watch on a main window. A status-bar label follows the unacknowledged count, and
 * the urgent window follows the urgent list. The list screen is created on first use and reused
 * while it exists.
 */
#include "alerts/ui/AlarmDesk.h"

#include "alerts/ui/AlarmList.h"
#include "alerts/ui/AlarmWindow.h"
#include "data/TFSDM.h"

#include <QLabel>
#include <QStatusBar>

AlarmDesk::AlarmDesk(TFSDM &sdm, QStatusBar *bar, QWidget *window)
    : QObject(window),
      m_sdm(sdm),
      m_window(window),
      m_watch(sdm.DB(), this)
{
    m_count = new QLabel(bar);
    m_count->setObjectName(QStringLiteral("AlarmSayisi"));
    m_count->hide();
    bar->addPermanentWidget(m_count);
    connect(&m_watch, &AlarmWatch::countChanged, m_count, [this](int n) {
        m_count->setText(QStringLiteral("<b><font color=#c00000>%1 onaysız alarm</font></b>")
                             .arg(n));
        // The label shows only for a positive count and stays hidden until the watch first emits.
        m_count->setVisible(n > 0);
    });
    m_urgent = new AlarmWindow(m_watch, [this] { return who(); }, window);
    // Only where the site uses alerts: the watch asks the database every few seconds.
    if (sdm.params().ReadFlag("Alarm", "Alarmlar Açık", "0"))
        m_watch.start();
}

QString AlarmDesk::who() const
{
    const QString user = m_sdm.login().userCode;
    // The acknowledging name is the logged-in user code, or the operating-system user when no one
    // is logged in.
    return user.isEmpty() ? m_sdm.startup().osUserName : user;
}

void AlarmDesk::openList()
{
    // The QPointer becomes null once the list window is destroyed, so a new one is built on the
    // next call.
    if (!m_list)
        m_list = new AlarmList(m_watch, [this] { return who(); },
                               [this](const QString &why) { m_sdm.messages().ShowError(why); },
                               m_window);
    m_list->show();
    m_list->raise();
}
