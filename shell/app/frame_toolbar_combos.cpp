// The frame's toolbar combos as the frame keeps them: their items from the frame's choices
// and the engine's viewpoints and works, the choice shown on every bar, the combo's items
// as a popup menu; and the buttons an edition keeps in its menus but not on its toolbars.
#include "app/main_frame.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_view.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "tx_edit.h"

namespace {

// A viewpoint entry is in use when its word is above this; its low bits give its place.
constexpr uint32_t kViewpointInUse = 0x0FFFFFFF;
// Both constants have one value: a word above it has at least one of the top four bits set.
// 0x10000002 is an entry in use at place 2, while 0x00000002 is not in use.
constexpr uint32_t kViewpointOrderMask = 0x0FFFFFFF;
// The engine's planes of the saved viewpoints start after the standard ones.
constexpr long kFirstViewpointPlane = 14;

std::wstring withoutAccessKey(std::wstring text)
{
    std::erase(text, L'&');
    return text;
}

// ---- the edition's hidden buttons ------------------------------------------------------

struct CommandRange {
    UINT first, last;
};
constexpr CommandRange kHiddenInBrenmo[] = {{32815, 32818}, {32906, 32907}};
constexpr CommandRange kHiddenInKestal[] = {{32815, 32817}};
constexpr CommandRange kHiddenInDravik[] = {{32815, 32816}, {32819, 32819}};
constexpr CommandRange kHiddenInQor[] = {{32815, 32817}, {32819, 32819}, {33209, 33209}};
constexpr CommandRange kHiddenInRx5[] = {{32815, 32817}, {32819, 32819}, {33123, 33124}, {33209, 33209}};
// Pelmor has no list of its own: alone it hides nothing.
constexpr std::pair<DWORD, std::span<const CommandRange>> kHiddenByEdition[] = {
    {kEditionBrenmo, kHiddenInBrenmo}, {kEditionKestal, kHiddenInKestal}, {kEditionDravik, kHiddenInDravik},
    {kEditionQor, kHiddenInQor},       {kEditionRx5, kHiddenInRx5}};
// Buttons no edition shows on a toolbar.
constexpr CommandRange kAlwaysHidden[] = {{32806, 32806}, {32809, 32809}, {32847, 32854}, {32909, 32910},
                                          {33122, 33122}, {33124, 33124}};

bool inRanges(std::span<const CommandRange> ranges, UINT id)
{
    return std::any_of(ranges.begin(), ranges.end(), [id](const CommandRange& r) { return id >= r.first && id <= r.last; });
}

// The button goes out of sight, and the separator after it with it.
void hideCommand(CTxToolBarEx& bar, UINT id)
{
    const int index = bar.CommandToIndex(id);
    if (index < 0)
        return;
    bar.HideButton(index);
    // Id 0 marks a separator. The count is tested first, since the last button has no neighbour,
    // and the lookup relies on the hidden button keeping its index.
    if (index + 1 < bar.GetCount() && bar.GetItemID(index + 1) == 0)
        bar.HideButton(index + 1);
}

// The editions whose views show one work at a time.
constexpr DWORD kWorkDisplayEditions = kEditionPelmor | kEditionQor | kEditionRx5;
constexpr int kMostWorks = 8;

} // namespace

// Takes the first created bar that carries the combo and returns the command picked from its menu,
// or 0 when no bar has the combo or its list is empty.
UINT CMainFrame::TrackComboMenu(UINT combo)
{
    const auto bar = std::find_if(std::begin(m_wndToolBar), std::end(m_wndToolBar), [combo](const CTxToolBarEx& b) {
        return b.GetSafeHwnd() && b.GetButtonCombo(combo);
    });
    if (bar == std::end(m_wndToolBar))
        return 0;
    // the combo's items are the commands their data words name, under the texts it shows
    TxPopupMenu menu;
    // This suits combos whose data words are command ids, such as the work combo; the viewpoint
    // combo stores engine entry indexes, which are not commands.
    for (const CTxToolBarEx::ComboItem& item : *bar->GetButtonCombo(combo))
        menu.commands.emplace_back(static_cast<UINT>(item.data), item.text);
    if (menu.commands.empty())
        return 0;
    return TxTrackPopupMenu(menu, -1, -1);
}

