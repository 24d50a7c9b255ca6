/*
 * Grid actions shared by the rights screens. Each one hands the data work to RightsMaintenance and
 * reports any failure through Messages.
 */
#include "security/ui/RightsGrid.h"

#include "data/Messages.h"
#include "data/TDDSet.h"
#include "forms/ui/StdGrid.h"
#include "security/RightsMaintenance.h"

#include <QItemSelectionModel>

namespace RightsGrid {

bool addMissing(SqlExecutor &sql, Messages &messages, TDDSet &set, const QString &caption,
    bool groups)
{
    if (!messages.AskYesNo(RightsMaintenance::addMissingQuestion(groups)))
        return false;
    RightsMaintenance rights(sql);
    // A failed add is shown but still closes the set and returns true, because the question was
    // answered yes.
    if (Result<int> added = rights.addMissing(caption, groups); !added)
        messages.ShowError(added.error());
    set.Close();
    return true;
}

void setAll(StdGrid &grid, TDDSet &set, Messages &messages, bool on)
{
    if (Status s = RightsMaintenance::setCurrentRow(set, on); !s) {
        // A refusal on an inactive or empty set is shown as information rather than as an error.
        if (!set.Active() || set.RecordCount() == 0)
            return messages.ShowInfo(s.error());
        return messages.ShowError(s.error());
    }
    set.Next();
    // Moves the grid's current row to the set's new record, so the view follows Next.
    grid.setCurrentIndex(grid.model()->index(set.RecNo(), 0));
}

void toggle(StdGrid &grid, TDDSet &set, Messages &messages, const QModelIndex &index)
{
    QList<int> rows;
    for (const QModelIndex &selected : grid.selectionModel()->selectedRows())
        rows << selected.row();
    if (Status s = RightsMaintenance::toggle(set, grid.fieldAt(index.column()), index.row(), rows);
        !s)
        messages.ShowError(s.error());
}

} // namespace RightsGrid
