#pragma once

#include "data/Result.h"
#include "forms/GridExport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QWidget;
class TDDSet;

// The printout of a list as it is shown: the screen's caption as the title (Arial 14),
// the date and time at the top right, the column headings repeated on every page, the
// columns shared out over the page width as they share the screen, and the page footer
// "Sayfa n Toplam Sayfa m". Pages are A4; the preview prints the same pages.
class GridPrintout
{
public:
    GridPrintout(TDDSet &set, QList<GridColumn> columns, QString title);

    // How the page frames the list: the list screens' look unless told otherwise.
    struct Look
    {
        double titlePoints = 14;
        bool titleCentred = false;
        bool printedAt = true; // the date and time at the top right
        QString footer = QStringLiteral("Sayfa %1 Toplam Sayfa %2"); // page, pages
    };
    // The report workbench's look: the title centred in 12 points, "Page n of m".
    static Look workbenchLook();
    void setLook(const Look &look) { m_look = look; }

    // Reads the rows not yet read, so the printout holds the whole list.
    Status prepare();
    int rowCount() const { return int(m_cells.size()); }
    void setPrintedAt(const QDateTime &at) { m_printedAt = at; }

    // Paints every page; the number of pages.
    int paint(QPagedPaintDevice &device) const;
    Status writePdf(const QString &path) const;
    void preview(QWidget *parent) const;

private:
    TDDSet &m_set;
    QList<GridColumn> m_columns;
    QString m_title;
    QList<QStringList> m_cells;
    QList<bool> m_rightAligned;
    QDateTime m_printedAt;
    Look m_look;
};
