/*
 * Builds and runs the older standard list screen. The constructor lays out the title row, the date
 * filter, three stacked pages, the grid with its filter header, the search row and the button bar,
 * and wires each control to a handler. The first showing runs FormShow once: it reads the screen's
 * definition file, opens the list through openList and RefreshList, and lays out the columns
 * through AlanlariOku. Filter boxes, header clicks, tabs and the date filter all change
 * ListController m_list and end in RefreshList, which reopens the dataset and updates the count
 * label. Closing goes through done, which runs FormClose only once.
 */
#include "forms/ui/TFStdDao.h"

#include "data/DateHelpers.h"
#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "data/TableColumns.h"
#include "forms/ui/FilterHeader.h"
#include "forms/ui/StdGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The definition file section that holds the tab field, the numbered fixed tab captions and the
// tab SQL, all read in readTabs.
const QString kTabSection = QStringLiteral("Ilk Formdaki Tab Ayarlari");
// The section that holds the date filter switches and the read-only list flag.
const QString kGeneral = QStringLiteral("Genel");

} // namespace

// m_list is built over the same TFSDM as the screen, and a failed write reported by the binder's
// edited signal goes to showFailure, which stays quiet on success.
TFStdDao::TFStdDao(TFSDM &sdm, QWidget *parent) : QDialog(parent), m_sdm(sdm), m_list(sdm)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(900, 600);
    // setDataSet hands the dataset to m_grid, so the layout must exist first; a subclass
    // constructor body runs after this one, so its setDataSet call finds the grid in place.
    buildLayout();
    connect(&m_binder, &RecordBinder::edited, this,
        [this](const QString &, const Status &written) { showFailure(written); });
}

TFStdDao::~TFStdDao() = default;

