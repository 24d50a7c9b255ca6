/*
 * Runs the screen's list page. Each of these settings is changed on m_list and then applied by
 * RefreshList: the date range, the branch choice, column filters, sort keys and the chosen tab.
 * RefreshList reads the rows again and then brings the grid selection, the record counter and the
 * status text up to date. currentRowChanged follows a grid row change to the dataset, and
 * selectCurrentRow follows the dataset back to the grid, so each can be called after the other
 * without looping. filterMenu builds a column's popup from comparison operators and up to
 * kDistinctValues values asked from the server.
 */
#include "forms/ui/TFStdDev.h"

#include "data/Schema.h"
#include "data/TFSDM.h"
#include "data/TableColumns.h"
#include "forms/ui/FilterHeader.h"
#include "forms/ui/StdGrid.h"

#include <QDateEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>

Status TFStdDev::RefreshList()
{
    Messages::BusyScope busy(m_sdm.messages());
    // An open edit or insert is posted before the rows are read again, but only on a screen that
    // starts on the list. If the post fails, the list is left as it was and the error gets a
    // prefix.
    if (m_startPage == Liste && m_set.Active()
        && (m_set.state() == TDDSet::dsEdit || m_set.state() == TDDSet::dsInsert)) {
        if (Status s = m_set.Post(); !s)
            return Status::failure(QStringLiteral("Kayıt yapılamadı : ") + s.error());
    }
    // A range is set only when a date field is named, the date bar is visible and both dates are
    // valid.
    if (!DateField.isEmpty() && m_dateBar->isVisibleTo(this) && m_date1->date().isValid()
        && m_date2->date().isValid())
        m_list.setDateRange(DateField, m_date1->date(), m_date2->date());
    // A hidden branch box sends an empty choice.
    m_list.setBranchChoice(m_branchBox->isVisibleTo(this) ? m_branches->text() : QString());
    // The row limit is MaxRecords when it is positive, otherwise the startup list size. For
    // example, MaxRecords 0 with a standard size of 500 reads 500 rows.
    if (Status s = m_list.refresh(MaxRecords > 0 ? MaxRecords : m_sdm.startup().standardListSize);
        !s) {
        // The message is shown here, and the empty failure returned below lets callers pass it to
        // showFailure without showing it a second time.
        m_sdm.messages().ShowInfo(s.error());
        EnsureTableColumns(m_set);
        updateActions();
        return Status::failure(QString()); // shown already
    }
    // The counter, selection, labels and actions are updated only after a successful read, in this
    // order.
    RecordNoShow();
    selectCurrentRow();
    updateRecInfo();
    updateStatus();
    updateActions();
    return {};
}

void TFStdDev::RecordNoShow()
{
    m_set.RecordCount(); // the base only asks; subclasses show it where they like
}

void TFStdDev::pickBranches()
{
    // The picked text replaces the old one. Only the page in front is read again: the list refresh
    // on the list page, the detail dataset on the detail page.
    m_branches->setText(m_sdm.branches().PickBranches(m_branches->text()));
    if (currentPage() == Liste)
        showFailure(RefreshList());
    else if (currentPage() == Detay && m_detail)
        showFailure(ReopenDataSet(*m_detail));
}

void TFStdDev::filterChanged(int column, const QString &text)
{
    // A grid column number is used as an index into m_set's fields, so anything outside that range
    // is ignored.
    if (column < 0 || column >= m_set.Fields().size())
        return;
    // If the filter text is refused, a warning is shown and the list is not read again.
    if (Status s = m_list.filterColumn(m_set.Fields().at(column).name, text); !s) {
        m_sdm.messages().ShowWarning(s.error());
        return;
    }
    showFailure(RefreshList());
}

Result<QVariantList> TFStdDev::distinctValues(int column)
{
    if (column < 0 || column >= m_set.Fields().size())
        return QVariantList {};
    const TDDField &field = m_set.Fields().at(column);
    if (!field.inTable)
        return QVariantList {}; // a calculated column has nothing to ask the server about
    // The server is asked for at most kDistinctValues values.
    return m_list.distinctValues(field.name, kDistinctValues);
}

