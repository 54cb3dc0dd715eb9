// A state-only docking pane: its control id, title, whether it is shown and whether it
// takes input. Creation sends the pane its WM_CREATE, so a derived pane builds its
// children there as it would in a real window; the headless back-end draws nothing.
#pragma once
#include "mfc/frame_wnd.h"

class CTxDockablePane : public TxDynamic<CTxDockablePane, CWnd, "CTxDockablePane"> {
public:
    // Sets title, parent and id, then WM_CREATE; FALSE (and no parent) when the pane's
    // creation handler refuses with -1.
    BOOL Create(const wchar_t* title, CWnd* parent, UINT id);
    bool IsCreated() const { return m_bCreated; }
    UINT GetDlgCtrlID() const { return m_nID; }

    void ShowPane(BOOL show) { m_bVisible = show != FALSE; }
    BOOL IsVisible() const { return m_bVisible; }

    // A disabled pane refuses the user's input (the frame disables its panes while a run
    // or job is busy).
    void SetPaneEnabled(BOOL enabled) { m_bPaneEnabled = enabled != FALSE; }
    BOOL IsPaneEnabled() const { return m_bPaneEnabled; }

    // The client size; the pane lays out its children for it.
    void SetClientSize(int cx, int cy);
    int GetClientWidth() const { return m_cx; }
    int GetClientHeight() const { return m_cy; }

protected:
    // Places the children within the client size.
    virtual void AdjustLayout() {}

private:
    UINT m_nID = 0;
    bool m_bCreated = false;
    bool m_bVisible = true;
    bool m_bPaneEnabled = true;
    int m_cx = 0;
    int m_cy = 0;
};
