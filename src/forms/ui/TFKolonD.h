#pragma once

#include "forms/ui/TFAlanSec.h"

#include <optional>

class StdGrid;
class TFSDM;
class TFStdDao;

// "Kolon Dizayn": the two lists of the field chooser alone, with which a person picks and
// orders a list's columns.
class TFKolonD : public TFAlanSec
{
    Q_OBJECT
public:
    explicit TFKolonD(QWidget *parent = nullptr);

    // The chooser on the fields not shown and the columns shown, modal; the chosen fields
    // in order, or nullopt when the person cancelled.
    static std::optional<QStringList> choose(const QStringList &available,
                                             const QStringList &chosen, QWidget *parent);

    // "Alanları Listeden Seç" of a standard-grid screen ("Formda Gözükecek Alanları Seç"
    // of the later one): after the system password, the chooser on the list's fields, then
    // the definition file's "Alanlar" rewritten and the columns read again. True when the
    // columns were rewritten.
    static bool chooseListColumns(TFSDM &sdm, TFStdDao &screen);
    // The same for the list of a list/record/detail screen, whose columns live in its
    // layout file: the chosen columns shown in order. True when the person chose.
    static bool chooseGridColumns(StdGrid &grid, QWidget *parent);

protected:
    void FormShow() override { }
    void OkBtnClick() override { }
};
