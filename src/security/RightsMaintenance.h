#pragma once

#include "data/Result.h"

#include <QString>
#include <QList>
#include <QStringList>

class SqlExecutor;
class TDDSet;

// The bulk changes of the rights screens on USERD: rows for every user or group that a
// form lacks, all rights of a row on or off, a group's rows for every recorded screen,
// and a copy of another user's rows. Codes and captions are always bound.
class RightsMaintenance
{
public:
    explicit RightsMaintenance(SqlExecutor &sql) : m_sql(sql) { }

    // Rows with every right for the users (groups false) or groups (true) without one for
    // the caption; the number of rows added.
    Result<int> addMissing(const QString &caption, bool groups);
    // Every right of one row on or off.
    Status setAll(int userdId, bool on);
    // For each caption (and its " Menu" row) that the group lacks, a row; with
    // allButDelete the rights follow the group's level as the module insertion always did.
    Status addModules(const QString &group, int level, const QStringList &captions,
        bool allButDelete);
    // The other user's rows, copied to the group.
    Result<int> copyRights(const QString &group, const QString &fromUser);

    static const QStringList &rightColumns();

    // What both rights screens do with their USERD rows.
    // The list of a screen's rows and of its menu's, bound to the caption (it may hold a
    // quote); a new row belongs to the screen.
    static void bindScreenRows(TDDSet &set, const QString &caption);
    // The question before adding the users (groups false) or groups a screen lacks.
    static QString addMissingQuestion(bool groups);
    // Every right of the current row on or off, posted; the refusal on an empty list.
    static Status setCurrentRow(TDDSet &set, bool on);
    // A click on a right: every given row takes the clicked row's new value.
    static Status toggle(TDDSet &set, const QString &field, int clickedRow, QList<int> rows);

private:
    SqlExecutor &m_sql;
};
