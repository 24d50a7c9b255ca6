/*
 * Turns a placeholder into text, either from the current record or from the run's context.
 * column() resolves a field once per walk and notes from its name whether it is currency or clock.
 * field() then reads the current record and writes it as a clock, a number or plain text. header()
 * tries the special names first and falls back to the field. The object keeps a reference to the
 * context, which must outlive it.
 */
#include "reports/ReportValues.h"

#include "reports/AmountInWords.h"
#include "reports/ReportContext.h"
#include "reports/ReportNumber.h"
#include "reports/ReportRows.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

// Any field whose name contains SAAT or TIME in any letter case, for example "GirisSaati", is
// written as a clock.
bool isClockName(const QString &name)
{
    return name.contains(QLatin1String("SAAT"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("TIME"), Qt::CaseInsensitive);
}

// "HH:MM": the clock of a date-time, else the five characters around the first ":".
QString clockText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("HH:mm"));
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm"));
    const QString s = v.toString();
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    // Text takes two characters before the first colon and two after: "at 14:35:10" has its colon
    // at 5, so mid(3, 5) gives "14:35". A colon within the first two characters starts the cut at
    // 0, and text without a colon is returned whole.
    return colon < 0 ? s : s.mid(qMax<qsizetype>(0, colon - 2), 5);
}

} // namespace

int ReportValues::fieldIndex(const ReportRows &rows, const ReportPlaceholder &p)
{
    // A position past the field count gives -1, with no fallback to the name.
    if (p.fieldPosition >= 0)
        return p.fieldPosition < rows.fieldCount() ? p.fieldPosition : -1;
    return rows.indexOf(p.name);
}

ReportValues::Column ReportValues::column(const ReportRows &rows, const ReportPlaceholder &p)
{
    Column c;
    c.index = fieldIndex(rows, p);
    if (c.index >= 0) {
        c.currency = rows.isCurrency(c.index);
        c.clock = isClockName(rows.fieldName(c.index));
    }
    return c;
}

QString ReportValues::plain(const QVariant &v) const
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(m_context.dateFormat);
    case QMetaType::QTime: return v.toTime().toString(m_context.timeFormat);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight prints as a date alone, without the time.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(m_context.dateFormat);
        return dt.date().toString(m_context.dateFormat) + QLatin1Char(' ')
            + dt.time().toString(m_context.timeFormat);
    }
    default: return v.toString();
    }
}

QString ReportValues::number(double value, const ReportPlaceholder &p, bool currency) const
{
    // A currency column with 0 decimals is written with 2; any other column with 0 gets none.
    const int decimals = (currency && p.decimals == 0) ? 2 : p.decimals;
    return ReportNumber::formatNumber(value * p.scale, decimals, m_context.locale);
}

QString ReportValues::balance(double value, const ReportPlaceholder &p) const
{
    // The sign is judged on the scaled value rounded to 2 decimals, so a remainder that rounds to
    // zero gets " (-)".
    const double shown = ReportNumber::round(value * p.scale, 2);
    const QString suffix = shown > 0 ? QStringLiteral(" (B)")
        : shown < 0                  ? QStringLiteral(" (A)")
                                     : QStringLiteral(" (-)");
    return ReportNumber::formatNumber(value * p.scale, 2, m_context.locale) + suffix;
}

ReportValues::Value ReportValues::field(
    const ReportRows &rows, const Column &column, const ReportPlaceholder &p) const
{
    Value out;
    const QVariant v = rows.value(column.index);
    if (v.isNull())
        return out;
    out.currency = column.currency;
    if (rows.isNumericValue(column.index, v)) {
        bool ok = false;
        out.number = v.toDouble(&ok);
        out.numeric = ok;
    }
    // Clock wins over number: a numeric clock field shows as HH:MM but its Value stays numeric, so
    // it still counts.
    if (column.clock)
        out.text = clockText(v);
    else if (out.numeric)
        out.text = number(out.number, p, out.currency);
    else
        out.text = plain(v);
    return out;
}

QString ReportValues::header(const ReportRows *rows, const ReportPlaceholder &p) const
{
    const QString &name = p.name;
    // Special names are matched before any field lookup, so a field named like one of them never
    // shows through header(); only UNVAN1 and VARNELO ignore case.
    if (name == QLatin1String("PYETKILI"))
        return m_context.userCode;
    if (name == QLatin1String("GTARIH"))
        return m_context.currentDateTime().date().toString(m_context.dateFormat);
    if (name == QLatin1String("BUGUN"))
        return m_context.programDate.toString(m_context.dateFormat);
    if (name.startsWith(QLatin1String("BUGUN+"))) {
        bool ok = false;
        // "BUGUN+7" gives the program date plus 7 days and "BUGUN+-2" two days back; "BUGUN+x"
        // does not parse and falls through to the field lookup.
        const int days = name.mid(6).toInt(&ok);
        if (ok)
            return m_context.programDate.addDays(days).toString(m_context.dateFormat);
    }
    if (name == QLatin1String("BUSAAT"))
        return m_context.currentDateTime().time().toString(m_context.timeFormat);
    if (name == QLatin1String("FILITRE"))
        return {};
    if (name.compare(QLatin1String("UNVAN1"), Qt::CaseInsensitive) == 0)
        return {}; // this system keeps no first title line
    if (name == QLatin1String("UNVAN2"))
        return m_context.settings.title2;
    if (name.compare(QLatin1String("VARNELO"), Qt::CaseInsensitive) == 0)
        return m_context.settings.heading;

    const Column c = rows ? column(*rows, p) : Column();
    if (c.index < 0)
        return QStringLiteral("UNDEFINED");
    if (p.inWords()) {
        const QVariant v = rows->value(c.index);
        return v.isNull()
            ? QString()
            : AmountInWords::WrittenAmount(v.toDouble() * p.scale, m_context.translate);
    }
    return field(*rows, c, p).text;
}
