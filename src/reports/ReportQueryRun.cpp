/*
 * Runs a report definition's built statement and sends its records to the output kind chosen. A
 * statement that is not a query is executed as a command and yields an unproduced result. A chart
 * gets the statement itself, and FastReport kinds open the records and pass them with a layout
 * name to the layout runner. Any other kind saves the layout template, opens the records and runs
 * the template engine once, or once per record for per-record templates. When the chart or layout
 * callback is unset, its kinds fail with a message.
 */
#include "reports/ReportQueryRun.h"

#include "data/TFSDM.h"
#include "reports/ListReportRows.h"
#include "reports/ReportRunContext.h"
#include "reports/TemplateEngine.h"
#include "reports/layout/LayoutFiles.h"

ReportQueryRun::ReportQueryRun(TFSDM &sdm, ReportOutputs &outputs)
    : m_sdm(sdm), m_outputs(outputs)
{
}

Result<ReportResult> ReportQueryRun::run(const ReportDefinition &definition,
    const ReportFilter::Output &filter, const QString &groupBy, int outputKind)
{
    using R = Result<ReportResult>;
    // The statement is shown before any branch when the startup option asks for it.
    if (m_sdm.startup().showFilterSql)
        m_sdm.messages().ShowInfo(filter.sql);

    if (!ReportDefinition::isQuery(filter.sql)) {
        // The author's command, journalled while the report mode is on.
        if (!m_sdm.sql().RunSQL(filter.sql))
            return R::failure(QStringLiteral("Rapor komutu çalıştırılamadı"));
        return ReportResult {};
    }

    // Only produced is set; the chart reads its own records, so none are opened here.
    if (outputKind == OutputKind::ChartOrDesign) {
        if (!m_chart)
            return R::failure(QStringLiteral("Grafik bu programda açılamıyor"));
        if (Status s = m_chart(filter.sql); !s)
            return R::failure(s.error());
        ReportResult r;
        r.produced = true;
        return r;
    }
    if (outputKind == OutputKind::FastReport2 || outputKind == OutputKind::FastReport3) {
        if (!m_layouts)
            return R::failure(QStringLiteral("Rapor tasarımları burada gösterilemiyor; "
                                             "\"&1 Ekran I\" ya da \"&3 Excele Gönder\" seçiniz"));
        Messages::BusyScope busy(m_sdm.messages());
        Result<std::unique_ptr<SqlReportRows>> rows = openReportRows(m_sdm, filter.sql);
        if (!rows)
            return R::failure(definition.name + QStringLiteral(": ") + rows.error());
        // The layout name comes from the definition name with ".FR3" for FastReport3 and ".FRF"
        // otherwise.
        const QString name = LayoutFiles::layoutNameOf(definition.name,
            outputKind == OutputKind::FastReport3 ? QStringLiteral(".FR3") : QStringLiteral(".FRF"));
        if (Status s = m_layouts(outputKind, name, **rows); !s)
            return R::failure(s.error());
        ReportResult r;
        r.produced = true;
        return r;
    }

    // Written at every run, so a run without a group field does not keep the last one's key.
    const QStringList layout = groupBy.trimmed().isEmpty()
        ? definition.layout
        : ReportFilter::groupedLayout(definition.layout, groupBy.trimmed());
    // The layout is saved before any record is opened, and a failed save ends the run.
    if (Status s = ReportDefinition::saveLayout(m_sdm.home(), definition.name, layout); !s)
        return R::failure(s.error());

    Messages::BusyScope busy(m_sdm.messages());
    ReportContext context = reportContextFor(m_sdm, outputKind);
    context.conditionText = filter.conditionText;
    context.extraConditions = filter.filter;
    Result<std::unique_ptr<SqlReportRows>> rows = openReportRows(m_sdm, filter.sql);
    if (!rows)
        return R::failure(definition.name + QStringLiteral(": ") + rows.error());

    // The same rows go in both row arguments, with an empty printer name.
    if (definition.kind != TemplateKind::PerRecord) {
        const ReportResult r
            = RunTemplateReport(definition.name, rows->get(), rows->get(), {}, context, m_outputs);
        if (!r.error.isEmpty())
            return R::failure(r.error);
        return r;
    }
    // A template printed once per record, each on the workstation's template printer.
    const QString printer = m_sdm.params().ReadStationParam(
        QStringLiteral("Printer"), QStringLiteral("Şablon Standart Printer"), QString());
    ReportResult last;
    // Each record is snapshotted so the template sees that one record. The first failing record
    // stops the run, and the result returned is the last record's, an empty ReportResult when
    // there are no records.
    while ((*rows)->next()) {
        ListReportRows record = ListReportRows::snapshot(**rows);
        last = RunTemplateReport(definition.name, &record, &record, printer, context, m_outputs);
        if (!last.error.isEmpty())
            return R::failure(last.error);
    }
    return last;
}
