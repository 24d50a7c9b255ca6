/*
 * Parses the bracketed placeholders of a layout line and writes values back into their places.
 * find scans each "[" to the next "]" and hands that span to parse, which reads the modifier,
 * decimals, computed-column markers, scale and name from it. The start and width that parse
 * records are what fit and fitInto later use to cut, pad and align a value into exactly the
 * bracket's span. Which modifiers are recognised depends on whether the line is a header or a
 * detail line.
 */
#include "reports/ReportPlaceholder.h"

#include <algorithm>

namespace {

// A header line knows "%" but not "+", "|", "^" or "_", which only a detail line recognises.
bool headerModifier(QChar c)
{
    return QStringLiteral("$\u20AC~>:%").contains(c);
}

bool detailModifier(QChar c)
{
    return QStringLiteral("$\u20AC+~|>:^_").contains(c);
}

// The two characters at `at` as a column number; anything not a positive number, text past the end
// included, gives 0, so "03" gives 3 and "-1" or "ab" give 0.
int twoDigits(const QString &raw, int at)
{
    bool ok = false;
    const int n = raw.mid(at, 2).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

QList<ReportPlaceholder> ReportPlaceholder::find(const QString &line, Line role)
{
    QList<ReportPlaceholder> found;
    qsizetype from = 0;
    while (true) {
        // The scan resumes after each "]", so placeholders never nest: "[a[b]" is one placeholder
        // starting at 0, and an "[" with no later "]" ends the scan.
        const qsizetype open = line.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        found << parse(line.mid(open, close - open + 1), int(open), role);
        from = close + 1;
    }
    return found;
}

ReportPlaceholder ReportPlaceholder::parse(const QString &raw, int start, Line role)
{
    ReportPlaceholder p;
    p.start = start;
    p.width = int(raw.size());
    // "[]" has no modifier; in "[$]" the "$" is a modifier and the name is empty.
    const QChar m = raw.size() > 2 ? raw.at(1) : QChar();
    const bool isModifier
        = !m.isNull() && (role == Line::Header ? headerModifier(m) : detailModifier(m));
    QString rest = raw.mid(isModifier ? 2 : 1);
    rest.chop(1); // the "]"
    if (isModifier)
        p.modifier = m;

    // On a detail line "[~3AMOUNT]" gives 3 decimals and the name AMOUNT, while "[~XAMOUNT]" keeps
    // the name XAMOUNT with 0 decimals; on a header line the latter gives 2 decimals and the name
    // AMOUNT.
    const QChar third = raw.size() > 3 ? raw.at(2) : QChar();
    if (m == QLatin1Char('~') || (m == QLatin1Char('|') && role == Line::Detail)) {
        if (third.isDigit()) {
            p.decimals = third.digitValue();
            rest.remove(0, 1);
        } else if (role == Line::Header) {
            // A header line takes 2 decimals and drops the character; a detail line keeps it.
            p.decimals = 2;
            rest.remove(0, 1);
        }
    } else if (m == QLatin1Char('$') || m == QChar(0x20AC)) {
        p.decimals = 2;
    }
    if (isModifier) {
        if (QStringLiteral("$\u20AC+~|>").contains(m))
            p.align = Align::Right;
        else if (m == QLatin1Char(':'))
            p.align = Align::Centre;
    }

    // For "[+&03-05]": at is 3, leftColumn 3, op "-", rightColumn 5. For "[+&&03-05BA]": onTotals
    // is set, at is 4, the same columns are read one place later, and "BA" in the tail sets
    // balance.
    if (role == Line::Detail && third == QLatin1Char('#')) {
        p.recordNumber = true;
    } else if (role == Line::Detail && third == QLatin1Char('&')) {
        p.computed = true;
        p.onTotals = raw.size() > 3 && raw.at(3) == QLatin1Char('&');
        const int at = p.onTotals ? 4 : 3;
        p.leftColumn = twoDigits(raw, at);
        p.op = raw.size() > at + 2 ? raw.at(at + 2) : QChar();
        p.rightColumn = twoDigits(raw, at + 3);
        p.balance = raw.mid(at + 5).contains(QLatin1String("BA"));
    }

    // Only one scale applies, "*M" winning over "/M"; every occurrence of the chosen marker is
    // removed.
    if (rest.contains(QLatin1String("*M"))) {
        p.scale = 1000000.0;
        rest.remove(QLatin1String("*M"));
    } else if (rest.contains(QLatin1String("/M"))) {
        p.scale = 1.0 / 1000000.0;
        rest.remove(QLatin1String("/M"));
    }
    rest.remove(QLatin1Char(' '));
    // The type suffix (":N", ":D") is for the condition builder only.
    qsizetype colon;
    // Each ":" is removed with the character after it, so "AMT:N" leaves the name AMT.
    while ((colon = rest.indexOf(QLatin1Char(':'))) >= 0)
        rest.remove(colon, 2);
    p.name = rest;
    // ".4" gives field position 4; "." alone or ".x" stays a plain name with position -1.
    if (p.name.size() > 1 && p.name.at(0) == QLatin1Char('.')) {
        bool ok = false;
        const int position = p.name.mid(1).toInt(&ok);
        if (ok && position >= 0)
            p.fieldPosition = position;
    }
    return p;
}

bool ReportPlaceholder::showsTotal(Total total) const
{
    // "$", "+" and "~" columns appear on every total line, "€" on group and sub-group lines but
    // not the grand total, and any other column on none.
    if (modifier == QLatin1Char('$') || modifier == QLatin1Char('+')
        || modifier == QLatin1Char('~'))
        return true;
    return modifier == QChar(0x20AC) && total != Total::Grand;
}

QString ReportPlaceholder::fit(const QString &value) const
{
    return fit(value, width, align);
}

namespace {

// Writes the value cut and padded to `width` at `to`, which holds that many blanks.
void writeFitted(QChar *to, const QString &value, qsizetype width, ReportPlaceholder::Align align)
{
    const qsizetype kept = qMin(value.size(), width);
    const qsizetype free = width - kept;
    // Right alignment puts all free space in front; centre puts the larger half in front, so width
    // 6 and value "abc" leave 3 free with 2 in front.
    const qsizetype front = align == ReportPlaceholder::Align::Right ? free
        : align == ReportPlaceholder::Align::Centre                  ? (free + 1) / 2
                                                                     : 0;
    const QChar *from = value.constData();
    to += front;
    for (qsizetype i = 0; i < kept; ++i) {
        const QChar c = from[i];
        to[i] = (c == QLatin1Char('[') || c == QLatin1Char(']')) ? QLatin1Char(' ') : c;
    }
}

} // namespace

QString ReportPlaceholder::fit(const QString &value, int width, Align align)
{
    // Written into one string of the final width: a report fits every value of every record.
    QString out(width < 0 ? value.size() : width, QLatin1Char(' '));
    writeFitted(out.data(), value, out.size(), align);
    return out;
}

void ReportPlaceholder::fitInto(QString &line, const QString &value) const
{
    // When the span does not lie inside the line, writing through data() would go past its end, so
    // QString::replace is used instead.
    if (start < 0 || width <= 0 || start + width > line.size()) {
        line.replace(start, width, fit(value));
        return;
    }
    // Otherwise the span is blanked and written in place, with no new string made for the value.
    QChar *to = line.data() + start;
    std::fill_n(to, width, QLatin1Char(' '));
    writeFitted(to, value, width, align);
}
