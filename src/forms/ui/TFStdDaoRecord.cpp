// The record and detail pages of the standard-grid screens: add, edit, save, cancel,
// delete, clone, the line grid and the detail page with its balance.
#include "forms/ui/TFStdDao.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "data/TableColumns.h"
#include "forms/RecordRules.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdDev.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

bool editing(const TDDSet *set)
{
    // A null set counts as not editing. Only the edit and insert states count as editing.
    return set && (set->state() == TDDSet::dsEdit || set->state() == TDDSet::dsInsert);
}

} // namespace

void TFStdDao::buildRecordPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    m_recordPanel = new QWidget(page);
    m_recordPanel->setObjectName(QStringLiteral("Panel3"));
    m_recordForm = new QFormLayout(m_recordPanel);
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(m_recordPanel);
    centred->addStretch();
    layout->addLayout(centred);
    m_scroll = new QScrollArea(page);
    m_scroll->setObjectName(QStringLiteral("SCB"));
    // The scroll area starts hidden. The line grid stays hidden until setLines shows it, and its
    // event filter sends its events to this screen.
    m_scroll->setWidgetResizable(false);
    m_scroll->hide();
    layout->addWidget(m_scroll, 1);
    m_lineGrid = new StdGrid(page);
    m_lineGrid->setObjectName(QStringLiteral("RDBD"));
    m_lineGrid->hide();
    m_lineGrid->installEventFilter(this);
    layout->addWidget(m_lineGrid, 1);

    auto *bar = new QHBoxLayout;
    bar->setObjectName(QStringLiteral("Panel6"));
    // Each button is looked up afterwards in m_buttons by the same name it is given here, so a
    // name has to match in both places.
    addButton(bar, "BtnKaydet", QStringLiteral("&Kaydet"));
    addButton(bar, "BtnVazgec", QStringLiteral("&Vazgeç"));
    addButton(bar, "BitBtn10", QStringLiteral("Kaydet ve &Yeni"));
    addButton(bar, "BitBtn22", QStringLiteral("Satir &Sil  "));
    addButton(bar, "KYaz", QStringLiteral("Kaydet ve Ya&zdir"));
    layout->addLayout(bar);
    connect(m_buttons.value(QStringLiteral("BtnKaydet")), &QPushButton::clicked, this,
        &TFStdDao::BtnKaydetClick);
    connect(m_buttons.value(QStringLiteral("BtnVazgec")), &QPushButton::clicked, this,
        &TFStdDao::BtnVazgecClick);
    connect(m_buttons.value(QStringLiteral("BitBtn10")), &QPushButton::clicked, this,
        &TFStdDao::SaveAndNew);
    connect(m_buttons.value(QStringLiteral("BitBtn22")), &QPushButton::clicked, this,
        &TFStdDao::DeleteLineClick);
    connect(m_buttons.value(QStringLiteral("KYaz")), &QPushButton::clicked, this,
        &TFStdDao::KYazClick);

    // The page's keys: PageUp and PageDown the previous and next record, Ctrl+Insert saves
    // and opens a new one.
    const auto key = [this, page](const QKeySequence &keys, const std::function<void()> &run) {
        auto *shortcut = new QShortcut(keys, page);
        // WidgetWithChildrenShortcut makes these keys work only while focus is inside the record
        // page, so PageUp and PageDown in the list are not affected.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    key(QKeySequence(Qt::Key_PageUp), [this] { stepRecord(&TDDSet::Prior); });
    key(QKeySequence(Qt::Key_PageDown), [this] { stepRecord(&TDDSet::Next); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { SaveAndNew(); });
}

void TFStdDao::stepRecord(Status (TDDSet::*move)())
{
    // Stepping works only from the record page and only with an open set.
    if (currentPage() != Kayit || !m_set || !m_set->Active())
        return;
    // The record being edited is saved first, as leaving it in the list would; the next
    // one is then open for editing in its turn.
    const bool wasEditing = editing(m_set);
    if (wasEditing) {
        // The mandatory-field check and the save both come before the move, so a record that fails
        // either one keeps the page on the same record.
        if (Status s = ZorunluAlanKontrol(); !s)
            return m_sdm.messages().ShowError(s.error());
        if (Status s = m_set->Post(); !s)
            return m_sdm.messages().ShowError(QStringLiteral("Kayıt yapılamadı : ") + s.error());
    }
    // A failed move is reported, but the rest still runs: the grid row and the record page are
    // brought in line with wherever the set now stands.
    showFailure((m_set->*move)());
    if (m_set->RecNo() >= 0)
        m_grid->selectRow(m_set->RecNo());
    // A record added under the add right alone does not open the next one for changing.
    if (wasEditing && m_rights.change && m_set->eAllowedUpdateKinds.testFlag(TDDSet::ukModify))
        showFailure(m_set->Edit());
    updateRecordPage();
    RecordNoShow();
}

void TFStdDao::buildDetailPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    m_detailGrid = new StdGrid(page);
    m_detailGrid->setObjectName(QStringLiteral("DBD"));
    // The detail grid's events also go through this screen's event filter.
    m_detailGrid->installEventFilter(this);
    layout->addWidget(m_detailGrid, 1);
    auto *gb1 = new QHBoxLayout;
    auto *search = new QLineEdit(page);
    search->setObjectName(QStringLiteral("EAraD"));
    gb1->addWidget(search);
    auto *find = new QPushButton(QStringLiteral("&Bul"), page);
    find->setObjectName(QStringLiteral("SpeedButton2"));
    find->setAutoDefault(false);
    gb1->addWidget(find);
    m_detailCount = new QLabel(page);
    m_detailCount->setObjectName(QStringLiteral("LCountD"));
    gb1->addWidget(m_detailCount);
    gb1->addStretch();
    m_balance = new QLabel(page);
    m_balance->setObjectName(QStringLiteral("DBakiye"));
    gb1->addWidget(m_balance);
    layout->addLayout(gb1);

    auto *bar = new QHBoxLayout;
    addButton(bar, "BtnAdd", QStringLiteral("&Ekle"));
    addButton(bar, "BitBtn3", QStringLiteral("&Yenile"));
    addButton(bar, "BitBtn4", QStringLiteral(" &Sil  "));
    addButton(bar, "BitBtn5", QStringLiteral(" Se&ç "));
    addButton(bar, "BitBtn6", QStringLiteral("Ç&ogalt"));
    addButton(bar, "BitBtn7", QStringLiteral("Form Ya&z"));
    addButton(bar, "BitBtn9", QStringLiteral("&Detay"));
    addButton(bar, "BitBtn8", QStringLiteral("&Raporla"));
    addButton(bar, "BitBtn1", QStringLiteral("&Kapat"));
    layout->addLayout(bar);
    // onClick wraps a member pointer in a lambda, so each button calls its method with no
    // arguments.
    const auto onClick = [this](const char *name, void (TFStdDao::*run)()) {
        connect(m_buttons.value(QLatin1String(name)), &QPushButton::clicked, this,
            [this, run] { (this->*run)(); });
    };
    onClick("BtnAdd", &TFStdDao::DetailAddClick);
    onClick("BitBtn3", &TFStdDao::DetailEditClick);
    onClick("BitBtn4", &TFStdDao::DetailDeleteClick);
    onClick("BitBtn6", &TFStdDao::DetailCloneClick);
    onClick("BitBtn7", &TFStdDao::DetailPrintRecClick);
    onClick("BitBtn8", &TFStdDao::DetailReportClick);
    onClick("BitBtn1", &TFStdDao::DetailCloseClick);
}

