#include "reports/ui/LinePrinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

bool LinePrinter::wantsLandscape(const QStringList &lines, const PrintSettings &settings)
{
    return PrintLayout::reportWidth(lines) > settings.landscapeLimit;
}

int LinePrinter::print(QPagedPaintDevice &device, const QStringList &lines,
    const PrintSettings &settings, int linesPerPage)
{
    const bool landscape = device.pageLayout().orientation() == QPageLayout::Landscape;
    const QList<PrintLayout::Page> pages
        = PrintLayout::pages(lines, PrintLayout::pageLength(linesPerPage, landscape));

    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    QFont font(settings.fontName, settings.fontSize > 0 ? settings.fontSize : 9);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(settings.fixedPitch);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(font);

    const QFontMetricsF metrics(font, &device);
    const QRectF area(
        QPointF(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    double step = metrics.lineSpacing();
    // A laid-out page holds the lines per page plus its footer and repeated headings; when
    // the font is too tall for that many, the lines move closer rather than spill onto
    // another sheet. A report that was not laid out runs on over as many sheets as it needs.
    qsizetype most = 0;
    for (const PrintLayout::Page &page : pages)
        most = std::max(most, page.size());
    if (most > 0 && most <= linesPerPage + 5)
        step = std::min(step, area.height() / double(most));

    int sheets = 1;
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            device.newPage();
            ++sheets;
        }
        double y = 0;
        for (const PrintLayout::Line &line : pages[p]) {
            if (y + step > area.height() + 0.01) {
                device.newPage(); // a page without breaks longer than the sheet
                ++sheets;
                y = 0;
            }
            painter.setFont(line.bold ? bold : font);
            painter.drawText(QPointF(0, y + metrics.ascent()), line.text);
            y += step;
        }
    }
    painter.end();
    return sheets;
}
