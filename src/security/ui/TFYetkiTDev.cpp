/*
 * Builds the same rights screen as TFYetkiT on the TFStdDev base. The data set is again limited by
 * bindScreenRows to one form caption, and there is one list column for each right. The commands
 * are added with addCommand instead of search-bar buttons. Adding, giving or taking rights and the
 * cell-click toggle all go through RightsGrid, after a check of the matching form right.
 */
#include "security/ui/TFYetkiTDev.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "security/RightsMaintenance.h"
#include "security/ui/RightsGrid.h"

TFYetkiTDev::TFYetkiTDev(TFSDM &sdm, const QString &formCaption, QWidget *parent)
    : TFStdDev(sdm, parent), m_caption(formCaption)
{
    setObjectName(QStringLiteral("FYetkiTDev"));
    setWindowTitle(QStringLiteral("Yetki Tanımlama"));
    RightsMaintenance::bindScreenRows(tDBG(), formCaption);
    addColumn(QStringLiteral("KODU"), QStringLiteral("Kodu"));
    addColumn(QStringLiteral("FORM"), QStringLiteral("Form"));
    for (const QString &right : RightsMaintenance::rightColumns())
        addColumn(right, right.left(1) + right.mid(1).toLower());
    // The list title names the screen, so a caption of "Stok" gives "Stok Yetkileri".
    ListTitle = formCaption + QStringLiteral(" Yetkileri");

    addCommand(QStringLiteral("Kullanıcıları Ekle"), [this] { addUsers(); });
    addCommand(QStringLiteral("Grupları Ekle"), [this] { addGroups(); });
    addCommand(QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"), [this] { setAllRights(true); });
    addCommand(QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"), [this] { setAllRights(false); });
    addCommand(QStringLiteral("Kullanıcı Tanımları Formu"), [this] {
        if (openUsers)
            openUsers();
    });
    connect(DBG(), &QAbstractItemView::clicked, this, &TFYetkiTDev::toggle);
}

void TFYetkiTDev::addUsers()
{
    addMissing(false);
}

void TFYetkiTDev::addGroups()
{
    addMissing(true);
}

// Rows added and rights given or taken are this table's own adds and changes.
void TFYetkiTDev::addMissing(bool groups)
{
    if (!permits(&FormRights::add))
        return;
    // The list is refreshed only when RightsGrid reports that rows were added.
    if (RightsGrid::addMissing(sdm().sql(), sdm().messages(), tDBG(), m_caption, groups))
        RefreshList();
}

void TFYetkiTDev::setAllRights(bool on)
{
    if (!permits(&FormRights::change))
        return;
    RightsGrid::setAll(*DBG(), tDBG(), sdm().messages(), on);
}

void TFYetkiTDev::toggle(const QModelIndex &index)
{
    // Only the change right is checked before a click toggles a right.
    if (!permits(&FormRights::change))
        return;
    RightsGrid::toggle(*DBG(), tDBG(), sdm().messages(), index);
}
