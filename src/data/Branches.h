#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Messages;
class SqlExecutor;
class TVarneloDB;

// Branches (SUBELER) and comma-separated code lists: the SQL conditions that restrict rows
// to a user's branches or codes, and the check-list pickers that edit such lists.
class Branches
{
public:
    Branches(SqlExecutor &sql, const TVarneloDB &db, Messages &messages,
             std::function<QStringList()> allowedBranches);

    // The codes of a list such as ",IST,ANK," (blanks and empty places dropped).
    static QStringList codes(const QString &list);
    // ",A,B," for the codes; empty for none.
    static QString codeList(const QStringList &codes);

    // Rows of the listed branches; " 1=1 " for an empty list.
    static QString BranchListCondition(const QString &list);
    // Rows whose own comma list in field holds one of the codes, or is empty; empty text
    // for an empty list.
    QString CodeListCondition(const QString &list, const QString &field) const;
    // The filter list screens put in place for the login's branch.
    static QString BranchFilter(const QString &branchId);

    // A check list of the statement's rows ("CODE name"); the ticked codes, or the list
    // unchanged when cancelled.
    QString PickCodes(const QString &sql, const QString &list, const QVariantList &binds = {});
    // PickCodes over the branches the user may see.
    QString PickBranches(const QString &list);

private:
    SqlExecutor &m_sql;
    const TVarneloDB &m_db;
    Messages &m_messages;
    std::function<QStringList()> m_allowedBranches;
};
