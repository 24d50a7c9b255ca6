/*
 * Builds the screen's named actions, places them on the tool bar, its drop-down menus and the
 * record navigator, and implements the handlers they trigger. Each action made here is stored by
 * object name in m_actions, and handlers, updateActions and the menus look actions up by that
 * name. updateActions enables actions from m_rights, the data set's allowed update kinds and its
 * state, and AEkle, AYenile, ASil and ACogalt check both the right and that enabled flag before
 * acting. Saving, cancelling and navigating share m_set, m_recordEdited, m_navigatingSave and
 * m_startPage, which decide whether the screen stays, returns to the list or closes. Column
 * layouts go to an ini file, and captions are translated through FormCaptions, keyed on object
 * names.
 */
#include "forms/ui/TFStdDev.h"

#include "forms/RecordRules.h"

#include "data/IniFile.h"
#include "data/TFSDM.h"
#include "forms/ui/GridPrintout.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFDilCeviri.h"
#include "forms/ui/TFFormList.h"
#include "forms/ui/TFKolonD.h"
#include "forms/ui/TFLog.h"
#include "reports/ui/TFRaporTas.h"
#include "security/FormPermissions.h"
#include "security/SystemPasswords.h"
#include "security/ui/FormOpener.h"
#include "security/ui/TFUser.h"
#include "security/ui/TFYetkiTDev.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Section and key under which ListeAlanlariniKaydet writes the grid's header layout and
// AlanlariOku reads it back.
const QString kLayoutSection = QStringLiteral("DBG");
const QString kLayoutKey = QStringLiteral("Header");

} // namespace

// The action is parented to the form and added to it, so its shortcut works even when it sits on
// no visible tool bar. An empty hint gives a tooltip made from the caption without its
// accelerator, for example "&Yenile" becomes "Yenile", while the status tip is the hint as given,
// empty or not.
QAction *TFStdDev::makeAction(
    const char *name, const QString &caption, const QString &hint, const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    a->setStatusTip(hint);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // The shortcut fires only while focus is inside this form, so several open screens do not
        // compete for the same keys.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    addAction(a);
    m_actions.insert(QLatin1String(name), a);
    return a;
}

