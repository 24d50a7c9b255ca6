/*
 * Builds a dataset's SELECT in the program's bracketed form and reads the table name back out of a
 * statement. compose adds the parts in a fixed order: DISTINCT, TOP, the columns or *, the table
 * through tablePart, the conditions that are switched on and not empty joined by AND, and ORDER
 * BY. tableNameInText works on any statement text, independent of compose.
 */
#include "data/SqlComposer.h"

#include <QRegularExpression>
#include <QStringList>

namespace SqlComposer {

QString tablePart(const QString &tableName)
{
    // Only a plain name is bracketed: a subquery with an alias must stay as written.
    bool plain = tableName.size() <= 30;
    for (const QChar c : tableName)
        if (c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char('[')
            || c == QLatin1Char('"'))
            plain = false;
    return plain ? QLatin1Char('[') + tableName + QLatin1Char(']') : tableName;
}

QString compose(const Parts &p)
{
    QString sql = p.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    if (!p.top.trimmed().isEmpty())
        sql += QStringLiteral("TOP ") + p.top.trimmed() + QLatin1Char(' ');
    const QString table = tablePart(p.table);
    if (!p.columns.trimmed().isEmpty())
        sql += p.columns + QStringLiteral(" FROM ") + table;
    else
        sql += QStringLiteral(" * FROM ") + table;

    QStringList conditions;
    const auto take = [&conditions](const QString &condition, bool use) {
        if (use && !condition.trimmed().isEmpty())
            conditions << QStringLiteral(" (") + condition + QStringLiteral(") ");
    };
    take(p.filter, p.useFilter);
    take(p.filterUser, p.useUserFilter);
    take(p.filterSube, p.useSubeFilter);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE (") + conditions.join(QStringLiteral(" AND "))
               + QLatin1Char(')');

    if (!p.order.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + p.order + QLatin1Char(' ');
    return sql;
}

QString tableNameInText(const QString &commandText)
{
    // A whole word only, so a column such as DATEFROM is not taken for the keyword.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString head = commandText.left(1000);
    const QRegularExpressionMatch m = from.match(head);
    if (!m.hasMatch())
        return {};
    const qsizetype start = m.capturedEnd(0);
    qsizetype end = start;
    // The name ends at a blank, a semicolon or a closing parenthesis, so "FROM [T1]) x" yields
    // [T1] before the brackets are stripped.
    while (end < head.size() && !head.at(end).isSpace() && head.at(end) != QLatin1Char(';')
           && head.at(end) != QLatin1Char(')'))
        ++end;
    QString name = head.mid(start, end - start);
    // The counter and history rows name the table itself, not its quoted spelling.
    if (name.size() >= 2
        && ((name.front() == QLatin1Char('[') && name.back() == QLatin1Char(']'))
            || (name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"'))))
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace SqlComposer
