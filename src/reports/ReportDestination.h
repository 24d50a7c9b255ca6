#pragma once

#include "reports/TemplateKind.h"

#include <QString>

// The current output kind: where the next report goes. Kept as a plain number because
// definition files and parameters carry it as one; the names are the kinds in use.
namespace OutputKind {
constexpr int TextWindow = 0;
constexpr int AutomaticLayout = 1;
constexpr int Excel = 2;
constexpr int TextFile = 3;
constexpr int ChartOrDesign = 4;
constexpr int Xml = 5;
constexpr int FastReport2 = 6;
constexpr int FastReport3 = 7;
constexpr int Printer = 9;
} // namespace OutputKind

// The output that receives a report.
enum class ReportDestination {
    None, // nothing is output
    Window, // the text output window (lines)
    AutomaticLayout, // a banded layout built from the dataset, previewed
    Excel, // the dataset as a workbook
    TextFile, // the lines, into a file the person chooses
    Xml, // the dataset saved as XML
    FastReport3Layout, // the template's own banded layout, ".LST" turned into ".FR3"
    DirectPrinter, // the lines, raw, to a printer
    TemplateEditor, // the template opened for editing
};

// Whether the destination takes the report's lines (else it takes the detail records).
bool takesLines(ReportDestination destination);

// The record templates whose destination the workstation chooses ("Folyo ve Fatura
// Çıktısı": 0 and 2 window, 1 printer, 3 Excel, 4 file).
bool isInvoiceTemplate(const QString &templateName);

// Where the lines of a run go, by template and current output kind.
ReportDestination destinationFor(const QString &templateName, int outputKind, int invoiceOutput);
