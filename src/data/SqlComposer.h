#pragma once

#include <QString>

// The SELECT a dataset composes from its properties at each open, in the program's SQL form
// ([NAME] quoting, SELECT TOP n); the connection's dialect translates it for the engine.
namespace SqlComposer {

struct Parts
{
    QString table;
    QString columns; // empty: every column
    QString top;     // empty: no row limit
    bool distinct = false;
    // Conditions in the order they are joined: screen filter, user filter, branch filter.
    // An empty text or a slot switched off adds nothing.
    QString filter;
    QString filterUser;
    QString filterSube;
    bool useFilter = true;
    bool useUserFilter = true;
    bool useSubeFilter = true;
    QString order;
};

QString compose(const Parts &parts);
// A plain table name in brackets; a longer text or a parenthesised subquery with an alias
// stands in the table slot unchanged.
QString tablePart(const QString &tableName);
// The word after the first "FROM " of a statement, without brackets or quotes; empty when
// there is none.
QString tableNameInText(const QString &commandText);

} // namespace SqlComposer
