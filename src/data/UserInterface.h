#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Everything the core shows to a person goes through this seam: the widgets implementation
// in the desktop program, the console one for --headless, a scripted one in tests.
class UserInterface
{
public:
    enum class Answer { Yes, No, Cancel };

    struct PickItem
    {
        QString code;
        QString caption;
    };

    virtual ~UserInterface() = default;

    virtual void showInfo(const QString &text) = 0;
    virtual void showWarning(const QString &text) = 0;
    virtual void showError(const QString &text) = 0;
    virtual bool askYesNo(const QString &text) = 0;
    virtual Answer askYesNoCancel(const QString &text) = 0;
    // nullopt when the person cancels.
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                             const QString &initial, bool masked) = 0;
    // The check-list picker: the codes checked when confirmed, nullopt when cancelled.
    virtual std::optional<QStringList> pickItems(const QString &caption,
                                                 const QList<PickItem> &items,
                                                 const QStringList &checked) = 0;
    // Panel 0 is the trace panel, panel 1 the status line of the main window.
    virtual void statusMessage(int panel, const QString &text) = 0;
    virtual void setBusy(bool busy) = 0;

    // Long work (see ProgressScope): `total` steps, 0 when the amount is not known ahead.
    // progress() returns false once the person has cancelled, which only work that may
    // stop half-way offers. Where nobody watches, the work just runs.
    virtual void beginProgress(const QString &caption, qint64 total, bool cancellable) {}
    virtual bool progress(qint64 done) { return true; }
    virtual void endProgress() {}
};
