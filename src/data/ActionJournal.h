#pragma once

#include "data/Clock.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QRandomGenerator>
#include <QString>

#include <memory>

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
    // What is known of a journal file since the program first wrote to it.
    struct FileState
    {
        bool checked = false;
        bool needsSection = false;
        bool needsBreak = false;
        QString second;
        QSet<int> usedThisSecond;
        // Suffixes found in the file when it was first read, by their second.
        QHash<QString, QSet<int>> earlierThisSecond;
    };
    bool inspect(const QString &path, FileState &state);
    // The journal at `path` opened to append; null when it cannot be.
    QFile *append(const QString &path);

    QHash<QString, FileState> m_files;
    QHash<QString, QString> m_paths; // by file name
    std::unique_ptr<QFile> m_open;
    const HomeFolder &m_home;
    const Clock &m_clock;
    QRandomGenerator m_random;
};