QWidget *TFStdDao::recordPage() const
{
    // The Page values are used as indexes into the stacked widget.
    return m_pages->widget(Kayit);
}

QWidget *TFStdDao::addRecordField(const QString &field, const QString &caption, bool checkBox)
{
    // A field gets a check box or a line edit, named after the field, with its label as buddy so
    // the label's mnemonic moves focus to it.
    QWidget *editor = checkBox ? static_cast<QWidget *>(new QCheckBox(m_recordPanel))
                               : new QLineEdit(m_recordPanel);
    editor->setObjectName(field);
    auto *label = new QLabel(caption, m_recordPanel);
    label->setObjectName(QStringLiteral("Label") + field);
    label->setBuddy(editor);
    m_recordForm->addRow(label, editor);
    bindRecordEditor(field, editor);
    // Adding the first field is what makes the record page available; setPage falls back to the
    // list without it.
    m_recordPage = true;
    return editor;
}

void TFStdDao::bindRecordEditor(const QString &field, QWidget *editor)
{
    m_binder.bind(field, editor);
    // Ctrl+Insert belongs to the page (save and new), not to the editor's copy.
    editor->installEventFilter(this);
}

QWidget *TFStdDao::recordEditor(const QString &field) const
{
    return m_binder.editor(field);
}

