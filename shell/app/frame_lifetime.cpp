// The main frame made and torn down. Its command groups come from the maker the program
// installed; its tear-down closes the modeless windows before the frame's own window, and
// needs their classes complete.
#include <stdexcept>

#include "app/frame_group_maker.h"
#include "app/main_frame.h"
#include "app/txshell_view.h"
#include "modal_host.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"
#include "win_app.h"
#include "win_thread.h"

namespace {

TxCommandGroupMaker g_commandGroupMaker = nullptr;

} // namespace

void TxInstallCommandGroupMaker(TxCommandGroupMaker maker) { g_commandGroupMaker = maker; }

TxCommandGroups TxMakeCommandGroups(TxFrameCore& core)
{
    if (!g_commandGroupMaker)
        throw std::logic_error("the main frame was made before its command groups were installed");
    return g_commandGroupMaker(core);
}

CMainFrame::CMainFrame()
{
    ConnectPickPane();
    m_commandGroups = TxMakeCommandGroups(*this);
}

CMainFrame::~CMainFrame()
{
    // A worker must never outlive the work object it runs on.
    if (m_pCurrentJob)
        AfxJoinAllThreads();
    m_pCurrentJob.reset();
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->FrameClosing();
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->LastWindowsClosing();
    DestroyWindowPeer();
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    DestroyWindow();
}
