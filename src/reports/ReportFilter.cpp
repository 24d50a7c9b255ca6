/*
 * Turns the report dialog's condition rows, extra conditions, sort field and group field into the
 * statement that runs. build prepares the definition's statement and, for each row, resolves the
 * field, gets its type and writes its values through literal. It then joins the extra conditions,
 * puts the filter after each WHERE and rebuilds the ORDER BY. dateLiteral must be set before build
 * is called, because dates and BUGUN go through it.
 */
#include "reports/ReportFilter.h"

#include "data/SqlLiteral.h"
#include "data/SqlText.h"
#include "reports/ReportDefinition.h"

#include <QRegularExpression>

namespace {

bool identifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Positions of `word` in `sql` outside single-quoted texts, case-insensitively.
QList<qsizetype> occurrencesOutsideTexts(const QString &sql, const QString &word)
{
    QList<qsizetype> found;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql.at(i) == QLatin1Char('\'')) {
            i = closingQuoteOf(sql, i);
            continue;
        }
        if (sql.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0)
            found << i;
    }
    return found;
}

// A leading AND or OR of the extra conditions joins them to the rows; with no rows before
// them it would leave "WHERE AND ...", which no database runs.
QString joinExtra(const QString &filter, const QString &extra)
{
    const QString typed = extra.trimmed();
    if (typed.isEmpty())
        return filter;
    static const QRegularExpression conjunction(
        QStringLiteral("^(AND|OR)\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = conjunction.match(typed);
    if (filter.isEmpty())
        return m.hasMatch() ? typed.mid(m.capturedLength()).trimmed() : typed;
    return filter + (m.hasMatch() ? QStringLiteral(" ") : QStringLiteral(" AND ")) + typed;
}

} // namespace

ReportFilter::FieldType ReportFilter::typeOf(const QString &layoutText, const QString &field)
{
    if (field.isEmpty())
        return FieldType::Text;
    // The test is a plain substring search, and ":N" is checked before ":D", so a field carrying
    // both suffixes counts as a number.
    if (layoutText.contains(field + QStringLiteral(":N")))
        return FieldType::Number;
    if (layoutText.contains(field + QStringLiteral(":D")))
        return FieldType::Date;
    return FieldType::Text;
}

QString ReportFilter::resolveField(const QString &sql, const QString &field)
{
    const QString name = field.trimmed();
    if (name.isEmpty())
        return name;
    const QString needle = QStringLiteral("AS ") + name;
    // For "SELECT A.KODU AS KOD, B.AD FROM T" and field "KOD", "AS KOD" is at 14, after a blank
    // and followed by ",". No comma precedes it and SELECT ends at 6, so the text from 6 to 14
    // trims to "A.KODU".
    for (const qsizetype at : occurrencesOutsideTexts(sql, needle)) {
        if (at == 0 || !sql.at(at - 1).isSpace())
            continue;
        const qsizetype end = at + needle.size();
        if (end < sql.size() && identifierChar(sql.at(end)))
            continue; // "AS KODU" is not "AS KOD"
        const qsizetype comma = sql.lastIndexOf(QLatin1Char(','), at - 1);
        const qsizetype select
            = sql.lastIndexOf(QLatin1String("SELECT"), at - 1, Qt::CaseInsensitive);
        // The expression starts after the nearer of the last comma and the last SELECT before the
        // alias. DISTINCT and all whitespace are then removed, so "ISNULL(X, 0)" is used as
        // "ISNULL(X,0)".
        const qsizetype start = qMax(comma + 1, select < 0 ? 0 : select + 6);
        QString expression = sql.mid(start, at - start).trimmed();
        static const QRegularExpression distinct(
            QStringLiteral("^DISTINCT\\s+"), QRegularExpression::CaseInsensitiveOption);
        expression.remove(distinct);
        expression.remove(QRegularExpression(QStringLiteral("\\s")));
        return expression.isEmpty() ? name : expression;
    }
    return name;
}

QStringList ReportFilter::groupedLayout(const QStringList &layout, const QString &field)
{
    QStringList out = layout;
    // Only the last line holding both braces is changed, because the loop stops there. A layout
    // without such a line comes back unchanged.
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        QString line = out.at(i);
        if (!line.contains(QLatin1Char('{')) || !line.contains(QLatin1Char('}')))
            continue;
        const qsizetype caret = line.indexOf(QLatin1Char('^'));
        if (caret >= 0)
            line.remove(caret, 1);
        qsizetype at = line.indexOf(field);
        // Only a match right after "[" counts, so for field "B" the line "{[^A] [B]}" becomes
        // "{[A] [^B]}". When no match is found, the caret is still removed.
        while (at >= 0 && (at == 0 || line.at(at - 1) != QLatin1Char('[')))
            at = line.indexOf(field, at + 1);
        if (at >= 0)
            line.insert(at, QLatin1Char('^'));
        out[i] = line;
        break;
    }
    return out;
}

