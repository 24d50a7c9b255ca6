/*
 * A dialog that shows one table in three stacked pages (a list, a record page and a detail grid)
 * over the dataset m_set, with RecordBinder writing the record page's editors into it. Nothing is
 * read until the first show: formShow then reads the stored form record, opens the list, loads
 * designed controls and captions, and applies the rights last. PCChange runs after every page
 * switch and keeps the date bar, the detail dataset, the lines, the caption and the actions in
 * step with the page. Keys from every child reach handleKey through the event filter. Closing runs
 * through done, closeQuery and formClose.
 */
#include "forms/ui/TFStdDev.h"

#include "data/TFSDM.h"
#include "data/TableColumns.h"
#include "forms/ui/FilterHeader.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/design/DesignedWidget.h"
#include "reports/ui/TFRehber.h"
#include "security/FormPermissions.h"
#include "security/ui/FormOpener.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// m_list is built with the address of m_set, so both work on the same rows.
TFStdDev::TFStdDev(TFSDM &sdm, QWidget *parent)
    : QDialog(parent), m_sdm(sdm), m_set(&sdm.DB(), sdm.ui()), m_list(sdm, &m_set)
{
    m_binder.setDataSet(&m_set);
    // Every field written marks the record as edited and shows any failure from the write. It then
    // refreshes the actions and the status so that they follow the new state.
    connect(&m_binder, &RecordBinder::edited, this, [this](const QString &, const Status &written) {
        m_recordEdited = true;
        showFailure(written);
        updateActions();
        updateStatus();
    });
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(900, 600);
    // The list reads a page at a time as it scrolls; a million calls open as fast as ten.
    m_set.ePacketRecords = kListPacket;
    // The layout has to exist before buildActions, which places the navigation buttons in the bar
    // built here.
    buildLayout();
    buildActions();
    // As further packets of rows arrive, the counter and the actions follow the growing row count.
    connect(&m_set, &QAbstractItemModel::rowsInserted, this, [this] {
        updateRecInfo();
        updateActions();
    });
}

TFStdDev::~TFStdDev()
{
    // The designed controls go with the dialog, after this screen's members: they must not
    // reach back into the editors' list then.
    for (QWidget *w : findChildren<QWidget *>())
        if (DesignedWidget::isDesigned(w))
            disconnect(w, nullptr, this, nullptr);
}

