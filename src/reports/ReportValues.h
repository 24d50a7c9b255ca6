#pragma once

#include "reports/ReportPlaceholder.h"

#include <QString>

struct ReportContext;
class ReportRows;

// The text of a field or special name for a placeholder, before it is fitted to the width.
class ReportValues
{
public:
    struct Value
    {
        QString text;
        bool numeric = false; // a number that is not empty: it counts in the totals
        double number = 0; // unscaled
        bool currency = false;
    };

    // A field of the records and what its name says of its values, told once for a walk.
    struct Column
    {
        int index = -1; // none: the records have no such field
        bool currency = false;
        bool clock = false; // written as "HH:MM"
    };

    explicit ReportValues(const ReportContext &context) : m_context(context) { }

    // The field at the current record, written as the placeholder asks.
    Value field(const ReportRows &rows, const Column &column, const ReportPlaceholder &p) const;
    // A header or footer line's value: the special names, else the field of that name,
    // else "UNDEFINED".
    QString header(const ReportRows *rows, const ReportPlaceholder &p) const;
    // A number scaled and written with the decimals the placeholder gives (2 for a currency
    // column where it gives 0).
    QString number(double value, const ReportPlaceholder &p, bool currency) const;
    // A computed column's "BA" form: 2 decimals and " (B)", " (-)" or " (A)".
    QString balance(double value, const ReportPlaceholder &p) const;

    // Resolves ".N" or the name; -1 when the records have no such field.
    static int fieldIndex(const ReportRows &rows, const ReportPlaceholder &p);
    static Column column(const ReportRows &rows, const ReportPlaceholder &p);

private:
    QString plain(const QVariant &value) const;
    const ReportContext &m_context;
};
