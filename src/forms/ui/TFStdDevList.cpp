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
    if (m_startPage == Liste && m_set.Active()
        && (m_set.state() == TDDSet::dsEdit || m_set.state() == TDDSet::dsInsert)) {
        if (Status s = m_set.Post(); !s)
            return Status::failure(QStringLiteral("Kayıt yapılamadı : ") + s.error());
    }
    if (!DateField.isEmpty() && m_dateBar->isVisibleTo(this) && m_date1->date().isValid()
        && m_date2->date().isValid()) {
        // A date field that holds the hour too takes the whole of the bar's last day.
        m_query.setDatePartOnly(fieldType(DateField) == ColumnType::DateTime);
        m_query.setDateRange(DateField, m_date1->date(), m_date2->date());
    }
    m_query.setMaxRecords(MaxRecords > 0 ? MaxRecords : m_sdm.startup().standardListSize);
    m_query.setSort(m_sortKeys);

    QString branch;
    if (m_branchBox->isVisibleTo(this))
        branch = branchCondition(m_branches->text());
    if (!m_sdm.login().allowedBranches.isEmpty()) {
        const QString own = branchCondition(Branches::codeList(m_sdm.login().allowedBranches));
        if (!own.trimmed().isEmpty())
            branch = branch.trimmed().isEmpty() ? own : branch + QStringLiteral(" AND ") + own;
    }
    m_query.setBranchFilter(branch);

    if (m_query.apply(m_set) && m_set.Active())
        m_set.Close();
    if (!m_set.Active()) {
        if (Status s = m_set.Open(); !s) {
            m_sdm.messages().ShowInfo(s.error());
            EnsureTableColumns(m_set);
            updateActions();
            return Status::failure(QString()); // shown already
        }
    }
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

ColumnType TFStdDev::fieldType(const QString &field) const
{
    const int at = m_set.FieldIndex(field);
    if (at >= 0)
        return m_set.Fields().at(at).type;
    // Before the first opening the schema knows the column.
    if (const TableDef *table = Schema::table(m_set.eTableName))
        for (const ColumnDef &c : table->columns)
            if (c.name.compare(field, Qt::CaseInsensitive) == 0)
                return c.type;
    return ColumnType::Text;
}

QString TFStdDev::branchCondition(const QString &list) const
{
    QString part;
    for (const char *field : { "KSKODU", "SKODU" }) {
        if (m_set.FieldIndex(QLatin1String(field)) < 0)
            continue;
        const QString c = m_sdm.branches().CodeListCondition(list, QLatin1String(field));
        if (!c.isEmpty())
            part = part.isEmpty() ? c : part + QStringLiteral(" OR ") + c;
    }
    if (m_set.FieldIndex(QStringLiteral("SUBEKODU")) >= 0
        || (m_set.FieldIndex(QStringLiteral("SUBEID")) >= 0 && m_set.eSubeZorunlu))
        part = Branches::BranchListCondition(list);
    return part;
}

void TFStdDev::pickBranches()
{
    m_branches->setText(m_sdm.branches().PickBranches(m_branches->text()));
    if (currentPage() == Liste)
        showFailure(RefreshList());
    else if (currentPage() == Detay && m_detail)
        showFailure(ReopenDataSet(*m_detail));
}

