// The toolbar combos' commands: a choice in the combo itself takes its item; the combo's
// command from a key or a menu entry offers its items as a popup menu instead.
#include "toolbars/toolbar_combo_commands.h"

#include <algorithm>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "foundation/busy_flags.h"
#include "toolbar_ex.h"

namespace {

// The saved viewpoints' popup menu offers the combo's first ten.
constexpr UINT ID_VIEWPOINT_MENU_FIRST = 33143, ID_VIEWPOINT_MENU_LAST = 33152;
// Both ends belong to the range, so 33152 - 33143 + 1 = 10. The limit keeps the popup's ids inside
// the range that Commands() routes to OnViewpointMenu.
constexpr size_t kViewpointMenuEntries = ID_VIEWPOINT_MENU_LAST - ID_VIEWPOINT_MENU_FIRST + 1;

// The combo the user is choosing in, on whichever bar holds it.
CTxToolBarEx* choosingBar(std::span<CTxToolBarEx> bars, UINT combo)
{
    // The handlers take null to mean that the command came from a key or a menu, and offer a popup
    // instead.
    for (CTxToolBarEx& bar : bars)
        if (bar.IsComboChoosing(combo))
            return &bar;
    return nullptr;
}

// The saved viewpoints of the first bar that holds their combo; null when none does.
const std::vector<CTxToolBarEx::ComboItem>* viewpointItems(std::span<CTxToolBarEx> bars)
{
    // Bars without a window are passed over. The result points at the bar's own items, so use it
    // at once and don't store it.
    for (CTxToolBarEx& bar : bars)
        if (bar.GetSafeHwnd())
            if (const auto* items = bar.GetButtonCombo(ID_VIEWPOINT_COMBO))
                return items;
    return nullptr;
}

} // namespace

// ---- break-point mode ------------------------------------------------------------------

void CToolBarComboCommands::OnBreakPointCombo()
{
    // Stands before both paths, so this flag stops a choice in the combo as well as the popup.
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // from a menu or a key rather than the combo itself: its items to choose from
    if (CTxToolBarEx* bar = choosingBar(m_core.ToolBars(), ID_BREAK_POINT_COMBO)) {
        const auto& items = *bar->GetButtonCombo(ID_BREAK_POINT_COMBO);
        const int chosen = bar->GetComboSelection(ID_BREAK_POINT_COMBO);
        // The item's data names the mode, not its place in the list, so the items can be reordered
        // freely.
        m_core.SelectBreakPointMode(static_cast<UINT>(items[static_cast<size_t>(chosen)].data));
    } else {
        m_core.ChooseFromComboMenu(ID_BREAK_POINT_COMBO);
    }
}

void CToolBarComboCommands::OnUpdateBreakPointCombo(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    // The comparisons ask whether a flag above bit 15 is set: 0x10000 greys the combo, 0x8000 does
    // not. A new flag's position therefore decides whether it blocks these commands.
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && app.UiViewFlags <= 0xFFFF && !app.m_dwBatchMode);
}

// ---- trace level -----------------------------------------------------------------------

void CToolBarComboCommands::OnMacroTraceCombo()
{
    if (CTxToolBarEx* bar = choosingBar(m_core.ToolBars(), ID_MACRO_TRACE_COMBO)) {
        const int chosen = bar->GetComboSelection(ID_MACRO_TRACE_COMBO);
        // A negative selection means that no item is chosen; it must be caught before the cast to
        // size_t makes it a huge index. The item's data is a command id, passed on to the command
        // groups as if that command had been given itself.
        if (chosen >= 0)
            m_core.CommandGroupsTake(static_cast<UINT>((*bar->GetButtonCombo(ID_MACRO_TRACE_COMBO))[static_cast<size_t>(chosen)].data),
                              CN_COMMAND, nullptr);
    } else {
        m_core.ChooseFromComboMenu(ID_MACRO_TRACE_COMBO);
    }
}

