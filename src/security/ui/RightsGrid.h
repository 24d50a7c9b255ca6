#pragma once

class Messages;
class QModelIndex;
class QString;
class SqlExecutor;
class StdGrid;
class TDDSet;

// What both rights screens do on their grid of USERD rows.
namespace RightsGrid {

// After the question, rows for the users (groups false) or groups the screen lacks; the
// list is closed for reading again. False when the question was answered no.
bool addMissing(SqlExecutor &sql, Messages &messages, TDDSet &set, const QString &caption,
    bool groups);
// Every right of the current row on or off, then on to the next row; the refusal on an
// empty list.
void setAll(StdGrid &grid, TDDSet &set, Messages &messages, bool on);
// A click on a right: the selected rows (or the clicked one alone) take the clicked row's
// new value.
void toggle(StdGrid &grid, TDDSet &set, Messages &messages, const QModelIndex &index);

} // namespace RightsGrid
