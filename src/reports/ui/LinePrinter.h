#pragma once

#include "reports/PrintLayout.h"
#include "reports/PrintSettings.h"

#include <QStringList>

class QPagedPaintDevice;

// Prints a report's lines on a page device (a printer, a PDF writer) the way the printed
// output lays them out: page breaks, repeated headings and footers, in the printer font.
class LinePrinter
{
public:
    // Whether the report is wider than the settings' landscape limit.
    static bool wantsLandscape(const QStringList &lines, const PrintSettings &settings);

    // Paints the lines; the device's orientation must already be set. Returns the number
    // of sheets painted, 0 when the device could not be painted on.
    static int print(QPagedPaintDevice &device, const QStringList &lines,
        const PrintSettings &settings, int linesPerPage);
};
