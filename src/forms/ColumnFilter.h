#pragma once

#include "data/Result.h"
#include "data/SchemaTypes.h"

#include <QString>
#include <QVariantList>

// One column's condition typed in a list's filter row, as an operator and typed values.
// The values are bound when the list's SELECT runs; they never become SQL text.
struct ColumnFilter
{
    enum class Op {
        None, // nothing typed: no condition
        IsNull,
        NotNull,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        Like,
        Between,
    };

    Op op = Op::None;
    QVariantList values; // one value, two for Between, none for the blank tests

    bool active() const { return op != Op::None; }
    // The operator as it stands between the column and its value.
    static QString sqlOperator(Op op);

    // The filter-row grammar: "=NULL"/"=" (blank), "<>NULL"/"<>" (not blank), a leading
    // = <> != < > <= >=, a range "a~b"; otherwise LIKE for text columns ("AB" and "AB%"
    // start with AB, "%AB" contains it) and = for the others. Digits typed for a text column stay text,
    // so a dialled number keeps its leading zeros. Text that cannot be read as the column's
    // kind is refused with a message.
    static Result<ColumnFilter> parse(const QString &typed, ColumnType type);
    // The typed text with its leading operator replaced by one chosen from the column's
    // drop-down: "=", "<>", "<", ">", "<=", ">=", "" (none), "%" (contains), "=NULL" and
    // "<>NULL" (the blank tests, which drop the value).
    static QString withOperator(const QString &typed, const QString &op);
    // The text that selects exactly one value picked from the column's list of values.
    static QString exactText(const QVariant &value, ColumnType type);
    // A typed value read as the column's kind.
    static Result<QVariant> readValue(const QString &text, ColumnType type);
};