void TFStdDao::buildLayout()
{
    // The outer layout; the variable root is reused further down for the list page's own layout.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto *top = new QHBoxLayout;
    m_title = new QLabel(QStringLiteral("Formun Adi"), this);
    m_title->setObjectName(QStringLiteral("Panel1"));
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(21);
    m_title->setFont(big);
    top->addWidget(m_title, 1);
    auto *log = new QPushButton(QStringLiteral("Lo&g"), this);
    log->setObjectName(QStringLiteral("sblOG"));
    log->setAutoDefault(false);
    connect(log, &QPushButton::clicked, this, [this] { showRecordHistory(); });
    top->addWidget(log);
    auto *help = new QPushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("SBHelp"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, &TFStdDao::SBHelpClick);
    top->addWidget(help);
    // Kept so that a subclass can add widgets to the title row through titleBar().
    m_titleBar = top;
    m_dateFilterPanel = new QWidget(this);
    m_dateFilterPanel->setObjectName(QStringLiteral("pnlTarihFilter"));
    auto *datePanel = new QHBoxLayout(m_dateFilterPanel);
    datePanel->setContentsMargins(0, 0, 0, 0);
    m_dateFilterBox = new QCheckBox(QStringLiteral("&Tarih Filitresi"), m_dateFilterPanel);
    m_dateFilterBox->setObjectName(QStringLiteral("cbTarihFilter"));
    m_datePicker = new QDateEdit(m_dateFilterPanel);
    m_datePicker->setObjectName(QStringLiteral("dtpTarihFilter"));
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    datePanel->addWidget(m_dateFilterBox);
    datePanel->addWidget(m_datePicker);
    // Stays hidden until FormShow finds the date filter switched on in the definition file.
    m_dateFilterPanel->hide();
    top->addWidget(m_dateFilterPanel);
    root->addLayout(top);

    // PC: the pages are switched by the buttons only.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PC"));
    root->addWidget(m_pages, 1);
    auto *listPage = new QWidget(m_pages);
    listPage->setObjectName(QStringLiteral("TSG"));
    auto *recordPage = new QWidget(m_pages);
    recordPage->setObjectName(QStringLiteral("TSR"));
    auto *detailPage = new QWidget(m_pages);
    detailPage->setObjectName(QStringLiteral("TSD"));
    // The pages are added in the order of the Page enum, so each page's stack index equals its
    // Page value (0 Liste, 1 Kayit, 2 Detay).
    m_pages->addWidget(listPage);
    m_pages->addWidget(recordPage);
    m_pages->addWidget(detailPage);
    // From here the list page's layout receives the tabs, the grid, the search row and the button
    // bar.
    root = new QVBoxLayout(listPage);
    root->setContentsMargins(0, 0, 0, 0);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabG"));
    // Hidden until readTabs finds a tab field and at least one caption.
    m_tabs->hide();
    root->addWidget(m_tabs);

    m_grid = new StdGrid(this);
    m_grid->setObjectName(QStringLiteral("DBG"));
    m_grid->filterHeader()->setPlaceholder(QStringLiteral("Ara..."));
    root->addWidget(m_grid, 1);

    // GBALt: the search box, its button, the hidden search field and the count.
    auto *search = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("EAra"));
    // The dialog watches the search box's keys so that Up, Down, Home and End move the dataset's
    // current row (see eventFilter).
    m_search->installEventFilter(this);
    m_find = new QPushButton(QStringLiteral("&Bul"), this);
    m_find->setObjectName(QStringLiteral("BBul"));
    m_searchField = new QLabel(this);
    m_searchField->setObjectName(QStringLiteral("LBul"));
    // Hidden; its text is the name of the field Bul searches, set in FormShow from the grid's
    // left-most column.
    m_searchField->hide();
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LCount"));
    search->addWidget(m_search, 1);
    search->addWidget(m_find);
    search->addWidget(m_searchField);
    auto *clear = new QPushButton(QStringLiteral("Sil"), this);
    clear->setObjectName(QStringLiteral("SBSil"));
    clear->setToolTip(QStringLiteral("Filitreleri Kaldırıp Tüm Kayıtları Gösterir"));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &TFStdDao::clearFilters);
    search->addWidget(clear);
    // An empty layout beside the clear button, where a subclass can add its own controls through
    // searchBar().
    m_searchBar = new QHBoxLayout;
    search->addLayout(m_searchBar);
    search->addStretch();
    search->addWidget(m_count);
    root->addLayout(search);

    // Panel4, in the order of its slots.
    auto *bar = new QHBoxLayout;
    // Each addButton call registers the button in m_buttons under its object name; the connects
    // below and button() look it up by that name.
    addButton(bar, "NewRec", QStringLiteral("&Ekle"), QStringLiteral("Yeni bir kayit ekler"));
    addButton(bar, "EditRec", QStringLiteral("&Yenile"), QStringLiteral("Seçili kaydi yeniler"));
    addButton(bar, "DeleteRec", QStringLiteral(" &Sil"), QStringLiteral("Seçili kaydi siler"));
    addButton(bar, "SelectRec", QStringLiteral(" Se&ç"), QStringLiteral("Seçili kaydi gösterir"));
    addButton(bar, "CloneRec", QStringLiteral("Ç&oğalt"),
              QStringLiteral("Seçili kaydin kopyasini çikarir"));
    addButton(bar, "PrintRec", QStringLiteral("Kayıt Ya&z"),
              QStringLiteral("Seçili kaydi yazdirir"));
    addButton(bar, "BtnDetay", QStringLiteral("&Detay"));
    addButton(bar, "Report", QStringLiteral("&Liste Yaz"));
    addButton(bar, "btnFilitrele", QStringLiteral("&Filitrele"));
    addButton(bar, "BtnPost", QStringLiteral("&Kapat"));
    root->addLayout(bar);
    buildRecordPage(recordPage);
    buildDetailPage(detailPage);

    // Looks a registered button up by name and calls the given member function on click; calling
    // through a pointer to a virtual member still reaches a subclass override such as
    // PrintRecClick or ReportClick.
    const auto onClick = [this](const char *name, void (TFStdDao::*run)()) {
        connect(m_buttons.value(QLatin1String(name)), &QPushButton::clicked, this,
            [this, run] { (this->*run)(); });
    };
    onClick("NewRec", &TFStdDao::NewRecClick);
    onClick("EditRec", &TFStdDao::EditRecClick);
    onClick("DeleteRec", &TFStdDao::DeleteRecClick);
    onClick("CloneRec", &TFStdDao::CloneRecClick);
    onClick("PrintRec", &TFStdDao::PrintRecClick);
    onClick("Report", &TFStdDao::ReportClick);
    onClick("BtnDetay", &TFStdDao::BtnDetayClick);
    // A double-click on a grid row does what the edit button does.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { EditRecClick(); });

    connect(m_buttons.value(QStringLiteral("BtnPost")), &QPushButton::clicked, this,
            &TFStdDao::closeWithPost);
    // The pick right is checked first; permits tells the user when it refuses.
    connect(m_buttons.value(QStringLiteral("SelectRec")), &QPushButton::clicked, this, [this] {
        if (permits(&FormRights::pick))
            SelectRecClick();
    });
    // Applies the header's pending filter texts at once, then rebuilds the list.
    connect(m_buttons.value(QStringLiteral("btnFilitrele")), &QPushButton::clicked, this, [this] {
        m_grid->filterHeader()->applyNow();
        showFailure(RefreshList());
    });
    connect(m_find, &QPushButton::clicked, this, &TFStdDao::Bul);
    connect(m_search, &QLineEdit::returnPressed, this, &TFStdDao::Bul);
    connect(m_search, &QLineEdit::textEdited, this, &TFStdDao::searchTyped);
    connect(m_grid->filterHeader(), &FilterHeader::filterChanged, this, &TFStdDao::filterChanged);
    connect(m_grid->filterHeader(), &QHeaderView::sectionClicked, this, &TFStdDao::headerClicked);
    connect(m_grid->filterHeader(), &FilterHeader::clearRequested, this, &TFStdDao::clearFilters);
    // The header asks per column whether it holds dates: only a column inside the dataset's field
    // list whose type is Date or DateTime counts. The second callback gives today's date from the
    // screen's clock.
    m_grid->filterHeader()->setDateColumns(
        [this](int column) {
            if (!m_set || column < 0 || column >= m_set->Fields().size())
                return false;
            const ColumnType type = m_set->Fields().at(column).type;
            return type == ColumnType::Date || type == ColumnType::DateTime;
        },
        [this] { return m_sdm.clock()().date(); });
    // Before the first showing has finished, a tab change does not refilter the list.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_shown)
            TabGChange(index);
    });
    // Shared by the check box and the picker: the picker is usable only while the box is checked,
    // and the list is rebuilt only after the first showing and only for a dataset with more than
    // one field.
    const auto dateFilterChanged = [this] {
        m_datePicker->setEnabled(m_dateFilterBox->isChecked());
        if (m_shown && m_set && m_set->Fields().size() > 1)
            showFailure(RefreshList());
    };
    connect(m_dateFilterBox, &QCheckBox::toggled, this, dateFilterChanged);
    connect(m_datePicker, &QDateEdit::dateChanged, this, dateFilterChanged);
}

