#pragma once

#include "data/Result.h"

#include <QString>
#include <QVariant>

// The records a report walks through, read forward only so that a report over a million
// calls keeps its memory flat. Field names compare without regard to letter case (the
// server hands them back in lower case).
class ReportRows
{
public:
    virtual ~ReportRows() = default;

    // Moves to the next record (the first one on the first call); false after the last.
    virtual bool next() = 0;
    // The index of the current record; -1 before the first; after the last, the count read.
    virtual int row() const = 0;
    virtual bool atEnd() const = 0;
    // Back before the first record; a query runs again. A report needs this only when it
    // walks the same records twice.
    virtual Status rewind() = 0;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    // The value at the current record; invalid (null) when there is none.
    virtual QVariant value(int index) const = 0;
    // A number the report may total: whole numbers and floating point. Text is never one,
    // even when it holds digits (a dialled number stays text).
    virtual bool isNumeric(int index) const { return isNumericValue(index, value(index)); }
    // The same for a value already read from the current record.
    virtual bool isNumericValue(int index, const QVariant &value) const;
    // Amounts in a currency: the field's name carries "$" or "€".
    virtual bool isCurrency(int index) const;
    // The width of a text field as its table declares it; -1 when it is not known.
    virtual int fieldWidth(int) const { return -1; }
    // The person stopped the walk: the records read are not all, and nothing may be written
    // as if they were.
    virtual bool cancelled() const { return false; }

    bool onRecord() const { return row() >= 0 && !atEnd(); }
    // -1 when there is no such field.
    int indexOf(const QString &name) const;
};
