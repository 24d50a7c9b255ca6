/*
 * Writes a report's lines to a PDF through OutputFile, using LinePrinter on an A4 page whose
 * orientation follows the report's width.
 */
#include "reports/ui/ReportPdf.h"

#include "data/OutputFile.h"
#include "reports/ui/LinePrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

Status ReportPdf::write(const QString &path, const QStringList &lines, const QString &title,
    const PrintSettings &settings)
{
    OutputFile file(path);
    if (Status s = file.open(); !s)
        return s;
    int sheets = 0;
    {
        // The writer is destroyed at the block's end, completing the PDF before commit; margins
        // are 12 mm on the left and 10 mm elsewhere, at 300 dpi.
        QPdfWriter pdf(file.device());
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("santral"));
        pdf.setResolution(300);
        const auto orientation = LinePrinter::wantsLandscape(lines, settings)
            ? QPageLayout::Landscape
            : QPageLayout::Portrait;
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
            QMarginsF(12, 10, 10, 10), QPageLayout::Millimeter));
        sheets = LinePrinter::print(pdf, lines, settings, settings.linesPerPage);
    }
    if (sheets == 0)
        return Status::failure(path + QStringLiteral(" yazılamadı")); // an earlier file stays
    return file.commit();
}
