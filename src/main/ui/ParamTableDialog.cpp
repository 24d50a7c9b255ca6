/*
 * Shows the CONFIG rows that match a caller's filter in a sortable table whose edits go straight
 * to the database. The model writes each field as soon as it changes, so closing the dialog leaves
 * nothing to save.
 */
#include "main/ui/ParamTableDialog.h"

#include "data/TVarneloDB.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

ParamTableDialog::ParamTableDialog(TVarneloDB &db, const QString &caption,
                                   const QString &filter, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    m_model = new QSqlTableModel(this, db.database());
    // Server dialects take the lowercase table name, the other dialects the uppercase one.
    m_model->setTable(db.dialect().isServer() ? QStringLiteral("config")
                                              : QStringLiteral("CONFIG"));
    m_model->setFilter(filter);
    m_model->setEditStrategy(QSqlTableModel::OnFieldChange);
    m_model->select();
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setSortingEnabled(true);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_view);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Kapat"));
    // Close has the reject role, so its rejected signal is turned into accept and exec() returns
    // Accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    layout->addWidget(buttons);
}
