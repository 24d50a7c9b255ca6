/*
 * Carries out the program's user-interface calls with Qt widgets: message boxes titled with the
 * application name, text input, the TFLCSecim check-list, two status-bar labels, a wait cursor and
 * one progress dialog at a time. Dialogs open over the parent held through a QPointer, so they get
 * no parent once that widget is destroyed. Progress runs as beginProgress, any number of progress
 * calls, then endProgress.
 */
#include "data/ui/WidgetUserInterface.h"

#include "data/ui/TFLCSecim.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStatusBar>
#include <QVBoxLayout>

WidgetUserInterface::WidgetUserInterface(QWidget *parent) : m_parent(parent) {}

WidgetUserInterface::~WidgetUserInterface() = default;

void WidgetUserInterface::setStatusBar(QStatusBar *bar)
{
    // Panel 0 keeps its natural width and panel 1 gets stretch 1, the rest of the bar. The labels
    // belong to the bar, and the QPointers turn null if the bar deletes them.
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("SBPanel%1").arg(i));
        bar->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }
}

void WidgetUserInterface::showInfo(const QString &text)
{
    QMessageBox::information(m_parent, QApplication::applicationName(), text);
}

void WidgetUserInterface::showWarning(const QString &text)
{
    QMessageBox::warning(m_parent, QApplication::applicationName(), text);
}

void WidgetUserInterface::showError(const QString &text)
{
    QMessageBox::critical(m_parent, QApplication::applicationName(), text);
}

bool WidgetUserInterface::askYesNo(const QString &text)
{
    // No is the default button, so Enter without a choice answers no.
    return QMessageBox::question(m_parent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

UserInterface::Answer WidgetUserInterface::askYesNoCancel(const QString &text)
{
    const auto r = QMessageBox::question(m_parent, QApplication::applicationName(), text,
                                         QMessageBox::Yes | QMessageBox::No
                                             | QMessageBox::Cancel,
                                         QMessageBox::Cancel);
    if (r == QMessageBox::Yes)
        return Answer::Yes;
    if (r == QMessageBox::No)
        return Answer::No;
    // Anything other than Yes or No ends up here as Cancel.
    return Answer::Cancel;
}

std::optional<QString> WidgetUserInterface::inputText(const QString &caption,
                                                      const QString &prompt,
                                                      const QString &initial, bool masked)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, caption, prompt,
                                               masked ? QLineEdit::Password : QLineEdit::Normal,
                                               initial, &ok);
    // A cancelled dialog gives nullopt, which keeps it apart from an accepted empty text.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QStringList> WidgetUserInterface::pickItems(const QString &caption,
                                                          const QList<PickItem> &items,
                                                          const QStringList &checked)
{
    TFLCSecim dialog(items, checked, m_parent);
    // An empty caption keeps the dialog's own title, "Liste".
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.checkedCodes();
}

void WidgetUserInterface::statusMessage(int panel, const QString &text)
{
    if (panel >= 0 && panel < 2 && m_panels[panel])
        m_panels[panel]->setText(text);
}

void WidgetUserInterface::beginProgress(const QString &caption, qint64 total, bool cancellable)
{
    m_progressCaption = caption;
    m_progressTotal = total;
    m_progressCancellable = cancellable;
    // Beyond an int the bar counts in thousandths.
    const int maximum = total > 0 ? int(qMin<qint64>(total, 1000000)) : 0;
    // Assigning a new dialog destroys any dialog left over from an earlier beginProgress.
    m_progress = std::make_unique<QProgressDialog>(
        caption, cancellable ? QStringLiteral("&Vazgeç") : QString(), 0, maximum, m_parent);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setWindowTitle(caption);
    m_progress->setWindowModality(Qt::ApplicationModal);
    // Reaching the maximum neither hides nor resets the dialog; only endProgress closes it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    if (!cancellable)
        m_progress->setCancelButton(nullptr);
    // Quick work never shows a window at all.
    m_progress->setMinimumDuration(500);
    m_progress->setValue(0);
}

bool WidgetUserInterface::progress(qint64 done)
{
    // With no dialog open, the work carries on as if nothing cancelled it.
    if (!m_progress)
        return true;
    if (m_progressTotal > 0) {
        // Large totals are scaled to the million steps: a total of 5,000,000 with 2,500,000 done
        // sets 500,000, the half-way mark.
        const qint64 scaled = m_progressTotal > 1000000 ? done * 1000000 / m_progressTotal : done;
        m_progress->setValue(int(qMin<qint64>(scaled, m_progress->maximum())));
    } else {
        // Without a total the label counts instead, showing the caption followed by "(120)" after
        // 120 items.
        m_progress->setLabelText(QStringLiteral("%1 (%2)").arg(m_progressCaption).arg(done));
        m_progress->setValue(0);
    }
    // Running events repaints the dialog and delivers a click on "&Vazgeç" before wasCanceled is
    // read.
    QCoreApplication::processEvents();
    // Escape or closing the window cancels a progress dialog even without its button; work
    // that offers no cancel goes on.
    return !m_progressCancellable || !m_progress->wasCanceled();
}

void WidgetUserInterface::endProgress()
{
    m_progress.reset();
}

void WidgetUserInterface::setBusy(bool busy)
{
    // Qt stacks override cursors, so each setBusy(true) needs its own setBusy(false) to bring the
    // normal cursor back.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
