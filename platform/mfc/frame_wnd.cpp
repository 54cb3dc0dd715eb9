// Command routing through frames.
#include "frame_wnd.h"

#include <algorithm>
#include <utility>

#include "win_app.h"

// Keeps the links between windows and frames consistent and carries messages and commands along
// them. A window sits in its parent's child list while pointing back at it, and frames hold a
// similar pair of links for the active child; both destructors cut these links so that no
// neighbour keeps a dead pointer. Messages for the native handle enter through WindowProc, which
// tries OnWndMsg before DefWindowProc.
CWnd::~CWnd()
{
    if (m_hWnd)
        ::DestroyWindow(std::exchange(m_hWnd, nullptr));
    SetParent(nullptr);
    for (CWnd* child : m_children)
        child->m_pParent = nullptr;
}

BOOL CWnd::SetParent(CWnd* parent)
{
    // Walking up from the new parent finds a loop before it is made; the walk also covers a window
    // given itself as parent.
    for (CWnd* ancestor = parent; ancestor; ancestor = ancestor->m_pParent)
        if (ancestor == this)
            return FALSE;
    if (m_pParent)
        std::erase(m_pParent->m_children, this);
    m_pParent = parent;
    if (parent)
        parent->m_children.push_back(this);
    return TRUE;
}

BOOL CWnd::CreateHandle(const wchar_t* title)
{
    if (m_hWnd)
        return FALSE;
    m_hWnd = platCreateWindow(
        [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); });
    if (!m_hWnd)
        return FALSE;
    if (title)
        SetWindowText(title);
    CREATESTRUCTW create{nullptr, m_pParent ? m_pParent->m_hWnd : nullptr, title};
    // A WM_CREATE handler can veto the window by returning -1; the title is already set when it
    // runs.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        ::DestroyWindow(std::exchange(m_hWnd, nullptr));
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // the handle goes first, so a handler of WM_DESTROY cannot post to it any more
    const HWND window = std::exchange(m_hWnd, nullptr);
    const BOOL destroyed = ::DestroyWindow(window);
    // the program ends with its main window
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        PostQuitMessage(0);
    return destroyed;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_hWnd && ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_hWnd ? ::SendMessageW(m_hWnd, message, wParam, lParam) : 0;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs)
{
    return m_hWnd ? ::SetTimer(m_hWnd, id, elapseMs, nullptr) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return m_hWnd && ::KillTimer(m_hWnd, id);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM)
{
    // a window that does not take its close request is destroyed, as a desktop does it
    if (message == WM_CLOSE)
        DestroyWindow();
    return 0;
}

CFrameWnd::~CFrameWnd()
{
    SetActiveChild(nullptr);
    if (m_pParentFrame && m_pParentFrame->m_pActiveChild == this)
        m_pParentFrame->m_pActiveChild = nullptr;
}

void CFrameWnd::SetActiveChild(CFrameWnd* child)
{
    // The old child may since have been activated by another frame; its link is cleared only if it
    // still points here.
    if (m_pActiveChild && m_pActiveChild->m_pParentFrame == this)
        m_pActiveChild->m_pParentFrame = nullptr;
    // A frame as its own active child would make OnCmdMsg call itself without end, so that counts
    // as none.
    m_pActiveChild = child == this ? nullptr : child;
    if (m_pActiveChild)
        m_pActiveChild->m_pParentFrame = this;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, bool probeOnly)
{
    if (m_pActiveChild && m_pActiveChild->OnCmdMsg(id, code, extra, probeOnly))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, probeOnly))
        return TRUE;
    // Only the top frame hands on to the application, so it sees a command once.
    CWinApp* app = m_pParentFrame ? nullptr : AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, probeOnly);
}
