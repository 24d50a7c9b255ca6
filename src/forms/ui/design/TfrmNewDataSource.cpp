/*
 * A tool dialog for a new data source. The user types a statement into the memo. "Çalıştır" runs
 * it through the design mode into a dataset owned by the dialog, and the table previews the rows.
 * "Tamam" or "İptal" closes the dialog. The caller then reads sql(), so what is taken is the typed
 * text, not the preview.
 */
#include "forms/ui/design/TfrmNewDataSource.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "forms/ui/TFStdDev.h"
#include "forms/ui/design/FormDesignMode.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmNewDataSource::TfrmNewDataSource(FormDesignMode &mode, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_mode(mode), m_set(new TDDSet(nullptr, nullptr, this))
{
    setObjectName(QStringLiteral("frmNewDataSource"));
    setWindowTitle(QStringLiteral("<Yeni Veri Kaynağı>"));
    auto *root = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("cxMemo1"));
    root->addWidget(m_memo);
    m_preview = new QTableView(this);
    m_preview->setObjectName(QStringLiteral("cxGrid1"));
    // The preview reads m_set as its model, and run() fills that same set.
    m_preview->setModel(m_set);
    root->addWidget(m_preview, 1);
    auto *buttons = new QHBoxLayout;
    auto *runButton = new QPushButton(QStringLiteral("Çalıştır"), this);
    runButton->setObjectName(QStringLiteral("btnCalistir"));
    auto *cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("btnIptal"));
    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("btnTamam"));
    buttons->addWidget(runButton);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    root->addLayout(buttons);
    // Running only previews; "Tamam" accepts without running, so an accepted statement may never
    // have been run here.
    connect(runButton, &QPushButton::clicked, this, &TfrmNewDataSource::run);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(520, 380);
}

TfrmNewDataSource::~TfrmNewDataSource() = default;

QString TfrmNewDataSource::sql() const
{
    // Surrounding whitespace is dropped, so a memo holding only blanks yields an empty string.
    return m_memo->toPlainText().trimmed();
}

void TfrmNewDataSource::run()
{
    // On a failed status the error is shown and the resize below still runs, sizing the columns to
    // whatever the set then holds.
    if (Status s = m_mode.runStatement(*m_set, sql()); !s)
        m_mode.sdm().messages().ShowError(s.error());
    m_preview->resizeColumnsToContents();
}
