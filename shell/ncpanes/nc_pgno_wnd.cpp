// The program-number pane: per channel the programs the store knows, from which the user shows
// a program and marks where the channel's run starts.
#include "ncpanes/nc_pgno_wnd.h"

#include <vector>

#include "foundation/shell_status.h"
#include "tx_edit.h"
#include "gui_engine.h"
#include "nc_data.h"
#include "ncpanes/nc_pane_host.h"
#include "ncpanes/nc_strings.h"

namespace {

// Shows one root per channel with its programs below, and rebuilds a channel from the store
// instead of patching single items. The store's start program decides which item gets the start
// image, and that image in turn decides what ToggleStartProgram does. Rebuilding deletes items, so
// handles kept across it are dead and programs are found again by name. The pane's commands pass a
// busy check and then act on the selected item.
CNcDataManager& store() { return CNcDataManager::GetInstance(); }

std::wstring rootText(int channel) { return L"CH " + std::to_wstring(channel + 1); }

} // namespace

HTREEITEM CNcPgnoTreeCtrl::GetRoot(int channel) const
{
    return channel >= 0 && channel < kChannels ? m_roots[static_cast<size_t>(channel)] : nullptr;
}

int CNcPgnoTreeCtrl::GetItemChannel(HTREEITEM item) const
{
    if (!item)
        return kShellNoIndex;
    // The tree has two levels, so an item without a parent is itself a root. Roots therefore yield
    // their channel too.
    const HTREEITEM root = GetParentItem(item) ? GetParentItem(item) : item;
    for (int channel = 0; channel < kChannels; ++channel)
        if (m_roots[static_cast<size_t>(channel)] == root)
            return channel;
    return kShellNoIndex;
}

// Compares the displayed text and returns the first match. A nameless program is displayed as
// "ERROR" and can be found only under that text.
HTREEITEM CNcPgnoTreeCtrl::FindProgram(int channel, const std::wstring& name) const
{
    for (HTREEITEM item = GetChildItem(GetRoot(channel)); item; item = GetNextSiblingItem(item))
        if (GetItemText(item) == name)
            return item;
    return nullptr;
}

HTREEITEM CNcPgnoTreeCtrl::ItemAtLine(int line) const
{
    for (HTREEITEM root = GetRootItem(); root && line >= 0; root = GetNextSiblingItem(root)) {
        if (line-- == 0)
            return root;
        for (HTREEITEM item = GetChildItem(root); item; item = GetNextSiblingItem(item))
            if (line-- == 0)
                return item;
    }
    return nullptr;
}

void CNcPgnoTreeCtrl::RebuildTree(int channel)
{
    if (channel >= kChannels)
        return;
    const long engineChannels = guiGetChCount();
    // A channel the engine does not have still passes through RebuildChannel, which then only
    // removes its old root. With two engine channels, index 2 ends up without one.
    for (int ch = 0; ch < kChannels; ++ch)
        if (channel == -1 || channel == ch)
            RebuildChannel(ch, channel == -1 ? ch < engineChannels : ch < engineChannels);
}

void CNcPgnoTreeCtrl::RebuildChannel(int channel, bool makeRoot)
{
    // A reference into m_roots, so clearing or setting root here updates the lookup table as well.
    HTREEITEM& root = m_roots[static_cast<size_t>(channel)];
    // Must be read before the root is deleted, as the expansion state goes with the item.
    const bool expanded = root && IsExpanded(root);
    if (root) {
        DeleteItem(root);
        root = nullptr;
    }
    if (!makeRoot)
        return;
    // after the nearest root of a lower channel, first when there is none
    HTREEITEM after = nullptr;
    for (int lower = channel - 1; lower >= 0 && !after; --lower)
        after = m_roots[static_cast<size_t>(lower)];
    const int rootImage = kImageColumns + channel;
    if (after) {
        root = InsertItem(rootText(channel).c_str(), rootImage, rootImage, TVI_ROOT, after);
    } else {
        // first: insert at the end, then move the others behind it
        std::vector<int> later;
        for (int ch = channel + 1; ch < kChannels; ++ch)
            if (m_roots[static_cast<size_t>(ch)])
                later.push_back(ch);
        for (int ch : later) {
            DeleteItem(m_roots[static_cast<size_t>(ch)]);
            m_roots[static_cast<size_t>(ch)] = nullptr;
        }
        root = InsertItem(rootText(channel).c_str(), rootImage, rootImage);
        // The new root is already in m_roots, so each of these calls finds a lower root and takes
        // the branch above; the recursion goes no deeper. Ascending order puts each channel behind
        // its predecessor.
        for (int ch : later)
            RebuildChannel(ch, true);
    }
    std::wstring start;
    store().GetStartPrgName(channel, start);
    std::vector<std::wstring> names;
    store().GetPrgNameList(channel, -1, names, 1);
    for (const std::wstring& name : names) {
        // The test for an empty start name matters: without it, a nameless program would match a
        // channel that has no start program.
        const int image = !start.empty() && name == start ? kImageStart : kImageNormal;
        InsertItem(name.empty() ? L"ERROR" : name.c_str(), image, image, root);
    }
    if (expanded)
        Expand(root, TVE_EXPAND);
}

