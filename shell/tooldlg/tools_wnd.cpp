// The tool pane over the engine's sorted walks of a channel's entries.
#include "tooldlg/tools_wnd.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "gui_tools_views.h"
#include "gui_tools.h"
#include "string_table.h"
#include "tx_edit.h"
#include "foundation/tool_kinds.h"
#include "tooldlg/tool_launchers.h"

namespace {

constexpr UINT kTextD = 20090, kTextH = 20091, kTextP = 20198, kTextUsed = 20930, kTextEdit = 20931,
               kTextToolSetting = 20932, kTextMount = 20933;
#include "tooldlg/tools_wnd.txres.inc"

// Selects what guiGetCurToollistData reads. kReadTool does not contain kReadLetter's bit, which is
// why FillTools asks for the letter in a separate read.
constexpr uint32_t kReadLetter = 0x800000, kReadTool = 0x200000F;
// The tools the moves of the run since the last reset were made with (the report's amounts
// add up every run until the report is cleared).
constexpr long kRunTools = 1;

// Number 12 with kind Drill gives "12 Drill", and with the detail long "12 Drill (long)".
// withUsedMark looks for the " (" written here, so the two must change together.
std::wstring label(long number, const std::wstring& kind, const std::wstring& detail)
{
    return std::to_wstring(number) + L" " + kind + (detail.empty() ? L"" : L" (" + detail + L")");
}

// The used mark goes before the tool's comment, which may be long: a narrow pane cuts the
// comment off, not the mark.
std::wstring withUsedMark(std::wstring line)
{
    // The first " (" counts as the start of the comment; a line without one gets the mark at its
    // end.
    const size_t comment = line.find(L" (");
    line.insert(comment == std::wstring::npos ? line.size() : comment, L"  \u2714 " + TxLoadString(kTextUsed));
    return line;
}

// The current entry's record letter.
wchar_t letterOfCurrent()
{
    tagGUIPackParams block{};
    const GuiToolEntry e{block};
    guiGetCurToollistData(kReadLetter, &block, nullptr, nullptr, nullptr);
    return static_cast<wchar_t>(e.letter());
}

} // namespace

const TxMessageMap* CToolsWnd::GetThisMessageMap()
{
    // The toolbar and the context menu both reach the pane through these command entries. Each
    // command has an update entry too, which the context menu asks whether to offer it.
    return msgmap::Chain<CToolsWnd, CTxDockablePane>({
        msgmap::OnWmCreate<&CToolsWnd::OnCreate>(),
        msgmap::OnMessage<&CToolsWnd::OnItemStored>(UM_ITEM_STORED),
        msgmap::OnMessage<&CToolsWnd::OnLineText>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolsWnd::OnLineActivated>(UM_LIST_DBLCLK),
        msgmap::OnCommand<&CToolsWnd::OnEditItem>(ID_TOOLS_EDIT_ITEM),
        msgmap::OnUpdate<&CToolsWnd::OnUpdateIdle>(ID_TOOLS_EDIT_ITEM),
        msgmap::OnCommand<&CToolsWnd::OnToolSetting>(ID_TOOLS_TOOL_SETTING),
        msgmap::OnUpdate<&CToolsWnd::OnUpdateIdle>(ID_TOOLS_TOOL_SETTING),
        msgmap::OnCommand<&CToolsWnd::OnMount>(ID_TOOLS_MOUNT),
        msgmap::OnUpdate<&CToolsWnd::OnUpdateMount>(ID_TOOLS_MOUNT),
        msgmap::OnMessage<&CToolsWnd::OnLineContextMenu>(UM_LIST_RCLICK),
    });
}

BOOL CToolsWnd::Create(const wchar_t* title, CWnd* parent, UINT id, const TxToolServices& services)
{
    // The pane keeps the address, not a copy, so the services must outlive it. They are set before
    // the window exists so that handlers find them from creation on.
    m_pServices = &services;
    return CTxDockablePane::Create(title, parent, id);
}

