/*
 * Turns the chooser's picked field names into a report SELECT and into column lists for a screen's
 * definition file. composeSelect only builds text, and notChosen filters fields by a
 * case-insensitive name match. The two column builders split the grid width among the chosen
 * fields; the later one also carries captions over from the columns already written.
 */
#include "forms/FieldChoice.h"

#include "data/Rounding.h"

#include <algorithm>

namespace FieldChoice {

QString composeSelect(const QStringList &chosen, const QString &table, bool allFields,
                      const QString &sort)
{
    // The fields were joined each with a comma behind it, and the last comma blanked.
    QString fields;
    if (allFields) {
        fields = QStringLiteral("*");
    } else {
        for (const QString &f : chosen)
            fields += f + QLatin1Char(',');
        // Only a non-empty list ends in a comma, so ADI and KODU give "ADI,KODU " and the
        // statement reads SELECT ADI,KODU  FROM.
        if (fields.endsWith(QLatin1Char(',')))
            fields[fields.size() - 1] = QLatin1Char(' ');
    }
    QString sql = QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + table
                  + QStringLiteral(" WHERE 1=1 ");
    // A sort made only of blanks adds no ORDER BY; any other sort is appended as given.
    if (!sort.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sort;
    return sql;
}

QStringList notChosen(const QStringList &fields, const QList<FormDefinition::Column> &columns)
{
    QStringList out;
    for (const QString &f : fields) {
        const bool shown = std::any_of(columns.cbegin(), columns.cend(), [&](const auto &c) {
            return c.field.compare(f, Qt::CaseInsensitive) == 0;
        });
        if (!shown)
            out << f;
    }
    return out;
}

QList<FormDefinition::Column> plainColumns(const QStringList &chosen, int gridWidth)
{
    // An empty choice divides by one instead of zero and still yields no columns. For 640 and
    // three fields, each column is (640 - 40) / 3 = 200 wide.
    const int n = chosen.isEmpty() ? 1 : int(chosen.size());
    const int width = int(RoundHalfEven(double(gridWidth - 40) / n));
    QList<FormDefinition::Column> out;
    for (const QString &f : chosen)
        out << FormDefinition::Column{f, f, width};
    return out;
}

QList<FormDefinition::Column> captionedColumns(const QStringList &chosen,
                                               const QList<FormDefinition::Column> &current,
                                               const std::function<QString(const QString &)> &label,
                                               int gridWidth)
{
    const int n = chosen.isEmpty() ? 1 : int(chosen.size());
    // Past 15 columns the divisor jumps to 20. For 800 and four fields, (800 - 39) / 4 = 190.25,
    // so each column is 190 wide.
    const int d = n > 15 ? 20 : n;
    const int width = int(RoundHalfEven(double(gridWidth - 39) / d));
    QList<FormDefinition::Column> out;
    int used = 0;
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        const QString &f = chosen.at(i);
        FormDefinition::Column c{f, label(f), width};
        // A field already among the columns keeps that column's spelling and caption; only its
        // width is new.
        for (const FormDefinition::Column &old : current)
            if (old.field.compare(f, Qt::CaseInsensitive) == 0)
                c = FormDefinition::Column{old.field, old.caption, width};
        // With four fields in 800, the first three use 570, so the last gets 800 - 45 - 570 = 185.
        if (i + 1 == chosen.size())
            // Other columns may already fill the grid; the last one stays usable.
            c.width = qMax(kMinimumWidth, gridWidth - 45 - used);
        used += c.width;
        out << c;
    }
    return out;
}

} // namespace FieldChoice
