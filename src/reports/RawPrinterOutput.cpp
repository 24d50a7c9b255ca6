/*
 * Sends a report straight to a printer. begin picks the printer, addLine and setHeadingLines
 * collect the text, and finish lays it out as raw bytes. Those bytes are written to a numbered
 * temp file, which is handed to TTranPrn for printing.
 */
#include "reports/RawPrinterOutput.h"

#include "data/HomeFolder.h"
#include "reports/RawPrintLayout.h"

#include <QFile>

RawPrinterOutput::RawPrinterOutput(
    const HomeFolder &home, RawPrintSettings settings, PrinterChooser choose)
    : m_home(home), m_settings(settings), m_choose(std::move(choose))
{
}

Status RawPrinterOutput::begin(const ReportJob &job)
{
    // The job's printer name is only a suggestion to the chooser; with no chooser, or when the
    // person cancels, begin fails.
    const std::optional<QString> printer = m_choose ? m_choose(job.printerName) : std::nullopt;
    if (!printer || printer->isEmpty())
        return Status::failure(QStringLiteral("Yazıcı seçilmedi"));
    m_printer = *printer;
    return {};
}

void RawPrinterOutput::setHeadingLines(const QString &first, const QString &second)
{
    m_heading1 = first;
    m_heading2 = second;
}

Status RawPrinterOutput::finish(const ReportJob &, ReportRows *)
{
    return PrintLinesRaw(m_home, m_lines, m_heading1, m_heading2, m_settings, m_printer);
}

Status PrintLinesRaw(const HomeFolder &home, const QStringList &lines, const QString &heading1,
    const QString &heading2, const RawPrintSettings &settings, const QString &printer)
{
    if (lines.isEmpty())
        return {};
    const QByteArray bytes = RawPrintLayout::bytes(lines, heading1, heading2, settings);
    const QString folder = home.ensureFolder(QStringLiteral("Temp"));
    // A file another job still holds is passed over for the next number.
    QString path;
    // At most 1000 names, Dokum0 to Dokum999, are tried, and a short write also moves on to the
    // next name.
    for (int n = 0; n < 1000 && path.isEmpty(); ++n) {
        QFile file(folder + QStringLiteral("/Dokum%1.Txt").arg(n));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size())
            path = file.fileName();
    }
    if (path.isEmpty())
        return Status::failure(folder + QStringLiteral(" klasörüne yazılamadı"));
    TTranPrn prn;
    prn.FileName = path;
    prn.PrinterName = printer;
    // The print job's status is the result of the whole output.
    return prn.Print();
}
