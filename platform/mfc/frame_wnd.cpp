// Command routing through frames.
#include "mfc/frame_wnd.h"

#include <algorithm>

#include "mfc/win_app.h"

CWnd::~CWnd()
{
    SetParent(nullptr);
    for (CWnd* child : m_children)
        child->m_pParent = nullptr;
}

BOOL CWnd::SetParent(CWnd* parent)
{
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

CFrameWnd::~CFrameWnd()
{
    SetActiveChild(nullptr);
    if (m_pParentFrame && m_pParentFrame->m_pActiveChild == this)
        m_pParentFrame->m_pActiveChild = nullptr;
}

void CFrameWnd::SetActiveChild(CFrameWnd* child)
{
    if (m_pActiveChild && m_pActiveChild->m_pParentFrame == this)
        m_pActiveChild->m_pParentFrame = nullptr;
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
