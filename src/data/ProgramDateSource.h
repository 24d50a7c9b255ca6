#pragma once

#include "data/Clock.h"

#include <QDate>
#include <QString>

#include <functional>

class ErrorReporter;
class Messages;
class SqlExecutor;
class SqlText;

// `ProgramDate`: the business day. It follows the hotel system's night audit (the single
// row of PTARIH) when the database choice says so, else it is the calendar date. Read
// afresh at every call.
class ProgramDateSource
{
public:
    ProgramDateSource(SqlExecutor &sql, const SqlText &text, Messages &messages,
                      ErrorReporter &errors, const Clock &clock,
                      std::function<bool()> followsNightAudit);

    QDate ProgramDate();
    QString ProgramDateLiteral();
    // The answer of the latest call, for texts that must not query (the status line).
    QDate lastDate() const { return m_last; }

    // While one lives, the date first read is the answer: the calls stored together in one
    // transaction belong to one day, and the table is read once for all of them.
    class Hold
    {
    public:
        explicit Hold(ProgramDateSource &source) : m_source(source) { ++m_source.m_holds; }
        ~Hold()
        {
            if (--m_source.m_holds == 0)
                m_source.m_held = QDate();
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        ProgramDateSource &m_source;
    };

private:
    enum class Read { Date, Empty, Failed };
    QDate readProgramDate();
    Read read(QDate *date);
    QDate repair(const QDate &today);

    SqlExecutor &m_sql;
    const SqlText &m_text;
    Messages &m_messages;
    ErrorReporter &m_errors;
    const Clock &m_clock;
    std::function<bool()> m_followsNightAudit;
    QDate m_last;
    QDate m_lastRead; // the latest date read from PTARIH
    int m_holds = 0;
    QDate m_held;
};
