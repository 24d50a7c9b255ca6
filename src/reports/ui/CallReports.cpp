/*
 * Builds the call-report menus and runs a chosen report file. Every menu action ends in run, which
 * shows any failure from RunReportFile as an error message. RunReportFile checks the list
 * permission, the report password and that the file exists under "Rpr/", then opens the filter
 * dialog with report mode switched on. The menu is read first from a site file named after the
 * program, then from the workstation's own menu file, both as lines of caption=file.
 */
#include "reports/ui/CallReports.h"

#include "data/TFSDM.h"
#include "reports/ReportDefinition.h"
#include "reports/ShippedReports.h"
#include "reports/ui/ReportServices.h"
#include "reports/ui/TFFilitre.h"
#include "reports/ui/TFRaporM.h"
#include "security/FormPermissions.h"
#include "security/SystemPasswords.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace {

// The report mode is on exactly while the dialog is, whatever leaves it.
class ReportModeScope
{
public:
    // The mode is set in the constructor and cleared in the destructor, so an exception or early
    // return out of the dialog still turns it off.
    explicit ReportModeScope(TFSDM &sdm) : m_sdm(sdm) { m_sdm.setReportMode(true); }
    ~ReportModeScope() { m_sdm.setReportMode(false); }

private:
    TFSDM &m_sdm;
};

// The name part of a path written with either separator.
QString namePart(const QString &path)
{
    // Backslashes become slashes first, so a Windows-style path such as "C:\X\IHGGL.RPR" also
    // yields "IHGGL.RPR".
    return QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
}

} // namespace

const QList<CallReports::Command> &CallReports::commands()
{
    // An entry with an empty caption stands for a separator in addCommands.
    static const QList<Command> list = {
        { QString::fromUtf8("Iç hatlara göre gruplu görüsme listesi"), QStringLiteral("IHGGL.RPR") },
        { QString::fromUtf8("Tarihe göre gruplu görüsme listesi"), QStringLiteral("TGGGL.RPR") },
        { QString::fromUtf8("Iç hat görüsmle toplamlari listesi"), QStringLiteral("IHGTL.RPR") },
        { QString(), QString() },
        { QString::fromUtf8("Günlük &Ofis Görüsmeleri"), QStringLiteral("GOGL.RPR") },
        { QString::fromUtf8("&Tüm Görüsmeler"), QStringLiteral("SGGL.RPR") },
        { QString::fromUtf8("En Çok Aranan Telefon Numaralari"), QStringLiteral("ECATN.RPR") },
        { QString::fromUtf8("Sınıfa Göre Görüşmeler"), QStringLiteral("SNFGL.RPR") },
        { QString::fromUtf8("Alarm Listesi"), QStringLiteral("ALARML.RPR") },
    };
    return list;
}

QList<CallReports::MenuEntry> CallReports::menuEntries(const QStringList &lines)
{
    QList<MenuEntry> entries;
    for (const QString &line : lines) {
        // Splits at the first '=': "A=B=C" gives caption "A" and file "B=C". A line with no '='
        // gets an empty caption and the whole line as its file.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        entries << MenuEntry { eq < 0 ? QString() : line.left(eq),
            eq < 0 ? line : line.mid(eq + 1) };
    }
    return entries;
}

CallReports::CallReports(ReportServices &services, QWidget *window)
    : QObject(window), m_services(services), m_window(window)
{
}

Status CallReports::RunReportFile(const QString &fileName)
{
    TFSDM &sdm = m_services.sdm;
    const QString name = namePart(fileName);
    // The list permission is checked only when this site flag is set. With its default of "0", any
    // report passes this step.
    if (sdm.params().ReadFlag(QStringLiteral("Raporlar"),
            QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), QStringLiteral("0"))
        && !m_services.permissions.CanList(sdm.login().groupCode, name))
        return Status::failure(name + QStringLiteral(" raporunu almaya yetkili degilsiniz."));
    // A refused password returns success, so run shows no error for it.
    if (!m_services.passwords.AskPassword(QString::fromUtf8("Raporlama Şifresi")))
        return {};
    const QString path = sdm.home().filePath(QStringLiteral("Rpr/") + name);
    // Only the name part is used, so a report is always looked up under the home folder's "Rpr/".
    // An empty name fails here.
    if (name.isEmpty() || !QFileInfo(path).isFile())
        return Status::failure(
            path + QLatin1Char(' ') + sdm.messages().Translate(QString::fromUtf8("Dosyası Bulunamadı")));

    // Declared before the dialog, so the dialog is destroyed first and the mode stays on for the
    // whole modal run.
    ReportModeScope mode(sdm);
    TFFilitre dialog(m_services, m_window);
    dialog.setReportName(name);
    dialog.exec();
    return {};
}