int CToolsWnd::OnCreate(LPCREATESTRUCT)
{
    m_wndTree.SetParent(this);
    m_wndLines.Create(this, IDC_TOOLS_LINES);
    m_wndLines.SetExtendedStyle(m_wndLines.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_wndLines.m_bDblClkNotify = TRUE;
    m_wndLines.InsertColumn(0, GetWindowText().c_str(), 360);
    // Comes last because the rebuild ends by setting the row count of the list, which must have
    // been created by then.
    RebuildTree(-1);
    return 0;
}

std::vector<std::pair<UINT, std::wstring>> CToolsWnd::ToolBarCommands()
{
    return {{ID_TOOLS_EDIT_ITEM, TxLoadString(kTextEdit)},
            {ID_TOOLS_MOUNT, TxLoadString(kTextMount)},
            {ID_TOOLS_TOOL_SETTING, TxLoadString(kTextToolSetting)}};
}

// Without a busy hook the pane counts as idle.
bool CToolsWnd::Busy() const { return m_pServices->busy && m_pServices->busy(); }

void CToolsWnd::OnUpdateIdle(CCmdUI* cmdUI) { cmdUI->Enable(!Busy()); }

void CToolsWnd::OnUpdateMount(CCmdUI* cmdUI)
{
    // Here a missing hook means no, the opposite of Busy(): mounting needs an explicit permission.
    cmdUI->Enable(!Busy() && m_pServices->mountAllowed && m_pServices->mountAllowed());
}

void CToolsWnd::OnMount()
{
    // The conditions are tested again because the command can arrive without its update handler
    // having run just before.
    if (!Busy() && m_pServices->mountAllowed && m_pServices->mountAllowed())
        MountLine(m_wndLines.GetSelectedItem());
}

LRESULT CToolsWnd::OnLineContextMenu(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &m_wndLines || !click)
        return 0;
    // a channel's line has no menu; a line of a holder or an offset none to mount it
    HTREEITEM item = ItemAtLine(click->nItem);
    if (!item)
        return 0;
    // The commands act on the list's selected row, so the clicked row has to be selected before
    // one of them runs.
    m_wndLines.SelectItem(click->nItem);
    TxPopupMenu menu{GetWindowText(), {}};
    // Commands that are disabled now are left out of the menu rather than shown grey.
    for (auto& command : ToolBarCommands())
        if ((command.first != ID_TOOLS_MOUNT || IsTool(item)) &&
            CCmdUIProbe::Query(*this, command.first, FALSE).enabled)
            menu.commands.push_back(std::move(command));
    const UINT chosen = TxTrackPopupMenu(menu, click->x, click->y);
    if (chosen)
        OnCmdMsg(chosen, CN_COMMAND, nullptr);
    return 0;
}

void CToolsWnd::OnEditItem()
{
    if (!Busy())
        EditLine(m_wndLines.GetSelectedItem());
}

void CToolsWnd::OnToolSetting()
{
    // Posted, not sent: this handler returns first, and the parent opens the dialog when it gets
    // to the message.
    if (!Busy() && GetParent())
        GetParent()->PostMessage(WM_COMMAND, ID_TOOLS_TOOL_SETTING, 0);
}

LRESULT CToolsWnd::OnLineText(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &m_wndLines || !cell || cell->nSubItem != 0)
        return 0;
    // The text comes from the copy made at the last rebuild, not from the tree. A row outside it
    // leaves the cell untouched.
    if (cell->nItem >= 0 && static_cast<size_t>(cell->nItem) < m_lines.size())
        cell->strText = m_lines[static_cast<size_t>(cell->nItem)];
    return 0;
}

LRESULT CToolsWnd::OnLineActivated(WPARAM list, LPARAM row)
{
    // a double click opens the editor even while a one-block run waits
    if (reinterpret_cast<CTxListCtrlEx*>(list) == &m_wndLines)
        EditLine(static_cast<int>(row));
    return 0;
}

long CToolsWnd::ChannelOf(HTREEITEM node) const
{
    // Slots without a node are null, so a null node must be ruled out or it would match the first
    // empty slot.
    for (long channel = 0; channel < kMaxChannels; ++channel)
        if (node && m_hChannelItem[static_cast<size_t>(channel)] == node)
            return channel;
    return kShellNoIndex;
}

