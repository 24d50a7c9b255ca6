/*
 * Fills a layout from the home folder's "Tsr/" with records and writes the resulting lines to an
 * output made by ReportOutputs. run picks the destination from the template kind and output kind.
 * It has two shortcuts: a list layout opened for editing, and definitions sent to Excel or
 * automatic layout, which take the records without a layout. runLines resets per-run state and
 * hands the layout to walk. walk treats each line as a query switch, a detail line expanded once
 * per record with group headers and footers, or a header line filled from a snapshot of the
 * header's first record. Lines pass through a two-line hold so a detail line can take them as
 * headings.
 */
#include "reports/TemplateEngine.h"

#include "data/HomeFolder.h"
#include "data/UserInterface.h"
#include "reports/ListReportRows.h"
#include "reports/PrinterCodes.h"
#include "reports/ProgressRows.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportGroups.h"
#include "reports/ReportPlaceholder.h"
#include "reports/ReportWording.h"
#include "reports/ReportValues.h"

#include <optional>

namespace {

// A line containing this marker swaps the detail records; the line after it is the new SQL
// statement.
const QString kQuerySwitch = QStringLiteral(">>>>>>>>>>>>>>>");
// Where this character stands in a detail line, each record's line is split there.
const QChar kLineBreak(0x00E9);
// ESC, prefixed to the bold-on and bold-off printer codes.
const QChar kEscape(27);

bool isDetailLine(const QString &line)
{
    return line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'));
}

ReportResult failure(ReportDestination destination, const QString &error)
{
    ReportResult r;
    r.destination = destination;
    r.error = error;
    return r;
}

// Puts the detail records at their first record: one already read stays, a source not yet
// read is read, and one read further is rewound (its query runs again).
Status toFirstRecord(ReportRows &rows)
{
    // Traced with SqlReportRows: an unread source is at row -1; three records fully read leave row
    // 3 at end; an empty result leaves row 0 at end, which the third test catches, so no rewind
    // runs.
    if (rows.onRecord() && rows.row() == 0)
        return {};
    if (!rows.atEnd() && rows.row() < 0) {
        rows.next();
        return {};
    }
    if (rows.atEnd() && rows.row() <= 0)
        return {}; // no records at all
    // Anywhere else, in the middle of the records or past the last of some, the query runs again.
    if (Status s = rows.rewind(); !s)
        return s;
    rows.next();
    return {};
}

} // namespace

TemplateEngine::TemplateEngine(ReportContext &context, ReportOutputs &outputs)
    : m_context(context), m_outputs(outputs), m_values(std::make_unique<ReportValues>(context))
{
}

TemplateEngine::~TemplateEngine() = default;