QString ReportFilter::dayName(const QDate &date)
{
    static const char *names[] = { "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma",
        "Cumartesi", "Pazar" };
    // Qt numbers the days from Monday as 1, so index 0 is Monday. An invalid date gives an empty
    // text.
    return date.isValid() ? QString::fromUtf8(names[date.dayOfWeek() - 1]) : QString();
}

QDate ReportFilter::parseDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : { "dd.MM.yyyy", "d.M.yyyy", "dd/MM/yyyy", "d/M/yyyy",
             "yyyy-MM-dd", "dd.MM.yy", "d.M.yy", "ddMMyyyy" }) {
        QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) {
            if (QByteArray(format).endsWith("yy") && !QByteArray(format).endsWith("yyyy"))
                d = d.addYears(100); // "08" is 2008, not 1908
            return d;
        }
    }
    return {};
}

QString ReportFilter::withoutOrderBy(const QString &sql)
{
    const QList<qsizetype> found
        = occurrencesOutsideTexts(sql, QStringLiteral("ORDER BY"));
    // "SELECT * FROM T ORDER BY A" becomes "SELECT * FROM T". The two words are found only when
    // exactly one blank separates them.
    return found.isEmpty() ? sql : sql.left(found.last()).trimmed();
}

QString ReportFilter::browseSql(
    const QString &preparedSql, const QString &field, const QString &value, bool up)
{
    // With field KOD and up set, this picks the first row with KOD below the quoted value, ordered
    // by KOD DESC, which is the next smaller value. The inner ORDER BY is dropped so the outer one
    // alone decides which row TOP 1 returns.
    return QStringLiteral("SELECT TOP 1 %1 AS XYZALANI, * FROM (%2) AS TBL1 WHERE %1 %3 %4 "
                          "ORDER BY %1%5")
        .arg(field, withoutOrderBy(preparedSql), up ? QStringLiteral("<") : QStringLiteral(">"),
            SqlText::QuoteText(value), up ? QStringLiteral(" DESC") : QString());
}

Status ReportFilter::checkAccess(
    const QString &reportSql, const std::function<bool(const QString &)> &mayList)
{
    const QString upper = reportSql.toUpper();
    // These two words are checked on the upper-cased statement anywhere in it, column names
    // included. The words below match only in capitals.
    if (upper.contains(QLatin1String("USER")) || upper.contains(QLatin1String("CONFIG")))
        return Status::failure(QStringLiteral("Bu tablolarla rapor alinamaz"));
    // mayList is asked only when the statement holds the word, and the table refusal above comes
    // first.
    if ((reportSql.contains(QLatin1String("FOLYO")) || reportSql.contains(QLatin1String("DEPISL")))
        && !mayList(QStringLiteral("Folyo Islem Listesi")))
        return Status::failure(QStringLiteral("Folyo Islem Listesini Görme Yetkiniz Yok"));
    if (reportSql.contains(QLatin1String("GYR")) && !mayList(QStringLiteral("Gunluk Yonetim Raporu")))
        return Status::failure(QStringLiteral("Gunluk Yonetim Raporunu Görme Yetkiniz Yok"));
    return {};
}

