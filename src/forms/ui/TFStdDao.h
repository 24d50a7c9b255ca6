#pragma once

#include "data/Result.h"
#include "forms/FormDefinition.h"
#include "forms/ListController.h"
#include "forms/ListQuery.h"
#include "forms/ui/RecordBinder.h"
#include "security/FormRights.h"
#include "security/ui/OpenableForm.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QDateEdit;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class StdGrid;
class ReportRows;
class TDDSet;
class TFHelp;
class TFSDM;
class QContextMenuEvent;

// The standard-grid list screen of the older generation: a grid over a dataset (the
// screen's own or one of a data module), a filter box per column, a search box, a count
// label and a bar of buttons. Its list settings live in the screen's definition file in
// "Tnm/". The filter boxes, the date range and the tabs become SQL through the same
// ListQuery as every other list, so each rule has one implementation.
//
// A screen is a subclass that names itself (objectName and windowTitle), binds the list
// with setDataSet() and declares its columns with addColumn(); a record page comes with
// addRecordField(), its line grid with setLines(), the detail page with setDetail().
// The pages "Liste", "Kayit" and "Detay" sit in `PC` and are switched by the buttons.
class TFStdDao : public QDialog, public OpenableForm
{
    Q_OBJECT
public:
    enum Page { Liste = 0, Kayit = 1, Detay = 2 };