// The pages are added to m_pages in the order that the Page values index them, because setPage and
// m_pages->widget(Kayit) use those values as stack indexes.
void TFStdDev::buildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto *captionBar = new QHBoxLayout;
    m_formCaption = new QLabel(QStringLiteral("Form Name"), this);
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(21);
    m_formCaption->setFont(big);
    captionBar->addWidget(m_formCaption, 1);
    m_branchBox = new QWidget(this);
    auto *branchLayout = new QHBoxLayout(m_branchBox);
    branchLayout->setContentsMargins(0, 0, 0, 0);
    branchLayout->addWidget(new QLabel(QStringLiteral("Şube :"), m_branchBox));
    m_branches = new QLineEdit(m_branchBox);
    m_branches->setReadOnly(true);
    m_branches->setFixedWidth(109);
    branchLayout->addWidget(m_branches);
    auto *pick = new QToolButton(m_branchBox);
    pick->setText(QStringLiteral("…"));
    pick->setObjectName(QStringLiteral("BESubelerButton"));
    connect(pick, &QToolButton::clicked, this, &TFStdDev::pickBranches);
    branchLayout->addWidget(pick);
    // The branch box stays hidden until setBranchEditorVisible; formShow fills the codes only
    // while the box is visible.
    m_branchBox->hide();
    captionBar->addWidget(m_branchBox);
    root->addLayout(captionBar);

    m_toolBar = new QToolBar(QStringLiteral("Standart (Küçük)"), this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    root->addWidget(m_toolBar);

    // The date range bar: only for forms with a date field.
    m_dateBar = new QWidget(this);
    auto *dates = new QHBoxLayout(m_dateBar);
    dates->setContentsMargins(0, 0, 0, 0);
    m_date1 = new QDateEdit(m_dateBar);
    m_date2 = new QDateEdit(m_dateBar);
    for (QDateEdit *d : { m_date1, m_date2 }) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    // Both ends of the range start at today's date from the clock that sdm supplies.
    const QDate today = m_sdm.clock()().date();
    m_date1->setDate(today);
    m_date2->setDate(today);
    // Only the first date pushes the second: moving it past the second date pulls the second along
    // to the same day. Moving the second date before the first is not corrected.
    connect(m_date1, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (d > m_date2->date())
            m_date2->setDate(d);
    });
    auto *filterButton = new QPushButton(QStringLiteral("&Filitrele  "), m_dateBar);
    filterButton->setObjectName(QStringLiteral("dxbbFilter"));
    connect(filterButton, &QPushButton::clicked, this, [this] { showFailure(RefreshList()); });
    dates->addWidget(new QLabel(QStringLiteral("İlk Tarih : "), m_dateBar));
    dates->addWidget(m_date1);
    dates->addWidget(new QLabel(QStringLiteral("Son Tarih : "), m_dateBar));
    dates->addWidget(m_date2);
    dates->addWidget(filterButton);
    dates->addStretch();
    // PCChange shows the bar only when DateField is set and the record page is not the current
    // page.
    m_dateBar->hide();
    root->addWidget(m_dateBar);

    m_pages = new QStackedWidget(this);
    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("TSG"));
    listPage->setWindowTitle(QStringLiteral("Liste"));
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new StdGrid(listPage);
    m_grid->setObjectName(QStringLiteral("DBG"));
    m_grid->setEmptyText(QStringLiteral("<Listelenecek Kayıt Yok>"));
    m_grid->filterHeader()->setPlaceholder(QStringLiteral("Filtrelemek için burayı kullanınız"));
    m_grid->setDataSet(&m_set);
    listLayout->addWidget(m_grid);
    m_tabs = new QTabBar(listPage);
    m_tabs->setObjectName(QStringLiteral("TabG"));
    m_tabs->hide();
    listLayout->addWidget(m_tabs);
    m_pages->addWidget(listPage);

    auto *recordPage = new QWidget;
    recordPage->setObjectName(QStringLiteral("TSR"));
    recordPage->setWindowTitle(QStringLiteral("Kayit"));
    m_recordForm = new QFormLayout(recordPage);
    // The line grid goes on the record page, below the rows that the addRecord helpers insert.
    buildLineGrid(recordPage);
    m_pages->addWidget(recordPage);

    auto *detailPage = new QWidget;
    detailPage->setObjectName(QStringLiteral("TSD"));
    detailPage->setWindowTitle(QStringLiteral("Detay"));
    auto *detailLayout = new QVBoxLayout(detailPage);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    m_detailGrid = new StdGrid(detailPage);
    m_detailGrid->setObjectName(QStringLiteral("DBD"));
    m_detailGrid->filterHeader()->setPlaceholder(QStringLiteral("Aramak İçin Buraya Yazınız"));
    detailLayout->addWidget(m_detailGrid);
    m_pages->addWidget(detailPage);
    // The stretch factor of 1 gives the pages all the height left over by the bars.
    root->addWidget(m_pages, 1);

    auto *nav = new QHBoxLayout;
    m_recInfo = new QLabel(QStringLiteral("0/0"), this);
    m_recInfo->setObjectName(QStringLiteral("mnuRecInfo"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("SBar"));
    m_bottomLabel = new QLabel(this);
    m_bottomLabel->hide();
    // Added after the pages, so the status row sits at the bottom of the dialog.
    root->addLayout(nav);
    nav->addWidget(m_status);
    nav->addWidget(m_bottomLabel);
    nav->addStretch();
    // The navigation buttons are placed by buildActions, around the indicator.
    nav->setObjectName(QStringLiteral("BMBarDBNav"));

    connect(m_grid->filterHeader(), &FilterHeader::filterChanged, this, &TFStdDev::filterChanged);
    connect(m_grid->filterHeader(), &QHeaderView::sectionClicked, this, &TFStdDev::headerClicked);
    connect(m_grid->filterHeader(), &FilterHeader::menuRequested, this, &TFStdDev::showFilterMenu);
    // A list that may not be edited shows the record instead.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_actions.value(QStringLiteral("AYenile"))->isEnabled())
            AYenile();
        else
            AGor();
    });
    connect(m_tabs, &QTabBar::currentChanged, this, &TFStdDev::tabChanged);
    // The selection model outlives the dataset's resets.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &now) { currentRowChanged(now.row()); });
}

