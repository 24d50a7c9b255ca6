#pragma once

#include "alerts/AlarmStore.h"

#include <QWidget>

#include <functional>

class AlarmWatch;
class QTableWidget;

// The "Alarmlar" screen: the latest alerts, those waiting for an acknowledgement first and
// the urgent ones red, with "Onayla" for the chosen rows.
class AlarmList : public QWidget
{
    Q_OBJECT
public:
    AlarmList(AlarmWatch &watch, std::function<QString()> who,
              std::function<void(const QString &)> failed, QWidget *parent = nullptr);

    void refresh();
    void acknowledgeChosen();
    QTableWidget *table() const { return m_table; }

private:
    AlarmWatch &m_watch;
    std::function<QString()> m_who;
    std::function<void(const QString &)> m_failed;
    QTableWidget *m_table;
};
