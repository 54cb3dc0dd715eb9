// The program-number pane: per channel the programs the store knows by program number.
// From it the user shows a program in the channel's NC pane and marks the program at
// which the channel's run starts.
#pragma once
#include <array>
#include <string>

#include "dockable_pane.h"
#include "tree_ctrl_ex.h"

class CNcPaneHost;

constexpr UINT IDC_NC_PGNO_TREE = 33132;
constexpr UINT ID_NC_PGNO_SHOW = 33114;
constexpr UINT ID_NC_PGNO_START_HERE = 33115;
// Marker requests: show the program, or make it the start program.
constexpr LPARAM kPgnoShow = 4;
constexpr LPARAM kPgnoStart = 8;

class CNcPgnoTreeCtrl : public TxDynamic<CNcPgnoTreeCtrl, CTxTreeCtrlEx, "CNcPgnoTreeCtrl"> {
public:
    static constexpr int kChannels = 5;
    static constexpr int kImageNormal = 0;
    static constexpr int kImageStart = 1;
    static constexpr int kImageColumns = 5;

    // -1: every channel the engine has (roots for channels beyond it go).
    void RebuildTree(int channel);
    // 0 when the marker was set (the NC pane was asked to show the program), else -1.
    int SetMarker(HTREEITEM item, LPARAM request);
    void ToggleStartProgram(HTREEITEM item);
    int GetItemChannel(HTREEITEM item) const;
    bool IsProgramItem(HTREEITEM item) const { return item && GetParentItem(item) != nullptr; }
    HTREEITEM GetRoot(int channel) const;
    // The program item of a name under a channel's root, or null.
    HTREEITEM FindProgram(int channel, const std::wstring& name) const;
    // The item on a line of the pane's text: each root, then its programs; null past the end.
    HTREEITEM ItemAtLine(int line) const;

    // A double click on a program shows it in the NC pane; false for no program item.
    bool OnItemDoubleClick(HTREEITEM item);
    void OnLButtonDblClk(POINT point) override;

    HWND m_hMain = nullptr;

private:
    void RebuildChannel(int channel, bool makeRoot);
    std::array<HTREEITEM, kChannels> m_roots{};
};

class CNcPgnoWnd : public TxDynamic<CNcPgnoWnd, CTxDockablePane, "CNcPgnoWnd"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    BOOL Create(const wchar_t* title, CWnd* parent, UINT id, CNcPaneHost* host);
    CNcPgnoTreeCtrl& Tree() { return m_wndTree; }

    void OnShowProgram();
    void OnStartHere();
    // A right click on an item: it becomes the selected one and, for a program, the menu of
    // its commands pops up and the chosen one runs.
    void OnItemContextMenu(HTREEITEM item);

private:
    int OnCreate(LPCREATESTRUCT create);
    bool Busy() const;

    CNcPgnoTreeCtrl m_wndTree;
    CNcPaneHost* m_pHost = nullptr;
};
