#pragma once

#include "reports/RawPrintSettings.h"
#include "reports/ReportOutput.h"
#include "reports/TTranPrn.h"

#include <QStringList>

#include <functional>
#include <optional>

class HomeFolder;

// The direct printer output: the lines, with the column headings as page header, go raw
// to the chosen printer (PrintLinesRaw).
class RawPrinterOutput : public ReportOutput
{
public:
    // The printer selection: given the name the caller asked for (may be empty), the
    // printer to use, or nullopt when the person cancels.
    using PrinterChooser = std::function<std::optional<QString>(const QString &requested)>;

    RawPrinterOutput(const HomeFolder &home, RawPrintSettings settings, PrinterChooser choose);

    Status begin(const ReportJob &job) override;
    void addLine(const QString &line) override { m_lines << line; }
    void setHeadingLines(const QString &first, const QString &second) override;
    Status finish(const ReportJob &job, ReportRows *rows) override;
    void abort() override { m_lines.clear(); }

    const QString &printer() const { return m_printer; }

private:
    const HomeFolder &m_home;
    RawPrintSettings m_settings;
    PrinterChooser m_choose;
    QString m_printer;
    QStringList m_lines;
    QString m_heading1;
    QString m_heading2;
};

// Raw output of a list of lines: written to "Temp/Dokum<n>.Txt" (the first n that can be
// written) and sent to the printer. Nothing happens for an empty list.
Status PrintLinesRaw(const HomeFolder &home, const QStringList &lines, const QString &heading1,
    const QString &heading2, const RawPrintSettings &settings, const QString &printer);
