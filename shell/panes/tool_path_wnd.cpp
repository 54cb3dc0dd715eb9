// The tool-path pane: the tree of what the view's tool-path filter hides, read from the
// engine and written back on every click on a check box.
#include "panes/tool_path_wnd.h"

#include <algorithm>
#include <cwchar>

#include "foundation/tool_kinds.h"
#include "gui_engine.h"
#include "gui_tools.h"
#include "gui_tools_views.h"
#include "gui_view.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "string_table.h"

namespace {

// Tested in m_nViewState, while kViewDrawsPath is tested in m_nViewFlags. guiGetPostureValue fills
// both words in one call, so take care not to swap the masks.
constexpr UINT kTreeDisabledState = 0x20;
constexpr long kViewDrawsPath = 0x40;
constexpr UINT kLabelTools = 20117, kLabelNoTool = 20694, kLabelWorkCoords = 333;
constexpr UINT kLabelArcPlanes = 20295, kLabelMotions = 20690, kLabelRapids = 20676;
// A work coordinate the engine names by the first text is shown by the second.
constexpr UINT kWorkCoordEngineName = 20696, kWorkCoordShownName = 20697;
constexpr UINT kRunOnlyText = 20695;

#include "panes/tool_path_wnd.txres.inc"

bool holds(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// A group of a channel's subtree: its label, the filter category it writes, and for the
// fixed groups their leaves' labels and the value of the first leaf (values count on).
struct CToolPathWnd::GroupKind {
    UINT label;
    long category;
    // Empty for the tools and the work coordinates, whose leaves are read from the engine when a
    // channel is built.
    std::vector<UINT> leaves;
    int firstValue;
    // Index of the category in kToolPathCategories. m_aHidden and m_aPending are indexed by it, so
    // a category used here has to be in that array; for an absent one find returns end and the
    // result is the array's size.
    size_t List() const
    {
        return static_cast<size_t>(std::find(kToolPathCategories.begin(), kToolPathCategories.end(), category) -
                                   kToolPathCategories.begin());
    }
    // Categories 4 to 32 keep their values as bits.
    bool Bits() const { return category >= 4; }
};

// The text of a group's item is its only link to its kind, so the group has to be inserted with
// the same string resource that is compared here. The order of the leaves matters too: a fixed
// leaf's value is firstValue plus its position, so the third arc-plane leaf has value 2. Null for
// any other text; the table is static, so the returned pointer stays valid.
const CToolPathWnd::GroupKind* CToolPathWnd::KindOf(const std::wstring& groupText)
{
    // the engine marks no step with the two further attribute groups yet, so the tree leaves
    // them out rather than offer boxes that change nothing
    static const std::vector<GroupKind> kinds = {
        {kLabelTools, 1, {}, 0},
        {kLabelWorkCoords, 2, {}, 0},
        {kLabelArcPlanes, 4, {33071, 20693, 33073}, 0},
        {kLabelMotions, 8, {kLabelRapids, 20689, 20679, 20692}, 0},
    };
    for (const GroupKind& kind : kinds)
        if (TxLoadString(kind.label) == groupText)
            return &kind;
    return nullptr;
}

CToolPathWnd::CToolPathWnd()
{
    for (auto& list : m_aHidden)
        list.clear();
}

const TxMessageMap* CToolPathWnd::GetThisMessageMap()
{
    // Single and double clicks share one handler, so a quick second click on a check box is
    // handled like the first. The list-mode command and its update handler are bound to the same
    // id.
    return msgmap::Chain<CToolPathWnd, CTxDockablePane>({
        msgmap::OnWmCreate<&CToolPathWnd::OnCreate>(),
        msgmap::OnMessage<&CToolPathWnd::OnTreeClick>(UM_TREE_CLICK),
        msgmap::OnMessage<&CToolPathWnd::OnTreeClick>(UM_TREE_DBLCLK),
        msgmap::OnCommand<&CToolPathWnd::OnSwitchListMode>(ID_TOOL_PATH_RUN_ONLY),
        msgmap::OnUpdate<&CToolPathWnd::OnUpdateSwitchListMode>(ID_TOOL_PATH_RUN_ONLY),
    });
}

int CToolPathWnd::OnCreate(LPCREATESTRUCT)
{
    m_wndTree.SetParent(this);
    m_wndTree.m_bCheckBoxes = TRUE;
    SetWindowText(TxLoadString(kToolPathPaneTitle).c_str());
    // m_hUnitItems has kMostChannels slots, so further channels get no subtree. The ticks are not
    // set here; RefreshChecks sets them from the engine's filter.
    const long channels = std::min<long>(guiGetTUDCnt(), kMostChannels);
    for (int channel = 0; channel < channels; ++channel)
        RebuildTree(channel);
    m_pWnd1 = &m_wndTree;
    return 0;
}

HTREEITEM CToolPathWnd::ChannelRoot(int channel) const
{
    // Null both for a channel out of range and for one whose subtree has not been built.
    return channel >= 0 && channel < kMostChannels ? m_hUnitItems[static_cast<size_t>(channel)] : nullptr;
}

HTREEITEM CToolPathWnd::Group(int channel, UINT label) const
{
    const std::wstring wanted = TxLoadString(label);
    for (HTREEITEM group = m_wndTree.GetChildItem(ChannelRoot(channel)); group; group = m_wndTree.GetNextSiblingItem(group))
        if (m_wndTree.GetItemText(group) == wanted)
            return group;
    return nullptr;
}

// ---- building ---------------------------------------------------------------------------

void CToolPathWnd::RebuildTree(int channel)
{
    // which branches were open; the groups' states of the last channel stand for all
    constexpr size_t kGroups = 6;
    // Holds -1 for a channel without a subtree, 0 for a collapsed root and 1 for an open one. It
    // has to be read before the deletions below, since the expansion state goes with the items. A
    // channel that appears for the first time keeps -1 and so starts collapsed, apart from the
    // opening case further down.
    std::array<int, kMostChannels> rootOpen;
    rootOpen.fill(-1);
    std::array<bool, kGroups> groupOpen{};
    for (size_t slot = 0; slot < kMostChannels; ++slot) {
        HTREEITEM root = m_hUnitItems[slot];
        if (!root)
            continue;
        rootOpen[slot] = m_wndTree.IsExpanded(root) ? 1 : 0;
        size_t g = 0;
        // Each channel overwrites the states from slot 0 on, so with channels 0 and 1 built those
        // of channel 1 remain. The bound on g keeps a longer list of groups inside the array.
        for (HTREEITEM group = m_wndTree.GetChildItem(root); group && g < kGroups; group = m_wndTree.GetNextSiblingItem(group))
            groupOpen[g++] = m_wndTree.IsExpanded(group);
    }
    int first = 0, last = 0;
    // A negative channel rebuilds all of them: every root is deleted and its slot set to null
    // before the count is read again, so a channel that has gone leaves no stale handle. With a
    // count of 0, last is -1 and the build loop does not run.
    if (channel < 0) {
        for (HTREEITEM& root : m_hUnitItems)
            if (root) {
                m_wndTree.DeleteItem(root);
                root = nullptr;
            }
        last = static_cast<int>(std::min<long>(guiGetTUDCnt(), kMostChannels)) - 1;
    } else if (channel < kMostChannels) {
        if (HTREEITEM& root = m_hUnitItems[static_cast<size_t>(channel)]) {
            m_wndTree.DeleteItem(root);
            root = nullptr;
        }
        first = last = channel;
    } else {
        return;
    }
    for (int ch = first; ch <= last; ++ch)
        BuildChannel(ch);

    // Static, so it is shared by all instances and holds for the whole run of the program. The
    // first rebuild opens channel 0's root with its groups collapsed; later ones restore the
    // states saved above.
    static bool firstRebuild = true;
    for (size_t slot = 0; slot < kMostChannels; ++slot) {
        HTREEITEM root = m_hUnitItems[slot];
        if (!root)
            continue;
        const bool opening = firstRebuild && slot == 0;
        m_wndTree.Expand(root, opening || rootOpen[slot] == 1 ? TVE_EXPAND : TVE_COLLAPSE);
        size_t g = 0;
        for (HTREEITEM group = m_wndTree.GetChildItem(root); group && g < kGroups; group = m_wndTree.GetNextSiblingItem(group), ++g)
            m_wndTree.Expand(group, !opening && groupOpen[g] ? TVE_EXPAND : TVE_COLLAPSE);
    }
    firstRebuild = false;
}

void CToolPathWnd::BuildChannel(int channel)
{
    // Keeps the roots in channel order when a single channel is rebuilt. The search goes down to
    // the nearest lower channel that has a root: for channel 2 with channels 0 and 1 present it
    // stops at 1. With none below, the root goes first.
    HTREEITEM after = TVI_FIRST;
    for (int lower = channel - 1; lower >= 0 && after == TVI_FIRST; --lower)
        if (m_hUnitItems[static_cast<size_t>(lower)])
            after = m_hUnitItems[static_cast<size_t>(lower)];
    wchar_t label[32];
    std::swprintf(label, 32, L"TUD %ld", static_cast<long>(channel + 1));
    HTREEITEM root = m_wndTree.InsertItem(label, 0, 0, TVI_ROOT, after);
    m_hUnitItems[static_cast<size_t>(channel)] = root;
    m_wndTree.SetItemData(root, static_cast<DWORD_PTR>(channel));
    AddToolLeaves(m_wndTree.InsertItem(TxLoadString(kLabelTools).c_str(), 0, 0, root), channel);
    AddWorkCoordLeaves(m_wndTree.InsertItem(TxLoadString(kLabelWorkCoords).c_str(), 0, 0, root));
    for (UINT label : {kLabelArcPlanes, kLabelMotions}) {
        HTREEITEM group = m_wndTree.InsertItem(TxLoadString(label).c_str(), 0, 0, root);
        // The result of KindOf is used without a null test, so a label added to the loop above
        // needs an entry in the kinds table as well.
        for (UINT leaf : KindOf(TxLoadString(label))->leaves)
            m_wndTree.InsertItem(TxLoadString(leaf).c_str(), 0, 0, group);
    }
}

void CToolPathWnd::AddToolLeaves(HTREEITEM group, int channel)
{
    m_wndTree.InsertItem(TxLoadString(kLabelNoTool).c_str(), 0, 0, group);
    // The second argument is 0 on the call that starts the walk and 1 on those that advance it.
    // The advance sits in the loop header, so each continue below still moves to the next tool.
    for (int more = guiSetSortToolList(channel, 0, L'T'); more; more = guiSetSortToolList(channel, 1, L'T')) {
        tagGUIPackParams block{};
        const GuiToolEntry tool{block};
        guiGetCurToollistData(0x800000, &block, nullptr, nullptr, nullptr);
        if (tool.letter() != L'T')
            continue;
        block = tagGUIPackParams{};
        guiGetCurToollistData(0x200000F, &block, nullptr, nullptr, nullptr);
        const long number = tool.number();
        if (number == -2)
            continue;
        if (ListsRunOnly()) {
            // The set is filled for each tool and emptied right after the lookup, so nothing from
            // one pass is left for the next.
            guiGetRunNCData(1, &m_setRunTools);
            const bool used = m_setRunTools.count(static_cast<int32_t>(number)) != 0;
            m_setRunTools.clear();
            if (!used)
                continue;
        }
        std::wstring kindName;
        GetToolKindName(tool.kind(), kindName);
        // The number has to come first in the text, because LeafValue reads it back from there.
        std::wstring leaf = std::to_wstring(number) + L" " + kindName;
        if (tool.comment()[0])
            leaf += L" (" + std::wstring(tool.comment()) + L")";
        m_wndTree.InsertItem(leaf.c_str(), 0, 0, group);
    }
}

std::wstring CToolPathWnd::WorkCoordLeafText(long entry) const
{
    tagGUIPackParams block{};
    const GuiWorkCoordEntry coord{block};
    guiGetWorkCoordData(0, entry, &block);
    const std::wstring name = coord.name();
    // LeafValue makes the opposite exchange before it asks the engine for the index; the two have
    // to change together.
    return name == TxLoadString(kWorkCoordEngineName) ? TxLoadString(kWorkCoordShownName) : name;
}

void CToolPathWnd::AddWorkCoordLeaves(HTREEITEM group)
{
    bool added = false;
    for (long entry = 0; entry >= 0; entry = guiGetNextCoord(0, entry)) {
        if (ListsRunOnly()) {
            guiGetRunNCData(2, &m_setRunCoords);
            // An empty set ends the walk at once, and the fallback after the loop then lists the
            // initial coordinate. The fallback also applies when the set has entries but none of
            // them matches a coordinate walked here.
            if (m_setRunCoords.empty())
                break;
            const bool used = m_setRunCoords.count(static_cast<int32_t>(entry)) != 0;
            m_setRunCoords.clear();
            if (!used)
                continue;
        }
        m_wndTree.InsertItem(WorkCoordLeafText(entry).c_str(), 0, 0, group);
        added = true;
    }
    if (ListsRunOnly() && !added) {
        // a run that named no work coordinate ran in the one the definition starts in
        const long initial = guiGetInitialWorkCoord();
        if (initial < 0)
            return; // the definition selects none: there is nothing to list
        m_wndTree.InsertItem(WorkCoordLeafText(initial).c_str(), 0, 0, group);
        // Enters the initial coordinate in the run data under selector 2, the one the loop above
        // reads.
        guiSetRunNCData(2, initial);
    }
}

// ---- check states -------------------------------------------------------------------------

int32_t CToolPathWnd::LeafValue(const GroupKind& kind, HTREEITEM leaf, int position) const
{
    const std::wstring leafText = m_wndTree.GetItemText(leaf);
    // wcstol stops at the first character that is not a digit, so a leaf "12 Drill (rough)" gives
    // 12. A text that does not start with a number gives 0.
    if (kind.category == 1)
        return static_cast<int32_t>(std::wcstol(leafText.c_str(), nullptr, 10));
    if (kind.category == 2) {
        const std::wstring name = leafText == TxLoadString(kWorkCoordShownName) ? TxLoadString(kWorkCoordEngineName) : leafText;
        return static_cast<int32_t>(guiGetWorkCoordIndex(name.c_str()));
    }
    // Only the fixed groups use position, so callers have to count every sibling from 0, including
    // those they skip.
    return kind.firstValue + position;
}

bool CToolPathWnd::LeafShown(const GroupKind& kind, HTREEITEM leaf, int position) const
{
    const int32_t value = LeafValue(kind, leaf, position);
    const std::vector<int32_t>& hidden = m_aHidden[kind.List()];
    // For a bit category the value becomes a mask first: the leaf at position 2 has value 2 and is
    // looked up as 1 << 2 = 4. Tools and work coordinates are compared by the value itself.
    return !holds(hidden, kind.Bits() ? static_cast<int32_t>(1u << value) : value);
}

long CToolPathWnd::RefreshChecks(int view)
{
    // A negative view keeps the current one, as OnSwitchListMode needs. The title counts from 1,
    // so view 0 reads "View: 1".
    if (view >= 0)
        m_nView = view;
    const long result = guiGetPostureValue(m_aHidden, &m_nViewFlags, &m_nViewState);
    // This only ever disables the tree; UpdatePosture is where it is enabled again.
    if (m_nViewState & kTreeDisabledState)
        m_wndTree.EnableWindow(FALSE);
    SetWindowText((TxLoadString(kToolPathPaneTitle) + L"  View: " + std::to_wstring(m_nView + 1)).c_str());
    const bool nothingHidden = std::all_of(std::begin(m_aHidden), std::end(m_aHidden), [](const auto& l) { return l.empty(); });
    for (HTREEITEM root : m_hUnitItems) {
        if (!root)
            continue;
        // The root's tick comes from the hidden lists and not from its groups, so an entry in any
        // category clears it, even one that has no leaf in the tree.
        m_wndTree.SetCheck(root, nothingHidden);
        for (HTREEITEM group = m_wndTree.GetChildItem(root); group; group = m_wndTree.GetNextSiblingItem(group)) {
            const GroupKind* kind = KindOf(m_wndTree.GetItemText(group));
            if (!kind)
                continue;
            bool all = true;
            int position = 0;
            for (HTREEITEM leaf = m_wndTree.GetChildItem(group); leaf; leaf = m_wndTree.GetNextSiblingItem(leaf), ++position) {
                const bool shown = LeafShown(*kind, leaf, position);
                m_wndTree.SetCheck(leaf, shown);
                all = all && shown;
            }
            // the tools and coordinates group shows all only when the list is empty
            m_wndTree.SetCheck(group, kind->Bits() ? all : m_aHidden[kind->List()].empty());
        }
    }
    MarkPartlyTicked();
    return result;
}

void CToolPathWnd::UpdatePosture(int view)
{
    guiGetPostureValue(m_aHidden, &m_nViewFlags, &m_nViewState);
    // Needs the flags just read: the tree accepts clicks only when the view draws the path and the
    // disabling bit is clear.
    m_wndTree.EnableWindow((m_nViewFlags & kViewDrawsPath) && !(m_nViewState & kTreeDisabledState));
    RefreshChecks(view);
}

// ---- clicks -------------------------------------------------------------------------------

void CToolPathWnd::CheckAll(HTREEITEM item, BOOL check)
{
    for (HTREEITEM child = m_wndTree.GetChildItem(item); child; child = m_wndTree.GetNextSiblingItem(child)) {
        m_wndTree.SetCheck(child, check);
        CheckAll(child, check);
    }
}

// Appends to the category's pending list, which OnTreeClick empties before each click. With
// uncheckedOnly false every leaf counts as hidden, whatever its tick. A work coordinate with a
// negative index is left out.
void CToolPathWnd::CollectHidden(const GroupKind& kind, HTREEITEM group, bool uncheckedOnly)
{
    int position = 0;
    for (HTREEITEM leaf = m_wndTree.GetChildItem(group); leaf; leaf = m_wndTree.GetNextSiblingItem(leaf), ++position) {
        if (uncheckedOnly && m_wndTree.GetCheck(leaf))
            continue;
        const int32_t value = LeafValue(kind, leaf, position);
        if (kind.category != 2 || value >= 0)
            m_aPending[kind.List()].push_back(value);
    }
}

// True for an item without children, so an empty group does not keep its root from being ticked;
// AnyChildShown gives false for the same item.
bool CToolPathWnd::AllChildrenChecked(HTREEITEM item) const
{
    for (HTREEITEM child = m_wndTree.GetChildItem(item); child; child = m_wndTree.GetNextSiblingItem(child))
        if (!m_wndTree.GetCheck(child))
            return false;
    return true;
}

bool CToolPathWnd::AnyChildShown(HTREEITEM item) const
{
    for (HTREEITEM child = m_wndTree.GetChildItem(item); child; child = m_wndTree.GetNextSiblingItem(child))
        if (m_wndTree.GetCheck(child) || m_wndTree.GetPartialCheck(child))
            return true;
    return false;
}

void CToolPathWnd::MarkPartlyTicked()
{
    for (HTREEITEM root : m_hUnitItems) {
        if (!root)
            continue;
        // Groups go before their root, because AnyChildShown on the root reads the partial marks
        // set here. One ticked leaf out of four marks its group, and through it the root. A fully
        // ticked group is marked as well.
        for (HTREEITEM group = m_wndTree.GetChildItem(root); group; group = m_wndTree.GetNextSiblingItem(group))
            m_wndTree.SetPartialCheck(group, AnyChildShown(group));
        m_wndTree.SetPartialCheck(root, AnyChildShown(root));
    }
}

void CToolPathWnd::SendRapidDisplay(BOOL shown)
{
    if (CWnd* main = GetParent())
        main->SendMessage(UM_RAPID_DISPLAY, 2, shown ? 1 : 0);
}

// Ticking sends one show-all request. Unticking collects every leaf of the channel and writes each
// category in turn, those with an empty list too.
void CToolPathWnd::ClickRoot(HTREEITEM root, BOOL check)
{
    CheckAll(root, check);
    if (!check)
        for (HTREEITEM group = m_wndTree.GetChildItem(root); group; group = m_wndTree.GetNextSiblingItem(group))
            if (const GroupKind* kind = KindOf(m_wndTree.GetItemText(group)))
                CollectHidden(*kind, group, false);
    SendRapidDisplay(check);
    if (check) {
        guiSetPostureValue(1, &m_aPending[6], kToolPathShowAll);
        return;
    }
    for (size_t list = 0; list < kToolPathCategories.size(); ++list) {
        const std::vector<int32_t> values = m_aPending[list];
        guiSetPostureValue(0, &values, kToolPathCategories[list]);
    }
}

// When the group is ticked nothing is collected, so its category is written with an empty list;
// when unticked, with all its leaves. The root's tick is settled before the writes because both
// pass it on as their first argument.
void CToolPathWnd::ClickGroup(HTREEITEM group, BOOL check)
{
    const GroupKind* kind = KindOf(m_wndTree.GetItemText(group));
    HTREEITEM root = m_wndTree.GetParentItem(group);
    CheckAll(group, check);
    if (!check) {
        m_wndTree.SetCheck(root, FALSE);
        if (kind)
            CollectHidden(*kind, group, false);
    }
    if (kind && kind->label == kLabelMotions)
        SendRapidDisplay(check);
    m_wndTree.SetCheck(root, AllChildrenChecked(root));
    if (!kind)
        return;
    const long rootShown = m_wndTree.GetCheck(root) ? 1 : 0;
    const std::vector<int32_t> values = m_aPending[kind->List()];
    guiSetPostureValue(rootShown, &values, kind->category);
    guiSetPostureValue(rootShown, &m_aPending[6], kToolPathShowAll);
}

void CToolPathWnd::ClickLeaf(HTREEITEM leaf)
{
    HTREEITEM group = m_wndTree.GetParentItem(leaf);
    HTREEITEM root = m_wndTree.GetParentItem(group);
    const GroupKind* kind = KindOf(m_wndTree.GetItemText(group));
    // Collects all unticked leaves of the group, not just the clicked one, as the write below
    // carries the category's whole list. With leaves 2 and 4 of the motions unticked, that is 1
    // and 3.
    if (kind)
        CollectHidden(*kind, group, true);
    const bool groupShown = AllChildrenChecked(group);
    m_wndTree.SetCheck(group, groupShown);
    m_wndTree.SetCheck(root, AllChildrenChecked(root));
    if (!kind)
        return;
    const long shown = groupShown && m_wndTree.GetCheck(root) ? 1 : 0;
    const std::vector<int32_t> values = m_aPending[kind->List()];
    guiSetPostureValue(shown, &values, kind->category);
}

void CToolPathWnd::HighlightLeafPath(HTREEITEM leaf)
{
    HTREEITEM group = m_wndTree.GetParentItem(leaf);
    // Lets only a leaf through: a root has no parent, a group has no grandparent, and an item with
    // children is no leaf.
    if (!group || !m_wndTree.GetParentItem(group) || m_wndTree.ItemHasChildren(leaf))
        return;
    const GroupKind* kind = KindOf(m_wndTree.GetItemText(group));
    if (!kind)
        return;
    int position = 0;
    for (HTREEITEM item = m_wndTree.GetChildItem(group); item && item != leaf; item = m_wndTree.GetNextSiblingItem(item))
        ++position;
    guiHighlightToolPathOf(kind->category, LeafValue(*kind, leaf, position));
    if (m_redrawViews)
        m_redrawViews();
}

LRESULT CToolPathWnd::OnTreeClick(WPARAM tree, LPARAM hit)
{
    const auto* info = reinterpret_cast<const TVHITTESTINFO*>(hit);
    if (tree != reinterpret_cast<WPARAM>(m_wndTree.GetSafeHwnd()) || !info || !info->hItem)
        return 0;
    // Only a hit on the check box changes the filter. A click on the label highlights that leaf's
    // path, and one elsewhere on the row does nothing.
    if (!(info->flags & TVHT_ONITEMSTATEICON)) {
        if (info->flags & TVHT_ONITEMLABEL)
            HighlightLeafPath(info->hItem);
        return 0;
    }
    for (auto& list : m_aPending)
        list.clear();
    HTREEITEM item = info->hItem;
    m_wndTree.SelectItem(item);
    // Taken as the state the click has left, so the Click methods carry it to the other items and
    // do not toggle it again.
    const BOOL check = m_wndTree.GetCheck(item);
    if (!m_wndTree.GetParentItem(item))
        ClickRoot(item, check);
    else if (m_wndTree.ItemHasChildren(item))
        ClickGroup(item, check);
    else
        ClickLeaf(item);
    // The rapids leaf has its own display message; clicks on its group or root send it from
    // ClickGroup and ClickRoot.
    if (m_wndTree.GetItemText(item) == TxLoadString(kLabelRapids))
        SendRapidDisplay(m_wndTree.GetCheck(item));
    MarkPartlyTicked();
    if (m_redrawViews)
        m_redrawViews();
    return 0;
}

void CToolPathWnd::OnSwitchListMode()
{
    // Mode 1 becomes 2 and any other value becomes 1. The rebuild replaces every item, so the
    // ticks have to be set again from the engine's filter, which this command does not write. The
    // first -1 means all channels, the second keeps the view.
    m_nListMode = m_nListMode == 1 ? 2 : 1;
    RebuildTree(-1);
    RefreshChecks(-1);
}

void CToolPathWnd::OnUpdateSwitchListMode(CCmdUI* cmdUI) { cmdUI->SetCheck(ListsRunOnly() ? 1 : 0); }

std::wstring CToolPathWnd::RunOnlyText() { return TxLoadString(kRunOnlyText); }
