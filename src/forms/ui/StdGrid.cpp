/*
 * Puts a Captions proxy between the dataset and the view. Headers show captions kept by the grid
 * and looked up by upper-cased field name. Cells show either a screen-supplied text or the dataset
 * value formatted for its field. An optional edit gate takes editing away from rows in both flags
 * and writes. Most column helpers return nothing until setDataSet has been called. widenToContents
 * runs on show, on every model reset, on inserted rows and after a restored layout.
 */
#include "forms/ui/StdGrid.h"

#include "data/TDDSet.h"
#include "forms/GridDisplay.h"
#include "forms/ui/FilterHeader.h"

#include <QByteArray>
#include <QDateTimeEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// A column taken from another table or computed: tinted, its title maroon, as the older
// screens marked what cannot be typed into the table itself.
const QColor kLookupColumn(0xFF, 0xFF, 0x80);
const QColor kLookupTitle(0x80, 0x00, 0x00);

// Editors of dates and times keep the display's form, day first and hours with minutes.
class MaskedEditors : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base delegate picks the editor for the value's type. Only a QDateTimeEdit on a grid with
    // a dataset gets a new display format, chosen by GridDisplay::format of the column's field:
    // "HH:MM" gives hours and minutes, any other non-empty format gives day.month.year, and an
    // empty one keeps Qt's default.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *edit = qobject_cast<QDateTimeEdit *>(editor);
        // The constructor makes the grid this delegate's parent, so the cast finds it; with any
        // other parent the set stays null and the editor is returned untouched.
        const auto *grid = qobject_cast<const StdGrid *>(this->parent());
        const TDDSet *set = grid ? grid->dataSet() : nullptr;
        // The view column is used directly as the dataset's field index, which the identity proxy
        // keeps equal.
        if (edit && set && index.column() < set->Fields().size()) {
            const QString f = GridDisplay::format(set->Fields().at(index.column()));
            if (f == QLatin1String("HH:MM"))
                edit->setDisplayFormat(QStringLiteral("HH:mm"));
            else if (!f.isEmpty())
                edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        }
        return editor;
    }
};

} // namespace

// Returns null unless the proxy's source is still the dataset recorded in set and the column lies
// within its fields. In those cases headers and cells fall back to the source model's own values.
const TDDField *StdGrid::Captions::field(int column) const
{
    if (!set || sourceModel() != set || column < 0 || column >= set->Fields().size())
        return nullptr;
    return &set->Fields().at(column);
}

// Only horizontal headers change. The text is looked up by the upper-cased source title: a header
// "name" with captions["NAME"] = "Adı" shows "Adı", and a title with no entry shows itself.
QVariant StdGrid::Captions::headerData(int section, Qt::Orientation o, int role) const
{
    const QVariant base = QIdentityProxyModel::headerData(section, o, role);
    if (o != Qt::Horizontal)
        return base;
    const TDDField *f = field(section);
    if (role == Qt::TextAlignmentRole && f && GridDisplay::rightAligned(*f))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && f && !f->inTable)
        return kLookupTitle;
    if (role != Qt::DisplayRole)
        return base;
    const QString name = base.toString();
    return captions.value(name.toUpper(), name);
}

// The display hook is asked first, with the column's source title as the field name. A nullopt
// from it falls through to GridDisplay, which formats the EditRole value in the current locale.
// EditRole itself passes through, so editors receive the raw value.
QVariant StdGrid::Captions::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const TDDField *f = field(index.column());
    if (role == Qt::DisplayRole) {
        if (display) {
            const QString name = QIdentityProxyModel::headerData(index.column(),
                Qt::Horizontal, Qt::DisplayRole).toString();
            if (const std::optional<QString> shown = display(index.row(), name))
                return *shown;
        }
        if (f)
            return GridDisplay::text(QIdentityProxyModel::data(index, Qt::EditRole), *f,
                QLocale());
    }
    if (role == Qt::TextAlignmentRole && f && GridDisplay::rightAligned(*f))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::BackgroundRole && f && !f->inTable)
        return kLookupColumn;
    return QIdentityProxyModel::data(index, role);
}

// The gate can only remove editability the dataset grants, never add it.
Qt::ItemFlags StdGrid::Captions::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (editGate && index.isValid() && !editGate(index.row()))
        f &= ~Qt::ItemIsEditable;
    return f;
}

