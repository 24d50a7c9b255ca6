// Printing of the standard-grid screens: the list through its ".Lst" template, a record
// through its ".Rpf" template, the detail list and record, and the default templates the
// screens write for themselves.
#include "forms/ui/TFStdDao.h"

#include "data/MessageTranslator.h"
#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "forms/GridExport.h"
#include "forms/RecordRules.h"
#include "forms/ui/StdGrid.h"
#include "reports/DefaultTemplates.h"
#include "reports/ListReportRows.h"
#include "reports/ReportRunContext.h"
#include "reports/TemplateEngine.h"
#include "reports/layout/LayoutRunSetup.h"
#include "reports/ui/DesktopReportOutputs.h"
#include "reports/ui/LayoutRunWindows.h"
#include "reports/ui/TFLCTuru.h"
#include "security/FormPermissions.h"
#include "security/SystemPasswords.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// Bool and Identity count as numeric here as well; the result fills the last flag of each default
// template column.
bool isNumeric(ColumnType type)
{
    return type == ColumnType::Integer || type == ColumnType::BigInt
        || type == ColumnType::Float || type == ColumnType::Bool
        || type == ColumnType::Identity;
}

} // namespace

// The base name of the list and record templates is derived from both objectName and windowTitle,
// so renaming either one points the screen at other files.
QString TFStdDao::templateBase() const
{
    return FormDefinition::baseNameFor(objectName(), windowTitle());
}

QString TFStdDao::detailTemplateBase() const
{
    // The detail base is 'D' followed by the first seven characters of the list base. For example,
    // "Cariler1" gives "DCariler". Two screens whose bases share their first seven characters
    // therefore share detail templates.
    return QLatin1Char('D') + templateBase().left(7);
}

QString TFStdDao::templatePath(const QString &fileName) const
{
    // Every template lives in the Tsr folder under the home folder.
    return m_sdm.home().filePath(QStringLiteral("Tsr/") + fileName);
}

Status TFStdDao::ensureListTemplate(const QString &fileName, StdGrid *grid,
    const QString &caption)
{
    // The grid may have no data set. In that case, and for a field the set does not have,
    // FieldIndex is not usable or gives -1, and the column is marked non-numeric.
    TDDSet *set = grid->dataSet();
    QList<DefaultTemplates::Column> columns;
    for (const GridColumn &c : grid->shownColumns()) {
        const int i = set ? set->FieldIndex(c.field) : -1;
        columns << DefaultTemplates::Column{c.field, c.caption, c.width,
            i >= 0 && isNumeric(set->Fields().at(i).type)};
    }
    // The template's text depends on whether the login language is "TURKISH" and whether the
    // translator is active. redesignListTemplate deletes the file before calling this, so that a
    // new one is written from the grid as it is now.
    return DefaultTemplates::ensure(templatePath(fileName),
        DefaultTemplates::listTemplate(caption, columns,
            m_sdm.login().language == QLatin1String("TURKISH"), m_sdm.translator().active()));
}

Status TFStdDao::ensureRecordTemplate(const QString &fileName, const TDDSet &set)
{
    QStringList fields;
    // Unlike the list template, which holds only the shown columns, the record template lists
    // every field of the set.
    for (const TDDField &f : set.Fields())
        fields << f.name;
    return DefaultTemplates::ensure(templatePath(fileName),
        DefaultTemplates::recordTemplate(fields));
}

Status TFStdDao::runTemplate(const QString &name, ReportRows *header, ReportRows *detail)
{
    // The context starts from the list output kind that was last chosen, which ReportClick stores
    // in the startup settings.
    ReportContext context = reportContextFor(m_sdm, m_sdm.startup().listOutputKind);
    SystemPasswords passwords(m_sdm.params(), m_sdm.messages());
    // passwords and permissions are locals captured by reference, so the report must finish within
    // this call; RunTemplateReport returns its result here, which is why that holds.
    context.askPassword = [&passwords](const QString &key) { return passwords.AskPassword(key); };
    context.openForEditing = [this](const QString &path) { m_sdm.outside().OpenInNotepad(path); };
    DesktopReportOutputs outputs(m_sdm.params(), m_sdm.home(), m_sdm.messages(), m_sdm.outside(),
        currentOutputKindOf(m_sdm), m_sdm.startup().textOutputLocked,
        m_sdm.startup().excelBackgroundColours, this);
    FormPermissions permissions(m_sdm.sql(), m_sdm.params(), m_sdm.messages(), m_sdm.home(),
        [this] { return m_sdm.userLevel(); });
    // A list template's own banded layout ("&6-Fast Report 3"), run by its name.
    outputs.setLayoutRunner([&](const QString &layoutName, ReportRows &rows) {
        const auto layoutContext = [&] {
            LayoutRunContext c = layoutRunContextFor(m_sdm, permissions, passwords);
            c.title = m_title->text();
            return c;
        };
        return runNamedLayout(layoutContext, LayoutRun::Engine::Fr3, layoutName, rows,
            m_sdm.messages(), this);
    });
    const ReportResult r = RunTemplateReport(name, header, detail, {}, context, outputs);
    // Failure is signalled only by a non-empty error string. Any other result counts as success,
    // and an empty Status is returned.
    if (!r.error.isEmpty())
        return Status::failure(r.error);
    return {};
}