ReportResult TemplateEngine::run(
    const QString &templateName, ReportRows *header, ReportRows *detail, const QString &printerName)
{
    const TemplateKind kind = templateKindOf(templateName);
    // A reference, so a kind changed here stays in the context after the run.
    int &outputKind = m_context.outputKind;
    if (kind == TemplateKind::Record && outputKind != OutputKind::Printer)
        outputKind = OutputKind::TextWindow;

    if (kind == TemplateKind::List && outputKind == OutputKind::ChartOrDesign) {
        // Editing the list template instead of printing it; a refused password outputs
        // nothing, so the lines are not computed either.
        if (m_context.askPassword
            && m_context.askPassword(QStringLiteral("Liste Çıktı Tasarımı"))) {
            if (m_context.openForEditing && m_context.home)
                m_context.openForEditing(
                    m_context.home->filePath(QStringLiteral("Tsr/") + templateName));
            ReportResult r;
            r.produced = true;
            r.destination = ReportDestination::TemplateEditor;
            return r;
        }
        // With no password callback, or a refused password, nothing is produced and no error is
        // given.
        return {};
    }

    ReportJob job { templateName, ReportDestination::None, printerName };
    if (kind == TemplateKind::Definition
        && (outputKind == OutputKind::Excel || outputKind == OutputKind::AutomaticLayout)) {
        // These take the query's records as they are; no layout is filled.
        job.destination = outputKind == OutputKind::Excel ? ReportDestination::Excel
                                                          : ReportDestination::AutomaticLayout;
        // No lines are added between begin and finish; the output takes the detail records itself,
        // and a null detail is passed on as it is.
        std::unique_ptr<ReportOutput> output = m_outputs.create(job.destination);
        if (!output)
            return failure(job.destination, QStringLiteral("Bu çıktı türü kullanılamıyor"));
        if (Status s = output->begin(job); !s)
            return failure(job.destination, s.error());
        if (Status s = output->finish(job, detail); !s)
            return failure(job.destination, s.error());
        ReportResult r;
        r.produced = true;
        r.destination = job.destination;
        return r;
    }

    // No destination gives an empty result without an error, and nothing is written.
    job.destination = destinationFor(templateName, outputKind, m_context.settings.invoiceOutput);
    if (job.destination == ReportDestination::None)
        return {};

    const QString path = m_context.home
        ? m_context.home->filePath(QStringLiteral("Tsr/") + templateName)
        : QStringLiteral("Tsr/") + templateName;
    const Result<QStringList> layout = ReportDefinition::readLines(path);
    if (!layout)
        return failure(job.destination,
            path + QLatin1Char(' ') + m_context.tr(QStringLiteral("Form Dosyasi Bulunamadi")));

    std::unique_ptr<ReportOutput> output = m_outputs.create(job.destination);
    if (!output)
        return failure(job.destination, QStringLiteral("Bu çıktı türü kullanılamıyor"));
    if (Status s = output->begin(job); !s)
        return failure(job.destination, s.error());
    return runLines(templateName, *layout, header, detail, *output, job);
}

ReportResult TemplateEngine::runLines(const QString &templateName, const QStringList &layout,
    ReportRows *header, ReportRows *detail, ReportOutput &output, const ReportJob &job)
{
    // Every field that walk and expandDetail rely on is reset here, so nothing carries over from
    // an earlier run of this engine.
    m_templateName = templateName;
    m_kind = templateKindOf(templateName);
    m_output = &output;
    m_detail = detail;
    m_switched.reset();
    m_held.clear();
    m_codesWarned = false;
    m_questionsAfterFirst = 0;
    m_recordCount = 0;

    // An open dataset stands on its first record; the header lines keep that record even
    // when the same records then feed the detail line.
    m_headerRecord.reset();
    // The header is advanced only when unread, and the snapshot keeps that record, so later steps
    // of the same source under the detail lines leave header values unchanged. A shared source
    // already at row 0 is then kept, not rewound, by toFirstRecord.
    if (header) {
        if (header->row() < 0 && !header->atEnd())
            header->next();
        m_headerRecord = std::make_unique<ListReportRows>(ListReportRows::snapshot(*header));
    }

    Status walked = walk(layout);
    // Cancellation is checked on the detail source in use at the end, which after a query switch
    // is the switched one.
    if (walked && m_detail && m_detail->cancelled())
        walked = Status::failure(QStringLiteral("İşlem iptal Edildi"));
    // On failure the held lines are dropped unwritten and the output is aborted.
    if (!walked) {
        m_held.clear();
        output.abort();
        return failure(job.destination, walked.error());
    }
    flush();
    if (Status s = output.finish(job, m_detail); !s)
        return failure(job.destination, s.error());
    ReportResult r;
    r.produced = true;
    r.destination = job.destination;
    r.recordCount = m_recordCount;
    return r;
}

Status TemplateEngine::walk(const QStringList &layout)
{
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const QString &line = layout.at(i);
        // A marker on the last line has no statement under it and is simply dropped.
        if (line.contains(kQuerySwitch)) {
            // The marker and the statement under it are dropped.
            if (i + 1 < layout.size()) {
                if (Status s = switchQuery(layout.at(i + 1)); !s)
                    return s;
                ++i;
            }
            continue;
        }
        if (isDetailLine(line)) {
            if (Status s = expandDetail(line); !s)
                return s;
            continue;
        }
        emitLine(headerLine(line));
    }
    return {};
}

