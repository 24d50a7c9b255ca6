/*
 * Turns a dataset's rows into text cells once, in prepare, and paints them as a table on any paged
 * device, so writePdf and preview share one layout. prepare fetches every row and stores each
 * cell's text and whether each column is numeric. Before prepare, paint prints only the headings
 * on a single page. The Look sets the title size and placement, the printed-at stamp and the
 * footer format.
 */
#include "forms/ui/GridPrintout.h"

#include "data/OutputFile.h"
#include "data/TDDSet.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

GridPrintout::GridPrintout(TDDSet &set, QList<GridColumn> columns, QString title)
    : m_set(set), m_columns(std::move(columns)), m_title(std::move(title)),
      m_printedAt(QDateTime::currentDateTime())
{
}

GridPrintout::Look GridPrintout::workbenchLook()
{
    Look look;
    look.titlePoints = 12;
    look.titleCentred = true;
    look.printedAt = false;
    look.footer = QStringLiteral("Page %1 of %2");
    return look;
}

Status GridPrintout::prepare()
{
    if (Status s = m_set.FetchAll(); !s)
        return s;
    GridRows rows(m_set, m_columns);
    m_rightAligned.clear();
    // Numeric columns are right-aligned in the body; headings always stay left-aligned.
    for (int i = 0; i < rows.fieldCount(); ++i)
        m_rightAligned << rows.isNumeric(i);
    m_cells.clear();
    while (rows.next()) {
        QStringList line;
        for (int i = 0; i < rows.fieldCount(); ++i)
            line << GridRows::text(rows.value(i), rows.type(i));
        m_cells << line;
    }
    return {};
}

int GridPrintout::paint(QPagedPaintDevice &device) const
{
    QPainter p;
    // A device that will not start painting yields 0 pages, which writePdf treats as failure.
    if (!p.begin(&device))
        return 0;
    const int dpi = device.logicalDpiY();
    const QRectF page(QPointF(0, 0), device.pageLayout().paintRectPixels(dpi).size());
    // At 300 dpi one point is 300 / 72, about 4.17 pixels.
    const double dots = dpi / 72.0; // one point

    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(m_look.titlePoints);
    titleFont.setBold(true);
    QFont bodyFont(QStringLiteral("Arial"));
    bodyFont.setPointSizeF(8);
    QFont headingFont = bodyFont;
    headingFont.setBold(true);
    p.setFont(bodyFont);
    const double rowHeight = QFontMetricsF(bodyFont, &device).height() * 1.35;
    const double titleHeight = QFontMetricsF(titleFont, &device).height() * 1.6;
    const double footerHeight = rowHeight * 1.6;

    // The columns share the page width as they share the screen.
    double designed = 0;
    for (const GridColumn &c : m_columns)
        designed += qMax(c.width, 20);
    QList<double> widths;
    for (const GridColumn &c : m_columns)
        widths << page.width() * qMax(c.width, 20) / qMax(designed, 1.0);

    const double bodyTop = titleHeight + rowHeight;
    // A 1000-pixel page with bodyTop 100, footer 60 and rows of 40 holds int(840 / 40) = 21 rows;
    // a page always holds at least one.
    const int perPage = qMax(1, int((page.height() - bodyTop - footerHeight) / rowHeight));
    // This is ceiling division: 43 rows at 21 per page make 3 pages, and no rows still make one
    // page with the headings.
    const int pages = qMax(1, int((m_cells.size() + perPage - 1) / perPage));
    const QString printed = m_printedAt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const double pad = 2 * dots;

    const auto drawRow = [&](double y, const QStringList &cells, bool heading) {
        double x = 0;
        for (int c = 0; c < widths.size(); ++c) {
            const QRectF cell(x, y, widths.at(c), rowHeight);
            if (heading)
                p.fillRect(cell, QColor(225, 225, 225));
            p.drawRect(cell);
            const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
            // The painter's current font is used, so heading and body cells are cut to fit in
            // their own fonts.
            const QString text = p.fontMetrics().elidedText(
                cells.value(c), Qt::ElideRight, int(inner.width()));
            // value(c) gives false past the end, so such a column is left-aligned.
            const Qt::Alignment align = !heading && m_rightAligned.value(c) ? Qt::AlignRight
                                                                          : Qt::AlignLeft;
            p.drawText(inner, align | Qt::AlignVCenter, text);
            x += widths.at(c);
        }
    };

    QStringList headings;
    // A column without a caption is headed by its field name.
    for (const GridColumn &c : m_columns)
        headings << (c.caption.isEmpty() ? c.field : c.caption);
    for (int n = 0; n < pages; ++n) {
        // Every page after the first starts on a new device page.
        if (n > 0)
            device.newPage();
        p.setPen(QPen(Qt::black, 0.5 * dots));
        p.setFont(titleFont);
        p.drawText(QRectF(0, 0, page.width(), titleHeight),
            (m_look.titleCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, m_title);
        p.setFont(bodyFont);
        // The stamp shares the title's band, on its right side.
        if (m_look.printedAt)
            p.drawText(QRectF(0, 0, page.width(), titleHeight),
                Qt::AlignRight | Qt::AlignVCenter, printed);
        p.setFont(headingFont);
        drawRow(titleHeight, headings, true);
        p.setFont(bodyFont);
        const int first = n * perPage;
        // The last page stops at the final row instead of filling perPage.
        for (int r = first; r < qMin(first + perPage, int(m_cells.size())); ++r)
            drawRow(bodyTop + (r - first) * rowHeight, m_cells.at(r), false);
        p.drawText(QRectF(0, page.height() - footerHeight, page.width(), footerHeight),
            Qt::AlignHCenter | Qt::AlignBottom,
            m_look.footer.arg(n + 1).arg(pages));
    }
    p.end();
    return pages;
}

namespace {

QPageLayout a4(bool landscape)
{
    // A4 with 10 mm margins on every side.
    return QPageLayout(QPageSize(QPageSize::A4),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
        QPageLayout::Millimeter);
}

// A list wider than a portrait page (in screen pixels) turns the page.
bool wide(const QList<GridColumn> &columns)
{
    int width = 0;
    for (const GridColumn &c : columns)
        width += qMax(c.width, 20);
    // Columns of 400, 400 and 350 sum to 1150 and print landscape.
    return width > 1100;
}

} // namespace

Status GridPrintout::writePdf(const QString &path) const
{
    OutputFile file(path);
    if (Status s = file.open(); !s)
        return s;
    int pages = 0;
    {
        // The writer is scoped so it is gone before the file is committed.
        QPdfWriter pdf(file.device());
        pdf.setTitle(m_title);
        pdf.setCreator(QStringLiteral("santral"));
        pdf.setResolution(300);
        pdf.setPageLayout(a4(wide(m_columns)));
        pages = paint(pdf);
    }
    if (pages == 0)
        return Status::failure(path + QStringLiteral(" yazılamadı")); // an earlier file stays
    return file.commit();
}

void GridPrintout::preview(QWidget *parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(a4(wide(m_columns)));
    printer.setDocName(m_title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(m_title);
    // The dialog asks for pages whenever it needs them, and each request repaints from the stored
    // cells.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [this](QPrinter *target) { paint(*target); });
    dialog.exec();
}