// Stays out of the way unless the system flag is on (it defaults to "0") and the dialog is not
// maximized. The dialog then takes the size of a visible MainImage child found in another
// top-level window.
void TFStdDev::fitOverMainPicture()
{
    if (windowState().testFlag(Qt::WindowMaximized)
        || !m_sdm.params().ReadFlag(QStringLiteral("Sistem"),
            QStringLiteral("Ana Ekranda Formlar Resim Buyuklugunde"), QStringLiteral("0")))
        return;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const QWidget *picture
            = top == this ? nullptr : top->findChild<QWidget *>(QStringLiteral("MainImage"));
        if (!picture || !picture->isVisible())
            continue;
        // The picture's place in its window, below the window's title and menu.
        const QPoint at = top->geometry().topLeft() + picture->mapTo(top, QPoint(0, 0))
                          + QPoint(0, 45);
        setGeometry(QRect(at, picture->size()));
        return;
    }
}

// Modal and tabbed mode are set as opposites. Tabbed mode skips the stored sizing in
// ReadFormValues and makes done delete the dialog.
void TFStdDev::setShownModal(bool modal)
{
    OpenableForm::setShownModal(modal);
    m_modalMode = modal;
    m_tabbedMode = !modal;
}

// A negative page opens the screen on a new, empty record. The filter 1=0 matches no rows, the
// start page becomes Kayit, and after reopening one row is appended. For example, -1 passes 1 to
// the base class and then starts on Kayit.
void TFStdDev::setStartPage(int page)
{
    OpenableForm::setStartPage(qAbs(page));
    m_startPage = qAbs(page);
    if (page < 0) {
        m_set.eFilter = QStringLiteral("1=0");
        m_startPage = Kayit;
        m_set.Close();
        // A row is appended only after a successful open; otherwise the open error is shown.
        if (Status s = m_set.Open(); s)
            showFailure(m_set.Append());
        else
            showFailure(s);
    }
}

// A blank filter is ignored. Other filters are joined with AND, so "A=1" followed by "B=2" gives
// "A=1 AND B=2". Filters added before the first show become part of what formShow keeps in
// m_baseFilter.
void TFStdDev::setExtraFilter(const QString &filter)
{
    if (filter.trimmed().isEmpty())
        return;
    m_set.eFilter = m_set.eFilter.trimmed().isEmpty()
        ? filter
        : m_set.eFilter + QStringLiteral(" AND ") + filter;
}

QAction *TFStdDev::action(const QString &name) const
{
    return m_actions.value(name);
}

int TFStdDev::currentPage() const
{
    return m_pages->currentIndex();
}

QString TFStdDev::formCaptionText() const
{
    return m_formCaption->text();
}

QString TFStdDev::recInfoText() const
{
    return m_recInfo->text();
}

QString TFStdDev::stateText() const
{
    return m_status->text();
}

QLineEdit *TFStdDev::recordEditor(const QString &field) const
{
    // The result is null for fields bound to a memo, check box, spin box or button group, since
    // qobject_cast returns null for them.
    return qobject_cast<QLineEdit *>(m_binder.editor(field));
}

