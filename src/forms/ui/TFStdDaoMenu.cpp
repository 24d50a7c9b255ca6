// The pop-up menu PupM of the standard-grid screens and the tools it reaches.
#include "forms/ui/TFStdDao.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "forms/RecordRules.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFConfig.h"
#include "forms/ui/TFKolonD.h"
#include "forms/ui/TFLog.h"
#include "reports/ui/TFHelp.h"
#include "reports/ui/TFRaporTas.h"
#include "security/SystemPasswords.h"
#include "security/ui/TFUser.h"
#include "security/ui/TFYetkiT.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>

// Appends one entry to m_popup and ties its triggered signal to the given callable, which the
// connection keeps alive. The action is returned so a caller can add a shortcut or an object name.
// m_popup must already exist, so only buildPopupMenu calls this.
QAction *TFStdDao::popupEntry(const QString &caption, std::function<void()> run)
{
    QAction *a = m_popup->addAction(caption);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
}

void TFStdDao::buildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PupM"));
    const bool later = isLaterGeneration();
    // design builds a callable that asks for the system password each time it runs and opens the
    // path only on success. The path is worked out now, when the menu is built, so a later change
    // of objectName or windowTitle does not move these entries to other template files.
    const auto design = [this](const QString &path) {
        return [this, path] {
            SystemPasswords passwords(m_sdm.params(), m_sdm.messages());
            if (passwords.AskSystemPassword())
                openForEditing(path);
        };
    };
    // The later screens lead with the record history and the older ones with list printing; the
    // two entries are never both present.
    if (later) {
        popupEntry(QStringLiteral("Kayıt Tarihçesi (Log)"), [this] { showRecordHistory(); });
        m_popup->addSeparator();
    } else {
        popupEntry(QStringLiteral("Listeyi Yazdır"), [this] { ReportClick(); });
        m_popup->addSeparator();
    }
    const QString base = templateBase();
    popupEntry(QStringLiteral("Liste Çıktısı Dizaynını Göster"),
        design(templatePath(base + QStringLiteral(".Lst"))));
    // This entry has no password step of its own; redesignListTemplate only asks a yes/no question
    // before it rewrites the list template.
    popupEntry(QStringLiteral("Liste Çıktısını Otomaik Dizayn Et"),
        [this] { redesignListTemplate(); });
    popupEntry(QStringLiteral("Kayıt Yaz Formu Dizaynı"),
        design(templatePath(base + QStringLiteral(".Rpf"))));
    m_popup->addSeparator();
    // The detail templates are those the detail page prints with.
    popupEntry(QStringLiteral("Detay Listesi Rapor Dizaynı"),
        design(templatePath(detailTemplateBase() + QStringLiteral(".Lst"))));
    popupEntry(QStringLiteral("Detay Listesi Kayıt Yaz Formu "),
        design(templatePath(detailTemplateBase() + QStringLiteral(".Rpf"))));
    m_popup->addSeparator();
    const QString chooser = later ? QStringLiteral("Formda Gözükecek Alanları Seç")
                                  : QStringLiteral("Alanları Listeden Seç");
    // The object name AlanSec lets this action be found by name, whichever caption the screen
    // generation gave it.
    popupEntry(chooser, [this] { chooseListColumns(); })->setObjectName(
        QStringLiteral("AlanSec"));
    popupEntry(later ? QStringLiteral("Form Tasarım Dosyasını Aç")
                     : QStringLiteral("Kolon Dizayn Dosyasını Aç"),
        design(definition().path()));
    popupEntry(later ? QStringLiteral("Form Tasarımını Kaydet")
                     : QStringLiteral("Kolon Dizaynını Kaydet"),
        [this] { saveColumnDesign(); });
    // The language file is Lng/<objectName>.Lng under the home folder, and it opens without the
    // password step that the design entries use.
    popupEntry(QStringLiteral("Language Design"), [this] {
        openForEditing(m_sdm.home().filePath(QStringLiteral("Lng/") + objectName()
            + QStringLiteral(".Lng")));
    });
    m_popup->addSeparator();
    popupEntry(later ? QStringLiteral("Tüm Kayıtları Seçili Yap") : QStringLiteral("Hepsini Seç"),
        [this] { selectToEnd(); });
    popupEntry(QStringLiteral("Aktif Parametreler"), [this] {
        SystemPasswords passwords(m_sdm.params(), m_sdm.messages());
        if (!passwords.AskSystemPassword())
            return;
        TFConfig parameters(m_sdm, this);
        parameters.exec();
    });
    QAction *book = popupEntry(
        later ? QStringLiteral("Telefon Rehberi") : QStringLiteral("Adres ve Tel Rehberi"),
        [this] { emit phoneBookRequested(); });
    // Only the older screen puts a shortcut on the phone book, while the calculator below gets its
    // shortcut on both generations.
    if (!later)
        book->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));
    QAction *calculator = popupEntry(QStringLiteral("Hesap Makinesi"),
        [this] { m_sdm.outside().OpenCalculator(); });
    calculator->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    m_popup->addSeparator();
    popupEntry(QStringLiteral("Yetki Tanımları"), [this] { showFormRights(); });
    if (later)
        popupEntry(QStringLiteral("Rapor Tasarımı"), [this] { openReportDesign(); })
            ->setObjectName(QStringLiteral("RaporTas"));
    // Adding the menu's actions to the screen itself keeps their shortcuts working while the
    // screen has focus, and not only while the menu is open.
    addActions(m_popup->actions());
}

