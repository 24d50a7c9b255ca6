/*
 * Shows the TELTARIFE table as a grid ordered by country and fetched 100 records at a time. Once
 * the base form has been shown, the tariff-number column is made read-only by giving it a delegate
 * that never creates an editor.
 */
#include "hotel/ui/TFTELTARIFE.h"

#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"

#include <QStyledItemDelegate>

namespace {

class NoEditor : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        // With no editor returned, cells in this column cannot be edited in place, while the other
        // columns keep the grid's default delegate.
        return nullptr;
    }
};

} // namespace

TFTELTARIFE::TFTELTARIFE(TFSDM &sdm, QWidget *parent)
    : TFStdDao(sdm, parent), m_tariffs(&sdm.DB(), sdm.ui())
{
    setObjectName(QStringLiteral("FTELTARIFE"));
    setWindowTitle(QStringLiteral("Tel Tarife"));
    m_tariffs.eTableName = QStringLiteral("TELTARIFE");
    m_tariffs.eOrder = QStringLiteral("ULKE");
    m_tariffs.ePacketRecords = 100;
    setDataSet(&m_tariffs);
    addColumn(QStringLiteral("TARIFEID"), QStringLiteral("No"), 50);
    addColumn(QStringLiteral("ULKE"), QStringLiteral("Ülke"), 160);
    addColumn(QStringLiteral("ULKEKODU"), QStringLiteral("Ülke Kodu"));
    addColumn(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"));
}

void TFTELTARIFE::FormShow()
{
    TFStdDao::FormShow();
    const int key = m_tariffs.FieldIndex(QStringLiteral("TARIFEID"));
    // FieldIndex is negative when the dataset has no such column, and then no delegate is
    // installed.
    if (key >= 0)
        DBG()->setItemDelegateForColumn(key, new NoEditor(DBG()));
}
