#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Messages;

// Other programs of the desktop: a file opened with its default application (the text
// editor for text files), a new mail in the desktop's mail program, and a calculator when
// one is installed. Programs are started with an argument list, never through a shell.
class OutsidePrograms
{
public:
    // Opens a file with the desktop's default application; the screens fill it in.
    using Opener = std::function<bool(const QString &path)>;
    using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;
    using Finder = std::function<QString(const QString &program)>;

    explicit OutsidePrograms(Messages &messages);

    void setOpener(Opener opener) { m_opener = std::move(opener); }
    void setStarter(Starter starter) { m_starter = std::move(starter); }
    void setFinder(Finder finder) { m_finder = std::move(finder); }

    bool OpenFile(const QString &path);
    bool OpenInNotepad(const QString &path) { return OpenFile(path); }
    bool OpenCalculator();
    // A new message with the subject and body filled in, for the person to address and send
    // (xdg-email hands it to the desktop's mail program).
    bool SendMail(const QString &subject, const QString &body);

private:
    Messages &m_messages;
    Opener m_opener;
    Starter m_starter;
    Finder m_finder;
};
