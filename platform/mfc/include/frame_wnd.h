// Windows as command targets. A frame knows its active child frame and its parent, and a
// command goes to the active child first, then to the frame itself, then (from the top
// frame) to the application. A window that needs messages gets a handle in the window
// registry; what arrives there goes through its message map.
#pragma once
#include <string>
#include <vector>

#include "cmd_target.h"
#include "plat_window.h"

// A window's state: its title and its place among parent and children. A window leaves
// its parent and lets its children go (they become top-level) when it is destroyed.
class CWnd : public TxDynamic<CWnd, CCmdTarget, "CWnd"> {
public:
    ~CWnd() override;

    void SetWindowText(const wchar_t* text) { m_title = text ? text : L""; }
    std::wstring GetWindowText() const { return m_title; }

    // Null makes the window top-level. A window cannot become its own ancestor's child.
    BOOL SetParent(CWnd* parent);
    CWnd* GetParent() const { return m_pParent; }
    const std::vector<CWnd*>& GetChildren() const { return m_children; }

    // Gives the window its handle, owned by the calling thread, and sends it WM_CREATE;
    // FALSE (and no handle) when the window already has one or its WM_CREATE returns -1.
    BOOL CreateHandle(const wchar_t* title = nullptr);
    // Sends WM_DESTROY and gives the handle up; FALSE without a handle.
    BOOL DestroyWindow();
    HWND GetSafeHwnd() const { return m_hWnd; }

    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);

    // Every message of the handle: the message map, else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

private:
    std::wstring m_title;
    CWnd* m_pParent = nullptr;
    std::vector<CWnd*> m_children;
};

class CFrameWnd : public TxDynamic<CFrameWnd, CWnd, "CFrameWnd"> {
public:
    ~CFrameWnd() override;

    // Makes child the active child frame (null: none). The child must outlive its
    // activation or be deactivated first.
    void SetActiveChild(CFrameWnd* child);
    CFrameWnd* GetActiveChild() const { return m_pActiveChild; }
    CFrameWnd* GetParentFrame() const { return m_pParentFrame; }

    BOOL OnCmdMsg(UINT id, int code, void* extra, bool probeOnly = false) override;

private:
    CFrameWnd* m_pActiveChild = nullptr;
    CFrameWnd* m_pParentFrame = nullptr;
};

// The feature-pack MDI main frame. Its child windows (those of its client area) are the
// derived frame's to list and activate; the base has none.
class CMDIFrameWndEx : public TxDynamic<CMDIFrameWndEx, CFrameWnd, "CMDIFrameWndEx"> {
public:
    virtual std::vector<CWnd*> GetMDIChildren() const { return {}; }
    virtual CWnd* MDIGetActive() const { return nullptr; }
    virtual void MDIActivate(CWnd*) {}
};
