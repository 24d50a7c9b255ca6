#include "reports/TextFileOutput.h"

TextFileOutput::TextFileOutput(std::function<std::optional<QString>()> chooseFile)
    : m_chooseFile(std::move(chooseFile))
{
}

Status TextFileOutput::begin(const ReportJob &)
{
    const std::optional<QString> path = m_chooseFile ? m_chooseFile() : std::nullopt;
    if (!path || path->isEmpty())
        return Status::failure(QStringLiteral("Dosya seçilmedi"));
    m_path = *path;
    m_file = std::make_unique<OutputFile>(m_path);
    if (Status s = m_file->open(); !s) {
        m_file.reset();
        return s;
    }
    return {};
}

void TextFileOutput::addLine(const QString &line)
{
    if (m_file)
        m_file->device()->write((line + QLatin1Char('\n')).toUtf8());
}

Status TextFileOutput::finish(const ReportJob &, ReportRows *)
{
    if (!m_file)
        return Status::failure(QStringLiteral("Dosya açılmadı"));
    const Status s = m_file->commit();
    m_file.reset();
    return s;
}

void TextFileOutput::abort()
{
    m_file.reset(); // the earlier file stays
}
