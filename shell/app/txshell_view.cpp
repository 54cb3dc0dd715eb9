#include "app/txshell_view.h"

#include "app/busy_flags.h"
#include "app/key_mouse_bind.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "gui_view.h"
#include "plat_window_gui.h"

namespace {

// A one-block run, a run phase or a background job: the engine draws, the paint only
// validates (a paint never waits on a running job for the engine lock).
constexpr DWORD kBusyEngineDraws = 0x80FF0001;
constexpr DWORD kViewLocksViews = 0x2400000;

bool isInput(UINT message)
{
    return (message >= WM_KEYDOWN && message <= 0x109) || (message >= WM_MOUSEMOVE && message <= 0x20E);
}

} // namespace

CTxshellView::~CTxshellView() { Unbind(); }

BOOL CTxshellView::Create(CMainFrame& frame, TxFramePeer& framePeer, const wchar_t* title, std::string* error)
{
    m_pMainFrame = &frame;
    if (!CreateHandle(title))
        return FALSE;
    m_pPeer = framePeer.CreateView(*this, title, error);
    if (!m_pPeer)
        return FALSE;
    int width = 0, height = 0;
    m_pPeer->Size(&width, &height);
    m_lViewNo = guiInitTxView(GetSafeHwnd(), m_pPeer->Surface(), width, height, nullptr);
    if (m_lViewNo < 0) {
        if (error)
            *error = "the engine has no free view";
        m_lViewNo = -1;
        m_pPeer.reset();
        return FALSE;
    }
    guiSetActiveTxView(m_lViewNo);
    SetPlane(m_lPlane);
    return TRUE;
}

void CTxshellView::SetPlane(long plane)
{
    if (plane < 0 || m_lViewNo < 0)
        return;
    if (guiSetPlaneTxView(m_lViewNo, plane) == 0)
        m_lPlane = plane;
    else if (m_pMainFrame && m_pMainFrame->m_wndMessage.IsCreated())
        m_pMainFrame->m_wndMessage.UpdateMessages();
    OnPaint();
}

void CTxshellView::Unbind()
{
    if (m_lViewNo >= 0)
        guiTermTxView(m_lViewNo);
    m_lViewNo = -1;
    m_pPeer.reset();
    if (GetSafeHwnd())
        DestroyWindow();
}

long CTxshellView::BindingFlags() const
{
    const CTxshellApp& app = m_pMainFrame->App();
    long flags = m_lPickMode;
    if (app.UiBusyFlags & kBusyGuiLocked)
        flags |= kBindPickRefused;
    if ((app.UiBusyFlags & kBusySimulationRun) || (app.UiViewFlags & kViewLocksViews))
        flags |= static_cast<long>(m_lLockFlags);
    return flags;
}

LRESULT CTxshellView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (isInput(message) && CKeyMouseBind::m_pCurrent && m_pMainFrame) {
        const long handled = CKeyMouseBind::m_pCurrent->OnMessage(GetSafeHwnd(), message, wParam, lParam,
                                                                  m_pMainFrame->GetSafeHwnd(), BindingFlags(), m_lViewNo);
        if (handled != -1)
            return 0;
    }
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_SIZE: OnSize(LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CTxshellView::OnPaint()
{
    if (m_lViewNo < 0 || !m_pMainFrame || (m_pMainFrame->App().UiBusyFlags & kBusyEngineDraws))
        return;
    guiDrawTxView(m_lViewNo);
}

void CTxshellView::OnSize(int width, int height)
{
    if (m_lViewNo >= 0)
        guiSetSizeTxView(m_lViewNo, width, height);
}