void CMainFrame::ChooseFromComboMenu(UINT combo)
{
    if (const UINT chosen = TrackComboMenu(combo))
        SendMessage(WM_COMMAND, chosen, 0);
}

void CMainFrame::SelectComboData(UINT combo, uintptr_t data)
{
    for (CTxToolBarEx& bar : m_wndToolBar)
        bar.SelectComboData(combo, data);
}


// Rebuilds one bar's list from the engine and tries to keep the entry given in value, where -1
// asks for none in particular.
void CMainFrame::FillViewpointCombo(CTxToolBarEx& bar, long value)
{
    if (!bar.GetButtonCombo(ID_VIEWPOINT_COMBO))
        return;
    std::vector<CTxToolBarEx::ComboItem> items;
    m_lViewpoint = value;
    auto names = std::make_unique<tagGUIPstInfoNames>();
    if (guiGetPstInfoName(names.get()) >= 0) {
        // the entries in the order of their place numbers, up to the first place without one
        const auto& entries = names->entries;
        for (uint32_t place = 0;; ++place) {
            // Places have to run on from 0: with entries at 0, 1 and 3 the list ends after 1. If
            // two entries share a place, the first in the array is taken.
            const auto entry = std::find_if(std::begin(entries), std::end(entries), [place](const auto& e) {
                const auto word = static_cast<uint32_t>(e.flags);
                return word > kViewpointInUse && (word & kViewpointOrderMask) == place;
            });
            if (entry == std::end(entries))
                break;
            // The search stops at the array's end, so a name that fills it without a terminating
            // zero is not read beyond it.
            const size_t length = std::find(std::begin(entry->name), std::end(entry->name), L'\0') - std::begin(entry->name);
            // The data word is the entry's index in the engine's array, not its place;
            // ShowViewpoint selects by the same index.
            items.push_back({std::wstring(entry->name, length), static_cast<uintptr_t>(entry - std::begin(entries))});
        }
    }
    int selection = -1;
    if (items.empty()) {
        m_lViewpoint = -1;
    } else {
        // An entry that is gone, or -1, falls back to the first item, and m_lViewpoint follows so
        // that it matches what the combo shows.
        const auto current = std::find_if(items.begin(), items.end(), [this](const auto& item) {
            return m_lViewpoint >= 0 && item.data == static_cast<uintptr_t>(m_lViewpoint);
        });
        if (current == items.end())
            m_lViewpoint = static_cast<long>(items.front().data);
        selection = current == items.end() ? 0 : static_cast<int>(current - items.begin());
    }
    bar.SetButtonCombo(ID_VIEWPOINT_COMBO, std::move(items), selection);
}

void CMainFrame::RefreshViewpointCombos()
{
    for (CTxToolBarEx& bar : m_wndToolBar) {
        const auto* items = bar.GetButtonCombo(ID_VIEWPOINT_COMBO);
        if (!bar.GetSafeHwnd() || !items)
            continue;
        // The shown entry is read before the refill replaces the items it is looked up in, so a
        // bar keeps its own choice where that still exists.
        const int shown = bar.GetComboSelection(ID_VIEWPOINT_COMBO);
        FillViewpointCombo(bar, shown >= 0 ? static_cast<long>((*items)[static_cast<size_t>(shown)].data) : -1);
    }
}


void CMainFrame::ShowViewpoint(long entry)
{
    m_lViewpoint = entry;
    SelectComboData(ID_VIEWPOINT_COMBO, static_cast<uintptr_t>(entry));
    for (const auto& view : m_views)
        if (view->m_lViewNo == m_lActiveViewNo) {
            // Entry 2 becomes plane 16. The choice is passed to the combos of all bars, but the
            // plane changes only in the active view.
            view->SetPlane(entry + kFirstViewpointPlane);
            break;
        }
}


// ---- hidden buttons --------------------------------------------------------------------

void CMainFrame::HideButtonForMode(CTxToolBarEx& bar, UINT id, bool modeFlag)
{
    if (!modeFlag) {
        if (inRanges(kAlwaysHidden, id))
            hideCommand(bar, id);
        return;
    }
    for (const auto& [bit, ranges] : kHiddenByEdition)
        if (App().m_dwEdition & bit) {
            if (inRanges(ranges, id))
                hideCommand(bar, id);
            // The first edition found in table order settles it, even if the id is not in its
            // list: Brenmo set together with Rx5 follows Brenmo's list alone.
            return;
        }
}

