/*
 * Shows the latest alerts from the watch's store in a read-only table and acknowledges the
 * selected rows. refresh rebuilds the table when the screen is built, when Yenile is pressed and
 * whenever the watch's unacknowledged count changes. Every cell carries its alert's id, so a
 * selection can be turned back into ids.
 */
#include "alerts/ui/AlarmList.h"

#include "alerts/AlarmWatch.h"
#include "pipeline/DecimalText.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// At most this many alerts are read for each refresh.
constexpr int kShown = 500;
} // namespace

AlarmList::AlarmList(AlarmWatch &watch, std::function<QString()> who,
                     std::function<void(const QString &)> failed, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_watch(watch),
      m_who(std::move(who)),
      m_failed(std::move(failed))
{
    setObjectName(QStringLiteral("FAlarmlar"));
    setWindowTitle(QStringLiteral("Alarmlar"));
    auto *layout = new QVBoxLayout(this);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("AlarmTablo"));
    m_table->setColumnCount(11);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Zaman"), QStringLiteral("Kural"), QStringLiteral("İç Hat"),
         QStringLiteral("Oda"), QStringLiteral("Misafir"), QStringLiteral("Aranan No"),
         QStringLiteral("Fiyat"), QStringLiteral("Süre"), QStringLiteral("Açıklama"),
         QStringLiteral("Öncelik"), QStringLiteral("Onaylayan")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    auto *acknowledge = new QPushButton(QStringLiteral("&Onayla"), this);
    acknowledge->setObjectName(QStringLiteral("BOnayla"));
    auto *again = new QPushButton(QStringLiteral("&Yenile"), this);
    again->setObjectName(QStringLiteral("BYenile"));
    buttons->addStretch();
    buttons->addWidget(acknowledge);
    buttons->addWidget(again);
    layout->addLayout(buttons);
    connect(acknowledge, &QPushButton::clicked, this, &AlarmList::acknowledgeChosen);
    connect(again, &QPushButton::clicked, this, &AlarmList::refresh);
    connect(&m_watch, &AlarmWatch::countChanged, this, &AlarmList::refresh);
    resize(900, 400);
    refresh();
}

void AlarmList::refresh()
{
    const Result<QList<StoredAlarm>> rows = m_watch.store().latest(kShown);
    if (!rows) {
        // When the read fails, the table keeps its previous rows and the error goes to the failed
        // callback.
        m_failed(rows.error());
        return;
    }
    const DecimalText numbers;
    // Emptying the table first discards every old item before the new rows are filled.
    m_table->setRowCount(0);
    m_table->setRowCount(int(rows->size()));
    for (int r = 0; r < rows->size(); ++r) {
        const StoredAlarm &a = rows->at(r);
        const QStringList cells = {a.at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                   a.rule, a.extension, a.room, a.guest, a.dialledNumber,
                                   numbers.text(a.price), a.duration, a.text,
                                   QString::number(a.priority), a.acknowledgedBy};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setData(Qt::UserRole, a.id);
            // Unacknowledged alerts of priority 1 or lower get white text on dark red, and other
            // unacknowledged alerts get red text. Acknowledged rows keep the default colours.
            if (a.acknowledgedBy.isEmpty() && a.priority <= 1) {
                item->setBackground(QColor(0xc0, 0, 0));
                item->setForeground(Qt::white);
            } else if (a.acknowledgedBy.isEmpty()) {
                item->setForeground(QColor(0xc0, 0, 0));
            }
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeColumnsToContents();
}

void AlarmList::acknowledgeChosen()
{
    QList<qint64> ids;
    // The id is read from column 0 of each selected row; every cell holds the same id.
    for (const QModelIndex &i : m_table->selectionModel()->selectedRows())
        ids.append(m_table->item(i.row(), 0)->data(Qt::UserRole).toLongLong());
    // Acknowledging stops at the first id that fails, and the ids before it stay acknowledged.
    for (qint64 id : ids)
        if (const Result<bool> done
            = m_watch.store().acknowledge(id, m_who(), QDateTime::currentDateTime());
            !done) {
            m_failed(done.error());
            break;
        }
    // poll updates the count and the urgent window now rather than at the next timer tick. A count
    // change it finds also triggers refresh through the connection, so the table may be rebuilt
    // twice.
    m_watch.poll();
    refresh();
}