QMenu *TFStdDev::filterMenu(int column, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // The menu is always returned, even when it is empty. The caller owns it through parent.
    if (column < 0 || column >= m_set.Fields().size())
        return menu;
    const TDDField field = m_set.Fields().at(column);
    FilterHeader *header = m_grid->filterHeader();
    // choose makes a slot that only writes the text into the header's filter editor. No refresh is
    // started here.
    const auto choose = [header, column](const QString &text) {
        return [header, column, text] { header->setFilterText(column, text); };
    };
    // Whatever is already typed is kept, and each operator is put in front of it by withOperator.
    const QString typed = header->filterText(column);
    static const struct
    {
        const char *caption, *op;
    } operators[] = {
        { "= Eşit", "=" },
        { "<> Eşit Değil", "<>" },
        { "< Küçük", "<" },
        { "> Büyük", ">" },
        { "<= Küçük Eşit", "<=" },
        { ">= Büyük Eşit", ">=" },
        { "İçerir", "%" },
        { "Boş", "=NULL" },
        { "Boş Değil", "<>NULL" },
    };
    // The "contains" operator is offered only for text and memo columns.
    const bool text = field.type == ColumnType::Text || field.type == ColumnType::Memo;
    for (const auto &o : operators) {
        if (!text && QLatin1String(o.op) == QLatin1String("%"))
            continue;
        menu->addAction(QString::fromUtf8(o.caption),
            choose(ColumnFilter::withOperator(typed, QString::fromUtf8(o.op))));
    }
    menu->addAction(QStringLiteral("Filitreyi Kaldır"), choose(QString()));
    menu->addSeparator();
    const Result<QVariantList> values = distinctValues(column);
    // If reading the values fails, the error appears as a single disabled entry.
    if (!values) {
        menu->addAction(values.error())->setEnabled(false);
        return menu;
    }
    for (const QVariant &v : *values) {
        const QString exact = ColumnFilter::exactText(v, field.type);
        // The caption drops the first character of the exact text, while the action still sets the
        // whole exact text.
        const QString shown = exact == QLatin1String("=NULL") ? QStringLiteral("(Boş)") : exact.mid(1);
        menu->addAction(shown, choose(exact));
    }
    // A full batch may mean there are more values, so a disabled note says only the first ones are
    // listed.
    if (values->size() >= kDistinctValues)
        menu->addAction(QStringLiteral("… ilk %1 değer").arg(kDistinctValues))->setEnabled(false);
    return menu;
}

void TFStdDev::showFilterMenu(int column)
{
    QLineEdit *editor = m_grid->filterHeader()->editor(column);
    if (!editor)
        return;
    QMenu *menu = filterMenu(column, this);
    // The menu deletes itself when it closes, so a popup never builds up on the screen.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(editor->mapToGlobal(QPoint(0, editor->height())));
}

void TFStdDev::headerClicked(int column)
{
    const QString field = m_grid->fieldAt(column);
    if (field.isEmpty())
        return;
    // Whether Shift is held is passed to sortByColumn. The last sort key afterwards decides the
    // direction of the header arrow, so sortKeys must not be empty after this call.
    m_list.sortByColumn(field, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    m_grid->horizontalHeader()->setSortIndicator(
        column, m_list.sortKeys().last().descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    showFailure(RefreshList());
}

void TFStdDev::buildTabs()
{
    if (TabWidth > 0)
        m_tabs->setMinimumWidth(TabWidth);
    if (TabField.isEmpty())
        return;
    const QStringList captions =
        m_list.tabCaptions(TabSql, TabList.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    if (captions.isEmpty())
        return;
    // Signals are blocked while the tabs are rebuilt, so removing and adding tabs does not reach
    // tabChanged and refresh the list once for each tab.
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const QString &c : captions)
        m_tabs->addTab(c);
    m_tabs->setFixedHeight(24);
    m_tabs->show();
}

void TFStdDev::tabChanged(int index)
{
    // An index of -1 means there is no tab, so nothing is chosen.
    if (index < 0)
        return;
    if (Status s = m_list.chooseTab(TabField, m_tabs->tabText(index)); !s) {
        m_sdm.messages().ShowError(s.error());
        return;
    }
    showFailure(RefreshList());
}

void TFStdDev::currentRowChanged(int row)
{
    // Rows that are negative, beyond the count or already current are ignored. This stops the call
    // coming back through selectCurrentRow setting the grid's current index.
    if (row < 0 || row == m_set.RecNo() || row >= m_set.RecordCount())
        return;
    // If the move fails, the grid goes back to the dataset's current record.
    if (Status s = m_set.MoveTo(row); !s) {
        showFailure(s);
        selectCurrentRow();
        return;
    }
    if (currentPage() == Detay && m_detail)
        showFailure(ReopenDataSet(*m_detail));
    updateRecordPage();
    updateRecInfo();
    updateActions();
}

void TFStdDev::selectCurrentRow()
{
    const int row = m_set.RecNo();
    if (row < 0 || !m_grid->model())
        return;
    const QModelIndex index = m_grid->model()->index(row, 0);
    // ClearAndSelect with Rows selects the whole row, replacing any earlier selection.
    m_grid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
}

void TFStdDev::updateRecordPage()
{
    m_binder.show();
}

void TFStdDev::updateRecInfo()
{
    if (!m_set.Active())
        return;
    // For example, with 20 rows read, more still available and the fifth row current, the counter
    // shows "5 / 20+". During an insert it shows "20 / 20+", and with no rows it shows "0 / 0".
    const int count = m_set.RecordCount();
    // "+": the list has more rows than it has read so far.
    const QString total = QString::number(count) + (m_set.MoreRows() ? QStringLiteral("+") : QString());
    // A new record counts as one more than the saved ones, and is the last.
    if (m_set.state() == TDDSet::dsInsert)
        m_recInfo->setText(QStringLiteral("%1 / %2").arg(count).arg(total));
    else
        m_recInfo->setText(QStringLiteral("%1 / %2").arg(count ? m_set.RecNo() + 1 : 0).arg(total));
}

void TFStdDev::updateStatus()
{
    switch (m_set.state()) {
    case TDDSet::dsInactive: m_status->setText(QStringLiteral("Aktif Değil")); break;
    case TDDSet::dsBrowse: m_status->clear(); break;
    case TDDSet::dsEdit: m_status->setText(QStringLiteral("Düzelt")); break;
    case TDDSet::dsInsert: m_status->setText(QStringLiteral("Yeni Kayıt")); break;
    }
}