QPushButton *TFStdDao::addButton(QHBoxLayout *bar, const char *name, const QString &caption,
                                 const QString &hint)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // With autoDefault off, the button never becomes the dialog's default button, which a QDialog
    // clicks when Enter is pressed.
    b->setAutoDefault(false);
    bar->addWidget(b);
    // A second button added under the same name would replace the first in the hash.
    m_buttons.insert(QLatin1String(name), b);
    return b;
}

void TFStdDao::setDataSet(TDDSet *set)
{
    // The binder, the list controller and the grid all get the same dataset, so they share one
    // current row.
    m_set = set;
    m_binder.setDataSet(set);
    m_list.setDataset(set);
    m_grid->setDataSet(set);
    // A corrected cell is written when the edit ends, as the grid of a data module did.
    connect(set, &QAbstractItemModel::dataChanged, this, [this] {
        QMetaObject::invokeMethod(this, &TFStdDao::postPendingEdit, Qt::QueuedConnection);
    });
}

// Columns are kept in call order and are used only when the definition file has no columns yet
// (see AlanlariOku).
void TFStdDao::addColumn(const QString &field, const QString &caption, int width)
{
    m_designed << Designed{field, caption, width};
}

FormDefinition TFStdDao::definition() const
{
    // The file's base name is derived from objectName() and windowTitle() at each call, so both
    // must be set before FormShow reads the definition.
    return FormDefinition(m_sdm.home(), m_sdm.params(),
                          FormDefinition::baseNameFor(objectName(), windowTitle()));
}

