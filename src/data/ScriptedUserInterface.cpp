/*
 * Stands in for the dialogs in tests: each call first appends what it would have shown to the
 * shown list, then takes its reply from the front of its own queue. Tests fill answers, inputs and
 * picks before the code under test runs, and read shown afterwards through texts and lastStatus.
 */
#include "data/ScriptedUserInterface.h"

void ScriptedUserInterface::record(const QString &kind, const QString &text, int panel)
{
    shown.append({kind, text, panel});
}

bool ScriptedUserInterface::askYesNo(const QString &text)
{
    record("question", text);
    // An empty queue counts as No, and a queued Cancel also gives false, because only Yes gives
    // true.
    return !answers.isEmpty() && answers.dequeue() == Answer::Yes;
}

UserInterface::Answer ScriptedUserInterface::askYesNoCancel(const QString &text)
{
    record("question", text);
    return answers.isEmpty() ? Answer::Cancel : answers.dequeue();
}

std::optional<QString> ScriptedUserInterface::inputText(const QString &caption,
                                                        const QString &prompt,
                                                        const QString &, bool)
{
    record("input", caption + "|" + prompt);
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

std::optional<QStringList> ScriptedUserInterface::pickItems(const QString &caption,
                                                            const QList<PickItem> &items,
                                                            const QStringList &checked)
{
    record("pick", caption);
    lastPickItems = items;
    lastPickChecked = checked;
    return picks.isEmpty() ? std::nullopt : picks.dequeue();
}

void ScriptedUserInterface::statusMessage(int panel, const QString &text)
{
    record("status", text, panel);
}

QStringList ScriptedUserInterface::texts(const QString &kind) const
{
    QStringList out;
    for (const Shown &s : shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

QString ScriptedUserInterface::lastStatus(int panel) const
{
    // Walks from the newest entry back, so the latest message on that panel wins; the result is
    // empty when the panel never got one.
    for (auto it = shown.crbegin(); it != shown.crend(); ++it)
        if (it->kind == "status" && it->panel == panel)
            return it->text;
    return {};
}