// Must run after m_toolBar, m_recInfo and the BMBarDBNav layout exist, since the second half
// places actions into them. All actions are created before any are placed, so the name lookups
// below find them.
void TFStdDev::buildActions()
{
    // Captions and hints as the program has always shown them, misspellings included:
    // the translation table and the permission texts are keyed on them.
    const auto on = [this](QAction *a, auto &&slot) {
        // The form is the connection's context, so each connection ends when the form is
        // destroyed.
        connect(a, &QAction::triggered, this, std::forward<decltype(slot)>(slot));
    };
    on(makeAction("AEkle", QStringLiteral("&Ekle "), QStringLiteral("Yeni bir kayyt ekler")),
        [this] { AEkle(); });
    on(makeAction("AYenile", QStringLiteral("&Yenile"), QStringLiteral("Seçili kaydy yeniler")),
        [this] { AYenile(); });
    on(makeAction("AGor", QStringLiteral("Gör"), {}), [this] { AGor(); });
    on(makeAction("ASil", QStringLiteral("&Sil"), QStringLiteral("Seçili kayytlary siler")),
        [this] { ASil(); });
    makeAction(
        "ASec", QStringLiteral("Se&ç"), QStringLiteral("De?i?ikli?e izin vermeden gösterir"));
    on(makeAction("ACogalt", QStringLiteral("Ç&oğalt"),
           QStringLiteral("Seçili kayyttan bir tane ço?altyr")),
        [this] { ACogalt(); });
    on(makeAction("ADetay", QStringLiteral("&Detay"),
           QStringLiteral("Seçili kaydyn detay i?lermlerini gösterir")),
        [this] { BtnDetayClick(); });
    on(makeAction("AYazdir", QStringLiteral("Ya&zdır"), QStringLiteral("Form ve raporlary yazdyryr")),
        [this] { AYazdir(); });
    on(makeAction("AListele", QStringLiteral("&Listele"),
           QStringLiteral("Ekrandaki görünen kayytlary listeler")),
        [this] { AListele(); });
    // On the detail page only the detail data set is reopened. Otherwise the list is refreshed.
    on(makeAction("AFilitre", QStringLiteral("&Filitrele"),
           QStringLiteral("Seçili koşullara göre listeyi filitreler")),
        [this] {
            if (currentPage() == Detay && m_detail)
                showFailure(ReopenDataSet(*m_detail));
            else
                showFailure(RefreshList());
        });
    // Closing depends on the page: on the record page it cancels the edit, which may ask first; on
    // the detail page it goes back through ADgeri; on the list it rejects the dialog.
    on(makeAction("Kapat", QStringLiteral("Kapa&t"), QStringLiteral("Formu kapatyr")), [this] {
        if (currentPage() == Kayit)
            BtnVazgecClick();
        else if (currentPage() == Detay)
            m_actions.value(QStringLiteral("ADgeri"))->trigger();
        else
            reject();
    });
    // No handler: this action only carries the tools menu attached further down.
    makeAction("Araclar", QStringLiteral("Araçlar"), {});
    on(makeAction("AYetkiler", QStringLiteral("Form Yetki Tanımları"),
           QStringLiteral("Kullanycylara ait yetkileri tanymlar")),
        [this] { AYetkiler(); });
    // An empty caption with a hint gives a tooltip-only entry, because makeAction uses a non-empty
    // hint as the tooltip.
    makeAction("AYetkiler2", {}, QStringLiteral("Form Yetkileri"));
    on(makeAction("AKayitGecmisi", QStringLiteral("Kayyt Geçmişi"),
           QStringLiteral("Bu kayyda ait geçmi? de?i?iklikleri gösterir")),
        [this] { AKayitGecmisi(); });
    on(makeAction("AKayitGecmisi2", {}, QStringLiteral("Kayıt Geçmişi")),
        [this] { AKayitGecmisi(); });
    on(makeAction("ARaporlama", QStringLiteral("Rapor Tasarım"),
           QStringLiteral("Form ile ilgili raporlar tasarlanmasyny sa?lar")),
        [this] {
            // Uses the data set of the grid now shown (lines, detail or list). When that set has
            // no command text, its statement is composed from the set itself.
            const TDDSet *set = currentGrid()->dataSet();
            const QString sql = set->commandText().isEmpty() ? set->composeStatement()
                                                             : set->commandText();
            TFRaporTas::open(m_sdm, this, sql);
        });
    on(makeAction("AAlanSec", QStringLiteral("Alanları Listeden Seç"), {}), [this] {
        // Saved as "Kolon Tasarımını Kaydet" saves, under the same password rule.
        if (mayStoreLayouts() && TFKolonD::chooseGridColumns(*m_grid, this))
            ListeAlanlariniKaydet();
    });
    on(makeAction("AExceleGonder", QStringLiteral("Listeyi Excel e Gonder"),
        QStringLiteral("Listeyi excele gönderir")),
        [this] { exportList(GridExport::Format::Excel); });
    on(makeAction("ATextGonder", QStringLiteral("Listeyi Text Olarak Gönder"),
        QStringLiteral("Listeyi text olarak gönderir")),
        [this] { exportList(GridExport::Format::Text); });
    on(makeAction("AHTMLGonder", QStringLiteral("Listeyi HTML Gönder"),
        QStringLiteral("Listeyi HTML olarak gönderir")),
        [this] { exportList(GridExport::Format::Html); });
    on(makeAction("AXMLGonder", QStringLiteral("Listeyi XML e Gönder"),
        QStringLiteral("Listeyi XML formatynda gönderir")),
        [this] { exportList(GridExport::Format::Xml); });
    // Passing true exports every field of the data set, not only the columns shown in the grid.
    on(makeAction("AElExcel", QStringLiteral("Varnelo Excele Aktarym"),
        QStringLiteral("Listeyi excele gönderir")),
        [this] { exportList(GridExport::Format::Excel, true); });
    on(makeAction("AFormTasKaydet", QStringLiteral("Kolon Tasarımını Kaydet"),
           QStringLiteral("Formdaki kolon tasarymyny kaydeder")),
        [this] {
            if (mayStoreLayouts())
                ListeAlanlariniKaydet();
        });
    on(makeAction("AKolonTasSifirla", QStringLiteral("Kolon Tasarımını Orjinale Çevir"),
           QStringLiteral("Kolon tasarymlaryny silerek ilk haline döndürür")),
        [this] { AKolonTasSifirla(); });
    on(makeAction("AFormTasAc", QStringLiteral("Form Tasarım  Kaydını Göster"),
           QStringLiteral("Forma ait parametreleri açar")),
        [this] { AFormTasAc(); });
    // Because the icon text is set explicitly, later setText calls from translateCaptions change
    // only the text and leave this icon text.
    QAction *design = makeAction("AFormDizayn", QStringLiteral("Form Dizayn Aktif"), {});
    design->setIconText(QStringLiteral("Form Tasarımı Aktif"));
    on(design, [this] { AFormDizayn(); });
    on(makeAction("AFormSil", QStringLiteral("Form Tasarımını Orjinale Çevir"), {}),
        [this] { AFormSil(); });
    QAction *mandatory = makeAction("AZorunlu", QStringLiteral("Zorunlu Alanlary Seç"), {});
    mandatory->setIconText(QStringLiteral("Zorunlu Alanları Seç"));
    on(mandatory, [this] { AZorunlu(); });
    on(makeAction("AShowSQL", QStringLiteral("SQL"), {}), [this] { AShowSQL(); });
    // This and the next three act on the detail grid while the detail page is shown, and on the
    // list grid on every other page.
    on(makeAction("ATumunuSec", QStringLiteral("Tümünü Seç"),
           QStringLiteral("Tüm kayytlary seçili yapar")),
        [this] { (currentPage() == Detay ? m_detailGrid : m_grid)->selectAll(); });
    on(makeAction("ATumBirak", QStringLiteral("Tüm Seçimleri Kaldır"),
           QStringLiteral("Tüm seçimleri kaldyryr")),
        [this] { (currentPage() == Detay ? m_detailGrid : m_grid)->clearSelection(); });
    on(makeAction("ACopyClip", QStringLiteral("Seçili Olanlary Clipboarda Kopyala"), {}),
        [this] { ACopyClip(); });
    on(makeAction("AOtoKolonGenis", QStringLiteral("Otomatik Kolon Genişliği Ver"),
           QStringLiteral("Kolonlaryn en uygun geni?li?e ayarlar")),
        [this] { (currentPage() == Detay ? m_detailGrid : m_grid)->resizeColumnsToContents(); });
    on(makeAction("AEkranaSig", QStringLiteral("Tüm Kolonlary Ekrana Sığdır"),
           QStringLiteral("Tüm kolonlary ekrana sy?dyryr")),
        [this] {
            // Toggles on section 0's mode: Stretch goes back to Interactive, anything else becomes
            // Stretch for the whole header.
            QHeaderView *h = (currentPage() == Detay ? m_detailGrid : m_grid)->horizontalHeader();
            h->setSectionResizeMode(h->sectionResizeMode(0) == QHeaderView::Stretch
                    ? QHeaderView::Interactive
                    : QHeaderView::Stretch);
        });
    on(makeAction("AOtoEdit", QStringLiteral("Listeden Oto Edit"), {}), [this] {
        // Affects only the list grid, whichever page is shown.
        m_grid->setEditTriggers(
            QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    });
    on(makeAction("ARecSatirSil", QStringLiteral("Satyr Sil"), QStringLiteral("Seçili satyry siler")),
        [this] { ARecSatirSil(); });
    on(makeAction("AKaydet", QStringLiteral("&Kaydet"), QStringLiteral("Formu kaydeder")),
        [this] { AKaydet(); });
    // Each navigator action passes a TDDSet member function to navigate, which saves pending edits
    // before calling it.
    on(makeAction("AOnceki", QStringLiteral("Önceki"), {}), [this] { navigate(&TDDSet::Prior); });
    on(makeAction("ASonraki", QStringLiteral("Sonraki"), {}), [this] {
        // Unlike the other moves, Next also reopens the detail set on the detail page and
        // refreshes the title from the new record off the list page.
        navigate(&TDDSet::Next);
        if (currentPage() == Detay && m_detail)
            showFailure(ReopenDataSet(*m_detail));
        if (currentPage() != Liste)
            m_formCaption->setText(expandTitle(DetailTitle, m_set));
    });
    on(makeAction("AIlkKayit", QStringLiteral("İlk Kayıt"), {}),
        [this] { navigate(&TDDSet::First); });
    on(makeAction("ASonKayit", QStringLiteral("Son Kayıt"), {}),
        [this] { navigate(&TDDSet::Last); });
    on(makeAction("ADgeri", QStringLiteral("Geri"), QStringLiteral("Liste ekranyna geri döner")),
        [this] {
            // A screen opened straight on its detail page has no list to return to, so going back
            // closes it as accepted.
            if (m_startPage == Detay)
                accept();
            else
                setPage(Liste);
        });
    on(makeAction("ADYenile", QStringLiteral("Yenile"), QStringLiteral("Listeyi yeniden okur")),
        [this] {
            if (m_detail)
                showFailure(ReopenDataSet(*m_detail));
        });
    on(makeAction("ADYazdir", QStringLiteral("Yazdyr"), QStringLiteral("Listeyi yazdyryr")),
        [this] { m_actions.value(QStringLiteral("AYazdir"))->trigger(); });
    on(makeAction("ADexcel", QStringLiteral("Excel"), QStringLiteral("Listeyi excele gönderir")),
        [this] { exportList(GridExport::Format::Excel); });
    on(makeAction("ADilTablo", QStringLiteral("Language Conversion Table"), {},
           QKeySequence(QStringLiteral("Ctrl+Alt+L"))),
        [this] { ADilTablo(); });
    // The number is the language id handed to translateCaptions; Turkish is 0.
    const struct
    {
        const char *name, *caption, *keys;
        int language;
    } languages[] = { { "AEnglish", "English", "Ctrl+Alt+E", 1 },
        { "AGerman", "German", "Ctrl+Alt+G", 2 }, { "ARussian", "Russian", "Ctrl+Alt+R", 3 },
        { "ATurkish", "Turkish", "Ctrl+Alt+T", 0 } };
    for (const auto &l : languages)
        on(makeAction(l.name, QLatin1String(l.caption), {}, QKeySequence(QLatin1String(l.keys))),
            [this, id = l.language] { translateCaptions(id); });
    makeAction("Action1", QStringLiteral("&Gör"), {});
    on(makeAction("btnKaydetYeni", QStringLiteral("Kaydet Yeni"), {},
           QKeySequence(QStringLiteral("Ctrl+K"))),
        [this] { saveAndNew(); });
    on(makeAction("btnFormKapat", QStringLiteral("Form Kapat"), {},
           QKeySequence(QStringLiteral("Ctrl+F4"))),
        [this] {
            if (currentPage() == Liste)
                reject();
        });

    // The tool bar, its tools menu and the list-printing drop-down.
    for (const char *name :
        { "AEkle", "AYenile", "AGor", "ASil", "ASec", "ACogalt", "ADetay", "AYazdir" })
        m_toolBar->addAction(m_actions.value(QLatin1String(name)));
    // An empty name in these lists stands for a separator.
    auto *listMenu = new QMenu(this);
    for (const char *name : { "AExceleGonder", "AHTMLGonder", "AXMLGonder", "ATextGonder",
             "AElExcel", "", "ARaporlama" }) {
        if (*name)
            listMenu->addAction(m_actions.value(QLatin1String(name)));
        else
            listMenu->addSeparator();
    }
    // Clicking AListele still runs its own handler; the attached menu offers the exports and
    // report design.
    m_actions.value(QStringLiteral("AListele"))->setMenu(listMenu);
    m_toolBar->addAction(m_actions.value(QStringLiteral("AListele")));
    auto *tools = new QMenu(QStringLiteral("&Araçlar"), this);
    tools->setObjectName(QStringLiteral("mnuSTools"));
    for (const char *name : { "AKayitGecmisi", "AYetkiler", "ARaporlama", "btnKaydetYeni",
             "btnFormKapat", "", "ATumunuSec", "ATumBirak", "ACopyClip", "", "AFormTasAc",
             "AFormDizayn", "AZorunlu", "AFormSil", "AKolonTasSifirla", "", "AOtoKolonGenis",
             "AEkranaSig", "AFormTasKaydet", "AAlanSec", "AOtoEdit" }) {
        if (*name)
            tools->addAction(m_actions.value(QLatin1String(name)));
        else
            tools->addSeparator();
    }
    QMenu *language = tools->addMenu(QStringLiteral("Dili Değiştir"));
    for (const char *name : { "ADilTablo", "AEnglish", "AGerman", "ARussian", "", "ATurkish" }) {
        if (*name)
            language->addAction(m_actions.value(QLatin1String(name)));
        else
            language->addSeparator();
    }
    m_actions.value(QStringLiteral("Araclar"))->setMenu(tools);
    m_toolBar->addAction(m_actions.value(QStringLiteral("Araclar")));
    m_toolBar->addAction(m_actions.value(QStringLiteral("AKaydet")));
    m_toolBar->addAction(m_actions.value(QStringLiteral("Kapat")));
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_actions.value(QStringLiteral("AKayitGecmisi2")));
    m_toolBar->addAction(m_actions.value(QStringLiteral("AShowSQL")));

    // The navigator, around the record indicator.
    auto *nav = findChild<QHBoxLayout *>(QStringLiteral("BMBarDBNav"));
    int at = 0;
    for (const char *name : { "AIlkKayit", "AOnceki", "", "ASonraki", "ASonKayit" }) {
        if (!*name) {
            nav->insertWidget(at++, m_recInfo);
            continue;
        }
        auto *b = new QToolButton(this);
        b->setDefaultAction(m_actions.value(QLatin1String(name)));
        nav->insertWidget(at++, b);
    }
}