// The same gate as flags, checked again here so a write from code that skips the editor is refused
// too. Other roles are not gated.
bool StdGrid::Captions::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::EditRole && editGate && index.isValid() && !editGate(index.row()))
        return false;
    return QIdentityProxyModel::setData(index, value, role);
}

StdGrid::StdGrid(QWidget *parent)
    : QTableView(parent), m_captions(new Captions(this)), m_header(new FilterHeader(this))
{
    setHorizontalHeader(m_header);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    // The model never sorts: a header click asks the screen to order on the server.
    setSortingEnabled(false);
    // Row height follows the font: a 13-pixel font height gives rows of 19 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setItemDelegate(new MaskedEditors(this));
}

// Captions keeps its own copy of the dataset pointer so field() can check that the source model is
// still this dataset.
void StdGrid::setDataSet(TDDSet *set)
{
    m_set = set;
    m_captions->set = set;
    m_captions->setSourceModel(set);
    setModel(m_captions);
    // Filter editors are rebuilt only when their count no longer matches the columns, so a re-read
    // with the same fields leaves them in place.
    connect(m_captions, &QAbstractItemModel::modelReset, m_header, [this] {
        if (m_header->editorCount() != m_captions->columnCount())
            m_header->rebuildEditors();
        widenToContents();
    });
    connect(m_captions, &QAbstractItemModel::rowsInserted, this, &StdGrid::widenToContents);
    m_header->rebuildEditors();
}

// Keys are upper-cased, so "Name" and "NAME" share one caption. caption() returns the field name
// itself when none is set.
void StdGrid::setCaption(const QString &field, const QString &caption)
{
    m_captions->captions.insert(field.toUpper(), caption);
}

QString StdGrid::caption(const QString &field) const
{
    return m_captions->captions.value(field.toUpper(), field);
}

QString StdGrid::fieldAt(int column) const
{
    if (!m_set || column < 0 || column >= m_set->Fields().size())
        return {};
    return m_set->Fields().at(column).name;
}

int StdGrid::columnOf(const QString &field) const
{
    return m_set ? m_set->FieldIndex(field) : -1;
}

// Walks visual positions and maps each to its logical column, so the list follows the order the
// person dragged the columns into.
QList<GridColumn> StdGrid::shownColumns() const
{
    QList<GridColumn> out;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(column))
            continue;
        const QString field = fieldAt(column);
        if (!field.isEmpty())
            out << GridColumn { field, caption(field), m_header->sectionSize(column) };
    }
    return out;
}

// Hides every column, or shows all when the list is empty. It then unhides each named field and
// moves it to the next visual slot. With A at 0 and B at 1, ["B","A"] moves B to slot 0 and then A
// to slot 1. Unknown names take no slot.
void StdGrid::showColumns(const QStringList &fields)
{
    if (!m_set)
        return;
    const int n = int(m_set->Fields().size());
    for (int c = 0; c < n; ++c)
        setColumnHidden(c, !fields.isEmpty());
    int visual = 0;
    for (const QString &f : fields) {
        const int c = columnOf(f);
        if (c < 0)
            continue;
        setColumnHidden(c, false);
        m_header->moveSection(m_header->visualIndex(c), visual++);
    }
}

QString StdGrid::saveLayout() const
{
    return QString::fromLatin1(m_header->saveState().toBase64());
}

// Returns false for an empty text and when the header rejects the decoded state.
bool StdGrid::restoreLayout(const QString &layout)
{
    if (layout.isEmpty())
        return false;
    if (!m_header->restoreState(QByteArray::fromBase64(layout.toLatin1())))
        return false;
    widenToContents();
    return true;
}

void StdGrid::widenToContents()
{
    if (!model())
        return;
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        // sizeHintForColumn measures only the rows in sight. A title hint of 80, data of 120 and a
        // width of 100 give 120; a width of 150 stays.
        const int wanted = qMax(m_header->sectionSizeHint(c), sizeHintForColumn(c));
        if (columnWidth(c) < wanted)
            setColumnWidth(c, wanted);
    }
}

void StdGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    widenToContents();
}

// The empty text is drawn after the table so it lies over the blank viewport, centred and 8 pixels
// below the top, in the placeholder colour. This happens only when a model is set and it has no
// rows.
void StdGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!model() || model()->rowCount() > 0 || m_emptyText.isEmpty())
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(
        viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
}