Result<QString> ReportFilter::literal(
    FieldType type, const QString &field, const QString &value) const
{
    const QString v = value.trimmed();
    switch (type) {
    case FieldType::Number: {
        // Typed into a box, so checked rather than written into the statement as it stands.
        QString n = v;
        // A decimal comma is accepted, so "12,5" reads as 12.5, while "1.234,5" becomes "1.234.5"
        // and is refused.
        n.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = n.toDouble(&ok);
        if (!ok)
            return Result<QString>::failure(
                QStringLiteral("%1 : \"%2\" bir sayı değil").arg(field, value));
        return SqlText::NumberText(d);
    }
    case FieldType::Date: {
        if (v.compare(QLatin1String("BUGUN"), Qt::CaseInsensitive) == 0)
            return dateLiteral(programDate);
        const QDate d = parseDate(v);
        if (!d.isValid())
            return Result<QString>::failure(
                QStringLiteral("%1 : \"%2\" geçerli bir tarih değil (gg.aa.yyyy)").arg(field, value));
        return dateLiteral(d);
    }
    case FieldType::Text: return SqlText::QuoteText(value);
    }
    return SqlText::QuoteText(value);
}

Result<ReportFilter::Output> ReportFilter::build() const
{
    Output out;
    const QString programDateLiteral = dateLiteral(programDate);
    // The definition's statement is prepared alone: the typed values, already quoted, must
    // not be touched by its double-quote and wildcard rules.
    const QString reportSql = ReportDefinition::prepareSql(input.reportSql, programDateLiteral);

    QString filter;
    for (const Row &row : input.rows) {
        const bool hasFirst = !row.first.trimmed().isEmpty();
        const bool hasLast = !row.last.trimmed().isEmpty();
        if (row.field.trimmed().isEmpty() || (!hasFirst && !hasLast))
            continue;
        const FieldType type = typeOf(input.layoutText, row.field);
        QString condition = resolveField(input.reportSql, row.field);
        if (hasFirst && hasLast) {
            const Result<QString> a = literal(type, row.field, row.first);
            const Result<QString> b = literal(type, row.field, row.last);
            if (!a)
                return Result<Output>::failure(a.error());
            if (!b)
                return Result<Output>::failure(b.error());
            // Two values give a range. A first value alone gives ">=" and a last value alone gives
            // "<=". Field KOD with first "A" and no last gives KOD >= followed by the quoted A.
            condition += QStringLiteral(" BETWEEN ") + *a + QStringLiteral(" AND ") + *b;
        } else {
            const Result<QString> a = literal(type, row.field, hasFirst ? row.first : row.last);
            if (!a)
                return Result<Output>::failure(a.error());
            condition += (hasFirst ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) + *a;
        }
        // A row's orJoin joins it to the condition before it, so the first row's choice has no
        // effect.
        if (!filter.isEmpty())
            filter += row.orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        filter += condition;
        if (out.conditionText.isEmpty())
            out.conditionText = QStringLiteral(" Koşullar : ");
        out.conditionText += row.field + QStringLiteral(": ") + row.first + QStringLiteral(" .. ")
            + row.last + QStringLiteral(", ");
    }
    filter = joinExtra(filter,
        ReportDefinition::prepareSql(input.extraConditions, programDateLiteral));
    out.filter = filter;

    // Only the WHERE words of the definition itself receive the filter.
    QString sql = ReportDefinition::addConditions(reportSql, filter);

    out.orderBy = input.orderBy.trimmed();
    const QString group = input.groupBy.trimmed();
    // The group field goes first in the sort unless it is already one of the sort fields. Sort
    // "TARIH" with group "KOD" gives "KOD,TARIH", while "TARIH,KOD" stays as it is.
    if (!group.isEmpty()) {
        const QStringList current = out.orderBy.split(QLatin1Char(','), Qt::SkipEmptyParts);
        bool holds = false;
        for (const QString &f : current)
            holds = holds || f.trimmed() == group;
        if (!holds)
            out.orderBy = out.orderBy.isEmpty() ? group : group + QLatin1Char(',') + out.orderBy;
    }
    if (!out.orderBy.isEmpty()) {
        QStringList fields;
        for (const QString &f : out.orderBy.split(QLatin1Char(','), Qt::SkipEmptyParts))
            fields << resolveField(input.reportSql, f);
        // Each sort field is resolved to its expression, and any ORDER BY already in the statement
        // is replaced.
        sql = withoutOrderBy(sql) + QStringLiteral(" ORDER BY ") + fields.join(QLatin1Char(','));
    }
    out.sql = sql;
    return out;
}
