#pragma once

#include "reports/ExcelExport.h"
#include "reports/ReportOutput.h"

#include <functional>
#include <optional>

// The Excel output of a report: the detail records and the template name go to
// ExportToExcel; the workbook is then opened with the desktop's default application when
// the program has a desktop to open it on.
class ExcelOutput : public ReportOutput
{
public:
    using FileChooser = std::function<std::optional<QString>(const ReportJob &job)>;
    using Opener = std::function<bool(const QString &path)>;

    // open may be empty (no desktop): the workbook is only written.
    ExcelOutput(FileChooser chooseFile, ExcelExport::Settings settings, Opener open = {});

    Status begin(const ReportJob &job) override;
    void addLine(const QString &) override { }
    Status finish(const ReportJob &job, ReportRows *rows) override;

    const QString &path() const { return m_path; }

private:
    FileChooser m_chooseFile;
    ExcelExport::Settings m_settings;
    Opener m_open;
    QString m_path;
};