void TFStdDao::updateRecordPage()
{
    m_binder.show();
}

int TFStdDao::currentPage() const
{
    return m_pages->currentIndex();
}

void TFStdDao::setPage(Page page)
{
    // A page that cannot be shown becomes the list, so callers need not check m_recordPage or
    // m_detail first.
    if ((page == Kayit && !m_recordPage) || (page == Detay && !m_detail))
        page = Liste;
    m_pages->setCurrentIndex(page);
    PCChange();
    updateRecordPage();
}

void TFStdDao::PCChange()
{
    // Leaving the detail page cancels and closes the detail set, which drops any unsaved detail
    // edit. DetailCloseClick therefore asks through detailLeft before it changes page.
    const int page = currentPage();
    if (m_detail) {
        if (page == Detay) {
            if (!m_detail->Active())
                showFailure(m_detail->Open());
            m_balance->setText(balanceText(*m_detail));
            m_detailCount->setText(QStringLiteral("Toplam : ")
                + QLocale(QLocale::Turkish).toString(m_detail->RecordCount())
                + QStringLiteral(" Kayıt"));
        } else {
            m_detail->Cancel();
            m_detail->Close();
        }
    }
    // Lines are opened on the record page and closed on every other page; closeLines closes only
    // what openLines opened.
    if (page == Kayit)
        openLines();
    else
        closeLines();
    if (page == Liste)
        m_title->setText(ListTitle);
    else if (page == Kayit)
        m_title->setText(RecordTitle);
    else if (m_set)
        m_title->setText(TFStdDev::expandTitle(DetailTitle, *m_set));
}

QString TFStdDao::balanceText(const TDDSet &detail)
{
    // Without a BORC field there is no balance and the text is empty. Without ALACAK, only the sum
    // of BORC is shown as the balance.
    const int debit = detail.FieldIndex(QStringLiteral("BORC"));
    const int credit = detail.FieldIndex(QStringLiteral("ALACAK"));
    if (debit < 0)
        return {};
    double debits = 0, credits = 0;
    for (int row = 0; row < detail.RecordCount(); ++row) {
        debits += detail.value(row, debit).toDouble();
        if (credit >= 0)
            credits += detail.value(row, credit).toDouble();
    }
    const QLocale tr(QLocale::Turkish);
    // Amounts use the Turkish locale with two decimals. For example, debits of 150.5 and 49.5 and
    // a credit of 120 give "Borç :200,00  Alacak :120,00  Bakiye :80,00".
    const auto amount = [&tr](double v) { return tr.toString(v, 'f', 2); };
    if (credit < 0)
        return QStringLiteral("Bakiye : ") + amount(debits);
    return QStringLiteral("Borç :") + amount(debits) + QStringLiteral("  Alacak :")
        + amount(credits) + QStringLiteral("  Bakiye :") + amount(debits - credits);
}

void TFStdDao::openLines()
{
    if (!m_lines)
        return;
    // Whether the lines were already open is remembered, so that closeLines leaves a set it did
    // not open alone.
    m_linesWereOpen = m_lines->Active();
    if (!m_linesWereOpen) {
        if (Status s = m_lines->Open(); !s) {
            // When opening fails, the table structure is corrected only if the user agrees, and
            // the set is not opened again afterwards.
            if (m_sdm.messages().AskYesNo(s.error()
                    + QStringLiteral(" :  Table Açılamadı, Yapısı Kontrol Edilip Versiyon "
                                     "Düzeltilsin mi ?")))
                EnsureTableColumns(*m_lines);
        }
    }
}

void TFStdDao::closeLines()
{
    if (!m_lines || m_linesWereOpen)
        return;
    if (editing(m_lines))
        m_lines->Cancel();
    m_lines->Close();
}

void TFStdDao::setDetail(TDDSet *set)
{
    m_detail = set;
    // This uses m_detailGrid and m_balance, so buildDetailPage must have run first. The balance is
    // kept current only while the detail page is showing.
    m_detailGrid->setDataSet(set);
    connect(set, &QAbstractItemModel::dataChanged, this, [this] {
        if (currentPage() == Detay)
            m_balance->setText(balanceText(*m_detail));
    });
}

