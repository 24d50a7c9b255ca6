/*
 * Asks for a path when the run begins and ignores the report lines. At finish, it saves the detail
 * rows to that path as an XmlDataset; a run without rows fails.
 */
#include "reports/XmlOutput.h"

#include "reports/XmlDataset.h"

XmlOutput::XmlOutput(FileChooser chooseFile) : m_chooseFile(std::move(chooseFile))
{
}

Status XmlOutput::begin(const ReportJob &job)
{
    const std::optional<QString> path = m_chooseFile ? m_chooseFile(job) : std::nullopt;
    if (!path || path->isEmpty())
        return Status::failure(QStringLiteral("Dosya seçilmedi"));
    m_path = *path;
    return {};
}

Status XmlOutput::finish(const ReportJob &job, ReportRows *rows)
{
    if (!rows)
        return Status::failure(QStringLiteral("XML'e yazılacak kayıt yok"));
    return XmlDataset::write(*rows, m_path);
}
