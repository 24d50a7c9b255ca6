#pragma once

#include "forms/FormDefinition.h"

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

// What the field chooser and the column choosers make of the person's choice: the SELECT
// of a report, and the list columns written into an older screen's definition file.
namespace FieldChoice {

// "SELECT " + fields joined with "," (a trailing comma becomes a blank) or "*", " FROM "
// table " WHERE 1=1 ", and " ORDER BY " + sort when there is one. The WHERE 1=1 leaves room
// for the report dialog's conditions.
QString composeSelect(const QStringList &chosen, const QString &table, bool allFields,
                      const QString &sort);

// The fields the chooser offers: the dataset's fields without a column, in field order.
QStringList notChosen(const QStringList &fields, const QList<FormDefinition::Column> &columns);

// The first generation's rewrite: each chosen field its own caption, all of one width,
// (grid width - 40) / n.
QList<FormDefinition::Column> plainColumns(const QStringList &chosen, int gridWidth);

// The later generation's rewrite: a column keeps its caption, a new one takes its display
// label; every column but the last (grid width - 39) / d wide, d = n or 20 past 15
// columns, and the last the rest of the grid, at least kMinimumWidth.
QList<FormDefinition::Column> captionedColumns(const QStringList &chosen,
                                               const QList<FormDefinition::Column> &current,
                                               const std::function<QString(const QString &)> &label,
                                               int gridWidth);
constexpr int kMinimumWidth = 30;

} // namespace FieldChoice