    explicit TFStdDao(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFStdDao() override;

    // What the form openers need.
    QWidget *widget() override { return this; }
    FormPermissions::FormKind formKind() const override
    {
        return FormPermissions::FormKind::GridList;
    }
    TDDSet *mainDataset() override { return m_set; }
    // The opener's rights (a plain table adds only where it may change) replace those the
    // screen reads for itself when it shows.
    void applyRights(const FormRights &rights) override;
    QString selectedKey() const override { return m_selectedKey; }
    // What the user's group may do here: its USERD row, else the level rule; everything
    // while the permission system is off. Read when the screen shows.
    const FormRights &permissionFlags() const { return m_rights; }

    void setDataSet(TDDSet *set);
    TDDSet *dataSet() const { return m_set; }
    StdGrid *DBG() const { return m_grid; }
    QPushButton *button(const QString &name) const { return m_buttons.value(name); }
    QLineEdit *EAra() const { return m_search; }
    QPushButton *BBul() const { return m_find; }
    QLabel *LBul() const { return m_searchField; }
    QLabel *LCount() const { return m_count; }
    QLabel *Panel1() const { return m_title; }
    QTabBar *TabG() const { return m_tabs; }
    QCheckBox *cbTarihFilter() const { return m_dateFilterBox; }
    QStackedWidget *PC() const { return m_pages; }
    int currentPage() const;
    bool hasRecordPage() const { return m_recordPage; }
    bool hasDetailPage() const { return m_detail != nullptr; }
    TDDSet *detailSet() const { return m_detail; }
    TDDSet *lineSet() const { return m_lines; }
    StdGrid *DBD() const { return m_detailGrid; }
    StdGrid *RDBD() const { return m_lineGrid; }
    QLabel *DBakiye() const { return m_balance; }
    QLabel *LCountD() const { return m_detailCount; }
    QWidget *Panel3() const { return m_recordPanel; }
    QScrollArea *SCB() const { return m_scroll; }
    // The record page's editor of a field (a line edit or a check box), null for none.
    QWidget *recordEditor(const QString &field) const;
    QMenu *PupM() const { return m_popup; }
    QDateEdit *dtpTarihFilter() const { return m_datePicker; }
    ListQuery &listQuery() { return m_list.query(); }
    ListController &listController() { return m_list; }

    FormDefinition definition() const;
    QString ListTitle;
    QString RecordTitle;
    QString DetailTitle;
    QStringList MandatoryFields;
    // The date filter's field while the date filter is on.
    QString DateField;
    QString TabField;
    // The row limit of an unfiltered list: -1 the process-wide limit, 0 none.
    int MaxRecords = -1;

    // Composes the list's SELECT from the filter boxes, tab and date filter and reopens
    // the dataset when it changed.
    virtual Status RefreshList();
    // Updates the count label.
    virtual void RecordNoShow();
    QString countText(qint64 rows) const;
    // Reads the definition file (writing it from the designed grid the first time) and
    // builds the list's columns.
    void AlanlariOku();
    // Selects the first row whose search field begins with the search box's text.
    void Bul();

    // Records: the list page's buttons and those of the record page.
    void NewRecClick();
    void EditRecClick();
    void DeleteRecClick();
    void CloneRecClick();
    void BtnKaydetClick();
    void BtnVazgecClick();
    void SaveAndNew();       // "Kaydet ve &Yeni"
    // PageUp and PageDown on the record page: the previous or next record.
    void stepRecord(Status (TDDSet::*move)());
    void KYazClick();        // "Kaydet ve Ya&zdir"
    void DeleteLineClick();  // "Satir &Sil  "
    // The mandatory fields of the definition file, in order; the first empty one is told.
    Status ZorunluAlanKontrol();
    // Goes to the record page (or, without one, edits the row in the list).
    void RecordShow();
    // What a page change does: the detail opens (with its balance) on the detail page only,
    // the line grid on the record page only.
    virtual void PCChange();
    void setPage(Page page);

    // The detail page and its buttons.
    void BtnDetayClick();
    void DetailCloseClick();  // BitBtn1
    void DetailAddClick();    // BtnAdd
    void DetailEditClick();   // BitBtn3
    void DetailDeleteClick(); // BitBtn4
    void DetailCloneClick();  // BitBtn6
    void DetailPrintRecClick(); // BitBtn7
    void DetailReportClick(); // BitBtn8
    // "Borç :…  Alacak :…  Bakiye :…", or "Bakiye : …" for a detail with BORC only.
    static QString balanceText(const TDDSet &detail);

    // Printing through the text templates of "Tsr/".
    virtual void PrintRecClick();
    virtual void ReportClick();
    // The templates' file names: "Tsr/" + the first eight characters of the form name
    // (the detail ones "D" + the first seven) + the extension.
    QString templateBase() const;
    QString detailTemplateBase() const;
    QString templatePath(const QString &fileName) const;
    // Writes the default list template of a grid unless one can be read.
    Status ensureListTemplate(const QString &fileName, StdGrid *grid, const QString &caption);
    Status ensureRecordTemplate(const QString &fileName, const TDDSet &set);
    // "Liste Çıktısını Otomaik Dizayn Et".
    void redesignListTemplate();
    // "Kolon Dizaynını Kaydet": the page in front's columns into the definition file.
    void saveColumnDesign();
    // "Alanları Listeden Seç": the list's columns chosen in the column chooser, kept in the
    // definition file.
    void chooseListColumns();
    // "Rapor Tasarımı": the report workbench with the list's statement.
    void openReportDesign();
    // "Kayıt Tarihçesi (Log)": the record history of the current row.
    void showRecordHistory();
    // "Yetki Tanımları": the rights of this screen, after the system password.
    void showFormRights();
    // "Hepsini Seç": every row from the current one to the end.
    void selectToEnd();
    void SBHelpClick();

signals:
    // "Adres ve Tel Rehberi": the phone book is wanted; its opener checks the rights.
    void phoneBookRequested();

protected:
    // The designed grid: a column per call, in order.
    void addColumn(const QString &field, const QString &caption, int width = 80);
    // An editor on the record page (a check box for a yes/no field, else a line edit).
    QWidget *addRecordField(const QString &field, const QString &caption, bool checkBox = false);
    void setDetail(TDDSet *set);
    void setLines(TDDSet *set);
    // Whether the list's new row goes before the current one (TFStdAdo) or at the end.
    bool m_insertAtCurrent = false;
    // "Yetki Tanımları" and the record template's name; the later screen differs.
    virtual bool isLaterGeneration() const { return false; }
    // The template a record prints with: the "Raporlar" entry chosen, or the fallback.
    QString chooseRecordTemplate();
    // Runs a template with the current output kind; the header and detail records.
    Status runTemplate(const QString &name, ReportRows *header, ReportRows *detail);
    // The record through the template with the rows of `second`, opened for the print when
    // closed; without a second dataset the detail band gets `withoutSecond`.
    Status printRecordWith(const QString &name, ReportRows &header, TDDSet *second,
        ReportRows *withoutSecond);
    // The automatic record page's placement (TFStdAdo).
    QWidget *recordPage() const;
    QPushButton *recordButton(const QString &name) const { return m_buttons.value(name); }
    void bindRecordEditor(const QString &field, QWidget *editor);
    void markRecordPage() { m_recordPage = true; }
    // After the list has opened and before the start page shows: the later screen builds
    // its automatic record page here.
    virtual void beforePages() { }
    void updateRecordPage();
    // Room on the title panel for the later screen's status icons.
    QHBoxLayout *titleBar() const { return m_titleBar; }
    // Room beside the search box for a screen's own controls.
    QHBoxLayout *searchBar() const { return m_searchBar; }
    TFSDM &sdm() { return m_sdm; }

    // The handlers a screen may replace.
    virtual void FormShow();
    virtual void FormClose();
    virtual void TabGChange(int index);
    virtual void SelectRecClick();

    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showFailure(const Status &s);
    // Every command that changes or prints asks here first, whatever started it (a button,
    // a key, a double-click, the pop-up, a direct call); a refused one is told why.
    bool permits(bool FormRights::*right);

private:
    // The rights to the buttons of the three pages and to what the grids let be typed.
    void applyPermissions();
    void enableByRights();
    void buildLayout();
    void buildRecordPage(QWidget *page);
    void buildDetailPage(QWidget *page);
    void buildPopupMenu();
    QAction *popupEntry(const QString &caption, std::function<void()> run);
    void openForEditing(const QString &path);
    bool postMainForLines();
    void endSave();
    void openLines();
    void closeLines();
    void detailLeft();
    QList<int> selectedRows(StdGrid *grid) const;
    QPushButton *addButton(QHBoxLayout *bar, const char *name, const QString &caption,
                           const QString &hint = {});
    Status openList();
    void readTabs();
    void filterChanged(int column, const QString &text);
    void headerClicked(int column);
    // "Sil" and a double-click on the filter row: every filter box emptied, the row limit
    // back.
    void clearFilters();
    void searchTyped();
    void closeWithPost();
    void postPendingEdit();

    TFSDM &m_sdm;
    TDDSet *m_set = nullptr;
    TDDSet *m_detail = nullptr;
    TDDSet *m_lines = nullptr;
    bool m_linesWereOpen = false;
    bool m_recordPage = false;
    bool m_linesEntered = false;
    QString m_selectedKey;
    FormRights m_rights = FormRights::all();
    bool m_rightsGiven = false;
    RecordBinder m_binder;
    bool m_setWasOpen = false;
    bool m_shown = false;
    bool m_closing = false;
    ListController m_list;
    QString m_sortField;
    struct Designed
    {
        QString field;
        QString caption;
        int width;
    };
    QList<Designed> m_designed;

    QLabel *m_title = nullptr;
    QWidget *m_dateFilterPanel = nullptr;
    QCheckBox *m_dateFilterBox = nullptr;
    QDateEdit *m_datePicker = nullptr;
    QTabBar *m_tabs = nullptr;
    StdGrid *m_grid = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_find = nullptr;
    QLabel *m_searchField = nullptr;
    QLabel *m_count = nullptr;
    QHBoxLayout *m_searchBar = nullptr;
    QHBoxLayout *m_titleBar = nullptr;
    QHash<QString, QPushButton *> m_buttons;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_recordPanel = nullptr;
    QFormLayout *m_recordForm = nullptr;
    QScrollArea *m_scroll = nullptr;
    StdGrid *m_lineGrid = nullptr;
    StdGrid *m_detailGrid = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_detailCount = nullptr;
    QMenu *m_popup = nullptr;
    QPointer<TFHelp> m_help;
};