void TFStdDao::ReportClick()
{
    if (!m_set || !permits(&FormRights::report)
        || !m_buttons.value(QStringLiteral("Report"))->isEnabled())
        return;
    // A negative kind means the chooser was cancelled, and then nothing, not even the stored kind,
    // changes.
    const int kind = TFLCTuru::choose(m_sdm.startup().listOutputKind, this);
    if (kind < 0)
        return;
    // The kind chosen is offered first by every list from now on.
    StartupSettings values = m_sdm.startup();
    // The chosen kind is stored before the empty-list check, so it is remembered even when nothing
    // gets printed.
    values.listOutputKind = kind;
    m_sdm.setStartup(values);
    if (!m_set->Active() || m_set->RecordCount() == 0)
        return m_sdm.messages().ShowError(
            m_sdm.messages().Translate(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    const QString name = templateBase() + QStringLiteral(".Lst");
    // The template is written if needed before the confirmation question, so it may exist even
    // when the user then answers no.
    if (Status s = ensureListTemplate(name, m_grid, windowTitle()); !s)
        return showFailure(s);
    if (m_sdm.messages().AskYesNoCancel(m_title->text() + QLatin1Char(' ')
            + m_sdm.messages().Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? ")))
        != UserInterface::Answer::Yes)
        return;
    // The later screen prints only the fields the list shows.
    QStringList shown;
    if (isLaterGeneration())
        for (const GridColumn &c : m_grid->shownColumns())
            shown << c.field;
    // The older screen passes an empty field list here. The same rows object serves as both header
    // and detail below.
    GridRows rows = GridRows::allFields(*m_set, shown);
    showFailure(runTemplate(name, &rows, &rows));
}

QString TFStdDao::chooseRecordTemplate()
{
    const QString formName = objectName();
    // The fallback is the bare form name on the later screen and templateBase plus ".RPF" on the
    // older one.
    const QString fallback = isLaterGeneration() ? formName
                                                 : templateBase() + QStringLiteral(".RPF");
    FormDefinition def = definition();
    const QString section = QStringLiteral("Raporlar");
    QList<std::pair<QString, QString>> entries = def.entries(section);
    // A definition with no Raporlar section gets one default entry written, "<form> Formu". Its
    // value is the form name, or the form name plus ".RPF" on the older screen.
    if (entries.isEmpty()) {
        const QString value = isLaterGeneration() ? formName : formName + QStringLiteral(".RPF");
        def.writeValue(section, formName + QStringLiteral(" Formu"), value);
        entries.append({formName + QStringLiteral(" Formu"), value});
    }
    // With fewer than two entries no choice is offered, and the fallback is returned rather than
    // the single entry's file.
    if (entries.size() < 2)
        return fallback;
    QList<UserInterface::PickItem> items;
    for (const auto &[title, file] : entries)
        items << UserInterface::PickItem{file, title};
    const std::optional<QStringList> chosen
        = m_sdm.ui()->pickItems(QStringLiteral("Formu Seçiniz"), items, {});
    if (chosen && !chosen->isEmpty())
        return chosen->first();
    // A cancelled or empty pick stops printing on the later screen, whose empty result makes
    // PrintRecClick return. The older screen prints the fallback instead.
    return isLaterGeneration() ? QString() : fallback;
}

void TFStdDao::PrintRecClick()
{
    if (!m_set || !permits(&FormRights::print) || !definition().exists())
        return;
    const QString chosen = chooseRecordTemplate();
    // The template choice comes before the record check, so a list with no records can still show
    // the chooser and then do nothing.
    if (chosen.isEmpty() || !m_set->Active() || m_set->RecordCount() == 0)
        return;
    ListReportRows header = currentRecordOf(*m_set);
    if (!isLaterGeneration()) {
        // The older screen writes the default .Rpf from templateBase, even when the chosen name is
        // a different file.
        if (Status s = ensureRecordTemplate(templateBase() + QStringLiteral(".Rpf"), *m_set); !s)
            return showFailure(s);
        if (!m_sdm.messages().AskYesNo(QStringLiteral("Kayıt Yazdırılacaktır. Emin misiniz ? ")))
            return;
        if (chosen.contains(QStringLiteral("FRF"), Qt::CaseInsensitive))
            m_sdm.messages().StatusMessage(
                chosen + QStringLiteral(" : FRF tasarımı yok, metin şablonu yazdırılıyor"), 0);
        // The older screen's second set is the line set when one exists. Otherwise it is the
        // detail set, but only when the screen has no record page; with a record page and no
        // lines, the record prints alone.
        TDDSet *second = m_lines ? m_lines : (!m_recordPage ? m_detail : nullptr);
        showFailure(printRecordWith(chosen, header, second, nullptr));
        return;
    }
    // The later screen: a banded layout is not part of this program, so the text template
    // of the same name prints; one that exists is told rather than skipped silently.
    const QString layout = definition().read(QStringLiteral("Yazdır"),
        QStringLiteral("FRF Dizaynı Kullan"), QStringLiteral("1"));
    if (layout == QLatin1String("1")
        && (QFileInfo::exists(m_sdm.home().filePath(QStringLiteral("FRF/") + chosen
                + QStringLiteral(".FRF")))
            || QFileInfo::exists(m_sdm.home().filePath(chosen + QStringLiteral(".FR3")))))
        m_sdm.messages().StatusMessage(
            chosen + QStringLiteral(" : tasarım çıktısı yok, metin şablonu yazdırılıyor"), 0);
    // The later screen's chosen value has no extension, so ".Rpf" is added here. The header also
    // stands in as the detail when neither a detail set nor a line set exists.
    showFailure(printRecordWith(
        chosen + QStringLiteral(".Rpf"), header, m_detail ? m_detail : m_lines, &header));
}

Status TFStdDao::printRecordWith(const QString &name, ReportRows &header, TDDSet *second,
    ReportRows *withoutSecond)
{
    // A second set that was already open is left open, and only one opened here is closed again
    // afterwards.
    const bool wasOpen = second && second->Active();
    if (second && !wasOpen)
        if (Status s = second->Open(); !s)
            return s;
    std::optional<GridRows> detail;
    if (second)
        detail.emplace(GridRows::allFields(*second));
    const Status printed = runTemplate(
        name, &header, detail ? static_cast<ReportRows *>(&*detail) : withoutSecond);
    if (second && !wasOpen)
        second->Close();
    return printed;
}

void TFStdDao::DetailReportClick()
{
    if (!m_detail || !m_detail->Active() || !permits(&FormRights::report))
        return;
    const QString title = m_title->text();
    // The later screen exports to Excel unless the parameter reads exactly "0"; its default is
    // "1". Only then is the detail list printed from a template instead.
    if (isLaterGeneration()
        && m_sdm.params().ReadParam(QStringLiteral("StdForm"),
               QStringLiteral("Detay Listede Excel Aktif"), QStringLiteral("1"))
            != QLatin1String("0")) {
        if (m_detail->RecordCount() == 0)
            return m_sdm.messages().ShowError(
                m_sdm.messages().Translate(QStringLiteral("Gönderilecek Kayıt Yok ! ")));
        // The file goes to the Excel folder under home and is named after the detail template
        // base, for example "DCariler.xlsx".
        const QString path = m_sdm.home().ensureFolder(QStringLiteral("Excel")) + QLatin1Char('/')
            + detailTemplateBase() + QStringLiteral(".xlsx");
        ExcelExport::Settings settings;
        settings.backgroundColours = m_sdm.startup().excelBackgroundColours;
        if (Status s = GridExport::write(*m_detail, m_detailGrid->shownColumns(),
                GridExport::Format::Excel, path, title, settings, m_sdm.ui());
            !s)
            return showFailure(s);
        m_sdm.outside().OpenFile(path);
        return;
    }
    if (m_detail->RecordCount() == 0)
        return m_sdm.messages().ShowError(
            m_sdm.messages().Translate(QStringLiteral("Yazdırılacak Kayıt Yok ! ")));
    const QString name = detailTemplateBase() + QStringLiteral(".Lst");
    if (Status s = ensureListTemplate(name, m_detailGrid, title + QStringLiteral(" Raporu")); !s)
        return showFailure(s);
    if (m_sdm.messages().AskYesNoCancel(title + QLatin1Char(' ')
            + m_sdm.messages().Translate(QStringLiteral("Yazdırılacaktır. Emin misiniz ? ")))
        != UserInterface::Answer::Yes)
        return;
    // The header comes from the main set's current record, and the body from every row of the
    // detail set.
    ListReportRows header = currentRecordOf(*m_set);
    GridRows rows = GridRows::allFields(*m_detail);
    showFailure(runTemplate(name, &header, &rows));
}

void TFStdDao::DetailPrintRecClick()
{
    if (!m_detail || !m_detail->Active() || m_detail->RecordCount() == 0
        || !permits(&FormRights::print))
        return;
    const QString name = detailTemplateBase() + QStringLiteral(".Rpf");
    if (Status s = ensureRecordTemplate(name, *m_detail); !s)
        return showFailure(s);
    // This question was never translated.
    if (!m_sdm.ui()->askYesNo(QStringLiteral("Kayıt Yazdırılacaktır. Emin misiniz ? ")))
        return;
    ListReportRows record = currentRecordOf(*m_detail);
    // The same record serves as both header and detail of the template.
    showFailure(runTemplate(name, &record, &record));
}

void TFStdDao::redesignListTemplate()
{
    if (!m_sdm.messages().AskYesNo(
            QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yeniden Yapılacak")))
        return;
    const QString name = templateBase() + QStringLiteral(".Lst");
    // The result of remove is not checked, so a template that was not there changes nothing before
    // the new one is written.
    QFile::remove(templatePath(name));
    if (Status s = ensureListTemplate(name, m_grid, windowTitle()); !s)
        return showFailure(s);
    m_sdm.messages().ShowInfo(QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yapıldı"));
}
