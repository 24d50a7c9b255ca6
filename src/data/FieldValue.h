#pragma once

#include "data/Result.h"
#include "data/SchemaTypes.h"

#include <QMetaType>
#include <QVariant>

// One value type per field kind, whatever the engine hands back: whole numbers as qlonglong,
// Float as double, texts as QString, dates and times as QDate, QTime and QDateTime.
namespace FieldValue {

QVariant fromDatabase(const QVariant &value, ColumnType type);
// A value put into a field; an empty text empties a field that is not text. The failure
// names the value that does not fit.
Result<QVariant> convert(const QVariant &value, ColumnType type);
// The kind of a result column the program does not describe.
ColumnType typeOf(QMetaType type);
QVariant zero(ColumnType type);

} // namespace FieldValue