// With channel 2 and four channels, nodes 0 and 1 stay and nodes 2 and 3 are dropped and built
// anew. A negative channel starts at 0. Item handles of the rebuilt channels are invalid
// afterwards.
void CToolsWnd::RebuildTree(long channel)
{
    // the nodes stay in channel order: the channel's node and those after it are built again
    const long first = std::max(channel, 0L), channels = std::min<long>(guiGetTUDCnt(), kMaxChannels);
    std::array<bool, kMaxChannels> expanded{};
    // Runs to kMaxChannels, not to the current count, so nodes of channels that no longer exist go
    // too. A channel without a node so far counts as expanded.
    for (long ch = first; ch < kMaxChannels; ++ch) {
        HTREEITEM& node = m_hChannelItem[static_cast<size_t>(ch)];
        expanded[static_cast<size_t>(ch)] = !node || m_wndTree.IsExpanded(node);
        if (!node)
            continue;
        // The items leave the map while the tree can still list them. Entries left behind would
        // hold dead handles, which might match an item added later.
        for (HTREEITEM child = m_wndTree.GetChildItem(node); child; child = m_wndTree.GetNextSiblingItem(child))
            m_items.erase(child);
        m_wndTree.DeleteItem(node);
        node = nullptr;
    }
    for (long ch = first; ch < channels; ++ch) {
        HTREEITEM& node = m_hChannelItem[static_cast<size_t>(ch)];
        node = m_wndTree.InsertItem((L"TUD " + std::to_wstring(ch + 1)).c_str());
        FillChannel(ch);
        m_wndTree.Expand(node, expanded[static_cast<size_t>(ch)] ? TVE_EXPAND : TVE_COLLAPSE);
    }
    // The texts are renewed before the row count, so the list finds them when it asks for its
    // rows.
    m_lines = Lines();
    m_wndLines.SetItemCountEx(static_cast<int>(m_lines.size()));
}

HTREEITEM CToolsWnd::Append(HTREEITEM node, const std::wstring& line, const Item& item)
{
    HTREEITEM added = m_wndTree.InsertItem(line.c_str(), 0, 0, node);
    m_items[added] = item;
    return added;
}

void CToolsWnd::FillChannel(long channel)
{
    HTREEITEM node = m_hChannelItem[static_cast<size_t>(channel)];
    // The order of these calls is the order of the lines below the channel's node.
    FillTools(channel, node);
    FillHolders(channel, node);
    for (wchar_t letter : {L'D', L'H', L'P'})
        FillOffsets(channel, node, letter);
}

void CToolsWnd::FillTools(long channel, HTREEITEM node)
{
    std::set<int32_t> runTools;
    guiGetRunNCData(kRunTools, &runTools);
    // The engine keeps the position of the walk: 0 goes to the first entry, 1 to the next, and a
    // result other than 1 ends it. guiGetCurToollistData reads the entry at that position, so the
    // body must not start another walk.
    for (int more = guiSetSortToolList(channel, 0, L'T'); more == 1; more = guiSetSortToolList(channel, 1, L'T')) {
        if (letterOfCurrent() != L'T')
            continue;
        tagGUIPackParams tool{};
        const GuiToolEntry e{tool};
        guiGetCurToollistData(kReadTool, &tool, nullptr, nullptr, nullptr);
        // a named tool has no number to show here
        if (e.number() == -2)
            continue;
        std::wstring kind;
        GetToolKindName(e.kind(), kind);
        const bool used = runTools.count(e.number()) != 0;
        Append(node, label(e.number(), kind, e.comment()), {e.isMill() ? kViewMill : kViewInsert, e.number(), used});
    }
}

void CToolsWnd::FillHolders(long channel, HTREEITEM node)
{
    // The same kind of walk as in FillTools, over the holders. They carry no used mark.
    for (int more = guiSetSortHolderList(channel, 0); more == 1; more = guiSetSortHolderList(channel, 1)) {
        tagGUIPackParams holder{};
        const GuiHolderEntry h{holder};
        guiGetCurHolderlistData(0xB, &holder, nullptr);
        std::wstring kind;
        GetHolderKindName(h.kind(), kind);
        Append(node, label(h.number(), kind, h.name()), {kViewHolder, h.number(), false});
    }
}

