#include "data/SqlTraceMask.h"

#include "data/SqlLiteral.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kMask = QStringLiteral("'***'");

struct Span
{
    qsizetype start; // the opening quote
    qsizetype end; // one past the closing quote
};

// The quoted literals of the statement; quoted identifiers ("..." and [...]) are skipped so
// that a quote inside one does not start a literal. An unclosed literal runs to the end.
QList<Span> literals(const QString &sql)
{
    QList<Span> out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype j = closingQuoteOf(sql, i);
            out << Span { i, qMin(j + 1, n) };
            i = j + 1;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('"') ? QLatin1Char('"') : QLatin1Char(']');
            const qsizetype j = sql.indexOf(close, i + 1);
            i = j < 0 ? n : j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

QString bareName(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    return name.section(QLatin1Char('.'), -1).toUpper();
}

// Every password key has "şifre" in its name; matching the stem also catches the keys of
// the other modules and the upper-case spellings a user may write.
bool mentionsPasswordKey(const QString &sql)
{
    static const QRegularExpression stem(
        QStringLiteral("[sşSŞ][iıİI]FRE"), QRegularExpression::CaseInsensitiveOption);
    return stem.match(sql).hasMatch();
}

bool secretColumn(const QString &column, bool passwordKey)
{
    const QString name = bareName(column);
    return name == QLatin1String("SIFRESI") || (passwordKey && name == QLatin1String("VALUESTR"));
}

// The column a literal is compared with or assigned to, from the text just before it.
QString columnBefore(const QString &sql, qsizetype literalStart)
{
    static const QRegularExpression before(
        QStringLiteral("(\\[[^\\]]+\\]|\"[^\"]+\"|[\\w.]+)\\s*(=|<>|!=|\\bLIKE)\\s*N?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // A column name and its operator are short; looking further back only costs time.
    const qsizetype from = qMax<qsizetype>(0, literalStart - 160);
    const QRegularExpressionMatch m = before.match(sql.mid(from, literalStart - from));
    return m.hasMatch() ? m.captured(1) : QString();
}

// INSERT INTO t (c1,c2,...) VALUES (v1,v2,...)[,(...)]: the literals standing at the places
// of secret columns.
QList<Span> insertedSecrets(const QString &sql, const QList<Span> &spans, bool passwordKey)
{
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+\\S+?\\s*\\(([^)]*)\\)\\s*VALUES\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insert.match(sql);
    if (!m.hasMatch())
        return {};
    QList<bool> secret;
    bool any = false;
    for (const QString &column : m.captured(1).split(QLatin1Char(','))) {
        secret << secretColumn(column, passwordKey);
        any = any || secret.last();
    }
    if (!any)
        return {};

    QList<Span> out;
    int depth = 0;
    int place = 0;
    qsizetype i = m.capturedEnd();
    qsizetype next = 0; // the next literal to look at
    while (i < sql.size()) {
        while (next < spans.size() && spans[next].end <= i)
            ++next;
        if (next < spans.size() && spans[next].start == i) {
            const Span s = spans[next];
            if (depth == 1 && place < secret.size() && secret[place])
                out << s;
            i = s.end;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == QLatin1Char('(')) {
            if (++depth == 1)
                place = 0;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 1) {
            ++place;
        }
        ++i;
    }
    return out;
}

} // namespace

QString SqlTraceMask(const QString &statement)
{
    const QList<Span> spans = literals(statement);
    if (spans.isEmpty())
        return statement;
    const bool passwordKey = mentionsPasswordKey(statement);
    QList<Span> secret = insertedSecrets(statement, spans, passwordKey);
    for (const Span &s : spans)
        if (secretColumn(columnBefore(statement, s.start), passwordKey))
            secret << s;
    if (secret.isEmpty())
        return statement;
    std::sort(secret.begin(), secret.end(),
        [](const Span &a, const Span &b) { return a.start > b.start; });
    QString out = statement;
    qsizetype done = out.size() + 1;
    for (const Span &s : secret) {
        if (s.start >= done)
            continue; // the same literal found by both rules
        out.replace(s.start, s.end - s.start, kMask);
        done = s.start;
    }
    return out;
}
