/*
 * Supplies the desktop windows for a layout run: TFRSor's question, Qt's preview and printer
 * dialog, and TFLayoutDesigner, each parented on m_parent.
 */
#include "reports/ui/LayoutRunWindows.h"

#include "reports/layout/LayoutRunSetup.h"
#include "reports/ui/LayoutPainter.h"
#include "reports/ui/TFLayoutDesigner.h"
#include "reports/ui/TFRSor.h"

#include <QPrintDialog>
#include <QPrinter>

int LayoutRunWindows::askShowPrintDesign()
{
    return TFRSor::ask(m_parent);
}

void LayoutRunWindows::preview(const PreparedReport &report)
{
    LayoutPainter::preview(report, m_parent);
}

Status LayoutRunWindows::print(const PreparedReport &report, const QString &printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    // With no printer named the user picks one; cancelling that dialog ends with success, so it is
    // not reported as an error.
    if (printerName.isEmpty()) {
        QPrintDialog dialog(&printer, m_parent);
        if (dialog.exec() != QDialog::Accepted)
            return {};
    } else {
        printer.setPrinterName(printerName);
    }
    return LayoutPainter::print(printer, report);
}

Status LayoutRunWindows::design(const QString &path, const LayoutData &data)
{
    TFLayoutDesigner designer(m_messages, m_parent);
    // The designer borrows data by pointer, which holds because exec returns before this method
    // does.
    designer.setData(&data);
    if (Status s = designer.open(path); !s)
        return s;
    designer.exec();
    return {};
}

Status runNamedLayout(const std::function<LayoutRunContext()> &contextOf,
    LayoutRun::Engine engine, const QString &name, ReportRows &rows, Messages &messages,
    QWidget *parent)
{
    // The records are taken from rows before contextOf is called, so building the context cannot
    // disturb them.
    const std::shared_ptr<LayoutDataset> records = layoutDatasetOf(rows);
    LayoutRunContext context = contextOf();
    LayoutRunWindows windows(messages, parent);
    LayoutRun layouts(context, windows);
    return layouts.runLayout(engine, name, records);
}
