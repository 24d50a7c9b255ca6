/*
 * Starts other desktop programs: a file's default application, a calculator and a mail composer.
 * Each action looks its program up with m_finder and launches it detached with m_starter; a
 * missing program or a failed start is reported through m_messages and gives false.
 */
#include "data/OutsidePrograms.h"

#include "data/Messages.h"

#include <QProcess>
#include <QStandardPaths>

// m_opener starts empty, so OpenFile uses xdg-open until setOpener is called.
OutsidePrograms::OutsidePrograms(Messages &messages)
    : m_messages(messages),
      m_starter([](const QString &program, const QStringList &arguments) {
          return QProcess::startDetached(program, arguments);
      }),
      m_finder([](const QString &program) { return QStandardPaths::findExecutable(program); })
{
}

bool OutsidePrograms::OpenFile(const QString &path)
{
    if (m_opener)
        return m_opener(path);
    // Without the screens (headless) the desktop's own opener does the same.
    const QString xdgOpen = m_finder(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty() && m_starter(xdgOpen, {path}))
        return true;
    m_messages.StatusMessage(QStringLiteral("Dosya Açılamadı : ") + path, 0);
    return false;
}

bool OutsidePrograms::OpenCalculator()
{
    // Only the first name found is started; if that start fails, later names are not tried.
    for (const char *name : {"gnome-calculator", "kcalc", "mate-calc", "galculator",
                             "qalculate-gtk", "xcalc"}) {
        const QString program = m_finder(QString::fromLatin1(name));
        if (!program.isEmpty())
            return m_starter(program, {});
    }
    m_messages.ShowWarning(QStringLiteral("Hesap Makinesi Bulunamadı"));
    return false;
}

bool OutsidePrograms::SendMail(const QString &subject, const QString &body)
{
    const QString program = m_finder(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        m_messages.ShowWarning(QStringLiteral("E-Posta Programı Bulunamadı (xdg-email)"));
        return false;
    }
    // Subject and body are separate arguments, so spaces or quotes in them need no escaping.
    if (m_starter(program, {QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                            QStringLiteral("--body"), body}))
        return true;
    m_messages.ShowError(QStringLiteral("E-Posta Programı Başlatılamadı : ") + program);
    return false;
}