// Layouts are per user unless the flag is turned off, because the flag defaults to "1". For object
// name X and user code U, the path is <home>/Tnm/U/X2.tnm.
QString TFStdDev::layoutFile() const
{
    const bool perUser = m_sdm.params().ReadFlag(QStringLiteral("Formlar"),
        QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"), QStringLiteral("1"));
    const QString folder = perUser
        ? m_sdm.home().ensureFolder(QStringLiteral("Tnm/") + m_sdm.login().userCode)
        : m_sdm.home().ensureFolder(QStringLiteral("Tnm"));
    return folder + QLatin1Char('/') + objectName() + QStringLiteral("2.tnm");
}

// The caption is set for every field, but only visible fields go into m_columns, which
// applyMandatoryFields also covers.
void TFStdDev::addColumn(const QString &field, const QString &caption, bool visible)
{
    m_grid->setCaption(field, caption);
    if (visible)
        m_columns << field;
}

// Fields are inserted at recordFieldRow rather than appended to the form, so each one keeps its
// place among the rows already on the page.
QLineEdit *TFStdDev::addRecordField(const QString &field, const QString &caption, bool readOnly)
{
    auto *edit = new QLineEdit(m_pages->widget(Kayit));
    edit->setObjectName(field);
    // Named, so that the form record can rename it and a double-click can retitle it.
    auto *label = new QLabel(caption, m_pages->widget(Kayit));
    // ReadFormValues and fieldCaption find the label through this "Label" + field name.
    label->setObjectName(QStringLiteral("Label") + field);
    label->setBuddy(edit);
    m_recordForm->insertRow(recordFieldRow(), label, edit);
    m_binder.bind(field, edit, readOnly);
    return edit;
}

QPlainTextEdit *TFStdDev::addRecordMemo(const QString &field, const QString &caption)
{
    auto *memo = new QPlainTextEdit(m_pages->widget(Kayit));
    memo->setObjectName(field);
    // Tab leaves the memo. Enter is passed through by handleKey, so Enter breaks the line.
    memo->setTabChangesFocus(true);
    memo->setMaximumHeight(80);
    auto *label = new QLabel(caption, m_pages->widget(Kayit));
    label->setObjectName(QStringLiteral("Label") + field);
    label->setBuddy(memo);
    m_recordForm->insertRow(recordFieldRow(), label, memo);
    m_binder.bind(field, memo);
    return memo;
}

QCheckBox *TFStdDev::addRecordCheck(const QString &field, const QString &caption)
{
    auto *check = new QCheckBox(caption, m_pages->widget(Kayit));
    check->setObjectName(field);
    // No named label is created here, so fieldCaption falls back to the grid's caption for a check
    // box.
    m_recordForm->insertRow(recordFieldRow(), QString(), check);
    m_binder.bind(field, check);
    return check;
}

QSpinBox *TFStdDev::addRecordSpin(const QString &field, const QString &caption, int maximum)
{
    auto *spin = new QSpinBox(m_pages->widget(Kayit));
    spin->setObjectName(field);
    spin->setRange(0, maximum);
    // An empty value is shown empty rather than as a number nobody typed.
    spin->setSpecialValueText(QStringLiteral(" "));
    auto *label = new QLabel(caption, m_pages->widget(Kayit));
    label->setObjectName(QStringLiteral("Label") + field);
    label->setBuddy(spin);
    m_recordForm->insertRow(recordFieldRow(), label, spin);
    m_binder.bind(field, spin);
    return spin;
}

// Each radio button gets its choice value as its group id and field + value as its name; field F
// with value 2 gives id 2 and name F2.
QButtonGroup *TFStdDev::addRecordChoice(
    const QString &field, const QString &caption, const QList<Choice> &choices)
{
    auto *box = new QGroupBox(caption, m_pages->widget(Kayit));
    box->setObjectName(field);
    auto *layout = new QHBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (const Choice &c : choices) {
        auto *button = new QRadioButton(c.caption, box);
        button->setObjectName(field + QString::number(c.value));
        group->addButton(button, c.value);
        layout->addWidget(button);
    }
    layout->addStretch();
    m_recordForm->insertRow(recordFieldRow(), box);
    m_binder.bind(field, group);
    return group;
}

void TFStdDev::setDisplayText(StdGrid::DisplayText display)
{
    // The binder gets a copy before the grid takes the moved value. Reversing these two lines
    // would hand the binder a moved-from function.
    m_binder.setDisplayText(display);
    m_grid->setDisplayText(std::move(display));
}

// The order of m_commands is the order of the toolbar, and enableTopMenu uses it as its index.
QAction *TFStdDev::addCommand(const QString &caption, std::function<void()> run)
{
    auto *action = new QAction(caption, this);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    m_toolBar->addAction(action);
    m_commands << action;
    return action;
}

// Flags beyond the commands are ignored, and commands beyond the flags keep their state.
void TFStdDev::enableTopMenu(const QList<bool> &enabled)
{
    for (int i = 0; i < m_commands.size() && i < enabled.size(); ++i)
        m_commands.at(i)->setEnabled(enabled.at(i));
}

// A null set is allowed; setPage and formShow then never go to the detail page.
void TFStdDev::setDetail(TDDSet *set)
{
    m_detail = set;
    m_detailGrid->setDataSet(set);
}

void TFStdDev::setBranchEditorVisible(bool on)
{
    m_branchBox->setVisible(on);
}

// Each ":name" is replaced by that field's current value in set. Unknown names and a bare colon
// are dropped. The name runs up to the next whitespace, so "Order :NO," looks for a field called
// "NO,", while "Order :NO" with NO = 17 gives "Order 17".
QString TFStdDev::expandTitle(const QString &title, const TDDSet &set)
{
    static const QRegularExpression ref(QStringLiteral(":([^\\s]*)"));
    QString out;
    qsizetype from = 0;
    for (auto it = ref.globalMatch(title); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += title.mid(from, m.capturedStart() - from);
        const QString name = m.captured(1);
        if (!name.isEmpty() && set.FieldIndex(name) >= 0)
            out += set.FieldByName(name).toString();
        from = m.capturedEnd();
    }
    return out + title.mid(from);
}

void TFStdDev::setPage(Page page)
{
    // A missing record page or a missing detail set sends the request to the list instead.
    if (page == Kayit && !hasRecordPage())
        page = Liste;
    if (page == Detay && !m_detail)
        page = Liste;
    m_pages->setCurrentIndex(page);
    PCChange();
}

// The detail dataset is opened only while its page is shown and is closed on any other page. A
// failed open runs EnsureTableColumns on the detail set. The lines are open only on the record
// page. The caption follows the page, and the detail title is expanded with the master record's
// values.
void TFStdDev::PCChange()
{
    const int page = currentPage();
    m_dateBar->setVisible(!DateField.isEmpty() && page != Kayit);
    if (m_detail) {
        if (page == Detay) {
            if (!m_detail->Active())
                if (Status s = m_detail->Open(); !s)
                    EnsureTableColumns(*m_detail);
        } else {
            m_detail->Close();
        }
    }
    if (page == Kayit)
        openLines();
    else
        closeLines();
    if (page == Liste)
        m_formCaption->setText(ListTitle);
    else if (page == Kayit)
        m_formCaption->setText(RecordTitle);
    else
        m_formCaption->setText(expandTitle(DetailTitle, m_set));
    updateRecordPage();
    updateActions();
}

// A screen without a record page shows the current row in the list instead. RecNo is clamped at 0,
// so a RecNo of -1 selects the first row.
void TFStdDev::RecordShow()
{
    if (!hasRecordPage()) {
        const QModelIndex first = m_grid->model()->index(qMax(0, m_set.RecNo()), 0);
        m_grid->setCurrentIndex(first);
        m_grid->setFocus();
        return;
    }
    setPage(Kayit);
    if (QWidget *first = m_binder.firstEditor())
        first->setFocus();
}

void TFStdDev::BtnDetayClick()
{
    // permits shows the refusal itself, so the caller only returns.
    if (!permits(&FormRights::detail))
        return;
    setPage(Detay);
}

void TFStdDev::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads the screen; later re-shows keep the state already loaded.
    if (!m_shown) {
        m_shown = true;
        formShow();
    }
}

