/*
 * Stands in for the dialog side of WidgetUserInterface and records everything it is asked. Every
 * message text lands in shown, every yes/no question in questions and every text prompt in
 * prompts. Replies and answers are taken front first from their queues.
 */
#pragma once

#include "data/ui/WidgetUserInterface.h"

#include <QStringList>

#include <deque>
#include <optional>

// The real status bar, with boxes and questions answered from queues and recorded.
class ScriptedWidgets : public WidgetUserInterface
{
public:
    void showInfo(const QString &text) override { shown << text; }
    void showWarning(const QString &text) override { shown << text; }
    void showError(const QString &text) override { shown << text; }
    // Queued replies are used first; once they run out every question gets yes, which starts
    // false.
    bool askYesNo(const QString &text) override
    {
        questions << text;
        if (!replies.empty()) {
            const bool reply = replies.front();
            replies.pop_front();
            return reply;
        }
        return yes;
    }
    // An empty queue answers like a cancelled prompt, and so does a queued nullopt. Each prompt is
    // recorded as caption|prompt|masked or caption|prompt|clear.
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &, bool masked) override
    {
        prompts << caption + "|" + prompt + (masked ? "|masked" : "|clear");
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> a = answers.front();
        answers.pop_front();
        return a;
    }

    QStringList shown;
    QStringList questions;
    QStringList prompts;
    std::deque<std::optional<QString>> answers;
    std::deque<bool> replies; // before falling back on yes
    bool yes = false;
};
