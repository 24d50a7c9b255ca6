/*
 * Answers every UserInterface call without a person. Each message becomes one "kind: text" line on
 * standard error, questions return a fixed answer, and input or pick requests return no value.
 */
#include "data/ConsoleUserInterface.h"

#include <cstdio>

ConsoleUserInterface::ConsoleUserInterface() : m_err(stderr) {}

void ConsoleUserInterface::write(const QString &kind, const QString &text)
{
    QString flat = text;
    // Carriage returns become spaces so a message cannot move the terminal cursor back over its
    // own line; line feeds stay as they are.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    m_err << kind << ": " << flat << Qt::endl;
}

void ConsoleUserInterface::showInfo(const QString &text) { write("Bilgi", text); }
void ConsoleUserInterface::showWarning(const QString &text) { write("Uyarı", text); }
void ConsoleUserInterface::showError(const QString &text) { write("Hata", text); }

bool ConsoleUserInterface::askYesNo(const QString &text)
{
    // The kind names the answer taken, so the log shows the question was answered No.
    write("Soru (Hayır)", text);
    return false;
}

UserInterface::Answer ConsoleUserInterface::askYesNoCancel(const QString &text)
{
    write("Soru (Vazgeç)", text);
    return Answer::Cancel;
}

std::optional<QString> ConsoleUserInterface::inputText(const QString &caption,
                                                       const QString &prompt, const QString &,
                                                       bool masked)
{
    // Nobody can type at a capture service; a password prompt is refused outright.
    write(masked ? "Şifre istenemez" : "Giriş istenemez", caption + " " + prompt);
    return std::nullopt;
}

std::optional<QStringList> ConsoleUserInterface::pickItems(const QString &caption,
                                                           const QList<PickItem> &,
                                                           const QStringList &)
{
    write("Seçim istenemez", caption);
    return std::nullopt;
}

void ConsoleUserInterface::statusMessage(int, const QString &text)
{
    // An empty status text writes nothing, and the panel number is not used.
    if (!text.isEmpty())
        write("Durum", text);
}
