// The views' window commands: a new view, the standard layout of the views open, shading in
// every view and the window list.
#include "framecmds/view_window_commands.h"

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "foundation/busy_flags.h"
#include "windows_manager.h"

namespace {

// Carries out the window commands on the frame's views, which m_core owns and counts. The handlers
// keep no state of their own; their update handlers decide from the shared busy and view flags
// whether a command is offered. The constant is the top bit of UiViewFlags, and while it is set
// the shading commands and the window list are disabled.
constexpr DWORD kViewFrozen = 0x80000000;

} // namespace

void CViewWindowCommands::OnFileNewView() { m_core.AddView(); }

void CViewWindowCommands::OnUpdateFileNewView(CCmdUI* cmdUI)
{
    // With kMaxViews - 1 views open one more may be added, which brings the count to the limit and
    // disables the command.
    cmdUI->Enable(m_core.Peer() && m_core.ViewCount() < kMaxViews);
}

void CViewWindowCommands::OnTileViews()
{
    const size_t views = m_core.ViewCount();
    // The layout is asked for only with 1 to kMaxViews views.
    if (views == 0 || views > kMaxViews)
        return;
    m_core.OnArrangeViews(txStandardViewLayout(views));
}

void CViewWindowCommands::OnWindowManager()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CTxWindowsManagerDialog dialog(&m_core.FrameWindow(), FALSE); // the frame asks for no help button
    dialog.DoModal();
}

void CViewWindowCommands::OnUpdateWindowManager(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    // The mask tests the upper sixteen busy bits: 0x00010000 disables the command, 0x0000FFFF does
    // not.
    cmdUI->Enable((app.UiBusyFlags & 0xFFFF0000) == 0 && (app.UiViewFlags & kViewFrozen) == 0 && !app.m_dwBatchMode);
}

void CViewWindowCommands::OnShadeViews(UINT id)
{
    // An id other than ID_VIEWS_SHADE_ON turns shading off.
    for (size_t index = 0; index < m_core.ViewCount(); ++index)
        m_core.ViewAt(index)->SetShade(id == ID_VIEWS_SHADE_ON);
}

void CViewWindowCommands::OnUpdateShadeViews(CCmdUI* cmdUI) { cmdUI->Enable(!(App().UiViewFlags & kViewFrozen)); }

std::span<const TxMsgMapEntry> CViewWindowCommands::Commands()
{
    using F = CViewWindowCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnFileNewView>(ID_FILE_NEW),
        msgmap::OnUpdate<&F::OnUpdateFileNewView>(ID_FILE_NEW),
        msgmap::OnCommandRange<&F::OnShadeViews>(ID_VIEWS_SHADE_ON, ID_VIEWS_SHADE_OFF),
        msgmap::OnUpdateRange<&F::OnUpdateShadeViews>(ID_VIEWS_SHADE_ON, ID_VIEWS_SHADE_OFF),
        msgmap::OnCommand<&F::OnTileViews>(ID_WINDOW_TILE_VERT),
        msgmap::OnCommand<&F::OnWindowManager>(ID_WINDOW_MANAGER),
        msgmap::OnUpdate<&F::OnUpdateWindowManager>(ID_WINDOW_MANAGER),
    };
    return kCommands;
}
