/*
 * A read-only list of the CIN table ordered by room, fetched 100 rows per packet, with the record
 * commands hidden and grid editing switched off.
 */
#include "hotel/ui/TFCIN2.h"

#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"

#include <QPushButton>

TFCIN2::TFCIN2(TFSDM &sdm, QWidget *parent)
    : TFStdDao(sdm, parent), m_stays(&sdm.DB(), sdm.ui())
{
    setObjectName(QStringLiteral("FCIN2"));
    setWindowTitle(QStringLiteral("Oda Listesi"));
    m_stays.eTableName = QStringLiteral("CIN");
    m_stays.eOrder = QStringLiteral("ODANO");
    m_stays.ePacketRecords = 100;
    setDataSet(&m_stays);
    for (const char *name : {"NewRec", "EditRec", "DeleteRec", "SelectRec", "CloneRec"})
        button(QLatin1String(name))->hide();
}

void TFCIN2::FormShow()
{
    TFStdDao::FormShow();
    // Set after the base's FormShow has run, so the grid cannot be edited by typing or clicking.
    DBG()->setEditTriggers(QAbstractItemView::NoEditTriggers);
}
