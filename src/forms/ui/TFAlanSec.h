#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TFSDM;

// "Alan Seçimi": the field chooser of the report workbench. The person moves a table's
// fields between two lists, orders the chosen ones, picks a sort field, and "&Aktar"
// composes the SELECT of the report.
class TFAlanSec : public QDialog
{
    Q_OBJECT
public:
    TFAlanSec(TFSDM &sdm, const QString &table, QWidget *parent = nullptr);

    // The dialog, shown modally on the table; the statement when the person chose "&Aktar".
    static std::optional<QString> composeStatement(TFSDM &sdm, const QString &table,
                                                   QWidget *parent);
    const QString &statement() const { return m_statement; }

    QListWidget *SrcList = nullptr;
    QListWidget *DstList = nullptr;
    QPushButton *IncludeBtn = nullptr;
    QPushButton *IncAllBtn = nullptr;
    QPushButton *ExcludeBtn = nullptr;
    QPushButton *ExAllBtn = nullptr;
    QPushButton *UpBtn = nullptr;
    QPushButton *DownBtn = nullptr;
    QLabel *SortLabel = nullptr;
    QComboBox *cbSiralama = nullptr;
    QCheckBox *Hepsi = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *BtnVazgec = nullptr;

    void IncludeBtnClick();
    void IncAllBtnClick();
    void ExcludeBtnClick();
    void ExAllBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    // The chosen entries in order.
    QStringList chosen() const;

protected:
    // The column chooser's base: the two lists alone.
    explicit TFAlanSec(QWidget *parent);
    virtual void FormShow();
    virtual void OkBtnClick();
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void moveSelected(QListWidget *from, QListWidget *to, bool all);
    void moveChosen(int step);
    void SetButtons();

    TFSDM *m_sdm = nullptr;
    QString m_table;
    QString m_statement;
    bool m_shown = false;
};
