#pragma once

#include "data/UserInterface.h"

#include <QString>

#include <functional>
#include <vector>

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

    // translate false: shown as written (a statement, a driver's text).
    void ShowInfo(const QString &text, bool translate = true);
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

    // Boxes raised while the scope lives are shown when the outermost one ends, in order.
    // A line's work holds the database's write lock: a person reading a box then must not
    // keep other workstations' calls waiting. Questions cannot wait and are asked at once.
    class BoxHold
    {
    public:
        explicit BoxHold(Messages &messages);
        ~BoxHold();
        BoxHold(const BoxHold &) = delete;
        BoxHold &operator=(const BoxHold &) = delete;

    private:
        Messages &m_messages;
    };

private:
    enum class Box { Info, Warning, Error };
    void show(Box box, const QString &text);

    UserInterface *m_ui;
    Translator m_translator;
    int m_busyDepth = 0;
    int m_holdDepth = 0;
    std::vector<std::pair<Box, QString>> m_held;
};
