// Docking panes, state only. CDockablePane is any pane the frame docks: its control id, title,
// whether it is shown, and its client size. Creation sends the pane its WM_CREATE, so a
// derived pane builds its children there as it would in a real window; a size change (as
// when the pane docks, or WM_SIZE) calls AdjustLayout. The headless back-end draws nothing.
//
// CTxDockablePane, the base of the program's panes, adds what every one of them shares: the
// switch that lets the frame take the user's input away while a run is busy, and the layout
// of a toolbar and one, two or three children top to bottom below it, each in an area
// framed by a pixel above and below, with 4-pixel splitters between them that the user
// drags; the share of the height each child gets is stored with the pane's docking state
// ("Ratio1", "Ratio2").
#pragma once
#include "frame_wnd.h"
#include "tx_static.h"

class CDockablePane : public TxDynamic<CDockablePane, CWnd, "CDockablePane"> {
public:
    // Sets title, parent and id, then WM_CREATE; FALSE (and no parent) when the pane's
    // creation handler refuses with -1.
    BOOL Create(const wchar_t* title, CWnd* parent, UINT id);
    bool IsCreated() const { return m_bCreated; }
    UINT GetDlgCtrlID() const { return m_nID; }

    void ShowPane(BOOL show) { m_bVisible = show != FALSE; }
    BOOL IsVisible() const { return m_bVisible; }

    // The client size; the pane lays out its children for it. WM_SIZE does the same.
    void SetClientSize(int cx, int cy);
    int GetClientWidth() const { return m_cx; }
    int GetClientHeight() const { return m_cy; }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

protected:
    // Places the pane's children within the client size; a plain pane has none to place.
    virtual void AdjustLayout() {}

private:
    LRESULT OnSizeMsg(WPARAM, LPARAM size);

    UINT m_nID = 0;
    bool m_bCreated = false;
    bool m_bVisible = true;
    int m_cx = 0;
    int m_cy = 0;
};

class CTxDockablePane : public TxDynamic<CTxDockablePane, CDockablePane, "CTxDockablePane"> {
public:
    using CDockablePane::Create;
    // Create with the split mode: 0 one child, kSplitTwo two (half each), kSplitThree
    // three (0.3 and 0.3, the rest to the third).
    BOOL Create(const wchar_t* title, CWnd* parent, UINT id, int splitMode);
    // A disabled pane refuses the user's input (the frame disables its panes while a run
    // or job is busy).
    void SetPaneEnabled(BOOL enabled) { m_bPaneEnabled = enabled != FALSE; }
    BOOL IsPaneEnabled() const { return m_bPaneEnabled; }

    // The splitters under the mouse (client y): a press on one starts its drag, moving
    // shows where it would go, the release sets the ratios and lays out again.
    // Which splitter the point is on: 1, 2, or 0 for none.
    int SplitterAt(int y) const;
    void OnLButtonDown(int y);
    void OnMouseMove(int y);
    void OnLButtonUp(int y);
    // Splitter 1 or 2 put at client y as a release there puts it, for a window whose own
    // splitter the user drags; a pane without the height to share keeps its ratios.
    void MoveSplitter(int splitter, int y);

    // The stored ratios under "TxDockablePane-<id>" (id -1: the pane's own; an index
    // other than -1 is appended in hexadecimal); LoadState gives FALSE and keeps the
    // ratios when nothing is stored.
    virtual BOOL LoadState(const wchar_t* profile = nullptr, int id = -1, int index = -1);
    virtual BOOL SaveState(const wchar_t* profile = nullptr, int id = -1, int index = -1);

    // The areas of the children (frames included) and the drag's feedback line.
    const TxRect& ChildArea(int child) const { return child == 1 ? m_rc1 : child == 2 ? m_rc2 : m_rc3; }
    const TxRect& DragLine() const { return m_rcDrag; }

    static constexpr int kSplitTwo = 1;
    static constexpr int kSplitThree = 2;
    static constexpr int kGap = 4;

    CWnd* m_pToolBar = nullptr;
    int m_nToolBarFixedHeight = 0; // the toolbar's height when laid out
    CWnd* m_pWnd1 = nullptr;
    CWnd* m_pWnd2 = nullptr;
    CWnd* m_pWnd3 = nullptr;
    double m_dRatio1 = 1.0;
    double m_dRatio2 = 0.0;
    int m_nSplit = 0;
    int m_nMinHeight = 0;

protected:
    // The split layout, for a pane that gave the base its children.
    void AdjustLayout() override { LayOutChildren(); }
    void LayOutChildren();

private:
    bool CanLayOut() const;
    // The drag's y kept clear of the toolbar, the other splitter and the bottom.
    int ClampDrag(int splitter, int y) const;
    std::wstring StateKey(const wchar_t* profile, int id, int index) const;

    bool m_bPaneEnabled = true;
    TxRect m_rc1, m_rc2, m_rc3, m_rcDrag;
    int m_bDrag1 = 0, m_bDrag2 = 0;
    int m_nToolBarHeight = 0;
    int m_nGapTotal = 0;
};
