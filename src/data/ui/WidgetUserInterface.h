#pragma once

#include "data/UserInterface.h"

#include <QPointer>

#include <memory>

class QStatusBar;
class QLabel;
class QProgressDialog;
class QWidget;

// The seam for the desktop program: message boxes, input dialogs, the check-list picker and
// the main window's status bar.
class WidgetUserInterface : public UserInterface
{
public:
    explicit WidgetUserInterface(QWidget *parent = nullptr);
    ~WidgetUserInterface() override;

    // Panels 0 and 1 of the main window's status bar; texts before it exists are dropped.
    void setStatusBar(QStatusBar *bar);

    void showInfo(const QString &text) override;
    void showWarning(const QString &text) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &text) override;
    Answer askYesNoCancel(const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &initial, bool masked) override;
    std::optional<QStringList> pickItems(const QString &caption, const QList<PickItem> &items,
                                         const QStringList &checked) override;
    void statusMessage(int panel, const QString &text) override;
    void setBusy(bool busy) override;
    void beginProgress(const QString &caption, qint64 total, bool cancellable) override;
    bool progress(qint64 done) override;
    void endProgress() override;

private:
    QPointer<QWidget> m_parent;
    QPointer<QLabel> m_panels[2];
    std::unique_ptr<QProgressDialog> m_progress;
    QString m_progressCaption;
    qint64 m_progressTotal = 0;
    bool m_progressCancellable = false;
};