void CallReports::run(const QString &fileName)
{
    if (Status s = RunReportFile(fileName); !s)
        m_services.sdm.messages().ShowError(s.error());
}

void CallReports::addCommands(QMenu *menu, QMenu *popup)
{
    for (const Command &c : commands()) {
        // Each command goes to both menus in the same order, each with its own action, so neither
        // menu may be null.
        for (QMenu *m : { menu, popup }) {
            if (c.caption.isEmpty()) {
                m->addSeparator();
                continue;
            }
            QAction *a = m->addAction(c.caption);
            // The file name is captured by value, so each action keeps its own report.
            connect(a, &QAction::triggered, this, [this, file = c.file] { run(file); });
        }
    }
    menu->setEnabled(true);
}

QString CallReports::siteMenuPath() const
{
    // Removes four characters from the first dot, so "Tel.exe" becomes "Tel" and the menu file is
    // "Tel.RPR" in the home folder.
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const qsizetype dot = program.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        program.remove(dot, 4);
    return m_services.sdm.home().filePath(program + QStringLiteral(".RPR"));
}

void CallReports::addEntries(QMenu *menu, const QList<MenuEntry> &entries)
{
    for (const MenuEntry &e : entries) {
        QAction *a = menu->addAction(e.caption);
        // The status tip shows the report file behind the caption.
        a->setStatusTip(e.file);
        connect(a, &QAction::triggered, this, [this, file = e.file] { run(file); });
    }
}

void CallReports::RaporMenu(QMenu *menu)
{
    TFSDM &sdm = m_services.sdm;
    // A new site starts with the call reports; its own edits are never overwritten.
    ShippedReports::installMissing(sdm.home());

    const QString site = siteMenuPath();
    if (!QFileInfo::exists(site)) {
        QFile create(site);
        // Opening for writing alone creates the file, and the QFile closes it when it goes out of
        // scope.
        create.open(QIODevice::WriteOnly); // an empty menu file for the site to fill
    }
    const bool turkish
        = sdm.login().language.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) == 0;
    QAction *design = menu->addAction(
        turkish ? QString::fromUtf8("Rapor Menüsü Oluştur") : QStringLiteral("Report Menu Design"));
    connect(design, &QAction::triggered, this, &CallReports::tasarlaClick);
    menu->addSeparator();
    const Result<QStringList> lines = ReportDefinition::readLines(site);
    // An unreadable site file leaves that part of the menu empty instead of reporting an error.
    addEntries(menu, menuEntries(lines ? *lines : QStringList()));
    // The workstation's own reports ("&Menüye Ekle") follow the site's.
    const Result<QStringList> own = ReportDefinition::readLines(sdm.startup().userMenuFile);
    if (own && !own->isEmpty()) {
        menu->addSeparator();
        QStringList filled;
        // Blank lines are dropped, so they never become actions with empty captions.
        for (const QString &l : *own)
            if (!l.trimmed().isEmpty())
                filled << l;
        addEntries(menu, menuEntries(filled));
    }
}

void CallReports::pickAndRun()
{
    // ensureFolder creates the folder if needed and returns its path for the dialog to start in.
    const QString folder = m_services.sdm.home().ensureFolder(QStringLiteral("RPR"));
    const QString path = QFileDialog::getOpenFileName(
        m_window, QStringLiteral("Raporla"), folder, QStringLiteral("RAPORLAR (*)"));
    if (!path.isEmpty())
        run(namePart(path));
}

void CallReports::tasarlaClick()
{
    TFSDM &sdm = m_services.sdm;
    TFRaporM editor(sdm.startup().userMenuFile, sdm.messages(), m_window);
    // The editor is built before the check so its window title can name the form to the permission
    // rules. On refusal it is never shown.
    if (m_services.permissions.mayShowModal(FormPermissions::FormKind::Other, sdm.login().groupCode,
            editor.windowTitle(), 0))
        editor.exec();
    else
        m_services.permissions.refuse(
            sdm.login().groupCode, editor.windowTitle(), FormPermissions::Wording::ShowFormModal);
}