// ReadFormValues runs first so that the stored titles, size and list length take effect before the
// defaults fill the gaps. An empty title falls back to the window title.
void TFStdDev::formShow()
{
    Messages::BusyScope busy(m_sdm.messages());
    ReadFormValues();
    // A screen that sets no positive list length uses the standard size from startup.
    if (MaxRecords <= 0)
        MaxRecords = m_sdm.startup().standardListSize;
    if (ListTitle.isEmpty())
        ListTitle = windowTitle();
    if (RecordTitle.isEmpty())
        RecordTitle = windowTitle();
    if (DetailTitle.isEmpty())
        DetailTitle = windowTitle();
    // The filter is captured after the opener's extra filters and before any tab or date
    // filtering.
    m_baseFilter = m_set.eFilter;
    buildTabs();
    if (m_branchBox->isVisible())
        m_branches->setText(Branches::codeList(m_sdm.login().allowedBranches));

    if (!m_set.Active() && !m_set.eTableName.isEmpty()) {
        if (!m_set.eNotClrCT)
            m_set.setCommandText({});
        // A connection error, matched on either error text, closes the database and retries the
        // refresh once. An error that remains lets the user choose to have the table's columns
        // checked.
        Status s = RefreshList();
        if (!s
            && (s.error().contains(QLatin1String("Bağlantı "))
                || s.error().contains(QLatin1String("Connection")))) {
            m_sdm.DB().close();
            s = RefreshList();
        }
        if (!s
            && m_sdm.messages().AskYesNo(s.error() + QLatin1Char(' ') + objectName()
                + QStringLiteral(" :  Table Açılamadı, Yapısı Kontrol Edilip Versiyon "
                                 "Düzeltilsin mi ?")))
            EnsureTableColumns(m_set);
    }
    loadDesignedControls();
    if (const int language = FormCaptions::languageId(m_sdm.translator().language()); language > 0)
        translateCaptions(language);
    AlanlariOku();
    // Only the widgets that exist at this point get the filter; widgets created later do not pass
    // through handleKey.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // The list is the default page; the start page replaces it only when that page exists.
    m_pages->setCurrentIndex(Liste);
    if (m_startPage == Kayit && hasRecordPage())
        m_pages->setCurrentIndex(Kayit);
    else if (m_startPage == Detay && m_detail)
        m_pages->setCurrentIndex(Detay);
    PCChange();
    if (m_startPage == Liste) {
        m_grid->setFocus();
        selectCurrentRow();
    }
    // Rights come after PCChange so that they can cancel an edit an opener started and set the
    // grids' gates once the pages are settled.
    applyPermissions();
    updateRecInfo();
    updateStatus();
}

