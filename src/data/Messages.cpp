#include "data/Messages.h"

Messages::Messages(UserInterface *ui) : m_ui(ui) {}

void Messages::setTranslator(Translator translator)
{
    m_translator = std::move(translator);
}

QString Messages::Translate(const QString &text) const
{
    return m_translator ? m_translator(text) : text;
}

void Messages::ShowInfo(const QString &text)
{
    if (m_ui)
        m_ui->showInfo(Translate(text));
}

void Messages::ShowWarning(const QString &text)
{
    if (m_ui)
        m_ui->showWarning(Translate(text));
}

void Messages::ShowError(const QString &text)
{
    if (m_ui)
        m_ui->showError(Translate(text));
}

bool Messages::AskYesNo(const QString &text)
{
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
    if (m_messages.m_busyDepth++ == 0)
        m_messages.BusyCursor();
}

Messages::BusyScope::~BusyScope()
{
    if (--m_messages.m_busyDepth == 0)
        m_messages.NormalCursor();
}
