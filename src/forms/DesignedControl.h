#pragma once

#include "data/Result.h"

#include <QList>
#include <QString>

class TDDSet;
class TVarneloDB;
class UserInterface;

// One control added to a table screen in the design mode, as its FORMDETAY row keeps it
// (one row per form name and control name). The same mapping reads the rows at every
// opening of the screen and writes them from the design mode.
struct DesignedControl
{
    QString objectName;   // OBJEADI
    QString className;    // CLASSNAME, the editor's kind (TcxDBTextEdit ...)
    QString parentName;   // PARENT
    QString dataSource;   // TABLOADI: the data source component it is bound to
    QString field;        // ALANADI
    QString fieldType;    // ALANTIPI (TStringField ...)
    int fieldSize = 0;    // ALANUZUNLUK
    QString fieldLabel;   // ALANETIKETI; a label's or check box's text
    int top = 0;          // UST
    int left = 0;         // SOL
    int height = 0;       // YUKSEKLIK
    int width = 0;        // GENISLIK
    bool visible = true;  // GORUNUR; an empty column counts as visible
    int tabOrder = 0;     // SIRALAMA
    QString items;        // SECIMLISTESI: a combo box's item lines
    QString listSql;      // LTABLOSQL: a look-up's list statement
    QString listFields;   // LLISTEALANI
    QString keyFields;    // LKEYALANI
    QString listSource;   // LVERIKAYNAGI

    bool operator==(const DesignedControl &) const = default;

    // The form's rows in tab order.
    static Result<QList<DesignedControl>> read(
        TVarneloDB &db, UserInterface *ui, const QString &formName);
    // Inserts the control's row, or changes the one already kept for its name.
    static Status write(TVarneloDB &db, UserInterface *ui, const QString &formName,
        const DesignedControl &control);
    // Forgets a control deleted in the design mode, so it does not come back.
    static Status remove(TVarneloDB &db, UserInterface *ui, const QString &formName,
        const QString &objectName);

    // The row's columns from and into the current record of a FORMDETAY dataset.
    static DesignedControl fromRow(const TDDSet &set);
    Status toRow(TDDSet &set, const QString &formName) const;
};
