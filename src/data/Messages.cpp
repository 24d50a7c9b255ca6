/*
 * Stands in front of UserInterface. Information, warnings and errors all go through show(), which
 * queues them while any BoxHold is alive. Questions and status texts go straight to the interface.
 * BusyScope and BoxHold keep depth counters on the Messages object, so their scopes must nest
 * within its lifetime.
 */
#include "data/Messages.h"

#include <utility>

Messages::Messages(UserInterface *ui) : m_ui(ui) {}

void Messages::setTranslator(Translator translator)
{
    m_translator = std::move(translator);
}

QString Messages::Translate(const QString &text) const
{
    // An empty translator leaves the text as it is.
    return m_translator ? m_translator(text) : text;
}

void Messages::ShowInfo(const QString &text, bool translate)
{
    show(Box::Info, translate ? Translate(text) : text);
}

void Messages::ShowWarning(const QString &text)
{
    show(Box::Warning, Translate(text));
}

void Messages::ShowError(const QString &text)
{
    show(Box::Error, Translate(text));
}

void Messages::show(Box box, const QString &text)
{
    // Without an interface boxes are dropped, not queued for later.
    if (!m_ui)
        return;
    // A held box keeps the text as translated when it was raised.
    if (m_holdDepth > 0) {
        m_held.emplace_back(box, text);
        return;
    }
    switch (box) {
    case Box::Info: m_ui->showInfo(text); break;
    case Box::Warning: m_ui->showWarning(text); break;
    case Box::Error: m_ui->showError(text); break;
    }
}

bool Messages::AskYesNo(const QString &text)
{
    // Without an interface the answer is No.
    return m_ui && m_ui->askYesNo(Translate(text));
}

UserInterface::Answer Messages::AskYesNoCancel(const QString &text)
{
    return m_ui ? m_ui->askYesNoCancel(text) : UserInterface::Answer::Cancel;
}

void Messages::StatusMessage(const QString &text, int panel)
{
    if (m_ui)
        m_ui->statusMessage(panel, text);
}

void Messages::BusyCursor()
{
    if (m_ui)
        m_ui->setBusy(true);
}

void Messages::NormalCursor()
{
    if (m_ui)
        m_ui->setBusy(false);
}

Messages::BusyScope::BusyScope(Messages &messages) : m_messages(messages)
{
    // The counter is increased after the test, so only the outermost scope turns the cursor on.
    // Direct BusyCursor()/NormalCursor() calls bypass the counter.
    if (m_messages.m_busyDepth++ == 0)
        m_messages.BusyCursor();
}

Messages::BusyScope::~BusyScope()
{
    if (--m_messages.m_busyDepth == 0)
        m_messages.NormalCursor();
}

Messages::BoxHold::BoxHold(Messages &messages) : m_messages(messages)
{
    ++m_messages.m_holdDepth;
}

Messages::BoxHold::~BoxHold()
{
    if (--m_messages.m_holdDepth > 0)
        return;
    // Taken out first: a box's own event loop may start another hold, and add to the list.
    const std::vector<std::pair<Box, QString>> held = std::exchange(m_messages.m_held, {});
    // The depth is zero now, so each box is shown at once. If a box's loop starts a new hold, the
    // boxes after it are queued again in the new list.
    for (const auto &[box, text] : held)
        m_messages.show(box, text);
}
