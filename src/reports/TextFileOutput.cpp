/*
 * Writes report lines as UTF-8 text, one line each, into a file chosen when the run begins. begin
 * asks for the path and opens the file. addLine gathers lines and writes them in 64 KiB batches.
 * finish writes what is left and commits. abort drops the buffer and the open file without
 * committing.
 */
#include "reports/TextFileOutput.h"

namespace {

constexpr qsizetype kPendingBytes = 64 * 1024;

} // namespace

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
    // On an open failure the file object is dropped, so later lines are ignored and finish reports
    // failure.
    if (Status s = m_file->open(); !s) {
        m_file.reset();
        return s;
    }
    return {};
}

void TextFileOutput::addLine(const QString &line)
{
    if (!m_file)
        return;
    const qsizetype at = m_pending.size();
    // Reserves the encoder's worst case for the line plus one byte for the newline, then shrinks
    // to the bytes actually produced.
    m_pending.resize(at + m_utf8.requiredSpace(line.size()) + 1);
    char *end = m_utf8.appendToBuffer(m_pending.data() + at, line);
    *end++ = '\n';
    m_pending.resize(end - m_pending.constData());
    if (m_pending.size() >= kPendingBytes) {
        m_file->device()->write(m_pending);
        m_pending.resize(0); // keeps its room for the next lines
    }
}

Status TextFileOutput::finish(const ReportJob &, ReportRows *)
{
    if (!m_file)
        return Status::failure(QStringLiteral("Dosya açılmadı"));
    // The last partial batch is written before commit, so nothing gathered is lost.
    m_file->device()->write(m_pending);
    m_pending.clear();
    const Status s = m_file->commit();
    m_file.reset();
    return s;
}

void TextFileOutput::abort()
{
    m_pending.clear();
    m_file.reset(); // the earlier file stays
}
