#pragma once

#include <QDialog>

class QSqlTableModel;
class QTableView;
class TVarneloDB;

// The parameter table (CONFIG) limited by a filter, edited in place. It stands in for the
// standard table screen until that screen is wired to these commands.
class ParamTableDialog : public QDialog
{
    Q_OBJECT
public:
    // filter is built by the caller from fixed texts and quoted values.
    ParamTableDialog(TVarneloDB &db, const QString &caption, const QString &filter,
                     QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    QSqlTableModel *model() const { return m_model; }

private:
    QSqlTableModel *m_model;
    QTableView *m_view;
};