void TFStdDao::setLines(TDDSet *set)
{
    m_lines = set;
    m_lineGrid->setDataSet(set);
    // Setting a line set shows the line grid and makes the record page available, even on a screen
    // with no record fields.
    m_lineGrid->show();
    m_recordPage = true;
}

void TFStdDao::NewRecClick()
{
    if (!m_set || !permits(&FormRights::add)
        || !m_buttons.value(QStringLiteral("NewRec"))->isEnabled())
        return;
    // An inactive set is first refreshed, and a failed refresh stops the command.
    if (!m_set->Active())
        if (Status s = RefreshList(); !s)
            return showFailure(s);
    if (!m_set->eAllowedUpdateKinds.testFlag(TDDSet::ukInsert)) {
        // A read-only list shows the record page and changes nothing.
        RecordShow();
        return;
    }
    // m_insertAtCurrent decides whether the new record is inserted at the current row or appended
    // at the end.
    if (Status s = m_insertAtCurrent ? m_set->Insert() : m_set->Append(); !s)
        return showFailure(s);
    RecordShow();
}

void TFStdDao::EditRecClick()
{
    if (!m_set || !permits(&FormRights::change)
        || !m_buttons.value(QStringLiteral("EditRec"))->isEnabled())
        return;
    if (!m_set->Active() || m_set->RecordCount() == 0)
        return;
    // Without the modify right the set is not put into edit, and the page only shows the record.
    if (m_set->eAllowedUpdateKinds.testFlag(TDDSet::ukModify))
        if (Status s = m_set->Edit(); !s)
            return showFailure(s);
    RecordShow();
}

void TFStdDao::RecordShow()
{
    RecordNoShow();
    // Each visit to the record page starts with the lines not yet entered, so postMainForLines
    // will save the main record again before the first line.
    m_linesEntered = false;
    // A screen without a record page edits in the grid, so only the current row is focused and
    // selected.
    if (!m_recordPage) {
        m_grid->setFocus();
        if (m_set && m_set->RecNo() >= 0)
            m_grid->selectRow(m_set->RecNo());
        return;
    }
    m_buttons.value(QStringLiteral("BtnVazgec"))->show();
    m_buttons.value(QStringLiteral("BtnKaydet"))->setEnabled(true);
    m_buttons.value(QStringLiteral("BitBtn22"))->setEnabled(true);
    // Save-and-new and save-and-print follow the screen's add and print rights. Cancel is shown
    // again here because postMainForLines may have hidden it.
    m_buttons.value(QStringLiteral("BitBtn10"))->setEnabled(m_rights.add);
    m_buttons.value(QStringLiteral("KYaz"))->setEnabled(m_rights.print);
    setPage(Kayit);
    if (QWidget *first = m_binder.firstEditor())
        first->setFocus();
}

Status TFStdDao::ZorunluAlanKontrol()
{
    if (!m_set)
        return {};
    QList<std::pair<QString, QString>> fields;
    const FormDefinition def = definition();
    // The older screen names a field by its key, the later one by its column caption.
    for (const auto &[field, caption] : def.entries(QStringLiteral("Zorunlu Alanlar")))
        fields.append({field, isLaterGeneration() && !caption.isEmpty() ? caption : field});
    return RecordRules::checkMandatory(*m_set, fields);
}

void TFStdDao::BtnKaydetClick()
{
    if (!m_set)
        return;
    if (Status s = ZorunluAlanKontrol(); !s)
        return m_sdm.messages().ShowError(s.error());
    if (editing(m_set)) {
        if (Status s = m_set->Post(); !s) {
            // On the later screen a failed save stops here with the record still in edit.
            if (isLaterGeneration()) {
                // The record stays in edit with what was typed.
                m_sdm.messages().ShowError(QStringLiteral("Kayıt yapılamadı : ") + s.error());
                return;
            }
            m_sdm.messages().ShowError(
                QStringLiteral("Kayıt yapılamadı, Tekrar Deneyiniz. Sebeb :") + s.error());
            // The older screen reports the failure and, unless the parameter reads other than "1",
            // drops the edit and reloads the list. It does not return, so it goes on to the lines
            // and to endSave.
            if (m_sdm.params().ReadParam(QStringLiteral("StdForm"),
                    QStringLiteral("Kaydetme Hatasında Table Refresh Et"), QStringLiteral("1"))
                == QLatin1String("1")) {
                m_set->Cancel();
                m_set->Close();
                showFailure(RefreshList());
            }
        }
        // Lines are saved only after the main record, and only when they are in edit.
        if (editing(m_lines))
            if (Status s = m_lines->Post(); !s)
                return m_sdm.messages().ShowError(QStringLiteral("Detay kaydı yapılamadı : ")
                    + s.error());
    }
    endSave();
}

