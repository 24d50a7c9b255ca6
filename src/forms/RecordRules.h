#pragma once

#include "data/Result.h"

#include <QList>
#include <QString>

#include <utility>

class TDDSet;

// The record rules every generation of table screen shares: the delete question, deleting
// the selected rows, cloning the current record and the mandatory-field check.
namespace RecordRules {

// The count of selected rows, a blank and the question.
QString deleteQuestion(int count);
// Deletes the rows highest first, so the row numbers of the rest stay true; stops at the
// first refusal.
Status deleteRows(TDDSet &set, QList<int> rows);

// Whether a first field whose name holds "ID" is a key left to the new-record defaults
// (the newer screens) or copied like any other (the older grid screens).
enum class FirstIdField { Skip, Copy };
// Starts a new record (appended, or before the current one) holding the current record's
// values: at most 256 fields; never a field named "ID", one holding "OTOID", an identity,
// a field outside the table or a null value.
Status cloneCurrent(TDDSet &set, FirstIdField firstId, bool insertHere = false);

// The first of the fields (name, caption) that holds no value, told as the grid screens
// tell it; success when every one is filled.
Status checkMandatory(const TDDSet &set, const QList<std::pair<QString, QString>> &fields);

// The current row's first field as text: the key a screen hands back or names a record by.
QString firstFieldValue(const TDDSet &set);

} // namespace RecordRules
