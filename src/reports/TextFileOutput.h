#pragma once

#include "data/OutputFile.h"
#include "reports/ReportOutput.h"

#include <QStringEncoder>

#include <functional>
#include <memory>
#include <optional>

// The text-file output: the lines go, as they are made, into a file the person chooses
// (UTF-8, one line each). The file is replaced only when the report is complete, so a failed
// run leaves the old file as it was.
class TextFileOutput : public ReportOutput
{
public:
    // chooseFile is the save dialog: the path, or nullopt when the person cancels.
    explicit TextFileOutput(std::function<std::optional<QString>()> chooseFile);

    Status begin(const ReportJob &job) override;
    void addLine(const QString &line) override;
    Status finish(const ReportJob &job, ReportRows *rows) override;
    void abort() override;

    const QString &path() const { return m_path; }

private:
    std::function<std::optional<QString>()> m_chooseFile;
    std::unique_ptr<OutputFile> m_file;
    QString m_path;
    // Lines gathered before they go to the file in one write, rather than a write a line.
    QByteArray m_pending;
    QStringEncoder m_utf8 { QStringEncoder::Utf8, QStringConverter::Flag::Stateless };
};