void CToolsWnd::FillOffsets(long channel, HTREEITEM node, wchar_t letter)
{
    // All three masks contain kReadLetter's bit, so one read brings the letter for the check below
    // along with the values.
    const uint32_t mask = letter == L'D' ? 0x900001u : letter == L'H' ? 0xA00001u : 0xC00001u;
    for (int more = guiSetSortToolList(channel, 0, letter); more == 1; more = guiSetSortToolList(channel, 1, letter)) {
        tagGUIPackParams entry{};
        const GuiToolEntry e{entry};
        guiGetCurToollistData(mask, &entry, nullptr, nullptr, nullptr);
        if (static_cast<wchar_t>(e.letter()) != letter)
            continue;
        std::wstring detail;
        if (letter == L'D')
            detail = TxToolNumberText(e.dOffset());
        else if (letter == L'H')
            detail = TxToolNumberText(e.hOffset());
        else
            detail = L"X:" + TxToolNumberText(TxToolFloat(e.pValueBits(0))) + L", Z:" + TxToolNumberText(TxToolFloat(e.pValueBits(1))) +
                     L", R:" + TxToolNumberText(TxToolFloat(e.pValueBits(2))) + L", [" + std::to_wstring(e.pInteger()) + L"]";
        // The kind is stored with the item because EditItem passes it on to choose the editor.
        const uint32_t kind = letter == L'D' ? kViewD : letter == L'H' ? kViewH : kViewP;
        Append(node, label(e.number(), TxLoadString(letter == L'D' ? kTextD : letter == L'H' ? kTextH : kTextP), detail),
               {kind, e.number(), false});
    }
}

bool CToolsWnd::IsUsed(HTREEITEM item) const
{
    // Looked up with find, so a channel's node or an unknown handle gives false and adds nothing
    // to the map.
    const auto found = m_items.find(item);
    return found != m_items.end() && found->second.used;
}

// ItemAtLine counts lines in this same order, node first and then its items. A change to one walk
// needs the same change in the other, or a click would act on the wrong item.
std::vector<std::wstring> CToolsWnd::Lines() const
{
    std::vector<std::wstring> lines;
    for (HTREEITEM node = m_wndTree.GetRootItem(); node; node = m_wndTree.GetNextSiblingItem(node)) {
        lines.push_back(m_wndTree.GetItemText(node));
        for (HTREEITEM item = m_wndTree.GetChildItem(node); item; item = m_wndTree.GetNextSiblingItem(item))
            lines.push_back(L"    " + (IsUsed(item) ? withUsedMark(m_wndTree.GetItemText(item)) : m_wndTree.GetItemText(item)));
    }
    return lines;
}

std::wstring CToolsWnd::Text() const
{
    std::wstring text;
    for (const std::wstring& line : Lines())
        text += line + L"\n";
    return text;
}

HTREEITEM CToolsWnd::ItemAtLine(int line) const
{
    int at = 0;
    for (HTREEITEM node = m_wndTree.GetRootItem(); node; node = m_wndTree.GetNextSiblingItem(node)) {
        if (at++ == line)
            return nullptr;
        for (HTREEITEM item = m_wndTree.GetChildItem(node); item; item = m_wndTree.GetNextSiblingItem(item))
            if (at++ == line)
                return item;
    }
    return nullptr;
}

bool CToolsWnd::IsTool(HTREEITEM item) const
{
    const auto found = m_items.find(item);
    return found != m_items.end() && (found->second.kind & kViewTools);
}

INT_PTR CToolsWnd::EditLine(int line)
{
    HTREEITEM item = ItemAtLine(line);
    return item ? EditItem(item) : IDCANCEL;
}

// Does not ask whether the pane is busy or mounting is allowed; OnMount does that before calling.
// True means the hook was called, whatever came of it.
bool CToolsWnd::MountLine(int line)
{
    HTREEITEM item = ItemAtLine(line);
    const long channel = item ? ChannelOf(m_wndTree.GetParentItem(item)) : kShellNoIndex;
    // IsTool has found the item in the map once this test is passed, so at() below cannot throw.
    if (!IsTool(item) || channel < 0 || !m_pServices->mountTool)
        return false;
    m_pServices->mountTool(channel, m_items.at(item).number);
    return true;
}

// The item must not be null; EditLine sees to that. A channel's own node is not in the map and
// gives IDCANCEL.
INT_PTR CToolsWnd::EditItem(HTREEITEM item)
{
    const auto found = m_items.find(item);
    const long channel = ChannelOf(m_wndTree.GetParentItem(item));
    if (found == m_items.end() || channel < 0)
        return IDCANCEL;
    TxEditorTarget target;
    target.channel = channel;
    target.parent = this;
    // The item exists already, so its number stays fixed in the editor.
    target.numberEditable = false;
    target.services = m_pServices;
    return EditListItem(target, found->second.kind, found->second.number, nullptr);
}

LRESULT CToolsWnd::OnItemStored(WPARAM, LPARAM)
{
    // the item's line shows what the editor stored
    RebuildTree(-1);
    return 0;
}
