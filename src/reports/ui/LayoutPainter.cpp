/*
 * Paints prepared layout reports object by object with QPainter, on a printer, into a PDF file or
 * in Qt's print preview. paint is the common path: it puts each page's own size and orientation on
 * the device before painting that page, and scales report units to device pixels from the device's
 * logical DPI. writePdf and print prepare their device and then go through paint, and preview asks
 * print to repaint whenever its dialog requests it. paintObject also works on its own, drawing one
 * object into its scaled box.
 */
#include "reports/ui/LayoutPainter.h"

#include "data/OutputFile.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace {

QPageLayout pageLayout(const PreparedPage &page)
{
    // The sizes are of the sheet as it lies; the paper is named upright.
    const QSizeF upright = page.landscape ? QSizeF(page.heightMm, page.widthMm)
                                          : QSizeF(page.widthMm, page.heightMm);
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter),
        page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
        QPageLayout::Millimeter);
}

Qt::Alignment alignment(const LayoutObject &o)
{
    Qt::Alignment a = o.align == LayoutAlign::Right ? Qt::AlignRight
        : o.align == LayoutAlign::Center            ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
    // Wrapped text starts at the top of its box while a single line is centred vertically;
    // anything not Right or Center aligns left.
    return a | (o.wordWrap ? Qt::AlignTop : Qt::AlignVCenter);
}

QRectF scaled(const QRectF &r, double s)
{
    // Scales position and size alike: at scale 3 a box at (10, 20) sized 100 by 15 becomes (30,
    // 60) sized 300 by 45.
    return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s);
}

} // namespace

void LayoutPainter::paintPage(QPainter &painter, const PreparedPage &page, double s)
{
    for (const PreparedObject &p : page.objects)
        paintObject(painter, p, s);
}

void LayoutPainter::paintObject(QPainter &painter, const PreparedObject &p, double s)
{
    const LayoutObject &o = p.object;
    const QRectF r = scaled(o.geometry, s);
    // The outer save and restore keep this object's pen, brush and clip from reaching the next
    // object.
    painter.save();
    // The fill goes first so content and frame are drawn over it; an empty fill string leaves the
    // box unfilled, and an empty ink colour means black.
    if (!o.fillColor.isEmpty())
        painter.fillRect(r, QColor(o.fillColor));
    const QColor ink = o.color.isEmpty() ? QColor(Qt::black) : QColor(o.color);
    switch (o.kind) {
    case LayoutObjectKind::Line:
        // The pen is at least one device pixel wide, so lines stay visible at small scales.
        painter.setPen(QPen(ink, std::max(1.0, s)));
        // The line runs corner to corner of its box, so a horizontal line is a box of zero height.
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case LayoutObjectKind::Picture: {
        QImage image = QImage::fromData(o.picture);
        if (!image.isNull()) {
            // The image is shrunk or grown to fit the box keeping its proportions and is placed at
            // the box's top-left; data that does not decode as an image draws nothing.
            const QSizeF fit = image.size().scaled(r.size().toSize(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(r.topLeft(), fit), image);
        }
        break;
    }
    case LayoutObjectKind::Text: {
        QFont font(o.fontFamily);
        font.setPointSizeF(o.fontSize);
        font.setBold(o.bold);
        font.setItalic(o.italic);
        // A second save, so the clip rectangle ends with the text and does not cut off the frame
        // drawn after it.
        painter.save();
        painter.setFont(font);
        painter.setPen(ink);
        // Within whatever the device already clips to (the designer's exposed area).
        painter.setClipRect(r, Qt::IntersectClip);
        // Two report units of inner space on the left and right only, scaled like everything else.
        const double pad = 2 * s;
        painter.drawText(r.adjusted(pad, 0, -pad, 0),
            int(alignment(o)) | (o.wordWrap ? Qt::TextWordWrap : 0), p.text);
        painter.restore();
        break;
    }
    }
    if (o.frame) {
        painter.setPen(QPen(ink, std::max(1.0, s / 2)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }
    painter.restore();
}

Status LayoutPainter::paint(QPagedPaintDevice &device, const PreparedReport &report)
{
    if (report.pages.isEmpty())
        return Status::failure(QStringLiteral("Raporda yazdırılacak sayfa yok"));
    // The first page's layout must be on the device before begin, since beginning starts that
    // page; each later page sets its own just before newPage.
    device.setPageLayout(pageLayout(report.pages.first()));
    QPainter painter;
    if (!painter.begin(&device))
        return Status::failure(QStringLiteral("Yazıcıya/dosyaya yazılamadı"));
    // At writePdf's 300 dpi the scale is 300 / 96, about 3.1 device pixels per report unit.
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(pageLayout(report.pages[i]));
            device.newPage();
        }
        // Report units are 96 to the inch; the device says how many of its pixels that is.
        paintPage(painter, report.pages[i], device.logicalDpiX() / 96.0);
    }
    painter.end();
    return {};
}

Status LayoutPainter::writePdf(const QString &path, const PreparedReport &report)
{
    OutputFile file(path);
    if (Status s = file.open(); !s)
        return s;
    Status s;
    {
        // The writer lives in this inner block so it is destroyed, finishing the PDF, before the
        // file is committed.
        QPdfWriter pdf(file.device());
        pdf.setTitle(report.title);
        pdf.setCreator(QStringLiteral("santral"));
        pdf.setResolution(300);
        s = paint(pdf, report);
    }
    if (!s) // an earlier file of that name stays
        return Status::failure(path + QStringLiteral(" yazılamadı: ") + s.error());
    return file.commit();
}

Status LayoutPainter::print(QPrinter &printer, const PreparedReport &report)
{
    printer.setDocName(report.title);
    // Full-page mode puts the painter's origin at the paper's corner, matching the zero margins
    // pageLayout gives.
    printer.setFullPage(true);
    return paint(printer, report);
}

void LayoutPainter::preview(const PreparedReport &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    // The first page's layout goes on the printer before the dialog opens, so the preview starts
    // at that size and orientation.
    if (!report.pages.isEmpty())
        printer.setPageLayout(pageLayout(report.pages.first()));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title.isEmpty() ? QStringLiteral("Önizleme") : report.title);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    // The preview calls this whenever it renders, and again when printing from it; report is used
    // by reference, which holds only while exec runs.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&report](QPrinter *p) { print(*p, report); });
    dialog.exec();
}