void TFStdDev::ReadFormValues()
{
    if (objectName().isEmpty())
        return; // a screen without a name has no row to keep
    // The current design is handed to readOrCreate; a maximized window is stored as 2 and any
    // other state as 0.
    FormRecord design;
    design.formName = objectName();
    design.caption = windowTitle();
    design.windowState = windowState().testFlag(Qt::WindowMaximized) ? 2 : 0;
    design.maxRecords = MaxRecords > 0 ? MaxRecords : m_sdm.startup().standardListSize;
    design.listEditable = !hasRecordPage();
    design.tableName = m_set.eTableName;
    design.filter = m_set.eFilter;
    design.columns = m_set.eColumns;
    design.order = m_set.eOrder;
    design.width = width();
    design.height = height();
    design.dateField = DateField;
    design.listTitle = ListTitle;
    design.recordTitle = RecordTitle;
    design.detailTitle = DetailTitle;
    design.tabField = TabField;
    design.tabWidth = TabWidth;
    design.tabSql = TabSql;
    design.tabList = TabList;
    const Result<FormRecord> read = FormRecord::readOrCreate(m_sdm.DB(), m_sdm.ui(), design);
    // A failed read leaves m_formRecord without a form name, which applyPermissions treats as a
    // record not read.
    if (!read) {
        // The screen still works on its own design; the status bar says why.
        m_sdm.messages().StatusMessage(read.error(), 0);
        return;
    }
    const FormRecord &r = *read;
    m_formRecord = r;
    // Stored sizes of 100 or less are ignored: a stored width of 80 keeps the current width.
    if (!m_tabbedMode) {
        if (r.windowState == 2)
            setWindowState(windowState() | Qt::WindowMaximized);
        else
            resize(r.width > 100 ? r.width : width(), r.height > 100 ? r.height : height());
        fitOverMainPicture();
    }
    // Stored titles replace the current ones even when empty; formShow then falls back to the
    // window title.
    ListTitle = r.listTitle;
    RecordTitle = r.recordTitle;
    DetailTitle = r.detailTitle;
    if (r.maxRecords > 0)
        MaxRecords = r.maxRecords;
    DateField = r.dateField;
    TabField = r.tabField;
    TabWidth = r.tabWidth;
    TabSql = r.tabSql;
    TabList = r.tabList;
    applyMandatoryFields(FormRecord::mandatoryFields(r.mandatory));
    for (const auto &[name, text] : FormRecord::labelEntries(r.labels))
        if (auto *label = findChild<QLabel *>(name))
            label->setText(text);
}

// The names are a case-insensitive union of the dataset's fields, the bound editors, the visible
// columns and the mandatory list, in that order, so the first spelling seen wins. Every name gets
// its required flag, which clears fields that are no longer mandatory.
void TFStdDev::applyMandatoryFields(const QStringList &fields)
{
    QStringList names;
    for (const TDDField &f : m_set.Fields())
        names << f.name;
    for (const QString &field : m_binder.fields())
        if (!names.contains(field, Qt::CaseInsensitive))
            names << field;
    for (const QString &name : m_columns)
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    for (const QString &field : fields)
        if (!names.contains(field, Qt::CaseInsensitive))
            names << field;
    for (const QString &name : names)
        m_set.setRequired(name, fieldCaption(name), fields.contains(name, Qt::CaseInsensitive));
}

