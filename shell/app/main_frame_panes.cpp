// The frame's docking panes beside the NC panes: the tool-path pane made with the window,
// shown from the View menu and read again after every run step, reset and load; and which
// panes are shown, kept in the settings file for the next start. The pane's note that rapid
// moves were switched needs no answer here: the view's own filter draws them or not, and
// bit 0x20 of the view's display word means "hide the tool path" in this window.
#include <memory>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_view.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "panes/tool_path_wnd.h"

namespace {

constexpr int kToolPathPaneWidth = 240, kToolPathPaneHeight = 400;

} // namespace

void CMainFrame::CreateToolPathPane()
{
    m_pToolPathPane = std::make_unique<CToolPathWnd>();
    if (!m_pToolPathPane->Create(L"", this, ID_VIEW_TOOL_PATH_PANE)) {
        m_pToolPathPane.reset();
        return;
    }
    m_pToolPathPane->m_redrawViews = [this] { RedrawViews(); };
    m_pToolPathPane->SetClientSize(kToolPathPaneWidth, kToolPathPaneHeight);
    m_pToolPathPane->ShowPane(FALSE);
    m_pToolPathPane->LoadState(BarStateProfile().c_str());
    m_pToolPathPane->UpdatePosture(-1);
}

void CMainFrame::AddToolPathDock(TxFrameLayout& layout)
{
    CToolPathWnd* pane = m_pToolPathPane.get();
    if (!pane)
        return;
    TxDockTree tree;
    tree.title = [pane] { return pane->GetWindowText(); };
    tree.tree = &pane->Tree();
    tree.shown = [pane] { return pane->IsVisible() != FALSE; };
    tree.closed = [pane] { pane->ShowPane(FALSE); };
    tree.switchText = CToolPathWnd::RunOnlyText();
    tree.switchDown = [pane] { return pane->ListsRunOnly(); };
    // the switch is the pane's own command, not the frame's
    tree.switchPressed = [pane] { pane->OnCmdMsg(ID_TOOL_PATH_RUN_ONLY, CN_COMMAND, nullptr); };
    layout.treePanes.push_back(std::move(tree));
}

void CMainFrame::OnShowToolPathPane()
{
    if ((App().UiBusyFlags & kBusyOneBlock) || !m_pToolPathPane)
        return;
    // the command shows the pane; its close box hides it again
    m_pToolPathPane->ShowPane(TRUE);
    if (m_pToolPathPane->IsVisible())
        m_pToolPathPane->UpdatePosture(-1);
}

void CMainFrame::OnUpdateShowToolPathPane(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_pToolPathPane != nullptr);
    cmdUI->SetCheck(m_pToolPathPane && m_pToolPathPane->IsVisible() ? 1 : 0);
}

void CMainFrame::RefreshToolPathPane()
{
    if (!m_pToolPathPane)
        return;
    m_pToolPathPane->RebuildTree(-1);
    m_pToolPathPane->UpdatePosture(-1);
}

void CMainFrame::FollowActiveViewInToolPathPane()
{
    if (m_pToolPathPane && m_lActiveViewNo != m_pToolPathPane->ShownView())
        m_pToolPathPane->UpdatePosture(static_cast<int>(m_lActiveViewNo));
}

LRESULT CMainFrame::OnSimStepDone(WPARAM, LPARAM)
{
    RefreshToolPathPane();
    return 0;
}

void CMainFrame::LoadPaneStates()
{
    const std::wstring profile = BarStateProfile();
    if (CNcStatWnd* pane = m_pNcPanes ? m_pNcPanes->GetPane(0) : nullptr)
        pane->LoadState(profile.c_str());
}

void CMainFrame::SavePaneStates()
{
    const std::wstring profile = BarStateProfile();
    if (m_pToolPathPane)
        m_pToolPathPane->SaveState(profile.c_str());
    if (CNcStatWnd* pane = m_pNcPanes ? m_pNcPanes->GetPane(0) : nullptr)
        pane->SaveState(profile.c_str());
}
