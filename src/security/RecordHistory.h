#pragma once

#include "data/Clock.h"
#include "data/RecordChange.h"
#include "data/Result.h"

#include <QString>

#include <functional>

class Messages;
class TDDSet;
class TVarneloDB;

// Record history: one LOG row for every row a dataset inserts, changes or deletes while the
// connection carries a user code, and the list of a record's history. Passwords never reach
// a history row: SIFRESI is left out, a password parameter's value is shown as "*****".
class RecordHistory
{
public:
    RecordHistory(TVarneloDB &db, Messages &messages, Clock clock,
        std::function<QString()> userCode, std::function<QString()> stationName);

    // Makes this the connection's history writer.
    void install();

    // The row for one change; an edit that changed nothing writes none.
    Status write(const RecordChange &change);
    // A row written by other parts of the program; a failure is shown.
    bool WriteLogEntry(const QString &table, const QString &recordNo, const QString &operation,
        const QString &changeText);

    // The dump and summary the row holds.
    static QString dump(const RecordChange &change);
    static QString summary(const RecordChange &change);

    // A history text as the history list shows it: a password hash that a row written by an
    // older version still holds becomes "*****".
    static QString withoutHashes(const QString &text);

    // Points a list at the history of one record, newest first, read-only.
    static void showRecord(TDDSet &list, const QString &table, const QString &recordNo);

private:
    Status insert(const QVariantList &values, const QString &columns);

    TVarneloDB &m_db;
    Messages &m_messages;
    Clock m_clock;
    std::function<QString()> m_userCode;
    std::function<QString()> m_stationName;
};
