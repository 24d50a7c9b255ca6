/*
 * Recognises the expression forms of layout texts by plain bracket scanning and two anchored,
 * case-insensitive regular expressions.
 */
#include "reports/layout/LayoutExpression.h"

#include <QRegularExpression>

QList<LayoutExpression::Part> LayoutExpression::split(const QString &text)
{
    QList<Part> parts;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        // e.g. "Total: [SUM(<frDB."F">)] TL" gives "Total: ", the expression SUM(<frDB."F">) and "
        // TL"; from an unmatched "[" onward the text stays one literal.
        const qsizetype open = text.indexOf(QLatin1Char('['), i);
        if (open < 0)
            break;
        // Brackets nest inside an expression only as SUM's angle-bracketed argument, so the
        // expression ends at the first "]" after the "[".
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        literal += text.mid(i, open - i);
        if (!literal.isEmpty())
            parts.append({ false, literal });
        literal.clear();
        parts.append({ true, text.mid(open + 1, close - open - 1) });
        i = close + 1;
    }
    literal += text.mid(i);
    if (!literal.isEmpty())
        parts.append({ false, literal });
    return parts;
}

bool LayoutExpression::fieldReference(const QString &expression, QString *dataset, QString *field)
{
    // The set must be frDB with at most one digit, in any case; the field stops before any quote
    // or angle bracket, so <frDB."Ad"> gives frDB and Ad.
    static const QRegularExpression re(
        QStringLiteral("^\\s*<?\\s*(frDB\\d?)\\s*\\.\\s*\"?([^\"<>]+?)\"?\\s*>?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(expression);
    if (!m.hasMatch())
        return false;
    *dataset = m.captured(1);
    *field = m.captured(2).trimmed();
    return !field->isEmpty();
}

bool LayoutExpression::sum(const QString &expression, QString *inner, QString *band)
{
    // The inner part is either a whole angle-bracketed text, which may hold commas, or anything up
    // to the first comma or parenthesis; a third argument is accepted and dropped.
    static const QRegularExpression re(
        QStringLiteral("^\\s*SUM\\s*\\(\\s*(<[^>]*>|[^,)]*)\\s*(?:,\\s*([A-Za-z0-9_]+)\\s*)?"
                       "(?:,[^)]*)?\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(expression);
    if (!m.hasMatch())
        return false;
    *inner = m.captured(1).trimmed();
    *band = m.captured(2);
    return !inner->isEmpty();
}
