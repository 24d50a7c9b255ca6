#pragma once

#include "data/Result.h"
#include "forms/FormDefinition.h"
#include "forms/ListQuery.h"
#include "security/FormRights.h"
#include "security/ui/OpenableForm.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class QCheckBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class StdGrid;
class TDDSet;
class TFSDM;

// The standard-grid list screen of the older generation: a grid over a dataset (the
// screen's own or one of a data module), a filter box per column, a search box, a count
// label and a bar of buttons. Its list settings live in the screen's definition file in
// "Tnm/". The filter boxes, the date range and the tabs become SQL through the same
// ListQuery as every other list, so each rule has one implementation.
//
// A screen is a subclass that names itself (objectName and windowTitle), binds the list
// with setDataSet() and declares its columns with addColumn().
class TFStdDao : public QDialog, public OpenableForm
{
    Q_OBJECT
public:
    explicit TFStdDao(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFStdDao() override;

    // What the form openers need.
    QWidget *widget() override { return this; }
    TDDSet *mainDataset() override { return m_set; }
    void applyRights(const FormRights &rights) override;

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
    QDateEdit *dtpTarihFilter() const { return m_datePicker; }
    ListQuery &listQuery() { return m_query; }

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

protected:
    // The designed grid: a column per call, in order.
    void addColumn(const QString &field, const QString &caption, int width = 80);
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
    void showFailure(const Status &s);

private:
    void buildLayout();
    QPushButton *addButton(QHBoxLayout *bar, const char *name, const QString &caption,
                           const QString &hint = {});
    Status openList();
    void readTabs();
    void filterChanged(int column, const QString &text);
    void headerClicked(int column);
    void searchTyped();
    void closeWithPost();
    void postPendingEdit();

    TFSDM &m_sdm;
    TDDSet *m_set = nullptr;
    bool m_setWasOpen = false;
    bool m_shown = false;
    bool m_closing = false;
    ListQuery m_query;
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
    QHash<QString, QPushButton *> m_buttons;
};
