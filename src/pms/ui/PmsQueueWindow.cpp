/*
 * A dialog that lists the open outbox records in a read-only, single-selection table, with buttons
 * to resend or cancel the chosen record. Each action reads the P# from column 0 of the current row
 * and hands it to PmsQueueCommands. It then shows any failure and reloads the table. The grid thus
 * shows the outbox as it stands after the attempt, changes made elsewhere included.
 */
#include "pms/ui/PmsQueueWindow.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "pms/PmsOutbox.h"
#include "pms/PmsQueueCommands.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

PmsQueueWindow::PmsQueueWindow(TFSDM &sdm, PmsOutbox &outbox, QWidget *parent)
    : QDialog(parent),
      m_sdm(sdm),
      m_outbox(outbox)
{
    setObjectName(QStringLiteral("FPmsKuyrugu"));
    setWindowTitle(QStringLiteral("PMS Kuyruğu"));
    auto *layout = new QVBoxLayout(this);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("Kuyruk"));
    // There are eight columns, in the same order as the cells built in refresh; chosen() relies on
    // P# being column 0.
    m_table->setColumnCount(8);
    m_table->setHorizontalHeaderLabels({QStringLiteral("P#"), QStringLiteral("Tür"),
        QStringLiteral("Oda"), QStringLiteral("Durum"), QStringLiteral("Deneme"),
        QStringLiteral("Cevap"), QStringLiteral("Yazıldı"), QStringLiteral("Kayıt")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table);

    auto *buttons = new QHBoxLayout;
    m_resend = new QPushButton(QStringLiteral("&Tekrar Gönder"), this);
    m_resend->setObjectName(QStringLiteral("TekrarGonder"));
    m_cancel = new QPushButton(QStringLiteral("İ&ptal"), this);
    m_cancel->setObjectName(QStringLiteral("Iptal"));
    auto *reload = new QPushButton(QStringLiteral("&Yenile"), this);
    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    buttons->addWidget(m_resend);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(reload);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Both buttons share act; the flag selects resend or cancel.
    connect(m_resend, &QPushButton::clicked, this, [this] { act(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { act(false); });
    connect(reload, &QPushButton::clicked, this, &PmsQueueWindow::refresh);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 400);
    // The table is filled once at construction and then again after each action or Yenile.
    refresh();
}

void PmsQueueWindow::refresh()
{
    const Result<QList<PmsOutbox::Entry>> rows = m_outbox.open();
    // The rows are cleared before the read result is checked, so a failed read leaves an empty
    // table rather than stale rows.
    m_table->setRowCount(0);
    if (!rows) {
        m_sdm.messages().ShowError(QStringLiteral("PMS kuyruğu okunamadı: ") + rows.error());
        return;
    }
    m_table->setRowCount(int(rows->size()));
    int r = 0;
    for (const PmsOutbox::Entry &e : *rows) {
        // The cells follow the header labels one to one; the write time is shown day first, to the
        // second.
        const QStringList cells{QString::number(e.no), e.type, e.room, e.state,
            QString::number(e.tries), e.answer,
            e.written.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), e.record};
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        ++r;
    }
    m_table->resizeColumnsToContents();
}

qint64 PmsQueueWindow::chosen() const
{
    // currentRow() is -1 when no row is current. An empty table has no item to read.
    const int row = m_table->currentRow();
    if (row < 0 || !m_table->item(row, 0))
        return 0;
    // A cell that does not read as a number gives 0, which act treats like no choice.
    return m_table->item(row, 0)->text().toLongLong();
}

void PmsQueueWindow::act(bool resend)
{
    const qint64 no = chosen();
    if (no == 0) {
        m_sdm.messages().ShowInfo(QStringLiteral("Önce bir kayıt seçiniz"), false);
        return;
    }
    // The commands object holds no state of its own, so one is made per click.
    PmsQueueCommands commands(m_sdm, m_outbox);
    if (Status s = resend ? commands.resend(no) : commands.cancel(no); !s)
        m_sdm.messages().ShowError(s.error());
    // The table is reloaded on failure as well, since a refused change usually means the record's
    // state moved elsewhere.
    refresh();
}
