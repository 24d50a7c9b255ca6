#pragma once

class Messages;
class QModelIndex;
class StdGrid;
class TDDSet;

// What both rights screens do on their grid of USERD rows.
namespace RightsGrid {

// Every right of the current row on or off, then on to the next row; the refusal on an
// empty list.
void setAll(StdGrid &grid, TDDSet &set, Messages &messages, bool on);
// A click on a right: the selected rows (or the clicked one alone) take the clicked row's
// new value.
void toggle(StdGrid &grid, TDDSet &set, Messages &messages, const QModelIndex &index);

} // namespace RightsGrid