void TFStdDao::showEvent(QShowEvent *event)
{
    // FormShow runs only on the first showing; m_shown is set after it, so handlers guarded by
    // m_shown stay idle while FormShow works.
    QDialog::showEvent(event);
    if (m_shown)
        return;
    FormShow();
    m_shown = true;
}

void TFStdDao::FormShow()
{
    // The busy indication lasts for the whole of FormShow.
    Messages::BusyScope busy(m_sdm.messages());
    if (!m_popup)
        buildPopupMenu();
    FormDefinition def = definition();
    // Only the value "2" maximizes the window; the default "1" or any other value leaves the size
    // as it is.
    if (def.read(QStringLiteral("Gorunum"), QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)"),
                 QStringLiteral("1"))
        == QLatin1String("2"))
        setWindowState(windowState() | Qt::WindowMaximized);
    // The row limit read becomes the one every list uses from now on.
    bool ok = false;
    // Example: with a startup limit of 500 and a stored value of 200, every later list that uses
    // the process-wide limit reads 200; a non-number or a value of 0 or less leaves 500.
    const int limit = def.read(QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"),
                               QString::number(m_sdm.startup().standardListSize))
                          .toInt(&ok);
    if (ok && limit > 0) {
        StartupSettings values = m_sdm.startup();
        values.standardListSize = limit;
        m_sdm.setStartup(values);
    }
    // The picker starts at today according to the screen's clock.
    m_datePicker->setDate(m_sdm.clock()().date());
    // DateField is filled only while this switch is on, and RefreshList adds the date range only
    // for a non-empty DateField with the box checked.
    if (def.flag(kGeneral, QStringLiteral("Tarih Filitresi Aktif"))) {
        DateField = def.read(kGeneral, QStringLiteral("Tablodaki Tarih Alaninin Adi"),
                             QStringLiteral("TARIH"));
        // The later screen knows date fields that hold a time of day too.
        m_list.query().setDatePartOnly(isLaterGeneration()
            && def.flag(kGeneral,
                QStringLiteral("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor")));
        m_dateFilterPanel->show();
        // The box's toggled signal is blocked, so checking it here does not run dateFilterChanged;
        // the first list is opened just below by openList.
        const QSignalBlocker block(m_dateFilterBox);
        m_dateFilterBox->setChecked(true);
    }
    if (m_set) {
        // Remembers whether the dataset was already open before the screen, so that FormClose
        // leaves such a dataset open.
        m_setWasOpen = m_set->Active();
        showFailure(openList());
    }
    // Columns are laid out after the list has opened, because on the first showing the widths may
    // be taken from the dataset's fields in the grid.
    AlanlariOku();
    RecordNoShow();
    m_buttons.value(QStringLiteral("BtnVazgec"))->show();
    // Runs after the list and its columns and before the rights are applied; the later screen
    // builds its automatic record page here.
    beforePages();
    applyPermissions();
    m_lineGrid->setVisible(m_lines != nullptr);
    // The sign of the start page is dropped; any value other than Kayit or Detay opens the list
    // page, e.g. -1 opens the record page and 5 the list.
    const int start = std::abs(startPage());
    setPage(start == Kayit || start == Detay ? Page(start) : Liste);
    if (currentPage() == Liste)
        m_search->setFocus();
    if (m_set && !m_set->Fields().isEmpty()) {
        // logicalIndex(0) maps the left-most visual position to its model column, so the search
        // follows the column the user sees first, and the Find button shows that column's caption.
        const int first = m_grid->horizontalHeader()->logicalIndex(0);
        const QString field = m_grid->fieldAt(first);
        m_find->setText(QStringLiteral("&Bul  ") + m_grid->caption(field));
        m_searchField->setText(field);
    }
}

