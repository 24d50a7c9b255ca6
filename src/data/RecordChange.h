#pragma once

#include "data/SchemaTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

// What a dataset hands to record history for every row it inserts, changes or deletes.
// It is handed over once the database has taken the change, so a refused write leaves no
// history and the key of a new row is the one the database gave it.
struct RecordChange
{
    enum class Kind { Insert, Edit, Delete };

    struct Field
    {
        QString name;
        ColumnType type = ColumnType::Text;
        QVariant oldValue; // null for an insert
        QVariant newValue; // the deleted values for a delete
        bool changed() const
        {
            if (oldValue.isNull() || newValue.isNull())
                return oldValue.isNull() != newValue.isNull();
            return oldValue != newValue;
        }
    };

    Kind kind = Kind::Edit;
    QString table; // TableNameFind of the dataset
    QVariant key;  // the first field's value: the record number
    QList<Field> fields;

    // False for an edit that changed nothing.
    bool hasChanges() const
    {
        if (kind != Kind::Edit)
            return true;
        for (const Field &f : fields)
            if (f.changed())
                return true;
        return false;
    }
};
