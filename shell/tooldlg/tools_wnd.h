// The tool pane: per channel's tool data a node with the channel's tools, holders and D, H
// and P offsets, each a line with its number, kind and name or value; the tools the last
// run used are marked. A double click opens the item's editor with its number fixed. The
// window shows the tree as a list of its lines below the pane's commands: edit the chosen
// item, mount the chosen tool on the machine, open the tool setting dialog; a right click on
// an item's line offers the same commands (mounting for tools only).
#pragma once
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dockable_pane.h"
#include "list_ctrl_ex.h"
#include "tree_ctrl_ex.h"
#include "toolparts/tool_services.h"

constexpr UINT IDC_TOOLS_TREE = 33129, IDC_TOOLS_LINES = 33128;
// The pane's commands: edit the chosen item; mount the chosen tool by hand; the frame's tool
// setting dialog.
constexpr UINT ID_TOOLS_EDIT_ITEM = 33222, ID_TOOLS_MOUNT = 33131, ID_TOOLS_TOOL_SETTING = 32827;

class CToolsWnd : public TxDynamic<CToolsWnd, CTxDockablePane, "CToolsWnd"> {
public:
    static constexpr int kMaxChannels = 12;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    BOOL Create(const wchar_t* title, CWnd* parent, UINT id, const TxToolServices& services);
    // The channel's node built anew from the engine (-1: every channel).
    void RebuildTree(long channel);
    // The pane as lines of text: each channel's node, then its items indented, a used tool
    // with its mark.
    std::wstring Text() const;
    std::vector<std::wstring> Lines() const;
    // The lines as the window lists them, and the pane's commands in the order of its
    // toolbar with their button texts.
    CTxListCtrlEx& List() { return m_wndLines; }
    static std::vector<std::pair<UINT, std::wstring>> ToolBarCommands();
    // The editor of the item on that line of Text(); IDCANCEL for a line without one.
    INT_PTR EditLine(int line);
    // The item's editor, as a double click opens it.
    INT_PTR EditItem(HTREEITEM item);
    // The tool on that line mounted on the machine; false for a line of no tool.
    bool MountLine(int line);
    CTxTreeCtrlEx& Tree() { return m_wndTree; }
    // Whether the item is a tool the last run used.
    bool IsUsed(HTREEITEM item) const;

private:
    struct Item {
        uint32_t kind; // the row flag of the tool lists (kViewMill, kViewHolder, ...)
        long number;
        bool used;
    };
    int OnCreate(LPCREATESTRUCT create);
    LRESULT OnItemStored(WPARAM number, LPARAM kind);
    LRESULT OnLineText(WPARAM list, LPARAM cell);
    LRESULT OnLineActivated(WPARAM list, LPARAM row);
    void OnEditItem();
    void OnToolSetting();
    void OnMount();
    LRESULT OnLineContextMenu(WPARAM list, LPARAM click);
    void OnUpdateIdle(CCmdUI* cmdUI);
    void OnUpdateMount(CCmdUI* cmdUI);
    // The item on that line of Text(); null for a channel's line or past the lines.
    HTREEITEM ItemAtLine(int line) const;
    bool IsTool(HTREEITEM item) const;
    bool Busy() const;
    void FillChannel(long channel);
    void FillTools(long channel, HTREEITEM node);
    void FillHolders(long channel, HTREEITEM node);
    void FillOffsets(long channel, HTREEITEM node, wchar_t letter);
    HTREEITEM Append(HTREEITEM node, const std::wstring& text, const Item& item);
    long ChannelOf(HTREEITEM node) const;

    CTxTreeCtrlEx m_wndTree;
    CTxListCtrlEx m_wndLines;
    std::vector<std::wstring> m_lines; // the list's rows: Lines() after the last rebuild
    const TxToolServices* m_pServices = &TxNoToolServices();
    std::array<HTREEITEM, kMaxChannels> m_hChannelItem{};
    std::map<HTREEITEM, Item> m_items;
};