void TFStdDev::filterChanged(int column, const QString &text)
{
    if (column < 0 || column >= m_set.Fields().size())
        return;
    const TDDField &field = m_set.Fields().at(column);
    if (Status s = m_query.setColumnFilter(field.name, field.type, text); !s) {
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
    TDDSet values(m_set.connection(), m_set.userInterface());
    values.eTableName = m_set.eTableName;
    values.eFilter = m_set.eFilter;
    values.eFilterOptions = m_set.eFilterOptions;
    for (auto it = m_set.params().cbegin(); it != m_set.params().cend(); ++it)
        values.setParam(it.key(), it.value());
    ListQuery others = m_query;
    others.setColumnFilter(field.name, field.type, QString());
    others.setMaxRecords(0);
    others.setSort({});
    others.apply(values);
    const QString bracketed = QLatin1Char('[') + field.name + QLatin1Char(']');
    values.eColumns = bracketed;
    values.eDistinct = true;
    values.eOrder = bracketed;
    values.eTop = QString::number(kDistinctValues);
    if (Status s = values.Open(); !s)
        return Result<QVariantList>::failure(s.error());
    QVariantList out;
    for (int i = 0; i < values.RecordCount(); ++i)
        out << values.value(i, 0);
    return out;
}

QMenu *TFStdDev::filterMenu(int column, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (column < 0 || column >= m_set.Fields().size())
        return menu;
    const TDDField field = m_set.Fields().at(column);
    FilterHeader *header = m_grid->filterHeader();
    const auto choose = [header, column](const QString &text) {
        return [header, column, text] { header->setFilterText(column, text); };
    };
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
    if (!values) {
        menu->addAction(values.error())->setEnabled(false);
        return menu;
    }
    for (const QVariant &v : *values) {
        const QString exact = ColumnFilter::exactText(v, field.type);
        const QString shown = exact == QLatin1String("=NULL") ? QStringLiteral("(Boş)") : exact.mid(1);
        menu->addAction(shown, choose(exact));
    }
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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(editor->mapToGlobal(QPoint(0, editor->height())));
}

void TFStdDev::headerClicked(int column)
{
    const QString field = m_grid->fieldAt(column);
    if (field.isEmpty())
        return;
    const bool add = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_sortKeys.size(); ++i)
        if (m_sortKeys.at(i).field == field)
            at = i;
    if (add) {
        if (at >= 0)
            m_sortKeys[at].descending = !m_sortKeys.at(at).descending;
        else
            m_sortKeys << ListQuery::SortKey { field, false };
    } else {
        const bool descending = at >= 0 && m_sortKeys.size() == 1 && !m_sortKeys.first().descending;
        m_sortKeys = { ListQuery::SortKey { field, descending } };
    }
    m_grid->horizontalHeader()->setSortIndicator(
        column, m_sortKeys.last().descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    showFailure(RefreshList());
}

void TFStdDev::buildTabs()
{
    if (TabWidth > 0)
        m_tabs->setMinimumWidth(TabWidth);
    if (TabField.isEmpty())
        return;
    QStringList captions;
    if (!TabSql.isEmpty()) {
        captions = ListQuery::tabCaptions(m_sdm.DB(), TabSql);
    } else if (!TabList.isEmpty()) {
        captions = TabList.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    if (captions.isEmpty())
        return;
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    m_tabs->addTab(QStringLiteral("&0 HEPSI"));
    for (const QString &c : captions)
        m_tabs->addTab(c.trimmed());
    m_tabs->setFixedHeight(24);
    m_tabs->show();
}

void TFStdDev::tabChanged(int index)
{
    if (index < 0)
        return;
    if (Status s = m_query.chooseTab(TabField, m_tabs->tabText(index)); !s) {
        m_sdm.messages().ShowError(s.error());
        return;
    }
    showFailure(RefreshList());
}

void TFStdDev::currentRowChanged(int row)
{
    if (row < 0 || row == m_set.RecNo() || row >= m_set.RecordCount())
        return;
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
    m_grid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
}

void TFStdDev::updateRecordPage()
{
    const bool browse = m_set.state() == TDDSet::dsBrowse || !m_set.Active();
    for (const RecordField &f : m_recordFields) {
        const bool shown = m_set.Active() && m_set.RecordCount() > 0;
        const std::optional<QString> masked = shown && m_displayText
            ? m_displayText(m_set.RecNo(), f.field)
            : std::nullopt;
        f.setText(masked ? *masked : shown ? m_set.FieldByName(f.field).toString() : QString());
        f.setReadOnly(f.readOnly || browse);
    }
}

void TFStdDev::updateRecInfo()
{
    if (!m_set.Active())
        return;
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
