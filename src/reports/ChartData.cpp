/*
 * Loads a report query's whole result into memory for charts and hands out category/value points.
 * read takes each field's number kind from the first record and marks the fields whose values are
 * dates. It falls back to the bare field list when the query returns no records. The field lookup
 * and points match names without regard to case.
 */
#include "reports/ChartData.h"

#include "reports/ReportFilter.h"
#include "reports/ReportRows.h"

#include <QDateTime>

#include <algorithm>

Result<ChartData> ChartData::read(ReportRows &rows)
{
    // A row() of 0 or above means the rows were read before.
    if (rows.row() >= 0)
        if (Status s = rows.rewind(); !s)
            return Result<ChartData>::failure(s.error());
    ChartData data;
    bool first = true;
    while (rows.next()) {
        if (first) {
            // Types are known only once a record is read (SQLite).
            for (int i = 0; i < rows.fieldCount(); ++i)
                data.fields << Field { rows.fieldName(i), rows.isNumeric(i), false };
            first = false;
        }
        QVariantList record;
        for (int i = 0; i < rows.fieldCount(); ++i) {
            const QVariant v = rows.value(i);
            const int type = v.typeId();
            // A field is marked as a date once any record holds a date or an instant there, and
            // the mark is never cleared.
            if (type == QMetaType::QDate || type == QMetaType::QDateTime)
                data.fields[i].dateTime = true;
            record << v;
        }
        data.rows << record;
    }
    // With no records, the fields still come from the query, all marked as not dates.
    if (first)
        for (int i = 0; i < rows.fieldCount(); ++i)
            data.fields << Field { rows.fieldName(i), rows.isNumeric(i), false };
    return data;
}

QString ChartData::summarySql(const QString &sql, const QString &category, const QString &value)
{
    // The names go in unquoted, and the alias keeps the value's name. For example, category A and
    // value B give "SELECT A,SUM(B) AS B FROM (<sql without ORDER BY>) AS TBL1 GROUP BY A".
    return QStringLiteral("SELECT %1,SUM(%2) AS %2 FROM (%3) AS TBL1 GROUP BY %1")
        .arg(category, value, ReportFilter::withoutOrderBy(sql));
}

QStringList ChartData::categoryFields() const
{
    QStringList names;
    for (const Field &f : fields)
        if (!f.numeric)
            names << f.name;
    return names;
}

QStringList ChartData::valueFields() const
{
    QStringList names;
    for (const Field &f : fields)
        if (f.numeric)
            names << f.name;
    return names;
}

const ChartData::Field *ChartData::field(const QString &name) const
{
    for (const Field &f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QList<ChartData::Point> ChartData::points(const QString &category, const QString &value) const
{
    int c = -1;
    int v = -1;
    // When names repeat, the last match wins; the category and the value may be the same field.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(category, Qt::CaseInsensitive) == 0)
            c = i;
        if (fields.at(i).name.compare(value, Qt::CaseInsensitive) == 0)
            v = i;
    }
    QList<Point> out;
    if (c < 0 || v < 0)
        return out;
    for (const QVariantList &r : rows)
        out << Point { r.at(c), r.at(v).toDouble() };
    if (fields.at(c).dateTime)
        std::stable_sort(out.begin(), out.end(), [](const Point &a, const Point &b) {
            return a.category.toDateTime() < b.category.toDateTime();
        });
    else
        std::stable_sort(out.begin(), out.end(),
            [](const Point &a, const Point &b) { return a.value < b.value; });
    return out;
}
