// The rights of the standard-grid screens: read once as the screen shows, then asked by every
// command itself, so that a key, a double-click or a direct call cannot do what a disabled
// button may not.
#include "forms/ui/TFStdDao.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "security/FormPermissions.h"

#include <QPushButton>

namespace {

FormPermissions permissionsOf(TFSDM &sdm)
{
    return FormPermissions(sdm.sql(), sdm.params(), sdm.messages(), sdm.home(),
        [&sdm] { return sdm.userLevel(); });
}

bool editing(const TDDSet *set)
{
    return set && (set->state() == TDDSet::dsEdit || set->state() == TDDSet::dsInsert);
}

// The row a permitted command has just added (new, cloned) is typed in like a record page.
bool isNewRow(const TDDSet *set, int row)
{
    return set && set->state() == TDDSet::dsInsert && row == set->RecNo();
}

} // namespace

void TFStdDao::applyRights(const FormRights &rights)
{
    m_rights = rights;
    m_rightsGiven = true;
    enableByRights();
}

void TFStdDao::applyPermissions()
{
    if (!m_rightsGiven)
        m_rights = permissionsOf(m_sdm)
                       .ApplyFormRights(m_sdm.login().groupCode, windowTitle())
                       .value_or(FormRights::all());
    // An opener may have put the record into edit or insert (a record to pick, a new one);
    // without the right to that, it is only shown.
    if (m_set
        && ((m_set->state() == TDDSet::dsEdit && !m_rights.change)
            || (m_set->state() == TDDSet::dsInsert && !m_rights.add)))
        m_set->Cancel();
    enableByRights();
    m_grid->setEditGate([this](int row) { return m_rights.change || isNewRow(m_set, row); });
    m_detailGrid->setEditGate(
        [this](int row) { return m_rights.change || isNewRow(m_detail, row); });
    // Lines are part of the record being written, which a permitted command opened.
    m_lineGrid->setEditGate([this](int) { return editing(m_set); });
}

void TFStdDao::enableByRights()
{
    const struct
    {
        const char *button;
        bool FormRights::*right;
    } gates[] = {
        {"NewRec", &FormRights::add}, {"EditRec", &FormRights::change},
        {"DeleteRec", &FormRights::remove}, {"SelectRec", &FormRights::pick},
        {"CloneRec", &FormRights::clone}, {"PrintRec", &FormRights::print},
        {"Report", &FormRights::report}, {"BtnDetay", &FormRights::detail},
        // The detail's rows and the record page follow the screen's rights.
        {"BtnAdd", &FormRights::add}, {"BitBtn3", &FormRights::change},
        {"BitBtn4", &FormRights::remove}, {"BitBtn5", &FormRights::pick},
        {"BitBtn6", &FormRights::clone}, {"BitBtn7", &FormRights::print},
        {"BitBtn8", &FormRights::report}, {"BitBtn10", &FormRights::add},
        {"KYaz", &FormRights::print},
    };
    // Only switched off: a screen may keep a button off for reasons of its own.
    for (const auto &g : gates)
        if (!(m_rights.*g.right))
            m_buttons.value(QLatin1String(g.button))->setEnabled(false);
}

bool TFStdDao::permits(bool FormRights::*right)
{
    if (m_rights.*right)
        return true;
    permissionsOf(m_sdm).refuseCommand();
    return false;
}
