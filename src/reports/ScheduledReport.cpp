/*
 * Runs one report definition without a user. It loads the definition from the home folder, refuses
 * any statement that is not a query, opens its records and hands them to the template engine with
 * a single output chosen by the format. The same records serve as header and detail, so header
 * lines show the first record. Text, Excel and XML outputs write the file themselves; for PDF the
 * engine's lines are gathered in memory and passed to the PdfWriter the program supplies.
 */
#include "reports/ScheduledReport.h"

#include "data/TFSDM.h"
#include "reports/ExcelOutput.h"
#include "reports/LineListOutput.h"
#include "reports/ReportContext.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportRunContext.h"
#include "reports/ShippedReports.h"
#include "reports/SqlReportRows.h"
#include "reports/TemplateEngine.h"
#include "reports/TextFileOutput.h"
#include "reports/XmlOutput.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Hands every destination the engine asks for to the one output of the run.
class OneOutput : public ReportOutputs
{
public:
    // Holds a reference only; the output must outlive this object, which the one in run does by
    // being declared first.
    explicit OneOutput(ReportOutput &output) : m_output(output) { }
    std::unique_ptr<ReportOutput> create(ReportDestination) override
    {
        // Each call returns a new forwarder onto the same output, so whatever destination the
        // engine picks, every line lands in the one file; the forwarder does not own its target.
        return std::make_unique<Forward>(m_output);
    }

private:
    class Forward : public ReportOutput
    {
    public:
        explicit Forward(ReportOutput &to) : m_to(to) { }
        Status begin(const ReportJob &job) override { return m_to.begin(job); }
        void addLine(const QString &line) override { m_to.addLine(line); }
        void setHeadingLines(const QString &a, const QString &b) override
        {
            m_to.setHeadingLines(a, b);
        }
        Status finish(const ReportJob &job, ReportRows *rows) override
        {
            return m_to.finish(job, rows);
        }
        void abort() override { m_to.abort(); }

    private:
        ReportOutput &m_to;
    };
    ReportOutput &m_output;
};

// Example: with the home folder at /srv/site, "out/../calls.txt" becomes /srv/site/calls.txt; an
// absolute path is only cleaned.
QString insideHome(const TFSDM &sdm, const QString &path)
{
    if (QFileInfo(path).isAbsolute())
        return QDir::cleanPath(path);
    return QDir::cleanPath(sdm.home().path() + QLatin1Char('/') + path);
}

// PDF asks the engine for the text-window kind; run gathers those lines and the PdfWriter lays
// them out as pages.
int outputKindOf(ScheduledReport::Format format)
{
    switch (format) {
    case ScheduledReport::Format::Text: return OutputKind::TextFile;
    case ScheduledReport::Format::Excel: return OutputKind::Excel;
    case ScheduledReport::Format::Xml: return OutputKind::Xml;
    case ScheduledReport::Format::Pdf: return OutputKind::TextWindow;
    }
    return OutputKind::TextFile;
}

} // namespace

std::optional<ScheduledReport::Format> ScheduledReport::formatOf(
    const QString &name, const QString &outputPath)
{
    // An explicit name wins over the extension, in any letter case. Example: an empty name with
    // "calls.XLSX" gives Excel; an empty name with "calls.csv" matches nothing yet still gives
    // Text, while the name "csv" gives nullopt.
    const QString n = name.isEmpty() ? QFileInfo(outputPath).suffix().toLower() : name.toLower();
    if (n == QLatin1String("xlsx"))
        return Format::Excel;
    if (n == QLatin1String("xml"))
        return Format::Xml;
    if (n == QLatin1String("pdf"))
        return Format::Pdf;
    if (n == QLatin1String("txt") || name.isEmpty())
        return Format::Text;
    return std::nullopt;
}

Status ScheduledReport::run(TFSDM &sdm, const QString &definition, const QString &outputPath,
    Format format, const PdfWriter &writePdf)
{
    const bool server = sdm.DB().dialect().isServer();
    // A new site can schedule the call reports before the desktop program ever ran.
    ShippedReports::installMissing(sdm.home());
    // Any slash makes the argument a path, resolved against the home folder when relative;
    // otherwise it goes to load as a bare name.
    const QString name
        = definition.contains(QLatin1Char('/')) ? insideHome(sdm, definition) : definition;
    const Result<ReportDefinition> d = ReportDefinition::load(sdm.home(), name, server);
    if (!d)
        return Status::failure(d.error());
    // Checked before the statement is opened, so a command never reaches the database.
    if (!ReportDefinition::isQuery(d->sql))
        return Status::failure(d->name
            + QStringLiteral(": SQL satırı bir sorgu değil; zamanlanmış rapor yalnız SELECT "
                             "çalıştırır."));

    ReportContext context = reportContextFor(sdm, outputKindOf(format));
    const QString sql = ReportDefinition::prepareSql(d->sql, context.programDateLiteral);
    Result<std::unique_ptr<SqlReportRows>> rows = openReportRows(sdm, sql);
    if (!rows)
        return Status::failure(d->name + QStringLiteral(": ") + rows.error());

    // Missing folders above the output file are created before an output opens it.
    const QString out = insideHome(sdm, outputPath);
    QDir().mkpath(QFileInfo(out).absolutePath());
    // Excel and XML outputs ask for a path per job; every job here gets the same file.
    auto fixedPath = [out](const ReportJob &) { return std::optional<QString>(out); };
    std::unique_ptr<ReportOutput> output;
    LineListOutput *lines = nullptr;
    switch (format) {
    case Format::Text:
        output = std::make_unique<TextFileOutput>([out] { return std::optional<QString>(out); });
        break;
    case Format::Excel: {
        ExcelExport::Settings settings;
        settings.backgroundColours = sdm.startup().excelBackgroundColours;
        output = std::make_unique<ExcelOutput>(fixedPath, settings);
        break;
    }
    case Format::Xml: output = std::make_unique<XmlOutput>(fixedPath); break;
    case Format::Pdf: {
        // lines keeps a plain pointer while ownership moves to output, so it stays valid through
        // run and marks the PDF case afterwards.
        auto list = std::make_unique<LineListOutput>();
        lines = list.get();
        output = std::move(list);
        break;
    }
    }

    OneOutput outputs(*output);
    // No printer name is given; the one-output adapter routes the engine's destination to the
    // file.
    const ReportResult r
        = RunTemplateReport(d->name, rows->get(), rows->get(), {}, context, outputs);
    if (!r.error.isEmpty())
        return Status::failure(d->name + QStringLiteral(": ") + r.error);
    // A run can end without error yet produce nothing, for example when the layout has no
    // destination for this output kind; that counts as a failure here.
    if (!r.produced)
        return Status::failure(d->name + QStringLiteral(": rapor üretilmedi"));
    if (lines) {
        // Without a writer, the lines already gathered are dropped and no file is written.
        if (!writePdf)
            return Status::failure(QStringLiteral("PDF çıktısı bu programda yok"));
        const QString title = d->title.trimmed().isEmpty() ? d->name : d->title.trimmed();
        return writePdf(out, lines->lines(), title);
    }
    return {};
}
