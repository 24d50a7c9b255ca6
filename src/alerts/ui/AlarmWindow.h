#pragma once

#include "alerts/AlarmStore.h"

#include <QWidget>

#include <functional>

class AlarmWatch;
class QListWidget;
class QPushButton;

// The urgent alerts' window: opened, with a sound, on every workstation as soon as its
// watch finds an unacknowledged priority-1 alert, and closed there once every one of them
// is acknowledged, here or on another workstation. Not modal: work goes on beside it.
class AlarmWindow : public QWidget
{
    Q_OBJECT
public:
    // `who` names the person acknowledging (the logged-in user, else the computer's user).
    AlarmWindow(AlarmWatch &watch, std::function<QString()> who, QWidget *parent = nullptr);

    void show(const QList<StoredAlarm> &urgent);
    // Acknowledges the chosen alert (the first when none is chosen).
    void acknowledge();
    QListWidget *list() const { return m_list; }

private:
    AlarmWatch &m_watch;
    std::function<QString()> m_who;
    QListWidget *m_list;
    QPushButton *m_acknowledge;
};