// Derives every enabled state from the rights, the allowed update kinds and the data set's state,
// so it must be called again after anything that changes these. hasRows is false whenever the set
// is closed.
void TFStdDev::updateActions()
{
    const bool active = m_set.Active();
    const bool hasRows = active && m_set.RecordCount() > 0;
    const TDDSet::State st = m_set.state();
    const bool browse = st == TDDSet::dsBrowse;
    const bool editing = st == TDDSet::dsEdit || st == TDDSet::dsInsert;
    const auto kinds = m_set.eAllowedUpdateKinds;
    const auto set = [this](const char *name, bool on) {
        m_actions.value(QLatin1String(name))->setEnabled(on);
    };
    set("AEkle", m_rights.add && kinds.testFlag(TDDSet::ukInsert));
    set("AYenile", m_rights.change && hasRows && kinds.testFlag(TDDSet::ukModify) && !editing);
    set("ASil", m_rights.remove && hasRows && kinds.testFlag(TDDSet::ukDelete) && browse);
    set("ASec", m_rights.pick && hasRows && browse);
    set("ACogalt", m_rights.clone && hasRows && kinds.testFlag(TDDSet::ukInsert) && browse);
    set("ADetay", m_rights.detail);
    set("AYazdir", m_rights.print);
    set("AListele", m_rights.report);
    set("AKaydet", editing);
    // The record number is treated as zero-based. With 5 rows and RecNo 0, prior and first are
    // disabled while next and last are enabled since 0 < 4. At RecNo 4, next and last stay enabled
    // only if MoreRows reports rows still to fetch.
    const int row = m_set.RecNo();
    const int last = m_set.RecordCount() - 1;
    set("AOnceki", hasRows && row > 0);
    set("AIlkKayit", hasRows && row > 0);
    set("ASonraki", hasRows && (row < last || m_set.MoreRows()));
    set("ASonKayit", hasRows && (row < last || m_set.MoreRows()));
}

