#pragma once

#include "data/Result.h"
#include "data/SchemaTypes.h"

#include <QList>
#include <QString>

class QSqlDatabase;
class Dialect;
class TDDSet;

// A table's columns as the database itself has them (kinds and text widths), for tables the
// program does not describe, and the adding of columns a dataset needs.
namespace TableColumns {

// Empty when the table does not exist.
QList<ColumnDef> read(const QSqlDatabase &db, const Dialect &dialect, const QString &table);
// The kind of a declared column type such as "VARCHAR(20)" or "character varying".
ColumnType typeOf(const QString &declaredType);

} // namespace TableColumns

// Adds to the dataset's table every field of the dataset that the table lacks, creating the
// table first when it is missing, then opens the dataset. The fields are the dataset's
// declared field definitions, or the fields of its last open when it declares none.
Status EnsureTableColumns(TDDSet &dataset);