// The main window is told only after the store has accepted the name, so a refusal changes nothing
// on screen. The request goes along as lParam; only kPgnoStart sets the store's start flag.
int CNcPgnoTreeCtrl::SetMarker(HTREEITEM item, LPARAM request)
{
    if (!IsProgramItem(item))
        return kShellFailed;
    const int channel = GetItemChannel(item);
    if (!store().SetMarkerPrgName(channel, GetItemText(item), request == kPgnoStart ? 1 : 0))
        return kShellFailed;
    SendMessageW(m_hMain, WM_NC_SHOW_SOURCE_LINE, 1, request);
    return 0;
}

void CNcPgnoTreeCtrl::ToggleStartProgram(HTREEITEM item)
{
    if (!IsProgramItem(item))
        return;
    // Channel and name are copied now because the rebuild below deletes the item they come from.
    const int channel = GetItemChannel(item);
    const std::wstring name = GetItemText(item);
    int image = 0, selected = 0;
    GetItemImage(item, image, selected);
    if (image == kImageNormal) {
        if (SetMarker(item, kPgnoStart) != 0)
            return;
        // Sent after SetMarker has returned, so the window has already handled the request to show
        // the program when the executing line moves to the caret.
        SendMessageW(m_hMain, WM_NC_EXEC_LINE_TO_CARET, 0, channel);
    } else {
        // An empty name with the start flag takes the mark away. Neither window message is sent on
        // this path.
        store().SetMarkerPrgName(channel, L"", 1);
    }
    // the images follow the store's start program
    RebuildChannel(channel, true);
    if (HTREEITEM again = FindProgram(channel, name))
        SelectItem(again);
}

// False lets the caller hand the double click to the base class. For a program the result is true
// even if the store refuses the marker.
bool CNcPgnoTreeCtrl::OnItemDoubleClick(HTREEITEM item)
{
    if (!IsProgramItem(item))
        return false;
    SelectItem(item);
    SetMarker(item, kPgnoShow);
    return true;
}

void CNcPgnoTreeCtrl::OnLButtonDblClk(POINT point)
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    if (!(item && (flags & TVHT_ONITEM) && OnItemDoubleClick(item)))
        CTxTreeCtrlEx::OnLButtonDblClk(point);
}

// ---- pane -----------------------------------------------------------------------------------

const TxMessageMap* CNcPgnoWnd::GetThisMessageMap()
{
    return msgmap::Chain<CNcPgnoWnd, CTxDockablePane>({
        msgmap::OnWmCreate<&CNcPgnoWnd::OnCreate>(),
        msgmap::OnCommand<&CNcPgnoWnd::OnShowProgram>(ID_NC_PGNO_SHOW),
        msgmap::OnCommand<&CNcPgnoWnd::OnStartHere>(ID_NC_PGNO_START_HERE),
    });
}

BOOL CNcPgnoWnd::Create(const wchar_t* title, CWnd* parent, UINT id, CNcPaneHost* host)
{
    // Set before the base Create, because OnCreate runs during window creation and reads the host.
    m_pHost = host;
    return CTxDockablePane::Create(title, parent, id);
}

int CNcPgnoWnd::OnCreate(LPCREATESTRUCT)
{
    m_wndTree.SetParent(this);
    // Without a host the handle stays null; the tree is filled all the same.
    m_wndTree.m_hMain = m_pHost ? m_pHost->MainWindow() : nullptr;
    m_wndTree.RebuildTree(-1);
    return 0;
}

// Only the lowest busy bit counts here, and a pane without a host is never busy.
bool CNcPgnoWnd::Busy() const { return m_pHost && (m_pHost->BusyFlags() & 0x1); }

void CNcPgnoWnd::OnShowProgram()
{
    if (!Busy())
        m_wndTree.SetMarker(m_wndTree.GetSelectedItem(), kPgnoShow);
}

void CNcPgnoWnd::OnStartHere()
{
    if (!Busy())
        m_wndTree.ToggleStartProgram(m_wndTree.GetSelectedItem());
}

void CNcPgnoWnd::OnItemContextMenu(HTREEITEM item)
{
    // Both commands work on the selection, so the clicked item has to be selected before the menu
    // opens.
    if (item)
        m_wndTree.SelectItem(item);
    TxPopupMenu menu;
    if (!m_wndTree.IsProgramItem(item) || !TxLoadSubMenu(IDR_NC_PGNO_MENUS, kNcItemMenu, &menu))
        return;
    if (Busy()) // the commands wait for the one-block run
        for (const auto& [id, text] : menu.commands)
            menu.disabled.push_back(id);
    // Zero means the menu was closed without a choice. A chosen command goes through the message
    // map to its handler, which checks Busy again in case a run began while the menu was open.
    if (const UINT chosen = TxTrackPopupMenu(menu, -1, -1))
        OnCmdMsg(chosen, CN_COMMAND, nullptr);
}