void TFStdDao::contextMenuEvent(QContextMenuEvent *event)
{
    // Until buildPopupMenu has run, m_popup is null and a right-click does nothing; otherwise the
    // menu runs modally at the cursor.
    if (m_popup)
        m_popup->exec(event->globalPos());
}

void TFStdDao::openForEditing(const QString &path)
{
    m_sdm.outside().OpenInNotepad(path);
}

void TFStdDao::saveColumnDesign()
{
    // The password is asked only when the parameter reads exactly "1"; a missing parameter falls
    // back to "0", so by default no password is needed.
    if (m_sdm.params().ReadParam(QStringLiteral("Genel"),
            QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
        == QLatin1String("1")) {
        SystemPasswords passwords(m_sdm.params(), m_sdm.messages());
        if (!passwords.AskSystemPassword())
            return;
    }
    // The grid, the section and the width limit follow the page. The list uses Alanlar with 10,
    // the detail page Detay Alanlar with 20, and the record page's line grid its own section with
    // 20.
    StdGrid *grid = m_grid;
    QString section = QStringLiteral("Alanlar");
    int narrowest = 10;
    if (currentPage() == Detay) {
        grid = m_detailGrid;
        section = QStringLiteral("Detay Alanlar");
        narrowest = 20;
    } else if (currentPage() == Kayit) {
        grid = m_lineGrid;
        section = QStringLiteral("Record Form Detay Alanlar");
        narrowest = 20;
    }
    // Columns squeezed narrower than this are dropped from the design.
    QList<FormDefinition::Column> columns;
    // The test is a strict one, so a width equal to the limit is dropped too. For example, a
    // column 15 wide is kept on the list (15 > 10) but dropped from the detail grid (15 ≤ 20).
    for (const GridColumn &c : grid->shownColumns())
        if (c.width > narrowest)
            columns << FormDefinition::Column{c.field, c.caption, c.width};
    if (!definition().writeColumns(columns, section))
        return m_sdm.messages().ShowError(definition().path()
            + QStringLiteral(" yazılamadı"));
    // AlanlariOku reloads the column design that was just written, and update repaints the screen
    // with it.
    AlanlariOku();
    update();
}

void TFStdDao::chooseListColumns()
{
    // The choice is kept as the column design is, under the same password rule.
    if (m_sdm.params().ReadFlag(QStringLiteral("Genel"),
            QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
        && !SystemPasswords(m_sdm.params(), m_sdm.messages()).AskSystemPassword())
        return;
    // A cancelled chooser returns false and nothing is written. The choice always concerns the
    // main grid, is saved to writeColumns' default section and keeps every shown column, however
    // narrow.
    if (!TFKolonD::chooseGridColumns(*m_grid, this))
        return;
    QList<FormDefinition::Column> columns;
    for (const GridColumn &c : m_grid->shownColumns())
        columns << FormDefinition::Column{c.field, c.caption, c.width};
    if (!definition().writeColumns(columns))
        return m_sdm.messages().ShowError(definition().path() + QStringLiteral(" yazılamadı"));
    AlanlariOku();
}

void TFStdDao::openReportDesign()
{
    // The workbench asks its own password, "Rapor Tasarıma Giriş Şifresi".
    if (m_set)
        TFRaporTas::open(m_sdm, this, m_set->composeStatement());
}

void TFStdDao::showRecordHistory()
{
    // The detail grid is used only while the detail page is showing and a detail set exists; in
    // every other case the main grid's record is looked up.
    StdGrid *grid = currentPage() == Detay && m_detail ? m_detailGrid : m_grid;
    TDDSet *set = grid->dataSet();
    if (!set || !set->Active())
        return;
    TFLog log(m_sdm, this);
    // The record is named by its table and by the value of its first field.
    log.showRecord(set->TableNameFind(), RecordRules::firstFieldValue(*set));
    log.exec();
}

void TFStdDao::showFormRights()
{
    SystemPasswords passwords(m_sdm.params(), m_sdm.messages());
    if (!passwords.AskSystemPassword())
        return;
    TFYetkiT rights(m_sdm, windowTitle(), this);
    // The callback captures the dialog by reference, which holds only while exec runs, since
    // rights is a local that ends with this method.
    rights.openUsers = [this, &rights] { TFUser::open(m_sdm, &rights); };
    rights.exec();
}

void TFStdDao::selectToEnd()
{
    // The emptiness check comes before FetchAll, so an empty set is left unfetched.
    if (!m_set || !m_set->Active() || m_set->RecordCount() == 0)
        return;
    // All rows are fetched first so that RecordCount below counts to the true last row. For
    // example, with 50 rows and the current one at 10, rows 10 to 49 are selected.
    m_set->FetchAll();
    const int from = qMax(0, m_set->RecNo());
    QItemSelection rows(m_grid->model()->index(from, 0),
        m_grid->model()->index(m_set->RecordCount() - 1, m_grid->model()->columnCount() - 1));
    // ClearAndSelect replaces any earlier selection instead of adding to it.
    m_grid->selectionModel()->select(rows,
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFStdDao::SBHelpClick()
{
    // The help window is made once, owned by the screen, and reused on later calls.
    if (!m_help)
        m_help = new TFHelp(m_sdm.home(), m_sdm.messages(), this);
    m_help->showFor(objectName());
}
