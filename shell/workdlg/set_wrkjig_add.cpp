// The set-up's add page: its buttons by the engine's modes.
#include "workdlg/set_wrkjig_add.h"

#include "string_table.h"

namespace {

constexpr UINT kTextAddWork = 1442, kTextAddJig = 1443, kTextAddChuck = 1444, kTextAddWorkFromFile = 29820;
// the grid and turning stocks are one stock a unit; a display-only stock comes from no work file
constexpr uint32_t kSingleStockModes = 0x0B, kFiveAxisGrid = 0x02, kDisplayOnly = 0x04;
using A = CSetWrkJigAdd;
#include "workdlg/set_wrkjig_add.txres.inc"

} // namespace

BOOL CSetWrkJigAdd::OnInitDialog()
{
    const BOOL shown = CTxFormDialog::OnInitDialog();
    ShowButtons();
    return shown;
}

void CSetWrkJigAdd::Offer(bool unitHasStock, bool machineModel)
{
    m_unitHasStock = unitHasStock;
    m_machineModel = machineModel;
    ShowButtons();
}

void CSetWrkJigAdd::ShowButtons()
{
    const bool oneStock = (m_modeFlags & kSingleStockModes) != 0;
    Control(kAddWork).visible = !oneStock || !m_unitHasStock;
    Control(kAddWorkFromFile).visible = !oneStock && !(m_modeFlags & kDisplayOnly);
    const bool holders = !(m_modeFlags & kFiveAxisGrid) || m_machineModel;
    Control(kAddJig).visible = holders;
    Control(kAddChuck).visible = holders;
}

void CSetWrkJigAdd::OnButton(UINT id)
{
    if (!m_add)
        return;
    switch (id) {
    case kAddWork: m_add(kItemWork, false); break;
    case kAddWorkFromFile: m_add(kItemWork, true); break;
    case kAddJig: m_add(kItemJig, false); break;
    case kAddChuck: m_add(kItemChuck, false); break;
    default: break;
    }
}