void CToolBarComboCommands::OnUpdateMacroTraceCombo(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    // Besides the general flags, the trace state has to be 0 for the level to be changed.
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && app.UiViewFlags <= 0xFFFF && !app.m_dwBatchMode && m_core.MacroTrace().state == 0);
}

// ---- turn step -------------------------------------------------------------------------

void CToolBarComboCommands::OnRotateStepCombo()
{
    if (CTxToolBarEx* bar = choosingBar(m_core.ToolBars(), ID_ROTATE_STEP_COMBO)) {
        const auto& items = *bar->GetButtonCombo(ID_ROTATE_STEP_COMBO);
        const int chosen = bar->GetComboSelection(ID_ROTATE_STEP_COMBO);
        m_core.SelectRotateStep(static_cast<UINT>(items[static_cast<size_t>(chosen)].data));
    } else {
        m_core.ChooseFromComboMenu(ID_ROTATE_STEP_COMBO);
    }
}

// Depends on the continuous run alone; other busy flags, view flags and batch mode leave the turn
// step available.
void CToolBarComboCommands::OnUpdateRotateStepCombo(CCmdUI* cmdUI) { cmdUI->Enable(!(App().UiBusyFlags & kBusyContinuousRun)); }

// ---- saved viewpoints ------------------------------------------------------------------

void CToolBarComboCommands::OnViewpointCombo()
{
    if (CTxToolBarEx* bar = choosingBar(m_core.ToolBars(), ID_VIEWPOINT_COMBO)) {
        const auto& items = *bar->GetButtonCombo(ID_VIEWPOINT_COMBO);
        // The data is what ShowViewpoint expects, not the position; OnViewpointMenu passes the
        // same value.
        m_core.ShowViewpoint(static_cast<long>(items[static_cast<size_t>(bar->GetComboSelection(ID_VIEWPOINT_COMBO))].data));
        return;
    }
    // from the menu: the first viewpoints of the combo as a popup menu
    const std::vector<CTxToolBarEx::ComboItem>* items = viewpointItems(m_core.ToolBars());
    // Null means that no bar holds the combo; a combo without entries gets past this and is caught
    // by the empty menu below.
    if (!items)
        return;
    TxPopupMenu menu;
    // The id encodes the position: item 0 gets 33143 and item 9 gets 33152. OnViewpointMenu
    // subtracts the same base, so the two must change together.
    for (size_t i = 0; i < std::min(items->size(), kViewpointMenuEntries); ++i)
        menu.commands.emplace_back(ID_VIEWPOINT_MENU_FIRST + static_cast<UINT>(i), (*items)[i].text);
    if (menu.commands.empty())
        return;
    // Zero means nothing was picked. A choice goes to the frame as an ordinary WM_COMMAND, so it
    // arrives at OnViewpointMenu like any command of that range.
    if (const UINT chosen = TxTrackPopupMenu(menu, -1, -1))
        m_core.FrameWindow().SendMessage(WM_COMMAND, chosen, 0);
}

void CToolBarComboCommands::OnViewpointMenu(UINT id)
{
    const std::vector<CTxToolBarEx::ComboItem>* items = viewpointItems(m_core.ToolBars());
    // The id only says which place was meant, so the list is looked up anew and the place checked:
    // with four viewpoints, 33150 gives place 7 and does nothing. An id below the range would wrap
    // to a large number and fail the same check.
    const size_t place = id - ID_VIEWPOINT_MENU_FIRST;
    if (items && place < items->size())
        m_core.ShowViewpoint(static_cast<long>((*items)[place].data));
}

// Serves the combo and the ten menu entries alike, so both grey together while the view is locked.
void CToolBarComboCommands::OnUpdateViewpointCombo(CCmdUI* cmdUI) { cmdUI->Enable(!(App().UiViewFlags & kViewLocked)); }

// ---- the work a view shows ---------------------------------------------------------------

namespace {

// The editions whose views show one work at a time.
bool hasWorkDisplay(DWORD edition) { return edition == 0 || (edition & (kEditionPelmor | kEditionQor | kEditionRx5)) != 0; }

} // namespace

