#pragma once

#include "data/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TFSDM;

// A report definition run unattended (cron, a systemd timer): no extra conditions, no one
// to answer questions, the result written to one file in the chosen format.
class ScheduledReport
{
public:
    enum class Format { Text, Excel, Xml, Pdf };

    // The format named by --format, else told by the output's extension, else text;
    // nullopt for a name that is none of txt, xlsx, xml, pdf.
    static std::optional<Format> formatOf(const QString &name, const QString &outputPath);

    // Lays the lines out as printed pages into a PDF file. Pages need the GUI library,
    // which the core does not link, so the program hands this in.
    using PdfWriter = std::function<Status(
        const QString &path, const QStringList &lines, const QString &title)>;

    // definition: a bare name in "Rpr/", else a path; relative paths and output paths are
    // taken inside the home folder. Only a query produces a report: a definition whose
    // statement is a command is refused rather than run unattended.
    static Status run(TFSDM &sdm, const QString &definition, const QString &outputPath,
        Format format, const PdfWriter &writePdf);
};
