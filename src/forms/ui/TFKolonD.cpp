/*
 * Reuses the field chooser with its sort and select-all controls hidden, leaving only the source
 * and destination lists. choose() fills both lists and, on accept, returns the destination list in
 * its final order. chooseListColumns and chooseGridColumns build those two lists from a screen's
 * data set and write the result back. The first writes it to the screen's definition file, and the
 * second writes it to the grid's shown columns.
 */
#include "forms/ui/TFKolonD.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "forms/FieldChoice.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdAdo.h"
#include "security/SystemPasswords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

TFKolonD::TFKolonD(QWidget *parent) : TFAlanSec(parent)
{
    setObjectName(QStringLiteral("FKolonD"));
    setWindowTitle(QStringLiteral("Kolon Dizayn"));
    // Column design has no sort order and no take-all, so those controls of the chooser are
    // hidden.
    SortLabel->hide();
    cbSiralama->hide();
    Hepsi->hide();
}

std::optional<QStringList> TFKolonD::choose(const QStringList &available,
                                            const QStringList &chosen, QWidget *parent)
{
    TFKolonD dialog(parent);
    dialog.SrcList->addItems(available);
    dialog.DstList->addItems(chosen);
    // Cancelling or closing the dialog yields nullopt, and the caller's columns stay as they were.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

bool TFKolonD::chooseListColumns(TFSDM &sdm, TFStdDao &screen)
{
    // Without the system password nothing is changed and false is returned.
    if (!SystemPasswords(sdm.params(), sdm.messages()).AskSystemPassword())
        return false;
    FormDefinition def = screen.definition();
    const QList<FormDefinition::Column> current = def.columns();
    QStringList fields;
    if (const TDDSet *set = screen.dataSet())
        for (const TDDField &f : set->Fields())
            fields << f.name;
    QStringList shown;
    for (const FormDefinition::Column &c : current)
        shown << c.field;
    const std::optional<QStringList> chosen
        = choose(FieldChoice::notChosen(fields, current), shown, &screen);
    if (!chosen)
        return false;
    // The grid's current pixel width goes to whichever column builder is used.
    const int width = screen.DBG()->width();
    // The first generation writes field names as captions; the later one keeps its
    // captions and names a new column by its label.
    const QList<FormDefinition::Column> columns
        = qobject_cast<TFStdAdo *>(&screen)
              ? FieldChoice::captionedColumns(
                    *chosen, current,
                    [&screen](const QString &f) { return screen.DBG()->caption(f); }, width)
              : FieldChoice::plainColumns(*chosen, width);
    // On a failed write, the path of the definition file is shown and the old columns stay on
    // screen, since nothing is re-read.
    if (!def.writeColumns(columns)) {
        sdm.messages().ShowError(def.path() + QStringLiteral(" Kaydedilemedi"));
        return false;
    }
    // Re-reads the columns from the rewritten definition, then repaints the grid so they appear at
    // once.
    screen.AlanlariOku();
    screen.DBG()->viewport()->update();
    return true;
}

bool TFKolonD::chooseGridColumns(StdGrid &grid, QWidget *parent)
{
    const TDDSet *set = grid.dataSet();
    if (!set)
        return false;
    QStringList shown;
    for (const GridColumn &c : grid.shownColumns())
        shown << c.field;
    // Hidden fields keep the data set's field order. A shown column whose field the set lacks
    // stays only on the chosen side.
    QStringList hidden;
    for (const TDDField &f : set->Fields())
        if (!shown.contains(f.name))
            hidden << f.name;
    const std::optional<QStringList> chosen = choose(hidden, shown, parent);
    if (!chosen)
        return false;
    grid.showColumns(*chosen);
    return true;
}
