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
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString error = m_path + QStringLiteral(" yazılamadı: ") + m_file->errorString();
        m_file.reset();
        return Status::failure(error);
    }
    return {};
}

void TextFileOutput::addLine(const QString &line)
{
    if (m_file)
        m_file->write((line + QLatin1Char('\n')).toUtf8());
}

Status TextFileOutput::finish(const ReportJob &, ReportRows *)
{
    if (!m_file)
        return Status::failure(QStringLiteral("Dosya açılmadı"));
    const bool ok = m_file->commit();
    const QString error = m_file->errorString();
    m_file.reset();
    if (!ok)
        return Status::failure(m_path + QStringLiteral(" yazılamadı: ") + error);
    return {};
}

void TextFileOutput::abort()
{
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}
