#pragma once

#include "data/UserInterface.h"

#include <QQueue>

// The seam for tests: records what was shown and answers from queues. An empty queue
// answers as the console does (No, Cancel, nothing typed).
class ScriptedUserInterface : public UserInterface
{
public:
    struct Shown
    {
        QString kind; // "info", "warning", "error", "question", "input", "pick", "status"
        QString text;
        int panel = -1;
    };

    void showInfo(const QString &text) override { record("info", text); }
    void showWarning(const QString &text) override { record("warning", text); }
    void showError(const QString &text) override { record("error", text); }
    bool askYesNo(const QString &text) override;
    Answer askYesNoCancel(const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &initial, bool masked) override;
    std::optional<QStringList> pickItems(const QString &caption, const QList<PickItem> &items,
                                         const QStringList &checked) override;
    void statusMessage(int panel, const QString &text) override;
    void setBusy(bool busy) override { m_busy = busy; }

    QQueue<Answer> answers;
    QQueue<std::optional<QString>> inputs;
    QQueue<std::optional<QStringList>> picks;
    QList<Shown> shown;
    // What the latest check list offered and had ticked.
    QList<PickItem> lastPickItems;
    QStringList lastPickChecked;

    QStringList texts(const QString &kind) const;
    QString lastStatus(int panel) const;
    bool busy() const { return m_busy; }

private:
    void record(const QString &kind, const QString &text, int panel = -1);
    bool m_busy = false;
};
