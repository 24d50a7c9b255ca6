#pragma once

#include "data/UserInterface.h"

#include <QString>

#include <functional>

// The message boxes, status panels and busy cursor every part of the program uses. Texts
// pass through the translator before they are shown.
class Messages
{
public:
    using Translator = std::function<QString(const QString &)>;

    explicit Messages(UserInterface *ui);

    UserInterface *ui() const { return m_ui; }
    void setUserInterface(UserInterface *ui) { m_ui = ui; }
    // Identity until run-time translation is wired in.
    void setTranslator(Translator translator);
    QString Translate(const QString &text) const;

    void ShowInfo(const QString &text);
    void ShowWarning(const QString &text);
    void ShowError(const QString &text);
    bool AskYesNo(const QString &text);
    // Not translated. Compare with Answer::Yes where only Yes matters.
    UserInterface::Answer AskYesNoCancel(const QString &text);
    // Does nothing when there is no window to show it in.
    void StatusMessage(const QString &text, int panel);

    void BusyCursor();
    void NormalCursor();

    // Hourglass for one scope; nested scopes leave it on until the outermost ends.
    class BusyScope
    {
    public:
        explicit BusyScope(Messages &messages);
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        Messages &m_messages;
    };

private:
    UserInterface *m_ui;
    Translator m_translator;
    int m_busyDepth = 0;
};
