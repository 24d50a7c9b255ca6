/*
 * Shows the watch's urgent alerts in an always-on-top window and acknowledges one at a time. Every
 * urgentChanged from the watch rebuilds the list through show, which hides the window when the
 * list is empty. acknowledge writes to the store and polls at once, so the updated list comes back
 * through the same signal.
 */
#include "alerts/ui/AlarmWindow.h"

#include "alerts/AlarmWatch.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

AlarmWindow::AlarmWindow(AlarmWatch &watch, std::function<QString()> who, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_watch(watch),
      m_who(std::move(who))
{
    setObjectName(QStringLiteral("FAlarm"));
    setWindowTitle(QStringLiteral("ALARM"));
    // Setting the attribute to false lets the window take focus when it is shown.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("ACİL ALARM"), this);
    title->setObjectName(QStringLiteral("AlarmBaslik"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral(
        "QLabel { background: #c00000; color: white; font-size: 20pt; font-weight: bold; "
        "padding: 8px; }"));
    layout->addWidget(title);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("AlarmListe"));
    m_list->setStyleSheet(QStringLiteral("QListWidget { font-size: 12pt; }"));
    layout->addWidget(m_list);
    m_acknowledge = new QPushButton(QStringLiteral("&Onayla"), this);
    m_acknowledge->setObjectName(QStringLiteral("BOnayla"));
    layout->addWidget(m_acknowledge);
    connect(m_acknowledge, &QPushButton::clicked, this, &AlarmWindow::acknowledge);
    connect(&m_watch, &AlarmWatch::urgentChanged, this, &AlarmWindow::show);
    resize(520, 300);
}

void AlarmWindow::show(const QList<StoredAlarm> &urgent)
{
    // The previous row count decides the beep, which sounds only when the new list is longer. For
    // example, going from 2 to 3 alerts beeps, while going from 3 to 2 does not.
    const int before = m_list->count();
    m_list->clear();
    for (const StoredAlarm &a : urgent) {
        // The location line names the extension, room and guest where each is present.
        QString where = a.extension.isEmpty() ? QString() : QStringLiteral("İç hat ") + a.extension;
        if (!a.room.isEmpty())
            where += QStringLiteral(", oda ") + a.room;
        if (!a.guest.isEmpty())
            where += QStringLiteral(", ") + a.guest;
        auto *item = new QListWidgetItem(
            QStringLiteral("%1  %2\n%3").arg(a.at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                             a.text, where),
            m_list);
        item->setData(Qt::UserRole, a.id);
        item->setForeground(QColor(0xc0, 0, 0));
    }
    if (urgent.isEmpty()) {
        hide();
        return;
    }
    // clear() leaves no current row, so the first alert becomes the one that Onayla acknowledges.
    if (m_list->currentRow() < 0)
        m_list->setCurrentRow(0);
    if (urgent.size() > before)
        QApplication::beep();
    QWidget::show();
    raise();
}

void AlarmWindow::acknowledge()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item && m_list->count() > 0)
        item = m_list->item(0);
    if (!item)
        return;
    // Acknowledged elsewhere meanwhile is as good: the poll below shows what is left.
    m_watch.store().acknowledge(item->data(Qt::UserRole).toLongLong(), m_who(),
                                QDateTime::currentDateTime());
    m_watch.poll();
}
