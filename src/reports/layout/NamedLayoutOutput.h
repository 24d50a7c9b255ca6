#pragma once

#include "reports/ReportOutput.h"

#include <functional>

// A list template's own banded layout ("&6-Fast Report 3"): the template's name, upper-cased,
// with ".LST" turned into ".FR3", run by name on the list's records.
class NamedLayoutOutput : public ReportOutput
{
public:
    using Runner = std::function<Status(const QString &layoutName, ReportRows &rows)>;

    explicit NamedLayoutOutput(Runner run) : m_run(std::move(run)) { }

    static QString layoutNameOf(const QString &templateName);

    void addLine(const QString &) override { }
    Status finish(const ReportJob &job, ReportRows *rows) override;

private:
    Runner m_run;
};
