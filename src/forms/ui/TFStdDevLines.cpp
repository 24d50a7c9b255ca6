// The record's lines: a grid under the record's fields whose rows belong to the record being
// written, opened with the record page and saved or dropped with the record.
#include "forms/ui/TFStdDev.h"

#include "data/TFSDM.h"
#include "data/TableColumns.h"
#include "forms/ui/FilterHeader.h"
#include "forms/ui/StdGrid.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool editing(const TDDSet *set)
{
    return set && (set->state() == TDDSet::dsEdit || set->state() == TDDSet::dsInsert);
}

} // namespace

QModelIndex TFStdDev::nextShownCell(const StdGrid *grid, const QModelIndex &at)
{
    const QHeaderView *header = grid->horizontalHeader();
    int next = header->visualIndex(at.column()) + 1;
    while (next < header->count() && header->isSectionHidden(header->logicalIndex(next)))
        ++next;
    return next < header->count() ? at.siblingAtColumn(header->logicalIndex(next))
                                  : QModelIndex();
}

void TFStdDev::buildLineGrid(QWidget *recordPage)
{
    m_lineBox = new QWidget(recordPage);
    m_lineBox->setObjectName(QStringLiteral("cxStdRGrid"));
    auto *layout = new QVBoxLayout(m_lineBox);
    layout->setContentsMargins(0, 0, 0, 0);
    m_lineGrid = new StdGrid(m_lineBox);
    m_lineGrid->setObjectName(QStringLiteral("RDBD"));
    m_lineGrid->filterHeader()->setPlaceholder(QStringLiteral("Aramak İçin Burayı Kullanınız"));
    m_lineGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The form layout gives a row no more than it asks: a few lines stay in sight.
    m_lineGrid->setMinimumHeight(8 * m_lineGrid->verticalHeader()->defaultSectionSize());
    m_lineGrid->setEditTriggers(QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Lines are part of the record being written; a record only looked at keeps them.
    m_lineGrid->setEditGate([this](int) { return editing(&m_set); });
    layout->addWidget(m_lineGrid, 1);
    m_lineBar = new QHBoxLayout;
    auto *add = new QToolButton(m_lineBox);
    add->setObjectName(QStringLiteral("RDBDEkle"));
    add->setText(QStringLiteral("Satır Ekle"));
    connect(add, &QToolButton::clicked, this, [this] { addLine(); });
    m_lineBar->addWidget(add);
    layout->addLayout(m_lineBar);
    m_lineBox->hide();
}

void TFStdDev::setLines(TDDSet *set)
{
    m_lines = set;
    m_lineGrid->setDataSet(set);
    if (m_recordForm->indexOf(m_lineBox) < 0) {
        auto *remove = new QToolButton(m_lineBox);
        remove->setDefaultAction(m_actions.value(QStringLiteral("ARecSatirSil")));
        m_lineBar->addWidget(remove);
        m_lineBar->addStretch();
        m_recordForm->addRow(m_lineBox);
    }
    m_lineBox->show();
}

void TFStdDev::addLineColumn(const QString &field, const QString &caption, bool visible)
{
    m_lineGrid->setCaption(field, caption);
    if (visible)
        m_lineColumns << field;
}

int TFStdDev::recordFieldRow() const
{
    // The fields stay above the lines, whichever the screen declares first.
    int row = -1;
    QFormLayout::ItemRole role;
    m_recordForm->getWidgetPosition(m_lineBox, &row, &role);
    return row;
}

void TFStdDev::openLines()
{
    if (!m_lines || m_lines->Active())
        return;
    // An older table may lack a column the screen declares: it gets it and opens.
    if (Status s = m_lines->Open(); !s)
        showFailure(EnsureTableColumns(*m_lines));
    if (m_lines->Active())
        m_lineGrid->showColumns(m_lineColumns);
}

void TFStdDev::closeLines()
{
    if (!m_lines)
        return;
    if (editing(m_lines))
        m_lines->Cancel();
    m_lines->Close();
}

void TFStdDev::reloadLines()
{
    if (!m_lines || currentPage() != Kayit)
        return;
    closeLines();
    openLines();
}

Status TFStdDev::saveLines()
{
    if (!m_lines || !m_lines->Active())
        return {};
    if (editing(m_lines))
        if (Status s = m_lines->Post(); !s)
            return s;
    m_lines->Close();
    return {};
}

bool TFStdDev::postMainForLines()
{
    // Lines refer to their record, so a new one is written before its first line.
    if (!m_lines || m_set.state() != TDDSet::dsInsert)
        return true;
    Status s = m_set.Post();
    if (s)
        s = m_set.Edit();
    if (!s) {
        showFailure(s);
        if (m_lineGrid->hasFocus())
            focusPreviousChild();
        return false;
    }
    reloadLines();
    updateRecordPage();
    updateRecInfo();
    updateStatus();
    updateActions();
    return true;
}

void TFStdDev::addLine()
{
    if (!m_lines || !editing(&m_set) || !postMainForLines())
        return;
    openLines();
    if (Status s = m_lines->Append(); !s)
        return showFailure(s);
    m_lineGrid->setFocus();
    QModelIndex first = m_lineGrid->model()->index(m_lines->RecNo(), 0);
    if (m_lineGrid->isColumnHidden(0))
        first = nextShownCell(m_lineGrid, first);
    m_lineGrid->setCurrentIndex(first);
}

void TFStdDev::ARecSatirSil()
{
    if (!m_lines || !m_lines->Active() || m_lines->RecordCount() == 0 || !editing(&m_set))
        return;
    if (!m_sdm.messages().AskYesNo(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
        return;
    const QModelIndex at = m_lineGrid->currentIndex();
    if (Status s = m_lines->MoveTo(at.isValid() ? at.row() : m_lines->RecNo()); !s)
        return showFailure(s);
    // A line not yet written is only dropped.
    showFailure(m_lines->Delete());
}