Status TFStdDao::openList()
{
    // A success, or a failure whose message is empty, is returned as it is.
    Status s = RefreshList();
    if (s || s.error().isEmpty())
        return s;
    // A lost connection is opened again once before the list gives up.
    if (s.error().contains(QStringLiteral("Bağlantı "))) {
        m_sdm.DB().close();
        s = RefreshList();
        if (s)
            return s;
    }
    // Any other failure, or a retry that failed again, offers to check the table's structure;
    // either answer ends in a failure with an empty message, so showFailure adds nothing.
    if (m_sdm.messages().AskYesNo(
            s.error() + QStringLiteral(" :  Table Açılamadı, Yapısı Kontrol Edilip Versiyon "
                                       "Düzeltilsin mi ?")))
        EnsureTableColumns(*m_set);
    return Status::failure(QString()); // already told
}

Status TFStdDao::RefreshList()
{
    // Without a dataset there is nothing to refresh, which counts as success.
    if (!m_set)
        return {};
    Messages::BusyScope busy(m_sdm.messages());
    // The older screen's day is compared as its form record says (no type guess), so it
    // sets the query's day rule itself.
    if (!DateField.isEmpty() && m_dateFilterBox->isChecked())
        m_list.query().setDateRange(DateField, m_datePicker->date(), m_datePicker->date());
    else
        m_list.clearDateRange();
    // Without a highlighted column the dataset's own order applies again.
    if (!m_set->property("designedOrder").isValid())
        m_set->setProperty("designedOrder", m_set->eOrder);
    if (m_sortField.isEmpty())
        m_set->eOrder = m_set->property("designedOrder").toString();
    // A header sort is a single key with the false flag, shown on the header with the ascending
    // mark.
    m_list.setSort(m_sortField.isEmpty() ? QList<ListQuery::SortKey>{}
                                         : QList<ListQuery::SortKey>{{m_sortField, false}});
    m_list.setBranchChoice(QString());
    // MaxRecords of -1 takes the process-wide limit, which FormShow may have changed; 0 and
    // positive values are passed through as they are.
    const Status opened =
        m_list.refresh(MaxRecords < 0 ? m_sdm.startup().standardListSize : MaxRecords);
    // The composed statement is shown in the status line even when the refresh failed.
    m_sdm.messages().StatusMessage(m_set->composeStatement(), 0);
    if (!opened)
        return opened;
    RecordNoShow();
    return {};
}

QString TFStdDao::countText(qint64 rows) const
{
    // The Turkish locale groups digits, e.g. 12345 becomes "12.345".
    const QString n = QLocale(QLocale::Turkish).toString(rows);
    // A non-zero count equal to the dataset's eTop text is taken as the limit having been reached:
    // with eTop "500" and 500 rows the label names the first 500 and asks for a % filter. The
    // comparison uses the ungrouped number.
    if (rows != 0 && m_set && QString::number(rows) == m_set->eTop)
        return QStringLiteral("İlk ") + n
               + QStringLiteral(" Kayıt ... Hepsi İçin % İle Filitreleyiniz... ");
    // With the translator active the label is English; otherwise it is Turkish.
    if (m_sdm.translator().active())
        return QStringLiteral("Total : ") + n + QStringLiteral(" Records");
    return QStringLiteral("Toplam : ") + n + QStringLiteral(" Kayıt");
}

void TFStdDao::RecordNoShow()
{
    // A missing or closed dataset empties the label.
    if (!m_set || !m_set->Active()) {
        m_count->clear();
        return;
    }
    // The list reads a page at a time, so the rows are counted by the server.
    const qint64 rows = m_list.countRows();
    m_count->setText(countText(rows));
}

