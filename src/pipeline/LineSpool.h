#pragma once

#include "data/Result.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QLockFile>
#include <QString>

#include <limits>
#include <memory>

// The spool of one workstation: the call lines whose work (the call store, the telephone
// command) is not yet known to be in the database, in a file of the home folder, in the
// order they arrived. Each line gets the workstation's next sequence number; the database
// records the highest number stored in the same transaction as the line's work, so after a
// crash the lines above it are the ones still to store (see LineStore).
//
// The file holds one line per entry, "<number> TAB <S|P|SP> TAB <line>", tabs, line breaks
// and backslashes of the line written as \t, \n, \r and \\, and a header "#<number>" that
// keeps the last number handed out while the file is empty. A last entry without its line
// break (the machine stopped during the write) was never acknowledged and is ignored.
// An entry of a line fed again from a rejected-lines file ends with "TAB <station> TAB
// <number>", where the line was first numbered.
// The rejected-lines file beside it keeps the lines the database refused for a reason of
// their own (a wrong column definition), one per line: "<time> TAB <reason> TAB <line> TAB
// <station> TAB <number>"; a line is written there once, under the workstation and number
// it was first kept with (files of earlier versions lack the last two).
// The owner file beside it keeps the token of the last run that took the workstation's
// numbers, so that the next run knows the numbers that run claimed for its own.
class LineSpool
{
public:
    // Where a line fed again from a rejected-lines file was first kept.
    struct Origin
    {
        QString station;
        qint64 number = 0; // 0: none, the line is new
        bool isSet() const { return number > 0; }
    };
    struct Entry
    {
        qint64 number = 0;
        bool store = false;        // the line is to be stored as a call
        bool phoneCommand = false; // the line is to be offered to the telephone commands
        QString line;
        Origin origin;
    };

    // folder: the spool folder of the home; station: the workstation's name.
    LineSpool(QString folder, const QString &station);
    ~LineSpool();

    // Takes the workstation's spool for this process and reads what an earlier run left.
    // Fails when another process of the same workstation holds it, or it cannot be read,
    // or the folder cannot be written (no right to, a full disk), each said as such.
    Status open();
    bool isOpen() const { return m_file.isOpen(); }
    // No spool of this workstation was there before open: no number was handed out here.
    bool fresh() const { return m_fresh; }

    // The token of the last run that took this workstation's numbers; empty when none did.
    const QString &lastOwner() const { return m_lastOwner; }
    // Whether the token is this home's: its last run's, or the one the database still named
    // when that run started (a run killed before the database took its token leaves the
    // earlier one there).
    bool knowsOwner(const QString &owner) const;
    // Keeps this run's token, on the disk, before the run claims any number under it,
    // together with this home's token that the database holds until this run replaces it.
    Status recordOwner(const QString &owner, const QString &inDatabase = {});

    // Forgets the entries read at open that the database already holds, and makes sure
    // new numbers start above storedUpTo.
    void forgetStoredUpTo(qint64 storedUpTo);

    // Writes a new entry at the end, with the next number; the write has reached the
    // operating system (a killed process keeps it) but not necessarily the disk.
    Result<qint64> append(bool store, bool phoneCommand, const QString &line);
    Result<qint64> append(bool store, bool phoneCommand, const QString &line,
                          const Origin &origin);
    // Forces every entry to the disk, so that a lost machine keeps them too.
    bool sync();

    // The oldest entry not yet done; null when none waits.
    const Entry *first() const { return at(0); }
    // The entry `index` places after the oldest one not yet done; null past the last.
    const Entry *at(int index) const
    {
        return index < m_pending.size() ? &m_pending.at(index) : nullptr;
    }
    // The oldest `count` entries are done (stored or rejected); the file is emptied once
    // none waits.
    void done(int count);
    // Done entries numbered above `number` stay in the file, for a step after the commit
    // that is not yet finished with them (the alerts) to find after a crash; the file is
    // emptied once none waits and none is kept. Until told, nothing done is kept.
    void keepDoneAbove(qint64 number);
    int waiting() const { return int(m_pending.size()); }
    qint64 lastNumber() const { return m_lastNumber; }

    // Keeps a line the database refused, with the reason, for an administrator to feed
    // again once the definitions are mended. A line already there (under its origin, else
    // this workstation and its number) is not written again.
    Status reject(const Entry &entry, const QString &reason, const QDateTime &when);
    // Takes the last rejection back out of the file: the transaction that marked the line
    // done failed, so the line stays in the spool alone.
    void withdrawRejection();
    // The last rejection stays: its transaction is committed.
    void keepRejection() { m_rejectionStart = -1; }

    QString path() const { return m_file.fileName(); }
    // The oldest number whose work is not yet done here: the first waiting entry's, else
    // the next to be handed out.
    qint64 firstUndone() const
    {
        return m_pending.isEmpty() ? m_lastNumber + 1 : m_pending.first().number;
    }
    QString rejectedPath() const { return m_rejectedPath; }

    // The first line of a rejected-lines file, by which a feed knows one.
    static QByteArray rejectedHeader();
    // The call lines of a rejected-lines file's text, to be stored, each with its origin.
    static QList<Entry> rejectedLines(const QByteArray &text);

    static QString escape(const QString &line);
    static QString unescape(const QString &text);

private:
    bool writeAll(const QByteArray &bytes);
    void empty();
    Status readExisting();
    bool takeOverHalfMadeLock();

    QFile m_file;
    QString m_rejectedPath;
    QString m_station;
    qint64 m_rejectionStart = -1;
    QString m_ownerPath;
    QString m_lastOwner;
    QString m_ownerInDatabase;
    bool m_fresh = false;
    std::unique_ptr<QLockFile> m_lock;
    QList<Entry> m_pending;
    qint64 m_lastNumber = 0;
    qint64 m_keepDoneAbove = std::numeric_limits<qint64>::max();
};
