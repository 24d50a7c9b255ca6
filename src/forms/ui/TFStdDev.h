#pragma once

#include "data/Result.h"
#include "data/TDDSet.h"
#include "forms/FormCaptions.h"
#include "forms/FormRecord.h"
#include "forms/GridExport.h"
#include "forms/ListController.h"
#include "forms/ListQuery.h"
#include "forms/ui/RecordBinder.h"
#include "forms/ui/StdGrid.h"
#include "security/FormRights.h"
#include "security/ui/OpenableForm.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QWidget;
class QFormLayout;
class QHBoxLayout;
class FormOpener;
class TFSDM;
struct DesignedControl;

// The standard list/record/detail table screen: the pages "Liste", "Kayit" and "Detay"
// switched by actions, a list whose filter row, sorting, date range, value-group tabs and
// branch restriction become the SQL the server runs, editing through the dataset with
// its confirmations, navigation, permissions and per-user column layouts.
//
// A screen is a subclass that only names itself (objectName and windowTitle), sets up
// tDBG() (table, order, filter, allowed kinds), declares its columns with addColumn()
// and, when it wants them, record-page fields (addRecordField), a detail dataset
// (setDetail) and a date field (DateField). Open one with
//     auto *f = new TFSomething(sdm, parent); f->setStartPage(0); f->exec();  // modal
// or show() for a non-modal window; closed() is emitted when it has closed.
class TFStdDev : public QDialog, public OpenableForm
{
    Q_OBJECT
public:
    enum Page { Liste = 0, Kayit = 1, Detay = 2 };
    // Rows the list reads per trip to the database.
    static constexpr int kListPacket = 100;

