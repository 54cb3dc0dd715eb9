// The main frame's picking: the pick mode the engine and every view pick in, the pick pane
// that collects the picks of the pick-list modes, and a view's pick handed to the tool of
// the mode.
#include "app/main_frame.h"

#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "foundation/busy_flags.h"
#include "gui_pick.h"
#include "gui_pick_reference.h"
#include "panes/coord_watch.h"

namespace {

// Keeps one pick mode in step across the engine, the views and the command groups. SetPickMode
// opens or closes the engine's pick session and passes the mode, with the attribute bits added, to
// the views. A view reports a pick through OnViewPicked, which tells the groups first, then ends a
// point pick or adds to the pick pane. EndPickSequence clears the mode and the pick state but,
// unlike SetPickMode, sends the groups no mode change.
constexpr int kPickPaneWidth = 260, kPickPaneHeight = 200;

} // namespace

void CMainFrame::SetPickMode(long mode, bool reset)
{
    if (mode & kPickTools) {
        // Going from one pick tool to another closes the running session before the next one is
        // opened.
        if (m_lPickMode & kPickTools)
            guiTermPickTxView();
        guiInitPickTxView((mode & kPickTools) + m_lPickAttr);
    } else {
        guiTermPickTxView();
    }
    // The bits given up, taken before the old mode is overwritten: going from 0x6 to 0x2 leaves
    // 0x4.
    const long leaving = m_lPickMode & ~mode;
    m_lPickMode = mode;
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->PickModeChanged(mode, leaving);
    SetViewsPickMode(mode + m_lPickAttr);
    RedrawViews();
    RefreshPickCount();
    if (reset && m_wndPick.IsCreated())
        m_wndPick.ResetPicks();
    if (mode == 0)
        m_lPickState = 0;
}

void CMainFrame::SetPickAttribute(long attr)
{
    m_lPickAttr = attr;
    guiSetPickAttr(m_lPickAttr);
    SetViewsPickMode(m_lPickMode + m_lPickAttr);
}

void CMainFrame::RefreshPickCount()
{
    int32_t count = 0;
    guiGetPickInfo(nullptr, &count);
    m_lPickCount = count;
}

void CMainFrame::EndPickSequence()
{
    ShowPickedSourceLine();
    if (m_lPickMode & kPickSeveral)
        guiTermPickTxView();
    m_lPickMode = 0;
    for (const auto& view : m_views)
        view->m_lPickMode = m_lPickAttr;
    RedrawViews();
    RefreshPickCount();
    m_lPickState = 0;
}

LRESULT CMainFrame::OnViewPicked(WPARAM, LPARAM result)
{
    if (result == 0)
        return 0;
    if (result < 0) {
        App().ShowErrorList();
        return 0;
    }
    // The groups still see the mode the pick was made in; after the point tool's reset below they
    // would be handed 0.
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->PickTaken(m_lPickMode);
    if (m_lPickMode & kPickPointTool)
        SetPickMode(0, true); // one point picked: picking ends
    // After the reset above the mode is 0, so a point pick does not reach the pick pane.
    const bool pickPane = !(m_lPickMode & kPickPointTool) && (m_lPickMode & kPickListModes);
    RedrawViews();
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
    if (pickPane && result == 1 && m_wndPick.IsCreated()) {
        int32_t count = 0;
        guiGetPickInfo(nullptr, &count);
        const long kind = m_wndPick.AddPick();
        // The first pick starts the state afresh and later ones add their bits: kinds 1, then 4,
        // give 1, then 5.
        m_lPickState = count <= 1 ? kind : (m_lPickState | kind);
        m_wndPick.ShowPane(TRUE);
    }
    ShowPickedSourceLine();
    RefreshPickCount();
    TellCommandGroups(&CFrameCommandGroup::PickShown);
    return 0;
}

int CMainFrame::ShowPickPane()
{
    if (!m_wndPick.IsCreated()) {
        if (!m_wndPick.Create(TxshellString(kPickPaneTitle).c_str(), this, kPickPaneId))
            return 0;
        m_wndPick.SetClientSize(kPickPaneWidth, kPickPaneHeight);
    }
    m_wndPick.ShowPane(TRUE);
    return 1;
}

void CMainFrame::ConnectPickPane()
{
    for (UINT id : {ID_PICK_STANDARD_POINT, ID_PICK_RELATIVE_COORD, ID_PICK_TAKE})
        m_wndPick.m_services.toolBarCommands.emplace_back(id, FrameCommandText(id));
    m_wndPick.m_services.watchPoint = [this](const std::wstring& name, const txpos& point) {
        if (App().UiBusyFlags & kBusyOneBlock)
            return;
        SendMessage(WM_COMMAND, ID_VIEW_COORD_WATCH_PANE);
        CCoordWatch scratch;
        scratch.m_services = WatchServices();
        if (CoordWatchEditPoint(name, point.x, point.y, point.z, scratch) == 0 && CoordWatchPane())
            CoordWatchPane()->CoordWatchFillList(true);
    };
}
