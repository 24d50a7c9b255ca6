#pragma once

#include "reports/ReportDefinition.h"
#include "reports/ReportFilter.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
struct LayoutRunContext;
struct ReportServices;

// The report query dialog "Sorgu": loads a report definition, offers its fields in seven
// condition rows with a first and a last value, a sort and a group field, free extra
// conditions and the output kind, builds the final statement and runs it. Its second page
// edits the definition file itself.
class TFFilitre : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Rows = 7;

    TFFilitre(ReportServices &services, QWidget *parent = nullptr);
    ~TFFilitre() override;

    // A bare file name in "Rpr/", or a full path.
    void setReportName(const QString &name) { m_reportName = name; }
    const QString &reportName() const { return m_reportName; }
    const ReportDefinition &definition() const { return m_definition; }
    bool loaded() const { return m_loaded; }

    // The load of the definition, as the dialog's show runs it.
    bool loadDefinition();
    // The rows, the extra conditions, the sort and the group field as they stand.
    ReportFilter filter() const;
    // "&Raporla" on the query page: build the statement and run it.
    void runReport();
    // "Kayde&t" on the definition page.
    void saveDefinition();
    void addToMenu();
    // "Yetkiler": the system password, then the report's rights.
    void editRights();
    // "&Dizayn": the designer on the definition's layout in "FR3/".
    void designLayout();
    int outputKind() const;
    void setOutputKind(int kind);

    QLabel *Panel1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QTabWidget *PC = nullptr;
    std::array<QComboBox *, Rows> TableCB {};
    std::array<QLineEdit *, Rows> EDeger {};
    std::array<QLineEdit *, Rows> EDegers {};
    std::array<QPushButton *, Rows> BtnCopy {};
    std::array<QLabel *, Rows> EDegerAdi {};
    std::array<QLabel *, Rows> EDegersAdi {};
    std::array<QComboBox *, Rows> RGBaglac {};
    QComboBox *OrderByEdit = nullptr;
    QComboBox *GruplaE = nullptr;
    QLineEdit *ESS = nullptr;
    QLineEdit *EkWhere = nullptr;
    QGroupBox *RGCiktiTuru = nullptr;
    QPushButton *Raporla = nullptr;
    QPushButton *Vazgec = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BDizayn = nullptr;
    QLabel *NRaporAdi = nullptr;
    QPlainTextEdit *MMTasarim = nullptr;
    QCheckBox *cb1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LayoutRunContext layoutContext();
    void buildQueryPage(QWidget *page);
    void buildDesignPage(QWidget *page);
    void pageChanged(int index);
    void commandClicked();
    void outputKindClicked();
    void translateCaptions();
    void valueKey(QLineEdit *box, QLabel *label, const QString &field, int key);
    void browse(QLineEdit *box, QLabel *label, const QString &field, bool up);
    QString tr2(const QString &text) const;

    ReportServices &m_services;
    QString m_reportName;
    ReportDefinition m_definition;
    bool m_loaded = false;
    bool m_shown = false;
    QButtonGroup *m_kinds = nullptr;
};