void TFStdDao::endSave()
{
    closeLines();
    m_linesEntered = false;
    // A start page of Kayit, of either sign, means the screen was opened for a single record, so a
    // save closes it. The later screen first keeps the saved record's first-field value.
    if (std::abs(startPage()) == Kayit) {
        if (isLaterGeneration())
            m_selectedKey = RecordRules::firstFieldValue(*m_set);
        accept();
        return;
    }
    setPage(Liste);
    RecordNoShow();
    if (m_set->RecNo() >= 0)
        m_grid->selectRow(m_set->RecNo());
}

void TFStdDao::BtnVazgecClick()
{
    // Line edits are cancelled before the main record, and the lines are closed if this page
    // opened them.
    if (m_lines) {
        if (editing(m_lines))
            m_lines->Cancel();
        closeLines();
    }
    if (m_set)
        m_set->Cancel();
    // A screen opened for a single record is rejected on cancel, and any other returns to the
    // list.
    if (std::abs(startPage()) == Kayit) {
        reject();
        return;
    }
    setPage(Liste);
    RecordNoShow();
}

void TFStdDao::SaveAndNew()
{
    if (currentPage() != Kayit || !m_set || !permits(&FormRights::add))
        return;
    if (Status s = ZorunluAlanKontrol(); !s)
        return m_sdm.messages().ShowError(s.error());
    if (Status s = m_set->Post(); !s)
        return m_sdm.messages().ShowError(QStringLiteral("Kayıt yapılamadı : ") + s.error());
    // A failed line save is reported, but the new record is still started.
    if (editing(m_lines))
        showFailure(m_lines->Post());
    if (Status s = m_insertAtCurrent ? m_set->Insert() : m_set->Append(); !s)
        return showFailure(s);
    m_linesEntered = false;
    m_buttons.value(QStringLiteral("BtnVazgec"))->show();
    updateRecordPage();
    RecordNoShow();
}

void TFStdDao::KYazClick()
{
    // Refused before anything is saved, so the command either runs whole or not at all.
    if (!m_set || !permits(&FormRights::print))
        return;
    if (Status s = ZorunluAlanKontrol(); !s)
        return m_sdm.messages().ShowError(s.error());
    if (Status s = m_set->Post(); !s)
        return m_sdm.messages().ShowError(QStringLiteral("Kayıt yapılamadı : ") + s.error());
    // The record is printed after saving, and endSave runs whatever the print result.
    PrintRecClick();
    endSave();
}

bool TFStdDao::postMainForLines()
{
    // Lines need their record saved first; from then on the record can only be saved.
    if (!m_set || m_linesEntered)
        return true;
    // A record only being looked at is not put into edit by entering its lines.
    if (!editing(m_set))
        return false;
    // Edit then Post saves the record so the lines have a saved parent. Edit again keeps the
    // record open for the rest of its fields.
    Status s = m_set->Edit();
    if (s)
        s = m_set->Post();
    if (!s) {
        m_sdm.messages().ShowError(QStringLiteral("Önce Formu Doldurmalısınız. ") + s.error());
        return false;
    }
    showFailure(m_set->Edit());
    m_linesEntered = true;
    // The record is already saved at this point, so cancel is hidden because it could no longer
    // undo it.
    m_buttons.value(QStringLiteral("BtnVazgec"))->hide();
    return true;
}

