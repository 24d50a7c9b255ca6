/*
 * Runs and designs report layouts on bound datasets. runLayout, printRecordLayout and
 * designDefinitionLayout each check the list right through permitted, bind their datasets into a
 * LayoutData, and find the file under "FR3/" or "FRF/" with pathOf. A missing file is written from
 * the built-in layout. An existing file is loaded through LayoutXml, and users of level 6 or more
 * may be asked whether to show, print or design it. show fills the objects the program names,
 * prepares the pages with LayoutEngine and hands them to the host for preview or print.
 */
#include "reports/layout/LayoutRun.h"

#include "data/HomeFolder.h"
#include "data/Messages.h"
#include "reports/layout/LayoutFiles.h"
#include "reports/layout/LayoutXml.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The name askPassword is called with before a run opens the designer from the show/print/design
// question.
const QString kDesignPassword = QStringLiteral("FR Rapor Tasarım");

QString folderOf(LayoutRun::Engine engine)
{
    return engine == LayoutRun::Engine::Fr3 ? QStringLiteral("FR3") : QStringLiteral("FRF");
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives empty bytes rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

LayoutRun::LayoutRun(LayoutRunContext &context, LayoutRunHost &host)
    : m_context(context), m_host(host)
{
}

Status LayoutRun::permitted(const QString &name) const
{
    // Checked only when the site setting asks for it and a check is supplied. Without canList
    // every name passes.
    if (m_context.listRightRequired && m_context.canList && !m_context.canList(name))
        return Status::failure(name + QStringLiteral(" raporunu almaya yetkili degilsiniz."));
    return {};
}

QString LayoutRun::pathOf(Engine engine, const QString &name) const
{
    return m_context.home->filePath(folderOf(engine) + QLatin1Char('/') + name);
}

Status LayoutRun::createFromBuiltIn(Engine engine, const QString &path) const
{
    // The folder is made first so that the save below has somewhere to write.
    m_context.home->ensureFolder(folderOf(engine));
    return LayoutXml::save(LayoutFiles::builtIn(), path);
}

Status LayoutRun::designWithPassword(const QString &path, const LayoutData &data)
{
    // Without an askPassword callback the designer opens with no question.
    if (m_context.askPassword && !m_context.askPassword(kDesignPassword))
        return Status::failure(QString::fromUtf8("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
    return m_host.design(path, data);
}

void LayoutRun::clearDialogTexts()
{
    m_context.conditionText.clear();
    m_context.title.clear();
}

void LayoutRun::fillNamedObjects(ReportLayout &layout, Engine engine) const
{
    const HomeFolder &home = *m_context.home;
    // The shared logo by default. Only the older engine prefers the branch's own
    // "LOGO/LOGO<branch>.JPG", and only when that file exists.
    QString logo = home.filePath(QStringLiteral("LOGO/LOGO.JPG"));
    if (engine == Engine::Frf && !m_context.branchId.isEmpty()) {
        const QString branchLogo
            = home.filePath(QStringLiteral("LOGO/LOGO") + m_context.branchId + QStringLiteral(".JPG"));
        if (QFileInfo::exists(branchLogo))
            logo = branchLogo;
    }
    // Both object names are tried. A picture is replaced only when the object is a Picture and the
    // logo file exists; a logo that exists but cannot be opened leaves the picture empty.
    for (const char *name : { "Picture1", "LOGO" })
        if (LayoutObject *o = layout.findObject(QString::fromLatin1(name)))
            if (o->kind == LayoutObjectKind::Picture && QFileInfo::exists(logo))
                o->picture = readFile(logo);
    // Unvan1 and Unvan2 are always overwritten, even with empty text. Kosullar and Baslik keep the
    // layout's own text when the dialog handed over none.
    if (LayoutObject *o = layout.findObject(QStringLiteral("Unvan1")))
        o->text = m_context.organisation;
    if (LayoutObject *o = layout.findObject(QStringLiteral("Unvan2")))
        o->text = m_context.title2;
    if (LayoutObject *o = layout.findObject(QStringLiteral("Kosullar")))
        if (!m_context.conditionText.isEmpty())
            o->text = m_context.conditionText;
    if (LayoutObject *o = layout.findObject(QStringLiteral("Baslik")))
        if (!m_context.title.isEmpty())
            o->text = m_context.title;
    // The user's name goes into YetkiliAdi for the newer engine only, and only when it is known.
    if (engine == Engine::Fr3)
        if (LayoutObject *o = layout.findObject(QStringLiteral("YetkiliAdi")))
            if (!m_context.userName.isEmpty())
                o->text = m_context.userName;
}

void LayoutRun::bindDetailQuery(const ReportLayout &layout, LayoutData &data) const
{
    // A layout without an SQLD variable gets no frDB2 binding and no messages.
    if (!layout.hasVariable(QStringLiteral("SQLD")))
        return;
    Messages *messages = m_context.messages;
    auto fieldsOf = [&](const char *variable, const char *missing) {
        const QString v = layout.variable(QString::fromLatin1(variable)).trimmed();
        // A missing MFIELD or DFIELD is reported as information, but the query still runs with an
        // empty field list.
        if (v.isEmpty() && messages)
            messages->ShowInfo(QString::fromUtf8(missing));
        // Split on ';' with empty parts dropped and each name trimmed: "KOD; SUBE ;" gives "KOD"
        // and "SUBE".
        QStringList names = v.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &n : names)
            n = n.trimmed();
        return names;
    };
    const QStringList master = fieldsOf("MFIELD", "Detay SQL İçin Master Field Tanımlayınız : MFIELD ?");
    const QStringList detail = fieldsOf("DFIELD", "Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?");
    // With no openQuery callback the field messages above are still shown, but no detail is bound.
    if (!m_context.openQuery)
        return;
    Result<std::shared_ptr<LayoutDataset>> rows = m_context.openQuery(layout.variable(QStringLiteral("SQLD")));
    // A failed query shows its error and leaves frDB2 unbound; the run goes on without the detail
    // rows.
    if (!rows) {
        if (messages)
            messages->ShowError(rows.error());
        return;
    }
    std::shared_ptr<LayoutDataset> set = *rows;
    // The detail rows name frDB as their master, tied to it through the MFIELD and DFIELD lists.
    set->master = QStringLiteral("frDB");
    set->masterFields = master;
    set->detailFields = detail;
    data.bind(QStringLiteral("frDB2"), set);
}

Status LayoutRun::show(Engine engine, ReportLayout layout, const LayoutData &data, bool print,
    const QString &printer)
{
    // The layout arrives by value, so the filling and the variable set below never reach the
    // caller's layout.
    fillNamedObjects(layout, engine);
    if (engine == Engine::Frf)
        layout.setVariable(QStringLiteral(" 100B"), QStringLiteral("1111"));
    LayoutEngine pass(layout, data);
    pass.setLocale(m_context.locale);
    Result<PreparedReport> prepared = pass.prepare();
    if (!prepared)
        return Status::failure(prepared.error());
    // The title comes from the context after the pages are prepared, so it is the dialog's title
    // of this run.
    prepared.value().title = m_context.title;
    // An empty printer name leaves the choice of printer to the host.
    if (print)
        return m_host.print(*prepared, printer);
    m_host.preview(*prepared);
    return {};
}

Status LayoutRun::runLayout(Engine engine, const QString &name, std::shared_ptr<LayoutDataset> rows)
{
    // Wrapped in a lambda so that every return, success or failure, passes through the clearing
    // below.
    Status result = [&]() -> Status {
        if (Status s = permitted(name); !s)
            return s;
        LayoutData data;
        data.bind(QStringLiteral("frDB"), rows);
        const QString path = pathOf(engine, name);
        if (!QFileInfo::exists(path)) {
            const QString question = engine == Engine::Fr3
                ? QString::fromUtf8("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")
                : QString::fromUtf8("FRF dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ");
            // With no messages object, or a No answer, the run ends as a success and nothing is
            // created.
            if (!m_context.messages || !m_context.messages->AskYesNo(question))
                return {};
            if (Status s = createFromBuiltIn(engine, path); !s)
                return s;
            // Read back only to confirm that the written file parses; the designer then opens on
            // the file itself.
            if (Result<ReportLayout> back = LayoutXml::load(path); !back)
                return Status::failure(back.error());
            // messages is known to be set here, because the check above returned otherwise.
            m_context.messages->ShowInfo(QString::fromUtf8(
                "Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
            return m_host.design(path, data);
        }
        const Result<ReportLayout> layout = LayoutXml::load(path);
        if (!layout)
            return Status::failure(layout.error());
        if (engine == Engine::Fr3)
            bindDetailQuery(*layout, data);
        // Branches are bound for both engines here, while printRecordLayout binds them for the
        // newer engine only.
        if (m_context.branches)
            data.bind(QStringLiteral("frDB6"), m_context.branches);
        // The newer engine skips the question while the report dialog is open. Users below level 6
        // never see it and always get the preview.
        const bool ask = engine == Engine::Fr3
            ? !m_context.reportDialogOpen && m_context.userLevel >= 6
            : m_context.userLevel >= 6;
        if (ask) {
            const int answer = m_host.askShowPrintDesign();
            if (answer == LayoutRunHost::Cancel)
                return {};
            if (answer == LayoutRunHost::Design)
                return designWithPassword(path, data);
        }
        // Show and Print answers both preview here; runLayout never prints directly.
        return show(engine, *layout, data, false, QString());
    }();
    // Also after a failure, so a later run without the dialog shows neither text.
    if (engine == Engine::Fr3)
        clearDialogTexts();
    return result;
}

Status LayoutRun::printRecordLayout(Engine engine, const QString &designName,
    const QList<std::shared_ptr<LayoutDataset>> &datasets, bool printDirectly)
{
    if (Status s = permitted(designName); !s)
        return s;
    LayoutData data;
    const QStringList &names = ReportLayout::datasetNames();
    // Datasets are bound in order, "frDB", "frDB2" and so on. Datasets beyond the known names are
    // dropped, and names beyond the datasets stay unbound.
    for (qsizetype i = 0; i < datasets.size() && i < names.size(); ++i)
        data.bind(names[i], datasets[i]);
    if (engine == Engine::Fr3 && m_context.branches)
        data.bind(QStringLiteral("frDB6"), m_context.branches);
    const QString path = pathOf(engine, designName);
    // A missing record layout is created and opened in the designer without asking and without a
    // message.
    if (!QFileInfo::exists(path)) {
        if (Status s = createFromBuiltIn(engine, path); !s)
            return s;
        return m_host.design(path, data);
    }
    const Result<ReportLayout> layout = LayoutXml::load(path);
    if (!layout)
        return Status::failure(layout.error());
    // printDirectly, or a user below level 6, skips the question. Printing passes an empty printer
    // name, so the host asks for one.
    bool print = printDirectly;
    if (!printDirectly && m_context.userLevel >= 6) {
        const int answer = m_host.askShowPrintDesign();
        if (answer == LayoutRunHost::Cancel)
            return {};
        if (answer == LayoutRunHost::Design)
            return designWithPassword(path, data);
        // Only the Print answer prints; Show previews.
        print = answer == LayoutRunHost::Print;
    }
    return show(engine, *layout, data, print, QString());
}

Status LayoutRun::designDefinitionLayout(
    const QString &definitionName, std::shared_ptr<LayoutDataset> rows)
{
    // The definition's name with ".RPR" turned into ".FR3"; this path always uses the newer
    // engine.
    const QString name = LayoutFiles::layoutNameOf(definitionName);
    Status result = [&]() -> Status {
        if (Status s = permitted(name); !s)
            return s;
        LayoutData data;
        data.bind(QStringLiteral("frDB"), rows);
        const QString path = pathOf(Engine::Fr3, name);
        // Unlike runLayout, a missing layout is created without asking the user.
        if (!QFileInfo::exists(path)) {
            if (Status s = createFromBuiltIn(Engine::Fr3, path); !s)
                return s;
            if (m_context.messages)
                m_context.messages->ShowInfo(QString::fromUtf8(
                    "Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
        }
        // Loaded even right after creation, so that its SQLD, MFIELD and DFIELD variables can bind
        // the detail rows for the designer.
        const Result<ReportLayout> layout = LayoutXml::load(path);
        if (!layout)
            return Status::failure(layout.error());
        bindDetailQuery(*layout, data);
        return m_host.design(path, data);
    }();
    // Cleared on every path, including a refused right or a failed load.
    clearDialogTexts();
    return result;
}