// Adds a record, first saving a record that is still being edited on the record page, after
// asking. If that save leaves the set out of browse state, the save failed and no new record is
// opened.
void TFStdDev::AEkle()
{
    if (!permits(&FormRights::add) || !m_actions.value(QStringLiteral("AEkle"))->isEnabled())
        return;
    if (currentPage() == Kayit && m_set.Active() && m_set.state() != TDDSet::dsBrowse) {
        if (!m_sdm.messages().AskYesNo(QStringLiteral(
                "Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?")))
            return;
        AKaydet();
        if (m_set.state() != TDDSet::dsBrowse)
            return;
    }
    // Clears the navigation flag so a later AKaydet treats the new record's save as an ordinary
    // one.
    m_navigatingSave = false;
    if (!m_set.Active())
        if (Status s = RefreshList(); !s)
            return showFailure(s);
    // Checked after the list is opened, since the allowed kinds belong to the open data set.
    if (!m_set.eAllowedUpdateKinds.testFlag(TDDSet::ukInsert)) {
        m_sdm.messages().ShowInfo(QStringLiteral("Sadece Okuma Modu Aktif"));
        return;
    }
    if (Status s = m_set.Append(); !s)
        return showFailure(s);
    // A freshly appended record counts as unedited, so cancelling it does not ask for
    // confirmation.
    m_recordEdited = false;
    RecordShow();
    updateRecordPage();
    updateRecInfo();
    updateStatus();
    updateActions();
}