void TFStdDao::AlanlariOku()
{
    FormDefinition def = definition();
    // The first showing writes the grid as designed. The file itself may already be there:
    // the window keys read before the list opens are written back with their defaults.
    if (def.columns().isEmpty()) {
        // Designed columns come first; only when there are none is each dataset field listed, with
        // its name as caption and the grid's current width.
        QList<FormDefinition::Column> columns;
        for (const Designed &d : m_designed)
            columns << FormDefinition::Column{d.field, d.caption, d.width};
        if (columns.isEmpty() && m_set) {
            for (const TDDField &f : m_set->Fields())
                columns << FormDefinition::Column{f.name, f.name,
                                                  m_grid->columnWidth(m_set->FieldIndex(f.name))};
        }
        def.writeColumns(columns);
        // The mandatory field list is written empty on this first writing.
        QList<FormDefinition::Column> mandatory;
        def.writeMandatoryFields(mandatory);
    }
    // From here the file decides, whether just written or stored earlier: captions, then the field
    // list, then widths; a field the grid does not know (columnOf below 0) gets no width.
    const QList<FormDefinition::Column> columns = def.columns();
    QStringList fields;
    for (const FormDefinition::Column &c : columns) {
        m_grid->setCaption(c.field, c.caption);
        fields << c.field;
    }
    m_grid->showColumns(fields);
    for (const FormDefinition::Column &c : columns) {
        const int column = m_grid->columnOf(c.field);
        if (column >= 0)
            m_grid->setColumnWidth(column, c.width);
    }
    // A stored width never hides a column's title or values.
    m_grid->widenToContents();
    MandatoryFields = def.mandatoryFields();
    // Each title falls back to the window title when its key is missing.
    const QString caption = windowTitle();
    ListTitle = def.read(QStringLiteral("Başlık"), QStringLiteral("Liste Başlığı"), caption);
    RecordTitle = def.read(QStringLiteral("Başlık"), QStringLiteral("Kart Başlığı"), caption);
    DetailTitle = def.read(QStringLiteral("Başlık"), QStringLiteral("Detay Başlığı"), caption);
    // With "Listeden Bilgi Girilemesin" on, the grid is read-only; otherwise a cell opens for
    // editing on the edit key, on any typed key or on a click on a selected cell.
    const bool readOnly = def.flag(kGeneral, QStringLiteral("Listeden Bilgi Girilemesin"));
    m_grid->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::EditKeyPressed
                                           | QAbstractItemView::AnyKeyPressed
                                           | QAbstractItemView::SelectedClicked);
    readTabs();
}

void TFStdDao::readTabs()
{
    FormDefinition def = definition();
    TabField = def.read(kTabSection, QStringLiteral("Tab de kullanilacak Alan"), QString());
    // Blocked so that removing and adding tabs does not call TabGChange.
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    if (TabField.isEmpty()) {
        m_tabs->hide();
        return;
    }
    QStringList fixed;
    // Fixed captions come from keys "1" to "100" of the tab section; each non-empty value becomes
    // "&n value", e.g. key 3 holding X gives "&3 X", whose & makes the digit the tab's shortcut
    // key.
    for (int n = 1; n <= 100; ++n) {
        const QString value = def.value(kTabSection, QString::number(n));
        if (!value.isEmpty())
            fixed << QStringLiteral("&%1 %2").arg(n).arg(value);
    }
    // The controller combines the tab SQL with the fixed captions; the bar is shown only when at
    // least one caption results.
    const QStringList captions =
        m_list.tabCaptions(def.read(kTabSection, QStringLiteral("SQL"), QString()), fixed);
    for (const QString &c : captions)
        m_tabs->addTab(c);
    m_tabs->setVisible(!captions.isEmpty());
}

