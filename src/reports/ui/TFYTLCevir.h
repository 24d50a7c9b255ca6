#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;
class SqlExecutor;
class TDDSet;
class TVarneloDB;
class UserInterface;

// The lira calculator ("TL-YTL Dönüşüm"): old lira and new lira of the 2005 redenomination,
// each edit on a rate column of a scratch row of DOVIZISL that lives only while the dialog
// is shown.
class TFYTLCevir : public QDialog
{
    Q_OBJECT
public:
    TFYTLCevir(TVarneloDB &db, SqlExecutor &sql, UserInterface *ui, QWidget *parent = nullptr);
    ~TFYTLCevir() override;

    QLineEdit *oldLiraEdit() const { return m_oldLira; }
    QLineEdit *newLiraEdit() const { return m_newLira; }
    QPushButton *convertButton() const { return m_convert; }
    QPushButton *closeButton() const { return m_close; }
    // The scratch row's dataset; inactive while the dialog is not shown.
    const TDDSet &dataset() const { return *m_set; }

    // Converts from the active edit into the other one.
    void convert();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openScratchRow();
    void dropScratchRow();
    bool fromEdits();
    void toEdits();
    void showStatus(const QString &text);

    SqlExecutor &m_sql;
    UserInterface *m_ui;
    std::unique_ptr<TDDSet> m_set;
    QLineEdit *m_oldLira;
    QLineEdit *m_newLira;
    QPushButton *m_convert;
    QPushButton *m_close;
};
