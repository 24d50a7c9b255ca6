#include "reports/ui/ReportPdf.h"

#include "reports/ui/LinePrinter.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

Status ReportPdf::write(const QString &path, const QStringList &lines, const QString &title,
    const PrintSettings &settings)
{
    int sheets = 0;
    {
        QPdfWriter pdf(path);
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
    if (sheets == 0) {
        QFile::remove(path);
        return Status::failure(path + QStringLiteral(" yazılamadı"));
    }
    return {};
}
