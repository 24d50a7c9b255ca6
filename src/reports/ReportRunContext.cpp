/*
 * Builds a report run's context from the system data module, gives a get/set pair over the
 * startup's list output kind, and opens report records after translating a statement to the
 * connection's dialect. The lambdas made here capture the module by reference, so the module must
 * outlive every context and output-kind pair they go into.
 */
#include "reports/ReportRunContext.h"

#include "data/TFSDM.h"
#include "reports/ReportWording.h"

ReportContext reportContextFor(TFSDM &sdm, int outputKind)
{
    ReportContext context;
    context.home = &sdm.home();
    context.ui = sdm.ui();
    context.outputKind = outputKind;
    context.programDate = sdm.ProgramDate();
    context.userCode = sdm.login().userCode;
    context.settings = ReportSettings::read(sdm.params(), sdm.DB().databaseLabel());
    context.translate = [&sdm](const QString &text) { return sdm.messages().Translate(text); };
    // Without an active translator, context.wording stays as ReportContext default-constructs it.
    if (sdm.translator().active())
        context.wording = ReportWording::shipped(sdm.translator().language());
    context.programDateLiteral = sdm.DB().dialect().dateLiteral(context.programDate);
    context.openQuery = [&sdm](const QString &sql) -> Result<std::unique_ptr<ReportRows>> {
        Result<std::unique_ptr<SqlReportRows>> rows = openReportRows(sdm, sql);
        if (!rows)
            return Result<std::unique_ptr<ReportRows>>::failure(rows.error());
        return std::unique_ptr<ReportRows>(std::move(rows.value()));
    };
    return context;
}

CurrentOutputKind currentOutputKindOf(TFSDM &sdm)
{
    return {[&sdm] { return sdm.startup().listOutputKind; },
        [&sdm](int kind) {
            // The whole startup settings are read, the one field is changed, and the whole is
            // written back through setStartup.
            StartupSettings values = sdm.startup();
            values.listOutputKind = kind;
            sdm.setStartup(values);
        }};
}

Result<std::unique_ptr<SqlReportRows>> openReportRows(TFSDM &sdm, const QString &sql)
{
    return SqlReportRows::open(sdm.DB().database(), sdm.DB().dialect().translate(sql));
}