void TFStdDao::TabGChange(int index)
{
    // A tab the controller refuses leaves the list as it was, with no message.
    if (Status s = m_list.chooseTab(TabField, m_tabs->tabText(index)); !s)
        return;
    showFailure(RefreshList());
}

void TFStdDao::SelectRecClick()
{
    // The base version only moves focus to the grid; a screen may replace this handler.
    m_grid->setFocus();
}

void TFStdDao::filterChanged(int column, const QString &text)
{
    // A column outside the dataset's field list is ignored.
    if (!m_set || column < 0 || column >= m_set->Fields().size())
        return;
    const TDDField &field = m_set->Fields().at(column);
    // A text that cannot be read for the column adds no condition.
    if (!m_list.filterColumn(field.name, text))
        m_list.filterColumn(field.name, QString());
    showFailure(RefreshList());
}

void TFStdDao::headerClicked(int column)
{
    // Only a field that belongs to the table (inTable) sorts. Clicking NAME sorts by NAME,
    // clicking NAME again removes the sort, clicking CODE then sorts by CODE.
    const QString field = m_grid->fieldAt(column);
    if (field.isEmpty() || !m_set->Fields().at(column).inTable)
        return;
    m_sortField = m_sortField == field ? QString() : field;
    // The title of the column the list is ordered by carries the mark.
    m_grid->filterHeader()->setSortIndicator(m_sortField.isEmpty() ? -1 : column,
                                             Qt::AscendingOrder);
    showFailure(RefreshList());
}

void TFStdDao::clearFilters()
{
    // The header's boxes and the query's column filters are both cleared before the refresh; the
    // date filter box is left as it is.
    m_grid->filterHeader()->clearFilters();
    m_list.query().clearColumnFilters();
    showFailure(RefreshList());
}

void TFStdDao::searchTyped()
{
    bool ok = false;
    // The row count up to which typing searches at once; 100 when the parameter is not a number.
    int limit = m_sdm.params()
                    .ReadParam(QStringLiteral("Genel Tanimlar"),
                               QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum "
                                              "kayit sayisi"),
                               QStringLiteral("100"))
                    .toInt(&ok);
    if (!ok)
        limit = 100;
    // Searching while typing happens only when the whole result is already loaded and small: e.g.
    // 80 rows with none left to fetch search at each keystroke, while 150 rows, or rows still to
    // fetch, wait for Enter or the button.
    if (m_set && m_set->Active() && !m_set->MoreRows() && m_set->RecordCount() <= limit)
        Bul();
}

void TFStdDao::Bul()
{
    if (!m_set || !m_set->Active())
        return;
    const QString field = m_searchField->text();
    const int column = m_set->FieldIndex(field);
    if (column < 0)
        return;
    const QString text = m_search->text();
    const ColumnType type = m_set->Fields().at(column).type;
    QDate date;
    // A date column needs the full "dd.MM.yyyy" form or five characters such as "05.03", which get
    // a dot and the current year appended; any other length searches nothing and shows no message.
    if (type == ColumnType::Date || type == ColumnType::DateTime) {
        if (text.size() != 5 && text.size() != 10)
            return;
        date = text.size() == 10
                   ? QDate::fromString(text, QStringLiteral("dd.MM.yyyy"))
                   : QDate::fromString(text + QLatin1Char('.')
                                           + QString::number(m_sdm.clock()().date().year()),
                                       QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid()) {
            m_sdm.messages().ShowError(
                m_sdm.messages().Translate(QStringLiteral("Tarihi Lütfen Tam Giriniz !")));
            return;
        }
    }
    // Every row is loaded before the scan, so a match past the first page is found; the first
    // match from the top wins.
    m_set->FetchAll();
    m_grid->clearSelection();
    for (int row = 0; row < m_set->RecordCount(); ++row) {
        const QVariant v = m_set->value(row, column);
        // Date columns match on an equal date; others by a case-insensitive prefix of the value's
        // text.
        const bool found = date.isValid()
                               ? v.toDate() == date
                               : v.toString().startsWith(text, Qt::CaseInsensitive);
        if (found) {
            // The dataset's current row is moved along with the grid's selection, so both point at
            // the match.
            m_set->MoveTo(row);
            m_grid->selectRow(row);
            m_grid->scrollTo(m_grid->model()->index(row, column));
            return;
        }
    }
}

