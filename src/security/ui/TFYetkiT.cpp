/*
 * Builds a rights screen on the standard grid over the USERD rows that bindScreenRows picks for
 * one form caption, with one column for each right. Its commands are buttons added to the search
 * bar. Each one hands the grid, the data set and the messages to RightsGrid, which also serves
 * TFYetkiTDev. A click on any cell of the grid goes to toggle.
 */
#include "security/ui/TFYetkiT.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "security/RightsMaintenance.h"
#include "security/ui/RightsGrid.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>

TFYetkiT::TFYetkiT(TFSDM &sdm, const QString &formCaption, QWidget *parent)
    : TFStdAdo(sdm, parent), m_caption(formCaption)
{
    setObjectName(QStringLiteral("FYetkiT"));
    setWindowTitle(QStringLiteral("Yetki Tanımlama"));
    RightsMaintenance::bindScreenRows(tDBG(), formCaption);
    addColumn(QStringLiteral("KODU"), QStringLiteral("Kodu"));
    addColumn(QStringLiteral("FORM"), QStringLiteral("Form"), 160);
    // Captions keep the first letter and lower the rest, so a right column EKLE shows as "Ekle",
    // 50 pixels wide.
    for (const QString &right : RightsMaintenance::rightColumns())
        addColumn(right, right.left(1) + right.mid(1).toLower(), 50);

    const struct
    {
        const char *caption;
        std::function<void()> run;
    } commands[] = {
        {"Kullanıcıları Ekle", [this] { addUsers(); }},
        {"Grupları Ekle", [this] { addGroups(); }},
        {"Kullanıcıya Tüm Yetkileri Ver", [this] { setAllRights(true); }},
        {"Kullanıcıdan Tüm Yetkileri Al", [this] { setAllRights(false); }},
        {"Kullanıcı Tanımları Formu", [this] {
             // openUsers is empty until the opener sets it, and calling an empty std::function
             // would throw.
             if (openUsers)
                 openUsers();
         }},
    };
    for (const auto &c : commands) {
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        // Without this, a button could become the dialog's default and fire a command when Enter
        // is pressed in the search field.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, c.run);
        searchBar()->addWidget(b);
    }
    connect(DBG(), &QAbstractItemView::clicked, this, &TFYetkiT::toggle);
}

// Rows added and rights given or taken are this table's own adds and changes.
void TFYetkiT::addMissing(bool groups)
{
    if (!permits(&FormRights::add))
        return;
    // addMissing returns true only when it added rows, and only then is the list refreshed; a
    // failed refresh is shown through showFailure.
    if (RightsGrid::addMissing(sdm().sql(), sdm().messages(), tDBG(), m_caption, groups))
        showFailure(RefreshList());
}

void TFYetkiT::setAllRights(bool on)
{
    if (!permits(&FormRights::change))
        return;
    RightsGrid::setAll(*DBG(), tDBG(), sdm().messages(), on);
}

void TFYetkiT::toggle(const QModelIndex &index)
{
    // A click changes a right only when the user may change records and the EditRec button is
    // enabled at that moment.
    if (!permits(&FormRights::change) || !button(QStringLiteral("EditRec"))->isEnabled())
        return;
    RightsGrid::toggle(*DBG(), tDBG(), sdm().messages(), index);
}
