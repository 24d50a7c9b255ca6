#pragma once

#include "data/Clock.h"

#include <QDate>
#include <QRandomGenerator>
#include <QString>

class HomeFolder;

// `JournalAction`: one entry in an INI-style journal in Actions/ (section "Liste", key
// date-time plus a random number in parentheses). Earlier entries survive a crash during
// the write, and entries of the same second never replace each other.
class ActionJournal
{
public:
    ActionJournal(const HomeFolder &home, const Clock &clock);

    // False when the entry could not be written; callers ignore it, as a journal must
    // never stop the work it records.
    bool JournalAction(const QString &fileName, const QString &line);
    // A statement run while a saved report runs, in that program date's "SQL" journal.
    bool JournalStatement(const QDate &programDate, const QString &userCode,
                          const QString &statement);
    QString filePath(const QString &fileName) const;

    void seed(quint32 value) { m_random.seed(value); }

private:
    const HomeFolder &m_home;
    const Clock &m_clock;
    QRandomGenerator m_random;
};
