#pragma once

#include "data/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class ReportRows;

// The records of a report query as a chart reads them: every field with its kind, every
// row in memory. Number fields give the values, the others the categories.
class ChartData
{
public:
    struct Field
    {
        QString name;
        bool numeric = false;
        bool dateTime = false; // dates and instants: a bar chart over time
    };
    struct Point
    {
        QVariant category;
        double value = 0;
    };

    // Reads every record (the query is re-run from its start when it was read before).
    static Result<ChartData> read(ReportRows &rows);
    // The summary of the query: the value summed per category.
    static QString summarySql(const QString &sql, const QString &category, const QString &value);

    QStringList categoryFields() const;
    QStringList valueFields() const;
    const Field *field(const QString &name) const;
    // The points of a category and a value field: by category ascending for dates, by value
    // ascending otherwise.
    QList<Point> points(const QString &category, const QString &value) const;

    QList<Field> fields;
    QList<QVariantList> rows;
};