    explicit TFStdDev(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFStdDev() override;

    // What the opener sets before showing. Start page -1 opens on an empty new record.
    void setStartPage(int page) override;
    int startPage() const { return m_startPage; }
    void setModalMode(bool on) { m_modalMode = on; }
    bool modalMode() const { return m_modalMode; }
    // A non-modal screen that the main window shows in a tab of its own.
    void setTabbedMode(bool on) { m_tabbedMode = on; }
    bool tabbedMode() const { return m_tabbedMode; }

    // What the form openers need.
    QWidget *widget() override { return this; }
    FormPermissions::FormKind formKind() const override { return FormPermissions::FormKind::StdList; }
    // Not modal: the screen lives in a tab of the main window and frees itself on close.
    void setShownModal(bool modal) override;
    TDDSet *mainDataset() override { return &m_set; }
    int topMenuCount() const override { return int(m_commands.size()); }
    void enableTopMenu(const QList<bool> &enabled) override;
    bool queryClose() override { return closeQuery(); }
    // Joined to the dataset's own filter with AND; may use ":NAME" parameters.
    void setExtraFilter(const QString &filter);
    // The key handed back after a save in editor mode.
    QString selectedKey() const override { return m_selectedKey; }

    TDDSet &tDBG() { return m_set; }
    StdGrid *DBG() const { return m_grid; }
    TDDSet *detailSet() const { return m_detail; }
    StdGrid *DBD() const { return m_detailGrid; }
    TDDSet *lineSet() const { return m_lines; }
    StdGrid *RDBD() const { return m_lineGrid; }
    ListQuery &listQuery() { return m_list.query(); }
    ListController &listController() { return m_list; }
    QAction *action(const QString &name) const;
    int currentPage() const;
    bool hasRecordPage() const { return !m_binder.isEmpty(); }
    QString formCaptionText() const;
    QString recInfoText() const;
    QString stateText() const;
    const FormRights &permissionFlags() const { return m_rights; }
    QTabBar *TabG() const { return m_tabs; }
    QDateEdit *SDTP1() const { return m_date1; }
    QDateEdit *SDTP2() const { return m_date2; }
    QLineEdit *BESubeler() const { return m_branches; }
    QLineEdit *recordEditor(const QString &field) const;
    QLabel *bottomLabel() const { return m_bottomLabel; }
    const QString &lastExport() const { return m_lastExport; }
    QString layoutFile() const;

    // The form record's values.
    QString ListTitle;
    QString RecordTitle;
    QString DetailTitle;
    int MaxRecords = 0; // 0: the system's standard list size
    QString DateField;
    QString TabField;
    int TabWidth = 0;
    QString TabSql;
    QString TabList;

    // ":FIELD" references replaced by the current row's values; unknown ones removed.
    static QString expandTitle(const QString &title, const TDDSet &set);

    virtual void RecordNoShow();
    virtual void PCChange();
    // Composes the list's filters and (re)opens the main dataset; a failure is shown.
    virtual Status RefreshList();

    // The drop-down of a column's filter editor: the operators, then the values the server
    // finds in the column under the list's other conditions. Choosing one applies it.
    QMenu *filterMenu(int column, QWidget *parent);
    static constexpr int kDistinctValues = 200;
    Result<QVariantList> distinctValues(int column);

    // Reads (or first writes) the screen's FORMLAR row and applies it.
    void ReadFormValues();
    const FormRecord &formRecord() const { return m_formRecord; }
    // The captions of the screen's components in a language (0: as designed).
    void translateCaptions(int languageId);
    QList<FormCaptions::Component> captionedComponents();
    // Creates the controls of the screen's FORMDETAY rows that it does not have yet.
    void loadDesignedControls();
    // A control of a FORMDETAY row (or one placed in the design mode), bound to its field;
    // null for a class the screen does not know.
    QWidget *createDesignedControl(const DesignedControl &row, QWidget *parent);
    // (Re)binds a designed control to the field its properties name.
    void bindDesignedControl(QWidget *control);
    // The page that holds the record's editors and the designed controls.
    QWidget *recordPage() const;
    // The lowest free component name of a class's kind (cxDBTextEdit1 ...); empty when
    // none is free.
    QString uniqueComponentName(const QString &className) const;
    // The dataset behind a designed control's data source: the screen's own ("dsDBG", or
    // no name) or one made in the design mode; null for any other name.
    TDDSet *designDataSet(const QString &sourceName);
    // A data source over the user's statement, journalled and opened; its name.
    Result<QString> addDesignDataSource(const QString &sql);
    // The user's statement on the dataset, written to the statement journal first.
    Status runDesignStatement(TDDSet &set, const QString &sql);
    // The caption a message gives a field: its record-page label, else its column title.
    QString fieldCaption(const QString &field) const;

    void RecordShow();
    void AlanlariOku();
    void ListeAlanlariniKaydet();
    void BtnVazgecClick();
    void BtnDetayClick();
    // Goes to a page as the actions do.
    void setPage(Page page);

signals:
    void closed();

protected:
    // The subclass's part.
    void addColumn(const QString &field, const QString &caption, bool visible = true);
    QLineEdit *addRecordField(const QString &field, const QString &caption, bool readOnly = false);
    // A field of several lines (Enter breaks the line).
    QPlainTextEdit *addRecordMemo(const QString &field, const QString &caption);
    // A yes/no field as a box ticked for 1.
    QCheckBox *addRecordCheck(const QString &field, const QString &caption);
    // A whole number stepped up and down.
    QSpinBox *addRecordSpin(const QString &field, const QString &caption, int maximum = 999999);
    // A choice of fixed values, one button each.
    struct Choice
    {
        QString caption;
        int value;
    };
    QButtonGroup *addRecordChoice(
        const QString &field, const QString &caption, const QList<Choice> &choices);
    // A command of the screen's own, at the end of its tool bar. These commands are the
    // screen's menu, whose rights come from the "<caption> Menu" row.
    QAction *addCommand(const QString &caption, std::function<void()> run);
    void setDetail(TDDSet *set);
    // The record's lines, under its fields: a dataset the subclass keeps on the current
    // record (its filter and new-line defaults), with the line grid's columns.
    void setLines(TDDSet *set);
    void addLineColumn(const QString &field, const QString &caption, bool visible = true);
    void setBranchEditorVisible(bool on);
    // What the list and the record page show of a value instead of the value itself.
    void setDisplayText(StdGrid::DisplayText display);
    TFSDM &sdm() { return m_sdm; }
    // Runs when the screen has closed, before closed() is emitted.
    virtual void afterClose() { }
    // Saves the record being edited, as the save action does.
    virtual void AKaydet();
    // A failure in a box; a silent abort shows nothing.
    void showFailure(const Status &s);
    // Every command that changes or prints asks here first, whatever started it (an action,
    // a key, a direct call); a refused one is told why.
    bool permits(bool FormRights::*right);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    // The design mode works on the record page, its editors and the screen's datasets.
    friend class FormDesignMode;

    // Construction.
    void buildLayout();
    void buildActions();
    QAction *makeAction(const char *name, const QString &caption, const QString &hint,
        const QKeySequence &shortcut = {});
    void buildTabs();

    // Showing and closing.
    void formShow();
    void applyPermissions();
    bool closeQuery();
    void formClose();

    // The list.
    void filterChanged(int column, const QString &text);
    void showFilterMenu(int column);
    void headerClicked(int column);
    void tabChanged(int index);
    void pickBranches();
    void currentRowChanged(int row);
    void selectCurrentRow();

    // The actions.
    void AEkle();
    void AYenile();
    void AGor();
    void ASil();
    void ACogalt();
    void navigate(Status (TDDSet::*move)());
    void AKayitGecmisi();
    void AShowSQL();
    void ACopyClip();
    void AKolonTasSifirla();
    // "Form Tasarımını Kaydet Şifreli": the layouts are stored only after the system password.
    bool mayStoreLayouts();
    void AZorunlu();
    void AListele();
    // The screen's own layouts ("Rapor Seç") on the selected records.
    void AYazdir();
    // The list of the page in front, written in full to a file named after the screen in
    // the home folder, then opened.
    void exportList(GridExport::Format format, bool allFields = false);
    StdGrid *currentGrid() const;
    void AFormSil();
    void AYetkiler();
    void ADilTablo();
    void AFormTasAc();
    // The screens this one opens pass the openers' rights, as the main window's do.
    void withOpener(const std::function<void(FormOpener &)> &use);
    // The run-time design mode, after the system password.
    void AFormDizayn();
    void renameLabel(QLabel *label);
    void saveAndNew();

    // The line grid.
    void buildLineGrid(QWidget *recordPage);
    int recordFieldRow() const;
    void openLines();
    void closeLines();
    // The lines of the record now current, while the record page shows.
    void reloadLines();
    // Pending lines written, then the lines closed.
    Status saveLines();
    bool postMainForLines();
    void addLine();
    void ARecSatirSil();
    // The next shown column of the row; invalid past the last one.
    static QModelIndex nextShownCell(const StdGrid *grid, const QModelIndex &at);

    void updateActions();
    void updateRecordPage();
    void updateRecInfo();
    void updateStatus();
    void applyMandatoryFields(const QStringList &fields);
    // Lays the screen over the main window's picture when the site asks for it.
    void fitOverMainPicture();
    // The key's receiver decides what Enter and Home/End mean.
    bool handleKey(QKeyEvent *event, QWidget *focus);

    TFSDM &m_sdm;
    TDDSet m_set;
    TDDSet *m_detail = nullptr;
    TDDSet *m_lines = nullptr;
    ListController m_list;

    int m_startPage = 0;
    bool m_modalMode = true;
    bool m_tabbedMode = false;
    bool m_navigatingSave = false;
    bool m_shown = false;
    bool m_closing = false;
    bool m_recordEdited = false;
    QString m_selectedKey;
    QString m_baseFilter;
    FormRights m_rights = FormRights::all();
    FormRecord m_formRecord;
    QString m_lastExport;
    QHash<QString, QString> m_columnCaptions; // as designed, by component name

    QStringList m_columns;
    RecordBinder m_binder;
    // A look-up's choices from its list source.
    void fillLookup(QWidget *control);

    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_commands;
    QLabel *m_formCaption = nullptr;
    QWidget *m_branchBox = nullptr;
    QLineEdit *m_branches = nullptr;
    QToolBar *m_toolBar = nullptr;
    QWidget *m_dateBar = nullptr;
    QDateEdit *m_date1 = nullptr;
    QDateEdit *m_date2 = nullptr;
    QStackedWidget *m_pages = nullptr;
    StdGrid *m_grid = nullptr;
    QTabBar *m_tabs = nullptr;
    QFormLayout *m_recordForm = nullptr;
    StdGrid *m_detailGrid = nullptr;
    QWidget *m_lineBox = nullptr;
    StdGrid *m_lineGrid = nullptr;
    QHBoxLayout *m_lineBar = nullptr;
    QStringList m_lineColumns;
    QLabel *m_recInfo = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_bottomLabel = nullptr;
};