void TFStdDao::DeleteLineClick()
{
    // A line goes only from the record being written.
    if (!m_lines || !m_lines->Active() || m_lines->RecordCount() == 0 || !editing(m_set))
        return;
    if (!m_sdm.messages().AskYesNo(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
        return;
    // A pending line edit is cancelled first so that Delete acts on the stored line.
    if (editing(m_lines))
        m_lines->Cancel();
    showFailure(m_lines->Delete());
}

QList<int> TFStdDao::selectedRows(StdGrid *grid) const
{
    QList<int> rows;
    // For example, with rows 2 and 5 selected and the current row at 7, the result is [2, 5, 7],
    // and the delete question says 3.
    for (const QModelIndex &i : grid->selectionModel()->selectedRows())
        rows << i.row();
    // The focused row is always one of them.
    if (TDDSet *set = grid->dataSet(); set && set->RecNo() >= 0 && !rows.contains(set->RecNo()))
        rows << set->RecNo();
    return rows;
}

void TFStdDao::DeleteRecClick()
{
    if (!m_set || !m_set->Active() || m_set->RecordCount() == 0 || !permits(&FormRights::remove)
        || !m_buttons.value(QStringLiteral("DeleteRec"))->isEnabled())
        return;
    // The later screen deletes only from the list page, and only when the set allows deleting.
    if (isLaterGeneration()
        && (currentPage() != Liste || !m_set->eAllowedUpdateKinds.testFlag(TDDSet::ukDelete)))
        return;
    const QList<int> rows = selectedRows(m_grid);
    const QString question = QString::number(rows.size()) + QLatin1Char(' ')
        + m_sdm.messages().Translate(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    if (m_sdm.messages().AskYesNoCancel(question) != UserInterface::Answer::Yes)
        return;
    showFailure(RecordRules::deleteRows(*m_set, rows));
    m_grid->clearSelection();
    RecordNoShow();
}

void TFStdDao::CloneRecClick()
{
    if (!m_set || !m_set->Active() || m_set->RecordCount() == 0 || !permits(&FormRights::clone)
        || !m_buttons.value(QStringLiteral("CloneRec"))->isEnabled())
        return;
    // The older screen copies a first field holding "ID" like any other.
    const auto rule = isLaterGeneration() ? RecordRules::FirstIdField::Skip
                                          : RecordRules::FirstIdField::Copy;
    if (Status s = RecordRules::cloneCurrent(*m_set, rule, m_insertAtCurrent); !s)
        return showFailure(s);
    RecordShow();
}

void TFStdDao::BtnDetayClick()
{
    if (!m_detail || !permits(&FormRights::detail)
        || !m_buttons.value(QStringLiteral("BtnDetay"))->isEnabled())
        return;
    setPage(Detay);
}

void TFStdDao::DetailCloseClick()
{
    detailLeft();
    // Only a screen started on the detail page is closed here. The exact value is compared, unlike
    // the abs test used for the record page.
    if (startPage() == Detay) {
        accept();
        return;
    }
    setPage(Liste);
}

void TFStdDao::DetailAddClick()
{
    if (!m_detail || !m_detail->Active() || !permits(&FormRights::add))
        return;
    // The new detail row is added at the end, and focus goes to the grid for typing.
    showFailure(m_detail->Append());
    m_detailGrid->setFocus();
}

void TFStdDao::DetailEditClick()
{
    if (!m_detail || !m_detail->Active() || m_detail->RecordCount() == 0
        || !permits(&FormRights::change))
        return;
    showFailure(m_detail->Edit());
    m_detailGrid->setFocus();
}

void TFStdDao::DetailDeleteClick()
{
    if (!m_detail || !m_detail->Active() || m_detail->RecordCount() == 0
        || !permits(&FormRights::remove))
        return;
    const QList<int> rows = selectedRows(m_detailGrid);
    const QString question = QString::number(rows.size()) + QLatin1Char(' ')
        + m_sdm.messages().Translate(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    if (m_sdm.messages().AskYesNoCancel(question) != UserInterface::Answer::Yes)
        return;
    showFailure(RecordRules::deleteRows(*m_detail, rows));
    // The balance is refreshed right away after rows are deleted.
    m_balance->setText(balanceText(*m_detail));
}

void TFStdDao::DetailCloneClick()
{
    if (!m_detail || !m_detail->Active() || m_detail->RecordCount() == 0
        || !permits(&FormRights::clone))
        return;
    showFailure(RecordRules::cloneCurrent(*m_detail, RecordRules::FirstIdField::Copy));
    m_detailGrid->setFocus();
}

void TFStdDao::detailLeft()
{
    if (!m_detail || !editing(m_detail))
        return;
    // Answering yes saves the pending detail edit, and any other answer drops it, before PCChange
    // closes the set.
    if (m_sdm.messages().AskYesNo(QStringLiteral(
            "Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?")))
        showFailure(m_detail->Post());
    else
        m_detail->Cancel();
}
