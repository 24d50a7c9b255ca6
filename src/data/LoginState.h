#pragma once

#include <QString>
#include <QStringList>

// Who is logged in. The level is 0 while nobody is. The password itself is never kept.
struct LoginState
{
    QString userCode;
    QString groupCode; // the user's group, or the user's own code when he has none
    QString userName;
    QString role;
    int level = 0; // the group's level, 0 … 7
    QStringList allowedBranches;
    QString branchCode; // the branch worked on; empty: every branch
    QString language = QStringLiteral("TURKISH");
    bool translationOn = false;
    bool completed = false;
    QString databaseName; // the database the login was made on

    bool operator==(const LoginState &) const = default;
};
