// The point sources of the point entry.
#include "picks/point_menu_button.h"

#include <algorithm>

#include "string_table.h"
#include "workdlg/wcoord_select.h"
#include "workdlg/work_pos_select.h"

namespace {

#include "picks/point_menu_button.txres.inc"

} // namespace

CTxPointMenuButton::CTxPointMenuButton()
{
    // The command numbers double as string ids. Both lists are filled in the same order, so the
    // index of a menu text is also the index of its command in Choose.
    for (int command : {kZeroPoint, kWorkCoordinate, kStockPoint, kUndo, kRedo}) {
        m_commands.push_back(command);
        m_texts.push_back(TxLoadString(static_cast<UINT>(command)));
    }
}

bool CTxPointMenuButton::Choose(int index)
{
    if (index < 0 || index >= static_cast<int>(m_commands.size()))
        return false;
    const int command = m_commands[static_cast<size_t>(index)];
    // undo and redo are greyed while there is no step to take
    if ((command == kUndo && m_nStep == 0) || (command == kRedo && m_nStep + 1 >= m_history.size()))
        return false;
    // Only the choice is stored here; GetPoint carries it out.
    m_nLastCommand = command;
    return true;
}

void CTxPointMenuButton::InitUndo(const txpos& position, const txpos& rotation)
{
    m_history = {{position, rotation}};
    m_nStep = 0;
}

// Steps after the current one are dropped before the new one is added. With A, B, C recorded and
// two undos taken, pushing D leaves A, D with D current, and there is nothing left to redo.
void CTxPointMenuButton::PushUndo(const txpos& position, const txpos& rotation)
{
    if (!m_history.empty())
        m_history.resize(m_nStep + 1);
    m_history.push_back({position, rotation});
    m_nStep = m_history.size() - 1;
}

BOOL CTxPointMenuButton::Undo(txpos& position, txpos& rotation)
{
    // Step 0 is the starting state with nothing before it; on FALSE the caller's values are
    // untouched.
    if (m_nStep == 0 || m_history.empty())
        return FALSE;
    --m_nStep;
    position = m_history[m_nStep].position;
    rotation = m_history[m_nStep].rotation;
    return TRUE;
}

BOOL CTxPointMenuButton::Redo(txpos& position, txpos& rotation)
{
    // Adding 1 to m_nStep instead of subtracting from the size keeps the unsigned test right for
    // an empty history, where 0 + 1 >= 0 refuses the redo.
    if (m_nStep + 1 >= m_history.size())
        return FALSE;
    ++m_nStep;
    position = m_history[m_nStep].position;
    rotation = m_history[m_nStep].rotation;
    return TRUE;
}

// Runs the command last accepted by Choose. position must not be null; rotation may be. A
// cancelled chooser gives FALSE and leaves the history alone.
BOOL CTxPointMenuButton::GetPoint(txpos* position, txpos* rotation)
{
    txpos point{}, turn{};
    bool produced = false;
    switch (m_nLastCommand) {
    case kZeroPoint: produced = true; break;
    case kWorkCoordinate: {
        CWCoordSelect chooser;
        if (chooser.DoModal() == IDOK) {
            point = chooser.m_vPos;
            turn = chooser.m_vSecond;
            produced = true;
        }
        break;
    }
    case kStockPoint: {
        CWorkPosSelect chooser;
        chooser.m_label = PositionLabel();
        if (chooser.DoModal() == IDOK) {
            // This source sets no rotation, so the zero turn is what gets returned and recorded.
            point = chooser.m_result;
            produced = true;
        }
        break;
    }
    // Undo and redo return directly, since they only move within the history; reaching the push
    // below would cut off the steps still open to redo.
    case kUndo: return Undo(*position, rotation ? *rotation : turn);
    case kRedo: return Redo(*position, rotation ? *rotation : turn);
    default: break;
    }
    if (!produced)
        return FALSE;
    *position = point;
    if (rotation)
        *rotation = turn;
    // With no history yet, the first point produced becomes step 0 and cannot itself be undone.
    if (m_history.empty())
        InitUndo(point, turn);
    else
        PushUndo(point, turn);
    return TRUE;
}
