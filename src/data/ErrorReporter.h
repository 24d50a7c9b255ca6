#pragma once

#include "data/Clock.h"

#include <QString>

#include <functional>

class HomeFolder;
class Messages;
class ParamStore;

// `ReportError`: an operational error shown in a box and kept in Errors/ErrorLog.Txt, each
// as the "Error Handling" parameters allow. Never raises.
class ErrorReporter
{
public:
    ErrorReporter(ParamStore &params, Messages &messages, const HomeFolder &home,
                  const Clock &clock, std::function<QString()> userCode);

    void ReportError(const QString &text);
    // Only the log line, whatever the switches say: for traces a site turns on by itself.
    void WriteErrorLog(const QString &text) { writeLog(text); }
    QString logPath() const;

private:
    bool appendToLog(const QString &path, const QString &text) const;
    void writeLog(const QString &text) const;

    ParamStore &m_params;
    Messages &m_messages;
    const HomeFolder &m_home;
    const Clock &m_clock;
    std::function<QString()> m_userCode;
};
