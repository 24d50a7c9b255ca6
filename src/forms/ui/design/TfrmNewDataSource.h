#pragma once

#include <QDialog>

class FormDesignMode;
class QPlainTextEdit;
class QTableView;
class TDDSet;

// "<Yeni Veri Kaynağı>": a statement, its rows previewed on "Çalıştır", taken on "Tamam".
class TfrmNewDataSource : public QDialog
{
    Q_OBJECT
public:
    TfrmNewDataSource(FormDesignMode &mode, QWidget *parent);
    ~TfrmNewDataSource() override;

    QString sql() const;
    QPlainTextEdit *cxMemo1() const { return m_memo; }
    void run();

private:
    FormDesignMode &m_mode;
    QPlainTextEdit *m_memo;
    QTableView *m_preview;
    TDDSet *m_set;
};
