/*
 * Chooses where a report goes from the template name, the current output kind and the
 * workstation's invoice output setting. takesLines tells whether that destination wants text
 * lines.
 */
#include "reports/ReportDestination.h"

#include <QStringList>

bool takesLines(ReportDestination destination)
{
    return destination == ReportDestination::Window || destination == ReportDestination::TextFile
        || destination == ReportDestination::DirectPrinter;
}

bool isInvoiceTemplate(const QString &templateName)
{
    // Names match whole, in any letter case.
    static const QStringList names = { QStringLiteral("TCIN.RPF"), QStringLiteral("FFATURA.RPF"),
        QStringLiteral("OZFAT.RPF") };
    for (const QString &n : names)
        if (templateName.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ReportDestination destinationFor(const QString &templateName, int outputKind, int invoiceOutput)
{
    using D = ReportDestination;
    const TemplateKind kind = templateKindOf(templateName);
    if (kind == TemplateKind::Record && isInvoiceTemplate(templateName)) {
        switch (invoiceOutput) {
        case 0:
        case 2: return D::Window;
        case 1: return D::DirectPrinter;
        case 3: return D::Excel;
        case 4: return D::TextFile;
        default: return D::None;
        }
    }
    // Record templates other than the invoice ones go only to the window or the printer. Any other
    // kind gives None.
    if (kind == TemplateKind::Record) {
        if (outputKind == OutputKind::TextWindow)
            return D::Window;
        return outputKind == OutputKind::Printer ? D::DirectPrinter : D::None;
    }
    switch (outputKind) {
    case OutputKind::TextWindow: return D::Window;
    case OutputKind::AutomaticLayout: return D::AutomaticLayout;
    case OutputKind::Excel: return D::Excel;
    case OutputKind::TextFile: return D::TextFile;
    // List templates send kind 5 to their own FastReport 3 layout and refuse kind 9. Other
    // templates get XML and the printer.
    case OutputKind::Xml: return kind == TemplateKind::List ? D::FastReport3Layout : D::Xml;
    case OutputKind::Printer: return kind == TemplateKind::List ? D::None : D::DirectPrinter;
    default: return D::None;
    }
}