QString TFStdDev::fieldCaption(const QString &field) const
{
    // The record page's label wins; otherwise the list column's caption is used.
    if (auto *label = findChild<QLabel *>(QStringLiteral("Label") + field))
        return label->text();
    return m_grid->caption(field);
}

// Rights are read again on each call; if none come back, every right is granted. The top menu is
// enabled from the menu rights by the order of m_commands.
void TFStdDev::applyPermissions()
{
    FormPermissions permissions(m_sdm.sql(), m_sdm.params(), m_sdm.messages(), m_sdm.home(),
        [this] { return m_sdm.userLevel(); });
    const QString group = m_sdm.login().groupCode;
    m_rights = permissions.ApplyFormRights(group, windowTitle()).value_or(FormRights::all());
    if (const auto menu = permissions.menuRights(group, windowTitle(), topMenuCount()))
        enableTopMenu(*menu);
    // An opener may have put the record into edit or insert (a record to pick, a new one);
    // without the right to that, it is only shown.
    if ((m_set.state() == TDDSet::dsEdit && !m_rights.change)
        || (m_set.state() == TDDSet::dsInsert && !m_rights.add)) {
        m_set.Cancel();
        updateRecordPage();
    }
    // Whatever opens a cell's editor (a key, a double-click, "Listeden Oto Edit"), only the
    // rights let a row be changed; the row a permitted command has just added is typed in.
    const auto gate = [this](TDDSet *set) {
        return [this, set](int row) {
            return m_rights.change
                || (set && set->state() == TDDSet::dsInsert && row == set->RecNo());
        };
    };
    m_grid->setEditGate(gate(&m_set));
    m_detailGrid->setEditGate(gate(m_detail));
    // The form record's LGIRIS and DGIRIS make the list and the detail grids where rows are
    // changed and added; a screen whose row cannot be read edits in the list when it has no
    // record page.
    const bool recordRead = !m_formRecord.formName.isEmpty();
    // Typing opens editors only when change or add is allowed; the gate still decides which row
    // may be edited.
    const auto inPlace = [this](StdGrid *grid) {
        grid->setEditTriggers(m_rights.change || m_rights.add
                ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed
                : QAbstractItemView::NoEditTriggers);
    };
    // A form record that was read decides whether the list is editable; otherwise the list is
    // editable only when there is no record page.
    if (recordRead ? m_formRecord.listEditable : !hasRecordPage())
        inPlace(m_grid);
    if (recordRead && m_formRecord.detailEditable)
        inPlace(m_detailGrid);
    updateActions();
}

bool TFStdDev::closeQuery()
{
    // Only an unsaved record on the record page asks the user first.
    if (currentPage() == Kayit && m_set.state() != TDDSet::dsBrowse && m_set.Active())
        return m_sdm.messages().AskYesNo(
            QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?"));
    return true;
}

// A failed post or line save is reported, but closing goes on and the unsaved data is dropped with
// the datasets.
void TFStdDev::formClose()
{
    if (m_set.Active() && m_set.state() != TDDSet::dsBrowse) {
        const Status s = m_set.Post();
        if (!s)
            m_sdm.messages().ShowInfo(
                s.error() + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
    }
    // The lines typed go with their record.
    if (Status s = saveLines(); !s)
        m_sdm.messages().ShowInfo(
            s.error() + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
    closeLines();
    m_set.Close();
    m_sdm.messages().StatusMessage(QString(), 0);
    if (m_detail) {
        m_detail->Cancel();
        m_detail->Close();
    }
}

void TFStdDev::done(int result)
{
    // m_closing lets a done call made while closing go straight through without asking or saving
    // again.
    if (m_closing)
        return QDialog::done(result);
    if (!closeQuery())
        return;
    m_closing = true;
    formClose();
    QDialog::done(result);
    afterClose();
    emit closed();
    m_closing = false;
    // A tabbed screen frees itself once it is closed and the closed signal has been emitted.
    if (m_tabbedMode)
        deleteLater();
}

void TFStdDev::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event, QApplication::focusWidget()))
        event->ignore(); // the dialog's own Esc and Enter would bypass the rules above
}

