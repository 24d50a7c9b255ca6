#include "data/ErrorReporter.h"

#include "data/DateHelpers.h"
#include "data/HomeFolder.h"
#include "data/IniFile.h"
#include "data/Messages.h"
#include "data/ParamStore.h"

#include <QFile>
#include <QFileInfo>


ErrorReporter::ErrorReporter(ParamStore &params, Messages &messages, const HomeFolder &home,
                             const Clock &clock, std::function<QString()> userCode)
    : m_params(params),
      m_messages(messages),
      m_home(home),
      m_clock(clock),
      m_userCode(std::move(userCode))
{
}

QString ErrorReporter::logPath() const
{
    return m_home.filePath(QStringLiteral("Errors/ErrorLog.Txt"));
}

void ErrorReporter::ReportError(const QString &text)
{
    if (m_params.ReadFlag("Error Handling", "Error Mesajlarini Goster", "1"))
        m_messages.ShowError(text);
    if (m_params.ReadFlag("Error Handling", "Error Mesajlarini Kaydet", "1"))
        writeLog(text);
}

bool ErrorReporter::appendToLog(const QString &path, const QString &text) const
{
    IniFile ini(path);
    // A file we cannot read must not be overwritten with only the new entry.
    if (!ini.load())
        return false;
    const QDateTime now = m_clock();
    const QString section = DateHelpers::dateText(now.date());
    // The file keeps keys trimmed; a key with a blank at its end would never be found.
    const QString base = (DateHelpers::timeText(now.time()) + QStringLiteral(" : ")
                          + (m_userCode ? m_userCode() : QString()))
                             .trimmed();
    // Two errors in the same second by the same user both stay.
    QString key = base;
    for (int n = 2; ini.contains(section, key); ++n)
        key = base + QStringLiteral(" (%1)").arg(n);
    ini.setValue(section, key, IniFile::oneLineValue(text));
    return ini.save();
}

void ErrorReporter::writeLog(const QString &text) const
{
    m_home.ensureFolder(QStringLiteral("Errors"));
    const QString path = logPath();
    if (appendToLog(path, text))
        return;
    // The log cannot be written: move it aside and start a new one. Failures of the move
    // are ignored; the old file then stays as it is and this entry is lost.
    const QFileInfo info(path);
    const QString aside = info.absolutePath() + QLatin1Char('/')
                          + DateHelpers::dateText(m_clock().date()) + info.fileName();
    if (QFile::rename(path, aside))
        appendToLog(path, text);
}
