#pragma once

#include "data/SchemaTypes.h"

#include <QString>

// One field of an open dataset: its name, its kind and, for text, the column width that
// values are cut to before they reach the database.
struct TDDField
{
    QString name;
    ColumnType type = ColumnType::Text;
    int width = 0;        // text columns only; 0: no known limit
    bool inTable = false; // a column of the dataset's table, so it is written on post

    bool isNumeric() const
    {
        return type == ColumnType::Integer || type == ColumnType::BigInt
               || type == ColumnType::Float || type == ColumnType::Bool;
    }
    bool isBlob() const { return type == ColumnType::Blob; }
};
