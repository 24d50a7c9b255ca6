#pragma once

#include "reports/ReportContext.h"
#include "reports/ReportDestination.h"
#include "reports/ReportOutput.h"
#include "reports/ReportResult.h"
#include "reports/TemplateKind.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

class ReportRows;
class ReportValues;

// The text report engine: fills a layout template from "Tsr/" record by record, with group
// headers, subtotals, a grand total and a record count, and hands each line, once, to the
// output chosen by the template and the current output kind.
//
// The detail records are read forward only. Header lines read the header record as it was
// when the run began (for the same source as the detail lines, its first record), so the
// detail lines need not return to it. A detail line over records already read runs their
// query again.
class TemplateEngine
{
public:
    // More detail columns than this cannot be totalled; such a layout is refused whole.
    static constexpr int MaxColumns = 200;

    TemplateEngine(ReportContext &context, ReportOutputs &outputs);
    ~TemplateEngine();

    ReportResult run(const QString &templateName, ReportRows *header, ReportRows *detail,
        const QString &printerName);

    // The walk over given layout lines, without "Tsr/": the same as a run from step 4 on.
    ReportResult runLines(const QString &templateName, const QStringList &layout,
        ReportRows *header, ReportRows *detail, ReportOutput &output, const ReportJob &job);

private:
    Status walk(const QStringList &layout);
    Status expandDetail(QString line);
    Status switchQuery(const QString &sql);
    QString headerLine(const QString &line);
    void emitLine(const QString &line);
    void flush();
    bool askContinue(const QString &name, bool firstRecord);

    ReportContext &m_context;
    ReportOutputs &m_outputs;
    std::unique_ptr<ReportValues> m_values;

    // Per run.
    QString m_templateName;
    TemplateKind m_kind = TemplateKind::Other;
    ReportOutput *m_output = nullptr;
    ReportRows *m_detail = nullptr;
    std::unique_ptr<ReportRows> m_switched; // a query switch's records
    std::unique_ptr<ReportRows> m_headerRecord;
    // The last two lines are held back: they become the column headings when a detail line
    // follows, and the condition description goes above them.
    std::deque<QString> m_held;
    bool m_codesWarned = false;
    int m_questionsAfterFirst = 0;
    int m_recordCount = 0;
};

// The engine as the report dialog and the table screens call it.
ReportResult RunTemplateReport(const QString &templateName, ReportRows *header, ReportRows *detail,
    const QString &printerName, ReportContext &context, ReportOutputs &outputs);
