// The toolbars' menu buttons and sets: the layouts, panes and set-up buttons with their menus,
// each showing the entry chosen last, and which toolbars each of the two sets shows.
#include <algorithm>
#include <iterator>
#include <numeric>
#include <span>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "foundation/busy_flags.h"
#include "ncpanes/nc_stat_manager.h"
#include "panes/batch_wnd.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"
#include "recorder/work_recorder_wnd.h"

namespace {

// What the panes button's menu offers, in order.
constexpr UINT kPaneButtonMenu[] = {ID_VIEW_FILE_PANE,
                                    ID_VIEW_MESSAGE_PANE,
                                    ID_VIEW_TOOL_PANE,
                                    ID_VIEW_PROGRAM_NUMBER_PANE,
                                    ID_VIEW_BATCH_PANE,
                                    ID_VIEW_WORK_RECORDER_PANE,
                                    ID_VIEW_TOOL_PATH_PANE,
                                    ID_VIEW_MACHINE_MODEL_PANE,
                                    ID_VIEW_COORD_WATCH_PANE,
                                    ID_VIEW_PICK_PANE,
                                    ID_NC_PANE_FIRST,
                                    ID_NC_PANE_FIRST + 1,
                                    ID_NC_PANE_FIRST + 2,
                                    ID_NC_PANE_FIRST + 3,
                                    ID_NC_PANE_LAST};

// Which toolbars each set shows: the toolbar's id, shown in set 1, shown in set 2.
struct ToolBarSetRow {
    UINT id;
    bool first, second;
};
constexpr ToolBarSetRow kToolBarSets[] = {
    {129, true, false},  {128, true, false},  {477, true, false},   {476, true, false},   {602, true, false},
    {601, true, false},  {543, true, true},   {544, true, true},    {550, true, false},   {548, true, false},
    {555, true, false},  {553, true, false},  {654, false, false},  {653, false, false},  {635, true, false},
    {634, true, false},  {178, true, true},   {177, true, true},    {740, true, false},   {739, true, false},
    {2261, false, true}, {2262, false, true}, {2263, false, true},  {2264, false, true},  {2267, false, true},
    {2268, false, true},
};

// A menu text as a button shows it: without the key mark.
std::wstring buttonText(std::wstring text)
{
    std::erase(text, L'&');
    return text;
}

std::vector<CTxToolBarEx::MenuItem> menuOf(std::span<const UINT> ids)
{
    std::vector<CTxToolBarEx::MenuItem> items;
    for (UINT id : ids)
        items.push_back({id, FrameCommandText(id)});
    return items;
}

} // namespace

void CMainFrame::SetMenuButtonChoice(UINT button, UINT command)
{
    for (CTxToolBarEx& bar : m_wndToolBar) {
        const int index = bar.CommandToIndex(button);
        const auto* menu = index < 0 ? nullptr : bar.GetButtonMenu(button);
        if (!menu)
            continue;
        const auto item = std::find_if(menu->begin(), menu->end(), [command](const auto& entry) { return entry.id == command; });
        if (item != menu->end())
            bar.SetButtonText(index, buttonText(item->text).c_str());
    }
}

void CMainFrame::ReplaceSpecialButtons(CTxToolBarEx& bar)
{
    std::vector<UINT> layouts(ID_VIEW_LAYOUT_LAST - ID_VIEW_LAYOUT_FIRST + 1);
    std::iota(layouts.begin(), layouts.end(), ID_VIEW_LAYOUT_FIRST);
    bar.SetButtonMenu(ID_VIEW_LAYOUT_BUTTON, menuOf(layouts));
    std::vector<UINT> panes(std::begin(kPaneButtonMenu), std::end(kPaneButtonMenu));
    if (App().m_dwEdition & kEditionBrenmo)
        std::erase(panes, ID_VIEW_MACHINE_MODEL_PANE); // that edition has no machine model
    if (App().m_dwEdition & (kEditionPelmor | kEditionDravik))
        std::erase(panes, ID_VIEW_WORK_RECORDER_PANE); // these editions record no work
    bar.SetButtonMenu(ID_PANES_BUTTON, menuOf(panes));
    // the set-up button keeps the set-up's name whichever way of defining a stock is chosen
    constexpr UINT kDefineStock[] = {ID_WORK_SETUP, ID_WORK_FROM_IGES};
    if (const int index = bar.CommandToIndex(ID_WORK_SETUP_BUTTON); index >= 0) {
        bar.SetButtonMenu(ID_WORK_SETUP_BUTTON, menuOf(kDefineStock));
        bar.SetButtonText(index, buttonText(FrameCommandText(ID_WORK_SETUP)).c_str());
    }
    SetMenuButtonChoice(ID_VIEW_LAYOUT_BUTTON, LayoutChoice());
    SetMenuButtonChoice(ID_PANES_BUTTON, PanesChoice());
    ReplaceComboButtons(bar);
}

void CMainFrame::ShowToolBarSet(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_bChangingToolbars = TRUE;
    for (CTxToolBarEx& bar : m_wndToolBar) {
        const auto row = std::find_if(std::begin(kToolBarSets), std::end(kToolBarSets),
                                      [&bar](const ToolBarSetRow& r) { return r.id == bar.GetDlgCtrlID(); });
        if (bar.GetSafeHwnd() && row != std::end(kToolBarSets))
            bar.ShowPane(id == ID_TOOLBAR_SET_1 ? row->first : row->second);
    }
    m_bChangingToolbars = FALSE;
}