bool TFStdDao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && currentPage() == Kayit
        && static_cast<QKeyEvent *>(event)->keyCombination()
            == QKeyCombination(Qt::ControlModifier, Qt::Key_Insert)) {
        event->ignore(); // left unclaimed, it reaches the page's shortcut
        return true;
    }
    // The line grid gaining focus posts the main record first, and the detail grid losing focus
    // runs detailLeft; these events still pass on to the base filter.
    if (watched == m_lineGrid && event->type() == QEvent::FocusIn)
        postMainForLines();
    if (watched == m_detailGrid && event->type() == QEvent::FocusOut)
        detailLeft();
    // Up, Down, Home and End in the search box move the dataset and select the new row; the key is
    // consumed, so the text cursor does not move. A RecNo below zero selects nothing, and other
    // keys reach the box.
    if (watched == m_search && event->type() == QEvent::KeyPress && m_set && m_set->Active()) {
        auto *key = static_cast<QKeyEvent *>(event);
        Status (TDDSet::*move)() = nullptr;
        switch (key->key()) {
        case Qt::Key_Up: move = &TDDSet::Prior; break;
        case Qt::Key_Down: move = &TDDSet::Next; break;
        case Qt::Key_Home: move = &TDDSet::First; break;
        case Qt::Key_End: move = &TDDSet::Last; break;
        default: break;
        }
        if (move) {
            (m_set->*move)();
            if (m_set->RecNo() >= 0)
                m_grid->selectRow(m_set->RecNo());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFStdDao::postPendingEdit()
{
    // The record page saves with its own button; a row is posted as it is left only when
    // it is edited in the list.
    if (currentPage() != Liste)
        return;
    // Only an edit or insert in progress is posted; a failed post is shown through showFailure.
    if (m_set && (m_set->state() == TDDSet::dsEdit || m_set->state() == TDDSet::dsInsert))
        showFailure(m_set->Post());
}

void TFStdDao::closeWithPost()
{
    if (m_set && (m_set->state() == TDDSet::dsEdit || m_set->state() == TDDSet::dsInsert)) {
        // A failed post is reported, but the dialog closes all the same.
        if (Status s = m_set->Post(); !s)
            m_sdm.messages().ShowError(s.error() + QStringLiteral(" : Form Kapanacaktır !"));
    }
    accept();
}

void TFStdDao::done(int result)
{
    // m_closing makes FormClose run only once, even if done is called again while the dialog
    // closes.
    if (!m_closing) {
        m_closing = true;
        FormClose();
    }
    QDialog::done(result);
}

void TFStdDao::FormClose()
{
    if (!m_set)
        return;
    if (m_set->state() == TDDSet::dsEdit || m_set->state() == TDDSet::dsInsert) {
        // A pending edit that cannot be posted is cancelled after the message, so no half-edited
        // row remains when the dataset is closed.
        if (Status s = m_set->Post(); !s) {
            m_sdm.messages().ShowError(s.error() + QStringLiteral(" : Table Kapatılamıyor"));
            m_set->Cancel();
        }
    }
    // A data module's dataset that other screens use stays open.
    if (!m_setWasOpen)
        m_set->Close();
    // Clears the status line that RefreshList filled with the statement.
    m_sdm.messages().StatusMessage(QString(), 0);
    if (m_detail) {
        // The detail dataset is cancelled and closed whatever its state.
        m_detail->Cancel();
        m_detail->Close();
    }
    closeLines();
}

void TFStdDao::showFailure(const Status &s)
{
    // A failure with an empty message counts as already reported (openList returns such a
    // failure), so only a failure with text is shown.
    if (!s && !s.error().isEmpty())
        m_sdm.messages().ShowError(s.error());
}
