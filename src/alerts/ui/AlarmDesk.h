#pragma once

#include "alerts/AlarmWatch.h"

#include <QObject>
#include <QPointer>

class AlarmList;
class AlarmWindow;
class QLabel;
class QStatusBar;
class QWidget;
class TFSDM;

// The alerts on a workstation's main window: the count of unacknowledged alerts in the
// status bar, the urgent alerts' window, and the "Alarmlar" screen.
class AlarmDesk : public QObject
{
    Q_OBJECT
public:
    AlarmDesk(TFSDM &sdm, QStatusBar *bar, QWidget *window);

    void openList();

private:
    QString who() const;

    TFSDM &m_sdm;
    QWidget *m_window;
    AlarmWatch m_watch;
    QLabel *m_count;
    AlarmWindow *m_urgent;
    QPointer<AlarmList> m_list;
};
