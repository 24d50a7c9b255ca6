/*
 * Declares the console implementation of UserInterface. Every message and question goes through
 * the private write helper into one standard-error stream.
 */
#pragma once

#include "data/UserInterface.h"

#include <QTextStream>

// The seam for --headless: texts go to standard error, questions take their safe answer,
// nothing is typed in.
class ConsoleUserInterface : public UserInterface
{
public:
    ConsoleUserInterface();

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
    // Nothing shows work in progress on a console, so the busy flag is dropped.
    void setBusy(bool) override {}

private:
    void write(const QString &kind, const QString &text);
    // Bound to stderr in the constructor and flushed after each line by Qt::endl.
    QTextStream m_err;
};
