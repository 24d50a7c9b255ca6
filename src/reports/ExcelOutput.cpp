/*
 * Writes a report as an Excel workbook. begin asks for the target path and creates its folder.
 * finish hands the records to ExportToExcel and then opens the file when an opener was given.
 */
#include "reports/ExcelOutput.h"

#include "reports/ReportRows.h"

#include <QDir>
#include <QFileInfo>

ExcelOutput::ExcelOutput(FileChooser chooseFile, ExcelExport::Settings settings, Opener open)
    : m_chooseFile(std::move(chooseFile)), m_settings(std::move(settings)), m_open(std::move(open))
{
}

Status ExcelOutput::begin(const ReportJob &job)
{
    // No chooser, a cancel (nullopt) and an empty name all fail begin in the same way.
    const std::optional<QString> path = m_chooseFile ? m_chooseFile(job) : std::nullopt;
    if (!path || path->isEmpty())
        return Status::failure(QStringLiteral("Dosya seçilmedi"));
    m_path = *path;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return {};
}

Status ExcelOutput::finish(const ReportJob &job, ReportRows *rows)
{
    if (!rows)
        return Status::failure(QStringLiteral("Excel'e aktarılacak kayıt yok"));
    if (Status s = ExcelExport::ExportToExcel(*rows, job.templateName, m_path, m_settings); !s)
        return s;
    if (m_open)
        m_open(m_path);
    return {};
}
