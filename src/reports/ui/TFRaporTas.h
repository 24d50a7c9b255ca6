#pragma once

#include "reports/ReportWorkbench.h"
#include "security/ui/OpenableForm.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class StdGrid;
class TFSDM;
struct ReportServices;

// "Rapor Tasarim ": the report design workbench. Its text area holds a report definition
// being written (line 1 the SQL, then the layout); the statement runs into a grid, the
// grid becomes a text layout, and the whole is shown through the report dialog, saved as
// a definition in "Rpr/" or kept as a grid report in "RprX/".
class TFRaporTas : public QDialog, public OpenableForm
{
    Q_OBJECT
public:
    TFRaporTas(ReportServices &services, QWidget *parent = nullptr);
    ~TFRaporTas() override;
    QWidget *widget() override { return this; }

    // The workbench behind its password "Rapor Tasarıma Giriş Şifresi", modal, with an
    // SQL text (when given) added as a line of its text area, or a definition file in it.
    // False when refused.
    static bool open(ReportServices &services, QWidget *parent, const QString &sql = {},
                     const QString &definitionPath = {});
    // The same for a screen that has only the system data module.
    static bool open(TFSDM &sdm, QWidget *parent, const QString &sql = {});

    void addSqlLine(const QString &sql);
    QAction *action(const QString &name) const { return m_actions.value(name); }
    ReportWorkbench &workbench() { return m_workbench; }

    QComboBox *tableCB = nullptr;
    QLineEdit *EBaslik = nullptr;
    QLabel *LKayit = nullptr;
    QPlainTextEdit *MM = nullptr;
    StdGrid *DBG = nullptr;
    QTabWidget *PC = nullptr;
    QPlainTextEdit *BuilderSql = nullptr;
    QTableView *DataGrid = nullptr;
    QCheckBox *OtoAyar = nullptr;

    // The commands, as their buttons and menu items run them.
    void openDefinition(const QString &path); // F1, the file chosen
    void runSql(); // F2
    void buildTemplate(); // F3
    void showReport(); // F4
    void saveDesign(const QString &path); // F5, the file chosen
    void newReport();
    void createSql(); // "SQL Olustur"
    void tableStructure();
    void chooseFields(); // "Alanları Seç"
    void saveXml();
    void toggleListEditing();
    void joinSelectedLines();
    void upperCaseSelection();
    void saveGridReport();
    void openGridReport(const QString &path);
    void printGrid();
    void prepareBuilderSql(); // "Sql Hazırla"
    void sendBuilderSql(); // "Tasarıma Gönder"
    QString firstLine() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    void buildActions();
    QAction *addAction(const char *name, const QString &caption, void (TFRaporTas::*run)(),
                       const QKeySequence &keys = {});
    void fillTables();
    void setFirstLine(const QString &line);
    void refreshColumns();
    void exportGrid(int format, bool visibleFieldsOnly);
    void chooseAndOpenDefinition();
    void chooseAndSaveDesign();
    void chooseAndOpenGridReport();
    void changeFont();
    void askClose();
    void pageChanged(int index);
    bool confirm(const QString &question);
    void showFailure(const Status &s);

    ReportServices &m_services;
    TFSDM &m_sdm;
    ReportWorkbench m_workbench;
    QHash<QString, QAction *> m_actions;
    bool m_shown = false;
    bool m_reportModeBefore = false;
    bool m_closing = false;
};