Status TemplateEngine::switchQuery(const QString &statement)
{
    QString sql = statement;
    // Every occurrence of BUGUN becomes the program date literal before the extra conditions are
    // added.
    sql.replace(QLatin1String("BUGUN"), m_context.programDateLiteral);
    sql = ReportDefinition::addConditions(sql, m_context.extraConditions);
    if (!m_context.openQuery)
        return Status::failure(QStringLiteral("Rapor sorgusu çalıştırılamadı: veritabanı yok"));
    Result<std::unique_ptr<ReportRows>> rows = m_context.openQuery(sql);
    if (!rows)
        return Status::failure(rows.error());
    // The engine owns the new source; the caller's detail source is no longer read for the rest of
    // this layout.
    m_switched = std::move(rows.value());
    m_detail = m_switched.get();
    return {};
}

QString TemplateEngine::headerLine(const QString &text)
{
    const PrinterCodes::Converted converted = PrinterCodes::convert(text);
    // Placeholders are then found in the converted line, so their columns are those after
    // printer-code conversion.
    if (converted.malformed && !m_codesWarned && m_context.ui) {
        // Once per run: a layout that trips on this tends to trip on every line.
        m_codesWarned = true;
        m_context.ui->showInfo(m_context.tr(
            QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı")));
    }
    QString line = converted.line;
    const QList<ReportPlaceholder> found
        = ReportPlaceholder::find(line, ReportPlaceholder::Line::Header);
    if (m_context.wording) {
        QList<QPair<int, int>> values;
        for (const ReportPlaceholder &p : found)
            values << qMakePair(p.start, p.width);
        line = ReportWording::translateLine(line, m_context.wording, values);
    }
    // Filled back to front, so a value that changes the line's length cannot move a placeholder
    // still to be filled.
    for (auto it = found.crbegin(); it != found.crend(); ++it)
        line.replace(it->start, it->width, it->fit(m_values->header(m_headerRecord.get(), *it)));
    return line;
}

void TemplateEngine::emitLine(const QString &line)
{
    // Keeps the last two lines back. Example: after A, B and C, A has been written and B and C
    // wait; a detail line then takes B and C as its heading lines.
    m_held.push_back(line);
    while (m_held.size() > 2) {
        m_output->addLine(m_held.front());
        m_held.pop_front();
    }
}

void TemplateEngine::flush()
{
    for (const QString &line : m_held)
        m_output->addLine(line);
    m_held.clear();
}

bool TemplateEngine::askContinue(const QString &name, bool firstRecord)
{
    // Every missing field of the first record is asked about, and once more after it; the
    // rest are left empty without asking.
    if (!firstRecord) {
        // Trace: on the second record a missing field raises the count to 1 and is asked about;
        // from then on every missing field is left empty without a question.
        if (m_questionsAfterFirst >= 1)
            return true;
        ++m_questionsAfterFirst;
    }
    if (!m_context.ui)
        return true;
    const UserInterface::Answer answer = m_context.ui->askYesNoCancel(
        name + m_context.tr(QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?")));
    // Only Yes goes on; No and Cancel stop the report.
    return answer == UserInterface::Answer::Yes;
}

Status TemplateEngine::expandDetail(QString line)
{
    // "}" and two digits with something after them: the minimum body height.
    const qsizetype close = line.indexOf(QLatin1Char('}'));
    const QString after = line.mid(close + 1);
    int minimumHeight = 0;
    if (after.size() >= 3) {
        bool ok = false;
        const int n = after.left(2).toInt(&ok);
        minimumHeight = ok ? n : 0;
    }
    line.truncate(close + 1);

    const QString heading1 = m_held.size() >= 2 ? m_held.at(m_held.size() - 2) : QString();
    const QString heading2 = m_held.empty() ? QString() : m_held.back();
    m_output->setHeadingLines(heading1, heading2);
    const QString conditions = m_context.conditionText.trimmed();
    // For definition and list layouts the condition text goes above the headings: the held
    // headings are written after a conditions line and a blank line. Example: a 40-character
    // detail line cuts the conditions, leading space included, to 39 characters.
    if ((m_kind == TemplateKind::Definition || m_kind == TemplateKind::List)
        && !conditions.isEmpty()) {
        const std::deque<QString> headings = m_held;
        m_held.clear();
        m_output->addLine(
            (QLatin1Char(' ') + conditions).left(qMax<qsizetype>(0, line.size() - 1)));
        m_output->addLine(QString());
        for (const QString &h : headings)
            m_output->addLine(h);
    }

    // Taken before the braces become spaces, which keeps every other column where the layout has
    // it.
    const int braceColumn = int(line.indexOf(QLatin1Char('{')));
    QString detail = line;
    detail.replace(QLatin1Char('{'), QLatin1Char(' '));
    detail.replace(QLatin1Char('}'), QLatin1Char(' '));
    const QList<ReportPlaceholder> columns
        = ReportPlaceholder::find(detail, ReportPlaceholder::Line::Detail);
    if (columns.size() > MaxColumns)
        return Status::failure(
            QStringLiteral("Detay satırında %1 alan var; bir rapor en çok %2 alan toplayabilir")
                .arg(columns.size())
                .arg(MaxColumns));

    ListReportRows none({});
    // With no detail source an empty record list is used, so the loop runs zero times but the
    // closing and ending lines are still written.
    ReportRows &rows = m_detail ? *m_detail : static_cast<ReportRows &>(none);
    if (Status s = toFirstRecord(rows); !s)
        return s;

    // Columns are matched to fields once, before the loop; record-number and computed columns keep
    // a default Column.
    QVector<ReportValues::Column> fields(columns.size());
    for (int c = 0; c < columns.size(); ++c)
        if (!columns.at(c).recordNumber && !columns.at(c).computed)
            fields[c] = ReportValues::column(rows, columns.at(c));
    const int fontField
        = m_context.settings.boldByFontField ? rows.indexOf(QStringLiteral("Font")) : -1;
    const QString boldOn = QString(kEscape) + QChar(m_context.settings.boldOn);
    const QString boldOff = QString(kEscape) + QChar(m_context.settings.boldOff);
    const qsizetype lineBreak = detail.indexOf(kLineBreak);

    ReportGroups groups(detail, columns, braceColumn, *m_values);
    QString group;
    std::optional<QString> subGroup; // none: the next record opens a sub-group
    bool firstRecord = true;
    const auto emitAll = [this](const QStringList &lines) {
        for (const QString &l : lines)
            emitLine(l);
    };

    while (rows.onRecord()) {
        groups.startRecord();
        QString out = detail;
        QString currentSubGroup;
        bool subGroupKeyDone = false;
        for (int c = 0; c < columns.size(); ++c) {
            const ReportPlaceholder &p = columns.at(c);
            QString text;
            if (p.recordNumber) {
                // Numbered from 1: the records counted so far plus one.
                text = m_values->number(groups.recordCount() + 1, p, false);
            } else if (p.computed) {
                const int left = p.leftColumn - 1;
                const int right = p.rightColumn - 1;
                double v = 0;
                if (p.onTotals) {
                    // A sub-group opens here when none is open, or when this record's sub-group
                    // key, already filled earlier on the line, differs from the open one.
                    const bool subGroupOpening = !subGroup
                        || (subGroupKeyDone && currentSubGroup != *subGroup);
                    v = groups.difference(c, subGroupOpening);
                } else {
                    const double a = groups.current(left);
                    const double b = groups.current(right);
                    switch (p.op.unicode()) {
                    case '+': v = a + b; break;
                    case '-': v = a - b; break;
                    case '*': v = a * b; break;
                    // Example: with 4 and 2.5, '*' gives 10 and '/' gives 1.6; a zero divisor
                    // gives 0.
                    case '/': v = b == 0 ? 0 : a / b; break;
                    default: v = groups.current(c); break;
                    }
                    groups.add(c, v);
                }
                text = p.balance ? m_values->balance(v, p) : m_values->number(v, p, false);
            } else if (fields.at(c).index < 0) {
                // A name beginning with "3" is left empty without asking.
                if (!p.name.startsWith(QLatin1Char('3')) && !askContinue(p.name, firstRecord))
                    return Status::failure(p.name + QStringLiteral(" isimli alan bulunamadı"));
            } else {
                const ReportValues::Value v = m_values->field(rows, fields.at(c), p);
                if (v.currency)
                    groups.noteCurrency();
                if (v.numeric)
                    groups.add(c, v.number);
                text = v.text;
            }

            // A new key value closes the open sub-group and group, with a group footer only when a
            // group was open before, then opens the new group. Clearing subGroup makes the next
            // sub-group check open afresh. Since group starts empty, a first key that is empty
            // opens no group.
            if (p.groupKey() && text != group) {
                if (groups.hasSubGroupKey() && groups.subGroupCount() > 0)
                    emitAll(groups.closeSubGroup(true));
                emitAll(groups.closeGroup(!group.isEmpty()));
                emitAll(groups.openGroup(text));
                group = text;
                subGroup.reset();
            }
            if (p.subGroupKey()) {
                currentSubGroup = text;
                subGroupKeyDone = true;
            }
            p.fitInto(out, text);
        }
        // Runs once per record, after all columns, with this record's sub-group key; the previous
        // sub-group gets a footer only when its key was non-empty and a group has been counted.
        if (groups.hasSubGroupKey() && (!subGroup || currentSubGroup != *subGroup)) {
            const bool footer = subGroup && !subGroup->isEmpty() && groups.groupCount() > 0;
            emitAll(groups.closeSubGroup(footer));
            emitAll(groups.openSubGroup(currentSubGroup));
            subGroup = currentSubGroup;
        }
        const bool bold = fontField >= 0 && rows.value(fontField).toInt() == 1;
        if (lineBreak < 0 && !bold) {
            emitLine(out);
        } else {
            // Split where the layout has its "é", not where a value might carry one.
            QStringList parts = ReportGroups::splitAt(out, lineBreak);
            if (bold) {
                // Bold codes wrap the whole record: on before the first part, off after the last.
                parts.first().prepend(boldOn);
                parts.last().append(boldOff);
            }
            emitAll(parts);
        }
        groups.countRecord();
        firstRecord = false;
        rows.next();
    }

    // After the last record the open sub-group and group close as for a key change. The ending
    // lines then take the minimum height and, when counting is on and the layout is not a record
    // layout, the count label.
    groups.startRecord();
    if (groups.hasSubGroupKey() && groups.subGroupCount() > 0)
        emitAll(groups.closeSubGroup(true));
    emitAll(groups.closeGroup(!group.isEmpty()));
    const bool count = m_context.settings.printCount && m_kind != TemplateKind::Record;
    emitAll(groups.ending(
        minimumHeight, count ? m_context.tr(QStringLiteral(" Listelenen")) : QString()));
    emitLine(QStringLiteral(" ")); // what is left of the detail line itself
    m_recordCount = groups.recordCount();
    return {};
}

ReportResult RunTemplateReport(const QString &templateName, ReportRows *header, ReportRows *detail,
    const QString &printerName, ReportContext &context, ReportOutputs &outputs)
{
    TemplateEngine engine(context, outputs);
    // Without detail records or a user interface the engine runs without a progress watcher.
    if (!detail || !context.ui)
        return engine.run(templateName, header, detail, printerName);
    // A report over many records shows how far it is and may be stopped; the header
    // records are few.
    ProgressRows watched(*detail, context.ui, QStringLiteral("Rapor hazırlanıyor"));
    // When header and detail are the same source, both go through the one watcher, so the header's
    // first step and the detail lines read the same stream.
    return engine.run(templateName, header == detail ? &watched : header, &watched, printerName);
}
