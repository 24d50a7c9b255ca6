/*
 * Turns a report's text template and its records into a prepared layout report: the template lines
 * come from "Tsr/" under the home folder, the rows are copied into an in-memory dataset, the
 * columns parsed from the template are laid onto the base layout, and the layout engine prepares
 * pages with that dataset bound as "frDB". The built layout stays in m_layout for layout(), and is
 * saved under the template's name only if no such file exists.
 */
#include "reports/layout/AutomaticLayoutOutput.h"

#include "data/HomeFolder.h"
#include "data/Messages.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportRows.h"
#include "reports/layout/AutomaticLayout.h"
#include "reports/layout/LayoutFiles.h"
#include "reports/layout/LayoutXml.h"

#include <QFileInfo>

AutomaticLayoutOutput::AutomaticLayoutOutput(const HomeFolder &home, Messages *messages, Shower show)
    : m_home(home), m_messages(messages), m_show(std::move(show))
{
}

Status AutomaticLayoutOutput::finish(const ReportJob &job, ReportRows *rows)
{
    const QString path = m_home.filePath(QStringLiteral("Tsr/") + job.templateName);
    const Result<QStringList> lines = ReportDefinition::readLines(path);
    if (!lines)
        return Status::failure(path + QStringLiteral(" Form Dosyasi Bulunamadi"));

    auto data = std::make_shared<LayoutDataset>();
    // With no rows the dataset stays empty, so the layout still prepares its headers and footers
    // but prints no data records.
    if (rows) {
        // The text engine may have walked them already (a list template).
        if (rows->atEnd() || rows->row() > 0)
            if (Status s = rows->rewind(); !s)
                return s;
        *data = LayoutDataset::readAll(*rows);
        if (rows->cancelled())
            return Status::failure(QStringLiteral("Rapor durduruldu"));
    }

    const AutomaticLayout::Columns columns = AutomaticLayout::parse(*lines, data->fields());
    m_layout = AutomaticLayout::build(LayoutFiles::automaticBase(m_home), columns, *data, m_texts);

    LayoutData bound;
    bound.bind(QStringLiteral("frDB"), data);
    LayoutEngine engine(m_layout, bound);
    engine.setLocale(m_locale);
    Result<PreparedReport> prepared = engine.prepare();
    if (!prepared)
        return Status::failure(prepared.error());
    prepared.value().title = columns.title;

    // A template "LIST.TSR" gives "LIST.FR3"; a file already there under that name is left
    // untouched.
    const QString name = QFileInfo(job.templateName).completeBaseName() + QStringLiteral(".FR3");
    if (!QFileInfo::exists(LayoutFiles::fr3Path(m_home, name))) {
        const QString target = m_home.ensureFolder(QStringLiteral("FR3")) + QLatin1Char('/') + name;
        // A layout that cannot be kept is said so; the report is still shown.
        if (!LayoutXml::save(m_layout, target) && m_messages)
            m_messages->ShowInfo(target + QStringLiteral(" Tasarımı Kaydedilemedi"));
    }
    if (m_show)
        m_show(*prepared);
    return {};
}