// Puts the current record into edit state and shows it on the record page. With no rows it reports
// this instead of calling Edit.
void TFStdDev::AYenile()
{
    m_navigatingSave = false;
    if (!permits(&FormRights::change)
        || !m_actions.value(QStringLiteral("AYenile"))->isEnabled())
        return;
    if (m_set.RecordCount() == 0)
        return m_sdm.messages().ShowError(QStringLiteral("Kayıt Yok!"));
    if (Status s = m_set.Edit(); !s)
        return showFailure(s);
    m_recordEdited = false;
    RecordShow();
    updateRecordPage();
    updateStatus();
    updateActions();
}

// Shows the current record on the record page without calling Edit, so the data set stays in its
// current state.
void TFStdDev::AGor()
{
    if (!m_set.Active() || m_set.RecordCount() == 0)
        return m_sdm.messages().ShowError(QStringLiteral("Kayıt Yok!"));
    RecordShow();
    updateRecordPage();
}

// Deletes the selected rows of the list grid and not on the detail page. For example, row 2
// selected with the cursor on row 5 deletes rows 2 and 5; rows 2 and 3 selected with the cursor on
// 5 delete only 2 and 3; nothing selected deletes row 5.
void TFStdDev::ASil()
{
    if (!permits(&FormRights::remove) || !m_actions.value(QStringLiteral("ASil"))->isEnabled()
        || currentPage() == Detay)
        return;
    QList<int> rows;
    for (const QModelIndex &i : m_grid->selectionModel()->selectedRows())
        rows << i.row();
    // One selected row and another focused one: both go, as the list has always done.
    if (!rows.contains(m_set.RecNo()) && rows.size() <= 1)
        rows << m_set.RecNo();
    const auto answer = m_sdm.messages().AskYesNoCancel(RecordRules::deleteQuestion(int(rows.size())));
    // No and Cancel both leave the rows untouched.
    if (answer != UserInterface::Answer::Yes)
        return;
    // A failed delete is reported, but the indicator, selection and actions are still refreshed.
    showFailure(RecordRules::deleteRows(m_set, rows));
    RecordNoShow();
    selectCurrentRow();
    updateRecInfo();
    updateActions();
}

// Copies the current record into a new one. m_recordEdited is set because the copy already holds
// data, so BtnVazgecClick asks before discarding it.
void TFStdDev::ACogalt()
{
    if (!permits(&FormRights::clone) || !m_actions.value(QStringLiteral("ACogalt"))->isEnabled())
        return;
    // The key is left to the new-record defaults.
    if (Status s = RecordRules::cloneCurrent(m_set, RecordRules::FirstIdField::Skip); !s)
        return showFailure(s);
    m_recordEdited = true;
    RecordShow();
    updateRecordPage();
    updateRecInfo();
    updateStatus();
    updateActions();
}

