// CToolPathWnd: the tool-path pane. A check-box tree chooses which parts of the simulated
// tool path the active 3D view draws: per tool channel its tools, its work coordinates, the
// arc planes and the motion kinds. The tree mirrors the engine's filter of one view; a click
// on a box writes the category that changed back and redraws the views.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dockable_pane.h"
#include "tree_ctrl_ex.h"

constexpr UINT ID_VIEW_TOOL_PATH_PANE = 209;
constexpr UINT kToolPathPaneTitle = 210;
constexpr UINT IDC_TOOL_PATH_TREE = 33311;
// The pane's switch: the tool and work-coordinate groups list only what the last run used.
constexpr UINT ID_TOOL_PATH_RUN_ONLY = 33313;
// Sent to the main window (wParam 2, lParam 1 shown, 0 hidden) when rapid moves are switched.
constexpr UINT UM_RAPID_DISPLAY = 15324;

// The filter's categories, in the order of the engine's lists.
constexpr std::array<long, 6> kToolPathCategories = {1, 2, 4, 8, 16, 32};
constexpr long kToolPathShowAll = 127;

class CToolPathWnd : public TxDynamic<CToolPathWnd, CTxDockablePane, "CToolPathWnd"> {
public:
    CToolPathWnd();
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    int OnCreate(LPCREATESTRUCT create);
    // The tree of one channel, or of every channel the engine has (-1).
    void RebuildTree(int channel);
    // Reads the view's filter (-1: the view shown) and enables the tree while the view draws
    // its tool path.
    void UpdatePosture(int view);
    // The check states from the view's filter; the engine's answer (-1 without a view).
    long RefreshChecks(int view);
    LRESULT OnTreeClick(WPARAM tree, LPARAM hit);
    void OnSwitchListMode();
    void OnUpdateSwitchListMode(CCmdUI* cmdUI);

    CTxTreeCtrlEx& Tree() { return m_wndTree; }
    HTREEITEM ChannelRoot(int channel) const;
    // The group of a channel by its label's string id, or null.
    HTREEITEM Group(int channel, UINT label) const;
    bool ListsRunOnly() const { return m_nListMode != 1; }
    int ShownView() const { return m_nView; }
    // The text of the pane's switch.
    static std::wstring RunOnlyText();

    // Redraws the 3D views after a click changed the filter.
    std::function<void()> m_redrawViews;

    static constexpr int kMostChannels = 12;

    struct GroupKind;

private:
    static const GroupKind* KindOf(const std::wstring& groupText);
    void BuildChannel(int channel);
    void AddToolLeaves(HTREEITEM group, int channel);
    void AddWorkCoordLeaves(HTREEITEM group);
    std::wstring WorkCoordLeafText(long entry) const;
    // What the leaf at a position of its group stands for in the engine's list.
    int32_t LeafValue(const GroupKind& kind, HTREEITEM leaf, int position) const;
    bool LeafShown(const GroupKind& kind, HTREEITEM leaf, int position) const;
    void CheckAll(HTREEITEM item, BOOL check);
    void CollectHidden(const GroupKind& kind, HTREEITEM group, bool uncheckedOnly);
    bool AllChildrenChecked(HTREEITEM item) const;
    // An unticked box with something ticked below it is drawn partly ticked.
    bool AnyChildShown(HTREEITEM item) const;
    void MarkPartlyTicked();
    void ClickRoot(HTREEITEM root, BOOL check);
    void ClickGroup(HTREEITEM group, BOOL check);
    void ClickLeaf(HTREEITEM leaf);
    // A click on a leaf's text: the view highlights the path's steps of the leaf's value.
    void HighlightLeafPath(HTREEITEM leaf);
    void SendRapidDisplay(BOOL shown);

    CTxTreeCtrlEx m_wndTree;
    std::array<HTREEITEM, kMostChannels> m_hUnitItems{};
    std::array<std::vector<int32_t>, 7> m_aPending;
    std::vector<int32_t> m_aHidden[6];
    long m_nViewFlags = 0;
    int m_nView = 0;
    long m_nViewState = 0;
    int m_nListMode = 1;
    std::set<int32_t> m_setRunTools, m_setRunCoords;
};