// Handles a choice in the combo, or offers the popup when no bar has a choice under way. The flag
// given to ShowWork is false here and true in OnWorkDisplay, which keeps the two sources apart.
void CToolBarComboCommands::OnWorkCombo()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CTxToolBarEx* bar = choosingBar(m_core.ToolBars(), ID_WORK_COMBO);
    if (!bar) {
        m_core.ChooseFromComboMenu(ID_WORK_COMBO);
        return;
    }
    const int shown = bar->GetComboSelection(ID_WORK_COMBO);
    // Nothing is selected, so there is no item whose data could be shown.
    if (shown < 0)
        return;
    m_core.ShowWork(static_cast<UINT>((*bar->GetButtonCombo(ID_WORK_COMBO))[static_cast<size_t>(shown)].data), false);
}

void CToolBarComboCommands::OnUpdateWorkCombo(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && app.UiViewFlags <= 0xFFFF && !app.m_dwBatchMode &&
                  hasWorkDisplay(app.m_dwEdition));
}

// The command id itself names the work, so the ids of this range and the data of the combo's items
// must share one set of values: ShowWork receives both.
void CToolBarComboCommands::OnWorkDisplay(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_core.ShowWork(id, true);
}

void CToolBarComboCommands::OnUpdateWorkDisplay(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    // Called for each id of the range; the comparison leaves the mark on the one work now shown.
    cmdUI->SetCheck(cmdUI->m_nID == m_core.WorkShown() ? 1 : 0);
    // Less strict on view flags than the combo, as only the top bit counts: 0x10000 greys the
    // combo but not these commands. The editions differ too, since kEditionPelmor alone enables
    // the combo and not these.
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & 0x80000000) && !app.m_dwBatchMode &&
                  (app.m_dwEdition == 0 || (app.m_dwEdition & (kEditionQor | kEditionRx5)) != 0));
}

std::span<const TxMsgMapEntry> CToolBarComboCommands::Commands()
{
    using F = CToolBarComboCommands;
    // Static, because the returned span only points at the table and must stay valid after the
    // call. A handler is reached through its entry here, so a new command needs one for the action
    // and one for its update.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnBreakPointCombo>(ID_BREAK_POINT_COMBO),
        msgmap::OnUpdate<&F::OnUpdateBreakPointCombo>(ID_BREAK_POINT_COMBO),
        msgmap::OnCommand<&F::OnRotateStepCombo>(ID_ROTATE_STEP_COMBO),
        msgmap::OnUpdate<&F::OnUpdateRotateStepCombo>(ID_ROTATE_STEP_COMBO),
        msgmap::OnCommand<&F::OnViewpointCombo>(ID_VIEWPOINT_COMBO),
        msgmap::OnCommand<&F::OnWorkCombo>(ID_WORK_COMBO),
        msgmap::OnUpdate<&F::OnUpdateWorkCombo>(ID_WORK_COMBO),
        msgmap::OnCommandRange<&F::OnWorkDisplay>(ID_WORK_SHOW_ALL, ID_WORK_SHOW_LAST),
        msgmap::OnUpdateRange<&F::OnUpdateWorkDisplay>(ID_WORK_SHOW_ALL, ID_WORK_SHOW_LAST),
        msgmap::OnUpdate<&F::OnUpdateViewpointCombo>(ID_VIEWPOINT_COMBO),
        msgmap::OnCommandRange<&F::OnViewpointMenu>(ID_VIEWPOINT_MENU_FIRST, ID_VIEWPOINT_MENU_LAST),
        msgmap::OnUpdateRange<&F::OnUpdateViewpointCombo>(ID_VIEWPOINT_MENU_FIRST, ID_VIEWPOINT_MENU_LAST),
        msgmap::OnCommand<&F::OnMacroTraceCombo>(ID_MACRO_TRACE_COMBO),
        msgmap::OnUpdate<&F::OnUpdateMacroTraceCombo>(ID_MACRO_TRACE_COMBO),
    };
    return kCommands;
}
