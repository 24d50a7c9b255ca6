// Printing a screen's records through its own banded layouts: the catalogue "Rapor Seç".
#include "forms/ui/TFStdDev.h"

#include "data/TFSDM.h"
#include "forms/GridExport.h"
#include "forms/ui/StdGrid.h"
#include "reports/layout/LayoutFiles.h"
#include "reports/layout/LayoutRunSetup.h"
#include "reports/ui/TFRaporSec.h"
#include "security/FormPermissions.h"
#include "security/SystemPasswords.h"

#include <QDir>
#include <QItemSelectionModel>

#include <algorithm>

void TFStdDev::AYazdir()
{
    if (!permits(&FormRights::print))
        return;
    if (m_set.state() == TDDSet::dsEdit || m_set.state() == TDDSet::dsInsert) {
        AKaydet();
        if (m_set.state() != TDDSet::dsBrowse)
            return;
    }
    const QString folder = LayoutFiles::screenFolder(m_sdm.home(), objectName());
    if (!QDir().mkpath(folder))
        return m_sdm.messages().ShowError(folder + QStringLiteral(" klasörü oluşturulamadı"));

    FormPermissions permissions(m_sdm.sql(), m_sdm.params(), m_sdm.messages(), m_sdm.home(),
        [this] { return m_sdm.userLevel(); });
    SystemPasswords passwords(m_sdm.params(), m_sdm.messages());
    CatalogueRecords records;
    records.selectedRows = [this] {
        QList<int> rows;
        for (const QModelIndex &selected : m_grid->selectionModel()->selectedRows())
            rows << selected.row();
        if (rows.size() <= 1)
            rows = { m_set.RecNo() };
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    records.dataFor = [this](int row) {
        LayoutData data;
        if (!m_set.MoveTo(row))
            return data;
        ListReportRows record = currentRecordOf(m_set);
        data.bind(QStringLiteral("frDB"), layoutDatasetOf(record));
        // The detail of that record, as its page would show it.
        if (m_detail && ReopenDataSet(*m_detail)) {
            GridRows lines = GridRows::allFields(*m_detail);
            data.bind(QStringLiteral("frDB3"), layoutDatasetOf(lines));
        }
        // A screen's balance query, when it has one.
        if (auto *balance = findChild<TDDSet *>(QStringLiteral("QBAKIYE"));
            balance && balance->Active()) {
            GridRows rows = GridRows::allFields(*balance);
            data.bind(QStringLiteral("frDB4"), layoutDatasetOf(rows));
        }
        return data;
    };
    TFRaporSec catalogue(m_sdm, permissions, passwords, folder, records, this);
    catalogue.exec();
    // The detail back as the page in front wants it, the list on the current record.
    PCChange();
    selectCurrentRow();
    updateRecInfo();
}
