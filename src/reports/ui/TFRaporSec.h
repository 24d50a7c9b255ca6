#pragma once

#include "reports/layout/LayoutData.h"
#include "reports/layout/ReportCatalogue.h"

#include <QDialog>

#include <functional>

class FormPermissions;
class QComboBox;
class QListWidget;
class QPushButton;
class QWidget;
class SystemPasswords;
class TFSDM;

// The records of the screen whose layouts the catalogue prints.
struct CatalogueRecords
{
    // The rows chosen in the screen's grid: the focused one when at most one is selected.
    std::function<QList<int>()> selectedRows;
    // The screen's datasets with that row current, "frDB" the master.
    std::function<LayoutData(int row)> dataFor;
};

// "Rapor Seç": a table screen's own layouts ("RPRTSR/<form>/"), shown or printed once per
// selected record, copied, deleted into "SIL/", renamed, designed and made anew.
class TFRaporSec : public QDialog
{
    Q_OBJECT
public:
    TFRaporSec(TFSDM &sdm, FormPermissions &permissions, SystemPasswords &passwords,
        const QString &folder, CatalogueRecords records, QWidget *parent = nullptr);

    void refresh(const QString &select = {});
    QString selectedFile() const;

    void showReports(); // "&Ekran"
    void printReports(); // "&Yazıcı"
    void keepPrinter(); // "Seçilen Yazıcıyı Sabitle"
    void copyReport(); // "K&opyala"
    void deleteReport(); // "Rapor Sil"
    void designReport(); // "&Tasarla"
    void newReport(); // "Yeni Rapor"
    void renameReport(); // "&Ad Değiştir"

    QListWidget *RFLB = nullptr;
    QComboBox *CBPrinter = nullptr;
    QWidget *DesignPanel = nullptr;

private:
    void run(bool print);
    QString printerKey() const;

    TFSDM &m_sdm;
    FormPermissions &m_permissions;
    SystemPasswords &m_passwords;
    ReportCatalogue m_catalogue;
    CatalogueRecords m_records;
};