// Chooses by the bar's control id which commands to hide; a bar with another id is left as it is,
// and hideCommand passes over commands the bar lacks.
void CMainFrame::HideModeButtons(CTxToolBarEx& bar)
{
    const DWORD edition = App().m_dwEdition;
    const auto any = [edition](DWORD bits) { return (edition & bits) != 0; };
    switch (bar.GetDlgCtrlID()) {
    case 128:
    case 129:
        if (any(kEditionBrenmo)) {
            hideCommand(bar, 32906);
            hideCommand(bar, 32907);
        }
        hideCommand(bar, 32806);
        hideCommand(bar, 32809);
        // Each of the five edition lists starts at 32815, so this button goes for any of those
        // editions and stays for the others.
        HideButtonForMode(bar, 32815, true);
        if (any(0x3B))
            hideCommand(bar, 32816);
        if (!any(kEditionBrenmo | kEditionKestal)) {
            if (any(0x38))
                hideCommand(bar, 32819);
            // The Dravik bit keeps 32817 on the bar even beside the bits tested here; with Brenmo
            // or Kestal set, the branch below hides it regardless.
            if (any(0x30) && !any(kEditionDravik))
                hideCommand(bar, 32817);
        } else {
            hideCommand(bar, 32817);
        }
        if (any(kEditionBrenmo))
            hideCommand(bar, 32818);
        if (any(kEditionRx5) && !any(0x1B))
            hideCommand(bar, 33123);
        hideCommand(bar, 33122);
        hideCommand(bar, 33124);
        break;
    case 476:
    case 477:
        for (UINT id = 32847; id <= 32854; ++id)
            hideCommand(bar, id);
        break;
    case 548:
    case 550:
        if (!any(0x0B) && any(0x30))
            hideCommand(bar, 33209);
        break;
    case 739:
    case 740:
        hideCommand(bar, 32910);
        hideCommand(bar, 32909);
        break;
    default: break;
    }
}

// ---- the combos put on the bars --------------------------------------------------------

void CMainFrame::ReplaceComboButtons(CTxToolBarEx& bar)
{
    if (bar.CommandToIndex(ID_BREAK_POINT_COMBO) >= 0) {
        std::vector<CTxToolBarEx::ComboItem> items;
        for (UINT id = ID_BREAK_POINT_FIRST; id <= ID_BREAK_POINT_LAST; ++id)
            items.push_back({withoutAccessKey(FrameCommandText(id)), id});
        // A stored 0 means no choice yet and shows the first mode. Items are added in id order, so
        // the distance from the first id is the index: the first id plus 2 selects item 2.
        const UINT current = m_nBreakPointCommand ? m_nBreakPointCommand : ID_BREAK_POINT_FIRST;
        bar.SetButtonCombo(ID_BREAK_POINT_COMBO, std::move(items), static_cast<int>(current - ID_BREAK_POINT_FIRST));
    }
    if (bar.CommandToIndex(ID_MACRO_TRACE_COMBO) >= 0) {
        std::vector<CTxToolBarEx::ComboItem> items;
        for (UINT id = ID_MACRO_TRACE_LEVEL_FIRST; id <= ID_MACRO_TRACE_LEVEL_LAST; ++id)
            items.push_back({withoutAccessKey(FrameCommandText(id)), id});
        bar.SetButtonCombo(ID_MACRO_TRACE_COMBO, std::move(items), static_cast<int>(m_macroTrace.levelCommand - ID_MACRO_TRACE_LEVEL_FIRST));
    }
    if (bar.CommandToIndex(ID_ROTATE_STEP_COMBO) >= 0) {
        std::vector<CTxToolBarEx::ComboItem> items;
        // kRotateStepDegrees needs an entry for each id in this range, in the same order.
        for (UINT id = ID_ROTATE_STEP_FIRST; id <= ID_ROTATE_STEP_LAST; ++id)
            items.push_back({std::to_wstring(kRotateStepDegrees[id - ID_ROTATE_STEP_FIRST]), id});
        bar.SetButtonCombo(ID_ROTATE_STEP_COMBO, std::move(items), static_cast<int>(m_nRotateStepChoice - ID_ROTATE_STEP_FIRST));
    }
    if (bar.CommandToIndex(ID_VIEWPOINT_COMBO) >= 0) {
        // The empty combo has to come first: FillViewpointCombo returns at once on a bar without
        // one, and so does FillWorkCombo below.
        bar.SetButtonCombo(ID_VIEWPOINT_COMBO, {}, -1);
        FillViewpointCombo(bar, -1);
    }
    if (bar.CommandToIndex(ID_WORK_COMBO) >= 0) {
        bar.SetButtonCombo(ID_WORK_COMBO, {}, -1);
        FillWorkCombo(bar);
    }
}


