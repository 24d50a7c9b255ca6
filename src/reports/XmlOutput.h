#pragma once

#include "reports/ReportOutput.h"

#include <functional>
#include <optional>

// The XML output of a report: its detail records saved as an XmlDataset.
class XmlOutput : public ReportOutput
{
public:
    using FileChooser = std::function<std::optional<QString>(const ReportJob &job)>;

    explicit XmlOutput(FileChooser chooseFile);

    Status begin(const ReportJob &job) override;
    void addLine(const QString &) override { }
    Status finish(const ReportJob &job, ReportRows *rows) override;

    const QString &path() const { return m_path; }

private:
    FileChooser m_chooseFile;
    QString m_path;
};
