#pragma once

#include "data/Result.h"
#include "data/TDDField.h"

#include <QList>
#include <QStringList>
#include <QVariant>

class TVarneloDB;

// The INSERT, UPDATE and DELETE of one dataset row; every value is bound.
namespace RowWriter {

struct Row
{
    QString table;
    QList<TDDField> fields; // the table's own columns only
    QVariantList oldValues; // as read: finds the row for an update or delete
    QVariantList newValues; // as posted
    // The table's key; empty: the row is found by all its values and exactly one of any
    // identical rows is changed.
    QStringList keyFields;
};

// The value the database gave the row's auto-increment field; null when it has none.
Result<QVariant> insert(TVarneloDB &db, const Row &row);
// Writes only the changed fields; nothing at all when none changed.
Status update(TVarneloDB &db, const Row &row);
Status remove(TVarneloDB &db, const Row &row);

} // namespace RowWriter