void CMainFrame::FillWorkCombo(CTxToolBarEx& bar)
{
    // An edition word of 0 fills the list as well; any other needs one of the work-display bits,
    // or the combo stays as it was.
    if (!bar.GetButtonCombo(ID_WORK_COMBO) || (App().m_dwEdition && !(App().m_dwEdition & kWorkDisplayEditions)))
        return;
    std::vector<CTxToolBarEx::ComboItem> items;
    items.push_back({withoutAccessKey(FrameCommandText(ID_WORK_SHOW_ALL)), ID_WORK_SHOW_ALL});
    auto unit = std::make_unique<tagGUIPackParams>();
    guiGetWUDParamsWJ(0, unit.get());
    // Only work unit 0 is listed. A count of 11 is cut to 8 and a negative one becomes 0, which
    // keeps the loop inside the array.
    const long count = std::clamp<long>(GuiWorkUnit{*unit}.works(), 0, kMostWorks);
    std::array<tagWrkJigInterface, kMostWorks> works{};
    if (count > 0 && guiGetWorkParamsWJ(0, kMostWorks, works.data()) >= 0)
        for (long i = 0; i < count; ++i) {
            const tagWrkJigInterface& work = works[static_cast<size_t>(i)];
            const std::wstring name(work.name, wcsnlen(work.name, kWrkNameChars));
            // Numbers are shown from 1 while the commands count from 0: id 0 reads "1 : name" and
            // carries ID_WORK_SHOW_FIRST.
            items.push_back({std::to_wstring(work.id + 1) + L" : " + name, ID_WORK_SHOW_FIRST + static_cast<UINT>(work.id)});
        }
    const auto chosen = std::find_if(items.begin(), items.end(),
                                     [this](const auto& item) { return item.data == m_nMenuButtonChoice; });
    if (chosen == items.end())
        m_nMenuButtonChoice = ID_WORK_SHOW_ALL;
    bar.SetButtonCombo(ID_WORK_COMBO, std::move(items), chosen == items.end() ? 0 : static_cast<int>(chosen - items.begin()));
}

void CMainFrame::RefreshWorkCombos()
{
    bool refilled = false;
    for (CTxToolBarEx& bar : m_wndToolBar)
        if (bar.GetSafeHwnd() && bar.GetButtonCombo(ID_WORK_COMBO)) {
            FillWorkCombo(bar);
            refilled = true;
        }
    if (!refilled)
        return;
    long works = 0;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    // Shown-work ids count from 0, so with 2 works a view left on 2 or higher is set to -1, which
    // shows all.
    for (const auto& view : m_views)
        if (view->m_lViewNo >= 0 && guiGetShowWorkID(view->m_lViewNo) >= works)
            guiSetShowWorkID(view->m_lViewNo, -1);
}

void CMainFrame::ShowWork(UINT command, bool inCombos)
{
    m_nMenuButtonChoice = command;
    if (inCombos)
        SelectComboData(ID_WORK_COMBO, command);
    ApplyWorkDisplay();
}

void CMainFrame::ApplyWorkDisplay()
{
    // Showing all is -1 to the engine; ID_WORK_SHOW_FIRST + 2 gives index 2.
    const long index = m_nMenuButtonChoice == ID_WORK_SHOW_ALL ? -1 : static_cast<long>(m_nMenuButtonChoice - ID_WORK_SHOW_FIRST);
    for (const auto& view : m_views)
        if (view->m_lViewNo >= 0 && view->m_lViewNo == m_lActiveViewNo) {
            guiSetShowWorkID(view->m_lViewNo, index);
            guiDrawTxView(view->m_lViewNo);
            break;
        }
}