bool TFStdDev::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the line grid first writes the main record through postMainForLines.
    if (watched == m_lineGrid && event->type() == QEvent::FocusIn)
        postMainForLines();
    // Key presses are handled only while the dialog is visible; a handled key is consumed.
    if (event->type() == QEvent::KeyPress && isVisible())
        return handleKey(static_cast<QKeyEvent *>(event), qobject_cast<QWidget *>(watched));
    // Double-clicking a named label renames it and swallows the click.
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto *label = qobject_cast<QLabel *>(watched); label && !label->objectName().isEmpty()) {
            renameLabel(label);
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

// The result is true when the key was consumed. The keypad modifier is stripped so that keypad
// Enter, Home and End act like the main keys.
bool TFStdDev::handleKey(QKeyEvent *e, QWidget *focus)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    const bool inEdit = qobject_cast<QLineEdit *>(focus) != nullptr;
    const bool inGrid = focus
        && (focus == m_grid || m_grid->isAncestorOf(focus) || focus == m_detailGrid
            || m_detailGrid->isAncestorOf(focus) || m_lineBox->isAncestorOf(focus));

    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_F12) {
        m_sdm.outside().OpenCalculator();
        return true;
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_F11) {
        withOpener([this](FormOpener &opener) {
            opener.ShowFormModal({ QStringLiteral("TFRehber"),
                [this] { return std::make_unique<TFRehber>(m_sdm); } });
        });
        return true;
    }
    // Escape does nothing while a record is unsaved. It closes the dialog from the list, or when
    // the screen started on another page; otherwise it goes back to the list.
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (m_set.Active() && m_set.state() != TDDSet::dsBrowse)
            return true;
        if (currentPage() == Liste || m_startPage != Liste)
            reject();
        else
            setPage(Liste);
        return true;
    }
    // Home and End go to the first and last record, but not inside a line edit, where they move
    // the cursor.
    if ((key == Qt::Key_End || key == Qt::Key_Home) && mods == Qt::NoModifier
        && currentPage() == Liste && !inEdit) {
        navigate(key == Qt::Key_End ? &TDDSet::Last : &TDDSet::First);
        return true;
    }
    // Ctrl+Delete is swallowed.
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier)
        return true;
    // Ctrl+Insert on the record page saves the record and its lines and then starts a new record.
    // The add right is required. A failure stops before the append, so the record being typed
    // stays on screen.
    if (key == Qt::Key_Insert && mods == Qt::ControlModifier && currentPage() == Kayit) {
        if (!permits(&FormRights::add))
            return true;
        // A record only looked at is written back only by one who may change it.
        if (m_set.state() == TDDSet::dsBrowse && m_rights.change)
            showFailure(m_set.Edit());
        Status s = m_set.Post();
        if (s)
            s = saveLines();
        if (!s) {
            showFailure(s);
            return true;
        }
        showFailure(m_set.Append());
        reloadLines();
        m_recordEdited = false;
        updateRecordPage();
        updateActions();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        if (qobject_cast<QComboBox *>(focus) || qobject_cast<QPlainTextEdit *>(focus))
            return false; // a drop-down closes, a memo breaks its line
        if (inEdit && !inGrid) {
            focusNextChild();
            return true;
        }
        // A grid edited in place: Enter goes to the next column, and past the last one
        // opens a new row.
        StdGrid *grid = currentPage() == Liste ? m_grid
            : currentPage() == Kayit && m_lines ? m_lineGrid
                                                : nullptr;
        // Enter moves to the next shown cell. Past the last cell it adds a row to the list or a
        // line to the lines.
        if (grid && focus == grid && grid->currentIndex().isValid()
            && grid->editTriggers() != QAbstractItemView::NoEditTriggers) {
            const QModelIndex next = nextShownCell(grid, grid->currentIndex());
            if (next.isValid())
                grid->setCurrentIndex(next);
            else if (grid == m_grid)
                AEkle();
            else
                addLine();
            return true;
        }
        // Elsewhere on the list, Enter opens the current record.
        if (currentPage() == Liste && !inEdit) {
            RecordNoShow();
            return true;
        }
    }
    return false;
}

void TFStdDev::showFailure(const Status &s)
{
    // A success, or a failure without text, shows nothing.
    if (!s && !s.error().isEmpty())
        m_sdm.messages().ShowError(s.error());
}

bool TFStdDev::permits(bool FormRights::*right)
{
    // When the right is missing, the refusal is shown to the user and false is returned.
    if (m_rights.*right)
        return true;
    FormPermissions(m_sdm.sql(), m_sdm.params(), m_sdm.messages(), m_sdm.home(),
        [this] { return m_sdm.userLevel(); })
        .refuseCommand();
    return false;
}
