#pragma once

#include "data/Result.h"
#include "reports/layout/LayoutEngine.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

// Prepared layout pages on paper: painted on any device, written as PDF, printed, or shown
// in the print preview.
namespace LayoutPainter {

// One page; unitScale is device pixels per report unit.
void paintPage(QPainter &painter, const PreparedPage &page, double unitScale);
// One object in its box, as on paper; the layout designer draws its objects through this
// too, so what it shows is what prints.
void paintObject(QPainter &painter, const PreparedObject &object, double unitScale);
// Every page on a paged device (a printer, a PDF writer), each page with its own size and
// orientation.
Status paint(QPagedPaintDevice &device, const PreparedReport &report);

Status writePdf(const QString &path, const PreparedReport &report);
Status print(QPrinter &printer, const PreparedReport &report);
// Qt's print preview, modal; printing from it goes to the printer chosen there.
void preview(const PreparedReport &report, QWidget *parent);

} // namespace LayoutPainter
