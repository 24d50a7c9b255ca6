/*
 * Turns filter-row text into a ColumnFilter, an operator with values already read as the column's
 * type, and builds such text back for the operator drop-down and for a picked value. parse handles
 * the blank tests, a leading operator and "a~b" ranges, and passes each value to readValue.
 * readValue reads dates and times by trying fixed format lists in order. Errors come back as
 * Result failures whose Turkish message quotes the typed text.
 */
#include "forms/ColumnFilter.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <array>
#include <utility>

namespace {

bool isText(ColumnType type)
{
    return type == ColumnType::Text || type == ColumnType::Memo;
}

QDate readDate(const QString &text)
{
    for (const char *format :
        { "dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy", "dd.MM.yy" }) {
        QDate d = QDate::fromString(text, QLatin1String(format));
        // The first format that gives a valid date wins. A two-digit year that comes out before
        // 1950 moves up a century, so a 1930 reading becomes 2030 while a 1975 one stays.
        if (d.isValid()) {
            if (QLatin1String(format).endsWith(QLatin1String(".yy")) && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QTime readTime(const QString &text)
{
    for (const char *format : { "HH:mm", "H:mm", "HH:mm:ss", "H:mm:ss" }) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return {};
}

} // namespace

QString ColumnFilter::sqlOperator(Op op)
{
    switch (op) {
    case Op::Equal: return QStringLiteral("=");
    case Op::NotEqual: return QStringLiteral("<>");
    case Op::Less: return QStringLiteral("<");
    case Op::Greater: return QStringLiteral(">");
    case Op::LessEqual: return QStringLiteral("<=");
    case Op::GreaterEqual: return QStringLiteral(">=");
    case Op::Like: return QStringLiteral("LIKE");
    case Op::Between: return QStringLiteral("BETWEEN");
    case Op::IsNull: return QStringLiteral("IS NULL");
    case Op::NotNull: return QStringLiteral("IS NOT NULL");
    case Op::None: break;
    }
    return {};
}

Result<QVariant> ColumnFilter::readValue(const QString &text, ColumnType type)
{
    const QString t = text.trimmed();
    switch (type) {
    case ColumnType::Text:
    // Text keeps the untrimmed input, so spaces around it stay part of the value; the other kinds
    // read the trimmed text.
    case ColumnType::Memo: return QVariant(text);
    case ColumnType::Identity:
    case ColumnType::Integer:
    case ColumnType::BigInt: {
        bool ok = false;
        // "007" reads as 7, while "7.0" and an empty text are refused.
        const qlonglong n = t.toLongLong(&ok);
        if (ok)
            return QVariant(n);
        return Result<QVariant>::failure(t + QStringLiteral(" bir tam sayı değil"));
    }
    case ColumnType::Float: {
        // Either separator is taken: the workstation's comma or the SQL point.
        bool ok = false;
        // "3,5" and "3.5" both become 3.5. Text with both separators, such as "1.234,5", turns
        // into two points and is refused.
        const double d
            = QLocale::c().toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        if (ok)
            return QVariant(d);
        return Result<QVariant>::failure(t + QStringLiteral(" bir sayı değil"));
    }
    case ColumnType::Bool: {
        const QString u = t.toUpper();
        // Matching is done on the upper-cased text, so "evet" and "yes" give 1 and "no" gives 0;
        // "-1" also counts as yes.
        static const std::array<const char *, 6> yes { "1", "-1", "TRUE", "EVET", "E", "YES" };
        static const std::array<const char *, 5> no { "0", "FALSE", "HAYIR", "H", "NO" };
        for (const char *w : yes)
            if (u == QLatin1String(w))
                return QVariant(1);
        for (const char *w : no)
            if (u == QLatin1String(w))
                return QVariant(0);
        return Result<QVariant>::failure(t + QStringLiteral(" Evet/Hayır değeri değil"));
    }
    case ColumnType::Date: {
        const QDate d = readDate(t);
        if (d.isValid())
            return QVariant(d);
        return Result<QVariant>::failure(t + QStringLiteral(" geçerli bir tarih değil"));
    }
    case ColumnType::DateTime: {
        // The date is the text up to the first blank and the time is the rest. With no blank the
        // time is midnight, so a day followed by "14:30" gets 14:30 and a bare day gets 00:00.
        const int blank = t.indexOf(QLatin1Char(' '));
        const QDate d = readDate(blank < 0 ? t : t.left(blank));
        const QTime time = blank < 0 ? QTime(0, 0) : readTime(t.mid(blank + 1).trimmed());
        if (d.isValid() && time.isValid())
            return QVariant(QDateTime(d, time));
        return Result<QVariant>::failure(t + QStringLiteral(" geçerli bir tarih değil"));
    }
    case ColumnType::Time: {
        const QTime time = readTime(t);
        if (time.isValid())
            return QVariant(time);
        return Result<QVariant>::failure(t + QStringLiteral(" geçerli bir saat değil"));
    }
    case ColumnType::Blob: break;
    }
    return Result<QVariant>::failure(QStringLiteral("Bu kolonda filitre yapılamaz"));
}

QString ColumnFilter::withOperator(const QString &typed, const QString &op)
{
    // The blank tests replace the whole text, since they take no value.
    if (op.endsWith(QLatin1String("NULL")))
        return op;
    QString rest = typed.trimmed();
    const QString upper = rest.toUpper();
    // A blank test typed earlier is dropped, so choosing "<" after "=NULL" leaves just "<".
    if (upper == QLatin1String("=NULL") || upper == QLatin1String("<>NULL")
        || upper == QLatin1String("!=NULL"))
        rest.clear();
    // Only the first operator is stripped, longest first, and any "%" at either end goes too. ">=
    // 5" with "<" gives "<5"; "AB%" with "%" gives "%AB%", and with "" it gives "AB".
    for (const char *text : { ">=", "<=", "<>", "!=", "=", "<", ">" }) {
        if (rest.startsWith(QLatin1String(text))) {
            rest = rest.mid(int(qstrlen(text))).trimmed();
            break;
        }
    }
    while (rest.startsWith(QLatin1Char('%')))
        rest.remove(0, 1);
    while (rest.endsWith(QLatin1Char('%')))
        rest.chop(1);
    if (op == QLatin1String("%"))
        return QLatin1Char('%') + rest + QLatin1Char('%');
    return op + rest;
}

QString ColumnFilter::exactText(const QVariant &value, ColumnType type)
{
    // A null value, or empty text in a text column, becomes "=NULL", which parse reads as the
    // IsNull test.
    if (value.isNull() || (isText(type) && value.toString().isEmpty()))
        return QStringLiteral("=NULL");
    switch (type) {
    // Each text uses a form that readDate, readTime or readValue accepts, so parse can read the
    // picked value back. A Bool's 5 becomes "=1" and a Float keeps 15 significant digits.
    case ColumnType::Date: return QLatin1Char('=') + value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case ColumnType::DateTime:
        return QLatin1Char('=')
            + value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case ColumnType::Time: return QLatin1Char('=') + value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case ColumnType::Bool: return QLatin1Char('=') + QString::number(value.toInt() ? 1 : 0);
    case ColumnType::Float: return QLatin1Char('=') + QString::number(value.toDouble(), 'g', 15);
    default: return QLatin1Char('=') + value.toString();
    }
}

Result<ColumnFilter> ColumnFilter::parse(const QString &typed, ColumnType type)
{
    const QString t = typed.trimmed();
    const QString upper = t.toUpper();
    if (t.isEmpty())
        return ColumnFilter {};
    // The blank tests come before the Blob refusal, so a Blob column can still be filtered for
    // blank or not blank.
    if (t == QLatin1String("=") || upper == QLatin1String("=NULL"))
        return ColumnFilter { Op::IsNull, {} };
    if (t == QLatin1String("<>") || t == QLatin1String("!=") || upper == QLatin1String("<>NULL")
        || upper == QLatin1String("!=NULL"))
        return ColumnFilter { Op::NotNull, {} };
    if (type == ColumnType::Blob)
        return Result<ColumnFilter>::failure(QStringLiteral("Bu kolonda filitre yapılamaz"));

    // Longer operators first, so "<=" is not read as "<" followed by "=".
    static const std::array<std::pair<const char *, Op>, 7> operators { {
        { ">=", Op::GreaterEqual },
        { "<=", Op::LessEqual },
        { "<>", Op::NotEqual },
        { "!=", Op::NotEqual },
        { "=", Op::Equal },
        { "<", Op::Less },
        { ">", Op::Greater },
    } };
    ColumnFilter f;
    QString rest = t;
    for (const auto &[text, op] : operators) {
        if (t.startsWith(QLatin1String(text))) {
            f.op = op;
            rest = t.mid(int(qstrlen(text))).trimmed();
            break;
        }
    }

    // A day typed without an hour for a column that holds the hour too means the whole day.
    const auto dayOnly = [type](const QString &text) {
        return type == ColumnType::DateTime && !text.trimmed().contains(QLatin1Char(' '));
    };
    const auto endOfDay = [](const QVariant &v) {
        return QVariant(QDateTime(v.toDateTime().date(), QTime(23, 59, 59)));
    };

    const int tilde = rest.indexOf(QLatin1Char('~'));
    // A range needs no leading operator and a "~" with text on both sides. "10~20" gives Between
    // 10 and 20, while "~20" or "10~" falls through to the single-value rules.
    if (f.op == Op::None && tilde > 0 && tilde < rest.size() - 1) {
        const auto from = readValue(rest.left(tilde).trimmed(), type);
        const auto to = readValue(rest.mid(tilde + 1).trimmed(), type);
        if (!from)
            return Result<ColumnFilter>::failure(from.error());
        if (!to)
            return Result<ColumnFilter>::failure(to.error());
        return ColumnFilter { Op::Between,
            { *from, dayOnly(rest.mid(tilde + 1)) ? endOfDay(*to) : *to } };
    }
    // An operator with nothing after it, such as ">", is refused.
    if (rest.isEmpty())
        return Result<ColumnFilter>::failure(t + QStringLiteral(" : değer yazılmamış"));

    if (f.op == Op::None) {
        if (isText(type)) {
            // Plain text is a prefix; a leading "%" asks for the text anywhere, so the
            // closing "%" is added; any other pattern the user wrote stays as written.
            QString pattern = rest;
            // "AB" becomes "AB%" and "%AB" becomes "%AB%", while "AB%" and "A%B" are used as
            // typed.
            if (!rest.contains(QLatin1Char('%')))
                pattern += QLatin1Char('%');
            else if (rest.startsWith(QLatin1Char('%')) && !rest.endsWith(QLatin1Char('%')))
                pattern += QLatin1Char('%');
            return ColumnFilter { Op::Like, { pattern } };
        }
        f.op = Op::Equal;
    }
    const auto value = readValue(rest, type);
    if (!value)
        return Result<ColumnFilter>::failure(value.error());
    // Midnight in a time column means "no time given", as the filter row always did.
    if (type == ColumnType::Time && value->toTime() == QTime(0, 0))
        return ColumnFilter {};
    if (dayOnly(rest)) {
        // A bare day with "=" covers that whole day. With "<=" the range reaches 23:59:59, and
        // with ">" it starts after that, from the next day. "<" and ">=" keep midnight, which is
        // already the day's edge.
        if (f.op == Op::Equal)
            return ColumnFilter { Op::Between, { *value, endOfDay(*value) } };
        if (f.op == Op::LessEqual || f.op == Op::Greater) {
            f.values = { endOfDay(*value) };
            return f;
        }
    }
    f.values = { *value };
    return f;
}
