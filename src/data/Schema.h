#pragma once

#include "data/Result.h"
#include "data/SchemaTypes.h"

#include <QList>

class QSqlDatabase;
class Dialect;

// Every table the program and the hotel system share, described once for both engines.
namespace Schema {

const QList<TableDef> &tables();
const QList<ViewDef> &views();
// Look-up ignoring letter case; nullptr when the table is not ours.
const TableDef *table(const QString &name);

// Creates every missing table, index and view; existing ones are left as they are.
Status create(QSqlDatabase &db, const Dialect &dialect);

} // namespace Schema