// Posts the main record only when it is being edited, then always saves the lines; either failure
// stops here with the record page still open.
void TFStdDev::AKaydet()
{
    if (m_set.Active() && m_set.state() != TDDSet::dsBrowse) {
        if (Status s = m_set.Post(); !s) {
            showFailure(s);
            return;
        }
    }
    if (Status s = saveLines(); !s) {
        showFailure(s);
        return;
    }
    m_recordEdited = false;
    updateStatus();
    updateRecInfo();
    // The first field's value becomes m_selectedKey. A screen opened on its record page closes as
    // accepted, a save made while navigating stays on the page, and any other save returns to the
    // list.
    if (m_startPage == Kayit || m_navigatingSave) {
        m_selectedKey = RecordRules::firstFieldValue(m_set);
        if (!m_navigatingSave)
            accept();
        return;
    }
    setPage(Liste);
    selectCurrentRow();
}

// Saves and then starts a new record.
void TFStdDev::saveAndNew()
{
    // Refused before the save, so the command either runs whole or not at all.
    if (currentPage() != Kayit || !permits(&FormRights::add))
        return;
    AKaydet();
    // After a save on a screen opened on its record page, accept has hidden the dialog, so no new
    // record is started then.
    if (m_set.state() == TDDSet::dsBrowse && isVisible())
        AEkle();
}

// Asks only when an edited record would be lost; an untouched record is cancelled silently. The
// lines are closed before the main record is cancelled.
void TFStdDev::BtnVazgecClick()
{
    if (m_set.Active() && m_set.state() != TDDSet::dsBrowse && m_recordEdited) {
        // This warning was never translated; it goes to the interface as it stands.
        if (!m_sdm.ui()->askYesNo(QStringLiteral("Kaydetmeden Çıkıyorsunuz !\n")
                + QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! "
                                 "Emin misiniz ?")))
            return;
    }
    closeLines();
    m_set.Cancel();
    m_recordEdited = false;
    // A screen opened on its record page has no list behind it, so cancelling closes it.
    if (m_startPage == Kayit) {
        reject();
        return;
    }
    setPage(Liste);
    selectCurrentRow();
    updateRecInfo();
    updateStatus();
}

// Pending edits are saved with m_navigatingSave set, so AKaydet stays on the page; the flag is
// cleared right after. If the save left the set in edit or insert state, it failed and the move is
// skipped.
void TFStdDev::navigate(Status (TDDSet::*move)())
{
    if (m_set.state() == TDDSet::dsEdit || m_set.state() == TDDSet::dsInsert) {
        m_navigatingSave = true;
        AKaydet();
        m_navigatingSave = false;
        if (m_set.state() != TDDSet::dsBrowse)
            return;
    }
    // A failed move is reported, but the lines, selection and indicators are refreshed anyway.
    showFailure((m_set.*move)());
    reloadLines();
    m_grid->clearSelection();
    selectCurrentRow();
    updateRecordPage();
    updateRecInfo();
    updateActions();
}

// Opens the change log for the current row of the grid now shown, keyed on its table and the value
// of its first field. With no rows an empty record number is passed.
void TFStdDev::AKayitGecmisi()
{
    TDDSet *set = currentGrid()->dataSet();
    if (!set || !set->Active() || set->Fields().isEmpty())
        return;
    const QString recordNo = set->RecordCount() > 0
        ? set->FieldByName(set->Fields().first().name).toString()
        : QString();
    TFLog log(m_sdm, this);
    log.showRecord(set->TableNameFind(), recordNo);
    log.exec();
}

void TFStdDev::AShowSQL()
{
    // Collects the main, detail and line statements, marking whether each of the last two is open,
    // followed by the database label.
    QString text = m_set.commandText();
    if (m_detail)
        text += QStringLiteral("\nDetay : ")
            + (m_detail->Active() ? QStringLiteral("(Acık) ") : QStringLiteral("(Kapalı) "))
            + m_detail->commandText();
    if (m_lines)
        text += QStringLiteral("\nRecord : ")
            + (m_lines->Active() ? QStringLiteral("(Acık) ") : QStringLiteral("(Kapalı) "))
            + m_lines->commandText();
    text += QStringLiteral("\nDB: ") + m_sdm.DB().databaseLabel();
    m_sdm.messages().ShowInfo(text);
}

