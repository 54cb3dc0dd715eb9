// Windows as command targets. For now only what command routing needs: a frame knows its
// active child frame and its parent, and a command goes to the active child first, then
// to the frame itself, then (from the top frame) to the application.
#pragma once
#include <string>
#include <vector>

#include "mfc/cmd_target.h"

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
