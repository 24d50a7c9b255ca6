/*
 * Builds SQL condition fragments from comma-separated branch code lists and lets the user pick
 * codes from a query's rows. codes normalises a list, and codeList writes one back in the stored
 * ",A,B," form. The condition builders turn lists or ids into WHERE fragments. PickBranches builds
 * the branch query, limited to the allowed branches, and PickCodes shows its rows in the user
 * interface's picker.
 */
#include "data/Branches.h"

#include "data/Messages.h"
#include "data/SqlExecutor.h"
#include "data/SqlText.h"
#include "data/TVarneloDB.h"
#include "data/UserInterface.h"

#include <QSet>

#include <memory>

Branches::Branches(SqlExecutor &sql, const TVarneloDB &db, Messages &messages,
                   std::function<QStringList()> allowedBranches)
    : m_sql(sql), m_db(db), m_messages(messages), m_allowedBranches(std::move(allowedBranches))
{
}

QStringList Branches::codes(const QString &list)
{
    QStringList out;
    // Codes are trimmed, empty parts are dropped and a repeated code is kept once, in first-seen
    // order. For example, ",B, A,B," gives B and A.
    for (const QString &part : list.split(QLatin1Char(','))) {
        const QString code = part.trimmed();
        if (!code.isEmpty() && !out.contains(code))
            out << code;
    }
    return out;
}

QString Branches::codeList(const QStringList &codes)
{
    if (codes.isEmpty())
        return {};
    // The outer commas let a code be matched as ",A," with LIKE, so A never matches inside AB.
    return QLatin1Char(',') + codes.join(QLatin1Char(',')) + QLatin1Char(',');
}

QString Branches::BranchListCondition(const QString &list)
{
    const QStringList all = codes(list);
    // An empty list means no restriction. It is returned as an always-true condition so that it
    // can still be joined with AND.
    if (all.isEmpty())
        return QStringLiteral(" 1=1 ");
    QStringList quoted;
    for (const QString &code : all)
        quoted << SqlText::QuoteText(code);
    return QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (")
           + quoted.join(QLatin1Char(',')) + QStringLiteral(") )) ");
}

QString Branches::CodeListCondition(const QString &list, const QString &field) const
{
    const QStringList all = codes(list);
    if (all.isEmpty())
        return {};
    QStringList parts;
    for (const QString &code : all)
        parts << QStringLiteral("(%1 LIKE %2)")
                     .arg(field, SqlText::QuoteText(QStringLiteral("%,") + code
                                                    + QStringLiteral(",%")));
    // The result has one LIKE test per code plus a test that lets rows whose field is null or
    // empty match as well.
    parts << m_db.dialect().ifNull(field, QStringLiteral("''")) + QStringLiteral("=''");
    // Parenthesised as a whole, so an AND in front of it binds to all of it.
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString Branches::BranchFilter(const QString &branchId)
{
    bool ok = false;
    const int id = branchId.trimmed().toInt(&ok);
    // A branch id that is not a number filters nothing. A numeric id also lets through rows with
    // no branch (NULL or 0).
    if (!ok)
        return QStringLiteral(" 1=1 ");
    return QStringLiteral(" (SUBEID=%1 OR SUBEID IS NULL OR SUBEID=0) ").arg(id);
}

QString Branches::PickCodes(const QString &sql, const QString &list,
                            const QVariantList &binds)
{
    std::unique_ptr<SqlCursor> rows;
    const bool any = m_sql.OpenNewQuery(rows, sql, binds);
    // Without a cursor, without a user interface, or when the picker returns nothing, the list
    // comes back unchanged.
    if (!rows)
        return list;
    // Lists are written ",A,B,"; one typed without the outer commas still matches.
    const QSet<QString> current = [&list] {
        const QStringList c = codes(list);
        return QSet<QString>(c.begin(), c.end());
    }();
    QList<UserInterface::PickItem> items;
    QStringList checked;
    QStringList seen;
    for (bool more = any; more; more = rows->next()) {
        const QString text = rows->value(0).toString();
        // The code is the row text up to the first space, matching the "code name" rows that
        // PickBranches selects. Rows with an empty or repeated code are skipped.
        const QString code = text.section(QLatin1Char(' '), 0, 0);
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen << code;
        items.append({code, text});
        if (current.contains(code))
            checked << code;
    }
    UserInterface *ui = m_messages.ui();
    if (!ui)
        return list;
    const std::optional<QStringList> picked =
        ui->pickItems(m_messages.Translate(QStringLiteral("Liste")), items, checked);
    if (!picked)
        return list;
    QStringList chosen;
    // Chosen codes follow the rows' order, not the order of the picker's answer, and any code that
    // is not among the rows is dropped.
    for (const UserInterface::PickItem &item : items)
        if (picked->contains(item.code))
            chosen << item.code;
    return codeList(chosen);
}

QString Branches::PickBranches(const QString &list)
{
    const Dialect &d = m_db.dialect();
    QString sql = QStringLiteral("SELECT ")
                  + d.concat({QStringLiteral("SUBEKODU"), QStringLiteral("' '"),
                              d.ifNull(QStringLiteral("SUBEADI"), QStringLiteral("''"))})
                  + QStringLiteral(" FROM SUBELER");
    QVariantList binds;
    // The allowed codes are normalised through codes. An empty result, or no callback at all,
    // lists every branch.
    const QStringList allowed =
        m_allowedBranches ? codes(m_allowedBranches().join(QLatin1Char(','))) : QStringList();
    if (!allowed.isEmpty()) {
        QStringList marks;
        for (const QString &code : allowed) {
            // Allowed codes are bound as parameters instead of being quoted into the statement
            // text.
            marks << QStringLiteral("?");
            binds << code;
        }
        sql += QStringLiteral(" WHERE SUBEKODU IN (") + marks.join(QLatin1Char(','))
               + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY SUBEKODU");
    return PickCodes(sql, list, binds);
}
