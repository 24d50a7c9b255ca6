/*
 * A dialog that picks a day and runs Archiving on it, feeding the per-batch counts into a progress
 * bar. The base dialog's post button is rewired to Baslat, which tells the outcome in a message
 * box. The dialog closes only when the move succeeds.
 */
#include "hotel/ui/TFArsivleme.h"

#include "data/TFSDM.h"
#include "hotel/Archiving.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFArsivleme::TFArsivleme(TFSDM &sdm, QWidget *parent)
    : TFSimple(QStringLiteral("Arşivleme Programı"), parent), m_sdm(sdm)
{
    setObjectName(QStringLiteral("FArsivleme"));
    titleLabel()->setText(QStringLiteral("Arşivleme Programı"));
    auto *text = new QLabel(
        QStringLiteral("Seçtiğiniz tarihe kadarki işlemler arşive kaldırılacaktır."), content());
    text->setWordWrap(true);
    contentLayout()->addWidget(text);
    // The day offered is the one before the program date.
    m_date = new QDateEdit(Archiving::defaultDay(sdm.ProgramDate()), content());
    m_date->setObjectName(QStringLiteral("DTP"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QLocale(QLocale::Turkish).dateFormat(QLocale::LongFormat));
    contentLayout()->addWidget(m_date);
    m_progress = new QProgressBar(content());
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setValue(0);
    contentLayout()->addWidget(m_progress);
    contentLayout()->addStretch(1);

    postButton()->setText(QStringLiteral("&Başlat"));
    // Drops every connection the base made from the post button to this dialog, so a click runs
    // only Baslat.
    disconnect(postButton(), &QPushButton::clicked, this, nullptr);
    connect(postButton(), &QPushButton::clicked, this, [this] {
        // On failure the dialog stays open with the error shown, so another day can be tried.
        if (Baslat())
            accept();
    });
}

bool TFArsivleme::Baslat()
{
    Messages &messages = m_sdm.messages();
    // Disabled while the move runs so it cannot be started twice.
    postButton()->setEnabled(false);
    m_progress->setValue(0);
    // Result has no empty state, so it starts as a failure with no text and is always overwritten
    // by archive().
    Result<qint64> moved = Result<qint64>::failure(QString());
    {
        // The busy scope is inside the block, so it ends before any message box is shown.
        Messages::BusyScope busy(messages);
        Archiving archiving(m_sdm.DB(), m_sdm.params());
        // The window keeps painting between batches; clicks wait until the move is over.
        moved = archiving.archive(m_date->date(), [this](qint64 done, qint64 total) {
            // QProgressBar takes int, so counts are clamped. With 3,000,000,000 calls the maximum
            // stays at 2,147,483,647.
            m_progress->setMaximum(int(qMin<qint64>(total, INT_MAX)));
            m_progress->setValue(int(qMin<qint64>(done, INT_MAX)));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // A failing Status returned here would undo the whole move.
            return Status();
        });
    }
    postButton()->setEnabled(true);
    if (!moved) {
        messages.ShowError(messages.Translate(QStringLiteral("Arşivleme İşlemi Tamamlanamadı."))
                           + QStringLiteral("\n\r") + moved.error());
        return false;
    }
    // Fills the bar even when nothing was dated up to the day. The callback never runs then, so
    // the maximum keeps Qt's default of 100 and the bar is set to 100.
    m_progress->setValue(m_progress->maximum());
    messages.ShowInfo(QStringLiteral("Arşivleme İşlemi Tamamlandı"));
    return true;
}