// Copies the list grid's selected rows as tab-separated cells of the columns not hidden, one line
// per row. Data set column c is read for grid column c, so both are assumed to share column order.
void TFStdDev::ACopyClip()
{
    QStringList lines;
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    for (const QModelIndex &r : rows) {
        QStringList cells;
        for (int c = 0; c < m_set.columnCount(); ++c)
            if (!m_grid->isColumnHidden(c))
                cells << m_set.value(r.row(), c).toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// Restores the saved header layout, and falls back to the default column set m_columns when no
// file loads or the stored layout is refused. Nothing happens while the data set is closed.
void TFStdDev::AlanlariOku()
{
    if (!m_set.Active())
        return;
    IniFile file(layoutFile());
    const bool restored
        = file.load() && m_grid->restoreLayout(file.value(kLayoutSection, kLayoutKey));
    if (!restored) // a broken layout file is ignored
        m_grid->showColumns(m_columns);
}

// With the Genel flag off (default "0") layouts may be saved without asking; with it on, the
// system password must be given.
bool TFStdDev::mayStoreLayouts()
{
    return !m_sdm.params().ReadFlag(QStringLiteral("Genel"),
               QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
        || SystemPasswords(m_sdm.params(), m_sdm.messages()).AskSystemPassword();
}

// The file is loaded first so its other entries survive the save; the load's result is not
// checked.
void TFStdDev::ListeAlanlariniKaydet()
{
    IniFile file(layoutFile());
    file.load();
    file.setValue(kLayoutSection, kLayoutKey, m_grid->saveLayout());
    file.save();
}

// Chooses the line grid on the record page when lines exist, the detail grid on the detail page
// when a detail set exists, and the list grid otherwise.
StdGrid *TFStdDev::currentGrid() const
{
    if (currentPage() == Kayit && m_lines)
        return m_lineGrid;
    return currentPage() == Detay && m_detail ? m_detailGrid : m_grid;
}

void TFStdDev::AListele()
{
    if (!permits(&FormRights::report))
        return;
    Messages::BusyScope busy(m_sdm.messages());
    StdGrid *grid = currentGrid();
    // Prints the shown columns of the current grid's data set under the window title, holding the
    // busy state until the preview returns.
    GridPrintout printout(*grid->dataSet(), grid->shownColumns(), windowTitle());
    if (Status s = printout.prepare(); !s)
        return showFailure(s);
    printout.preview(this);
    updateRecInfo();
}

// Writes the current grid's data to a file in the home directory, named from the window title and
// format, then opens it after one second.
void TFStdDev::exportList(GridExport::Format format, bool allFields)
{
    Messages::BusyScope busy(m_sdm.messages());
    StdGrid *grid = currentGrid();
    QList<GridColumn> columns = grid->shownColumns();
    if (allFields) {
        columns.clear();
        for (const TDDField &f : grid->dataSet()->Fields())
            columns << GridColumn { f.name, grid->caption(f.name), 0 };
    }
    const QString path = m_sdm.home().filePath(GridExport::fileName(windowTitle(), format));
    ExcelExport::Settings excel;
    excel.backgroundColours = m_sdm.startup().excelBackgroundColours;
    if (Status s = GridExport::write(
            *grid->dataSet(), columns, format, path, windowTitle(), excel, m_sdm.ui());
        !s)
        return showFailure(s);
    m_lastExport = path;
    updateRecInfo();
    m_sdm.messages().StatusMessage(path, 1);
    // A moment for the file to settle before another program reads it.
    QTimer::singleShot(1000, this, [this, path] { m_sdm.outside().OpenFile(path); });
}

void TFStdDev::AYetkiler()
{
    if (!SystemPasswords(m_sdm.params(), m_sdm.messages()).AskSystemPassword())
        return;
    TFYetkiTDev rights(m_sdm, windowTitle(), this);
    // The callback captures the stack dialog by reference, so it is valid only while exec runs.
    rights.openUsers = [this, &rights] { TFUser::open(m_sdm, &rights); };
    rights.exec();
}

void TFStdDev::AFormTasAc()
{
    if (!SystemPasswords(m_sdm.params(), m_sdm.messages()).AskSystemPassword())
        return;
    // As every screen opens: its rights checked, on the screen's row in edit, or on a new
    // one when the screen has none yet.
    const QString form = objectName();
    // Opens the form list on its record page for this screen's object name; the form list is made
    // only when the opener asks for it.
    withOpener([this, &form](FormOpener &opener) {
        const auto create = [this, &form] { return std::make_unique<TFFormList>(m_sdm, form); };
        opener.OpenListForm({ QStringLiteral("TFFormList"), create }, Kayit, true);
    });
}

// The permissions and opener are rebuilt on each call and live only for the duration of use, which
// must not keep the opener.
void TFStdDev::withOpener(const std::function<void(FormOpener &)> &use)
{
    FormPermissions rights(m_sdm.sql(), m_sdm.params(), m_sdm.messages(), m_sdm.home(),
        [this] { return m_sdm.userLevel(); });
    // No tabs: what a screen opens is shown over it, modally.
    FormOpener opener({ rights, m_sdm.messages(), [this] { return m_sdm.login().groupCode; },
        {}, nullptr, {} });
    use(opener);
}

// Lists every named, captioned action, label and button, excluding tool buttons, plus one entry
// per list column named "DBG" followed by the field.
QList<FormCaptions::Component> TFStdDev::captionedComponents()
{
    // The designed caption is kept on the component, so Turkish can always come back.
    const auto designed = [](QObject *o, const QString &now) {
        // The first caption seen is stored on the object and returned from then on, so translating
        // the text never changes what later lookups translate from.
        if (!o->property("designedCaption").isValid())
            o->setProperty("designedCaption", now);
        return o->property("designedCaption").toString();
    };
    QList<FormCaptions::Component> out;
    for (QAction *a : findChildren<QAction *>())
        if (!a->objectName().isEmpty() && !a->text().isEmpty())
            out << FormCaptions::Component { a->objectName(), designed(a, a->text()) };
    for (QLabel *l : findChildren<QLabel *>())
        if (!l->objectName().isEmpty() && !l->text().isEmpty())
            out << FormCaptions::Component { l->objectName(), designed(l, l->text()) };
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (!b->objectName().isEmpty() && !b->text().isEmpty() && !qobject_cast<QToolButton *>(b))
            out << FormCaptions::Component { b->objectName(), designed(b, b->text()) };
    // The list's column titles, named after the grid and the field.
    for (const QString &field : m_columns) {
        const QString name = QStringLiteral("DBG") + field;
        // Column titles are cached on first use for the same reason: later translations do not
        // replace the source title.
        if (!m_columnCaptions.contains(name))
            m_columnCaptions.insert(name, m_grid->caption(field));
        out << FormCaptions::Component { name, m_columnCaptions.value(name) };
    }
    return out;
}

// Applies the captions of one language. Empty translations are skipped, so such components keep
// their current text.
void TFStdDev::translateCaptions(int languageId)
{
    const QList<FormCaptions::Component> components = captionedComponents();
    const Result<QHash<QString, QString>> captions
        = FormCaptions::captions(m_sdm.DB(), objectName(), components, languageId);
    if (!captions)
        return m_sdm.messages().StatusMessage(captions.error(), 0);
    for (auto it = captions->cbegin(); it != captions->cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        // A known column key goes to the grid with the prefix removed, for example "DBGADI" sets
        // the caption of field "ADI". Other keys are matched to a child of the same name, and the
        // child's type selects the setter.
        if (it.key().startsWith(QLatin1String("DBG")) && m_columnCaptions.contains(it.key())) {
            m_grid->setCaption(it.key().mid(3), it.value());
            continue;
        }
        QObject *o = findChild<QObject *>(it.key());
        if (auto *a = qobject_cast<QAction *>(o))
            a->setText(it.value());
        else if (auto *l = qobject_cast<QLabel *>(o))
            l->setText(it.value());
        else if (auto *b = qobject_cast<QAbstractButton *>(o))
            b->setText(it.value());
    }
    // Repaints the header so new column captions show at once.
    m_grid->horizontalHeader()->viewport()->update();
}

// Builds the translation table from the current components before opening the editor; a failure is
// reported and the editor is not opened.
void TFStdDev::ADilTablo()
{
    const Result<int> built
        = FormCaptions::buildTable(m_sdm.DB(), objectName(), captionedComponents());
    if (!built)
        return showFailure(Status::failure(built.error()));
    TFDilCeviri table(m_sdm, objectName(), this);
    table.exec();
}

// Offers every field of the data set with the required ones pre-checked. A cancelled choice
// changes nothing; otherwise it is applied to the form first and then stored.
void TFStdDev::AZorunlu()
{
    QList<UserInterface::PickItem> items;
    QStringList checked;
    for (const TDDField &f : m_set.Fields()) {
        items << UserInterface::PickItem { f.name, f.name };
        if (m_set.isRequired(f.name))
            checked << f.name;
    }
    const std::optional<QStringList> chosen
        = m_sdm.ui()->pickItems(QStringLiteral("Zorunlu Alanlar"), items, checked);
    if (!chosen)
        return;
    applyMandatoryFields(*chosen);
    showFailure(FormRecord::storeMandatory(m_sdm.DB(), m_sdm.ui(), objectName(), *chosen));
}

// The stored design is reset, and the column layout file is removed only on a second confirmation.
// Controls already on screen stay until the form is reopened.
void TFStdDev::AFormSil()
{
    if (!m_sdm.messages().AskYesNo(
            QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?")))
        return;
    showFailure(FormRecord::reset(m_sdm.DB(), m_sdm.ui(), objectName()));
    if (m_sdm.messages().AskYesNo(QStringLiteral("Kolon Tasarımları da Silinsin mi ?")))
        QFile::remove(layoutFile());
    m_sdm.messages().ShowInfo(QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız"));
}

// A cancelled, empty or blank answer leaves the label unchanged. When the label's buddy names a
// required field, that field's requirement text becomes the new label.
void TFStdDev::renameLabel(QLabel *label)
{
    const std::optional<QString> text = m_sdm.ui()->inputText(
        QStringLiteral("Yeni Etiket"), label->objectName(), label->text(), false);
    if (!text || text->trimmed().isEmpty())
        return;
    label->setText(*text);
    if (m_set.isRequired(label->buddy() ? label->buddy()->objectName() : QString()))
        m_set.setRequired(label->buddy()->objectName(), *text);
    showFailure(FormRecord::storeLabel(m_sdm.DB(), m_sdm.ui(), objectName(), label->objectName(), *text));
}

// Removes the layout file, then moves each logical column c back to visual position c in
// increasing order, and lets AlanlariOku reapply the columns.
void TFStdDev::AKolonTasSifirla()
{
    QFile::remove(layoutFile());
    for (int c = 0; c < m_set.columnCount(); ++c)
        m_grid->horizontalHeader()->moveSection(m_grid->horizontalHeader()->visualIndex(c), c);
    AlanlariOku();
}
