// The main frame's pick-list commands: the three modes that collect picks into the pick
// pane, and taking the picks (their detail) at the end.
#include "app/main_frame.h"

#include "foundation/busy_flags.h"
#include "picks/point_dialogs.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "panes/coord_watch.h"
#include "gui_pick.h"
#include "gui_pick_reference.h"
#include "string_table.h"

namespace {

constexpr long kPickOne = 0x10000, kPickSeveral = 0x20000, kPickTwo = 0x40000;
constexpr long kPickBlocksTaking = 0x640; // element kinds without a detail to take
constexpr DWORD kViewFrozen = 0x80000000, kViewFrozenOrRuler = 0x80200000;
constexpr int kPickPaneWidth = 260, kPickPaneHeight = 200;
constexpr UINT kTextStandardPointCaption = 20369;

#include "framecmds/main_frame_picks.txres.inc"

long pickListMode(UINT id)
{
    switch (id) {
    case ID_PICK_ONE: return kPickOne;
    case ID_PICK_TWO: return kPickTwo;
    default: return kPickSeveral;
    }
}

} // namespace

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

void CMainFrame::OnPickListMode(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    const long mode = pickListMode(id);
    if (m_lPickMode & mode)
        SetPickMode(0, true);
    else if (ShowPickPane())
        SetPickMode(mode, true);
}

void CMainFrame::OnUpdatePickListMode(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    const DWORD refusing = cmdUI->m_nID == ID_PICK_ONE ? kViewFrozen : kViewFrozenOrRuler;
    cmdUI->SetCheck((m_lPickMode & pickListMode(cmdUI->m_nID)) ? 1 : 0);
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & refusing));
}

void CMainFrame::OnTakePicks()
{
    CTxshellApp& app = App();
    if (app.UiBusyFlags & kBusyOneBlock)
        return;
    if (m_wndPick.IsCreated())
        m_wndPick.ShowPickDetail();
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

void CMainFrame::OnUpdateTakePicks(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    const bool picked = ((m_lPickMode & kPickOne) && m_lPickCount == 1) ||
                        ((m_lPickMode & kPickTwo) && m_lPickCount == 2) ||
                        ((m_lPickMode & kPickSeveral) && m_lPickCount >= 1);
    cmdUI->SetCheck(0);
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & kViewFrozen) && !app.m_dwBatchMode &&
                  !(m_lPickState & kPickBlocksTaking) && picked);
}

void CMainFrame::OnSetStandardPoint()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CSetPoint dialog(this);
    AfxLoadString(kTextStandardPointCaption, dialog.m_strCaption);
    // the engine keeps the point: the pick pane, once opened, shows it too
    dialog.m_pt = m_wndPick.IsCreated() ? m_wndPick.StandardPoint() : guiGetStdPoint();
    if (dialog.DoModal() != IDOK)
        return;
    guiSetStdPoint(dialog.m_pt);
    if (!m_wndPick.IsCreated())
        return;
    m_wndPick.SetStandardPoint(dialog.m_pt);
    m_wndPick.RemoveAllGroups();
    m_wndPick.AddBaseGroup();
}

void CMainFrame::OnRelativeCoord()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CRelativeCoord dialog(this);
    if (dialog.DoModal() == IDOK && m_wndPick.IsCreated())
        m_wndPick.ResetPicks();
}

void CMainFrame::OnUpdatePickReference(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->SetCheck(0);
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & kViewFrozen));
}

std::span<const TxMsgMapEntry> CMainFrame::PicksCommands()
{
    using F = CMainFrame;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommandRange<&F::OnPickListMode>(ID_PICK_ONE, ID_PICK_TWO),
        msgmap::OnUpdate<&F::OnUpdatePickListMode>(ID_PICK_ONE),
        msgmap::OnUpdate<&F::OnUpdatePickListMode>(ID_PICK_TWO),
        msgmap::OnCommandRange<&F::OnPickListMode>(ID_PICK_SEVERAL, ID_PICK_SEVERAL),
        msgmap::OnUpdate<&F::OnUpdatePickListMode>(ID_PICK_SEVERAL),
        msgmap::OnCommand<&F::OnTakePicks>(ID_PICK_TAKE),
        msgmap::OnUpdate<&F::OnUpdateTakePicks>(ID_PICK_TAKE),
        msgmap::OnCommand<&F::OnSetStandardPoint>(ID_PICK_STANDARD_POINT),
        msgmap::OnUpdate<&F::OnUpdatePickReference>(ID_PICK_STANDARD_POINT),
        msgmap::OnCommand<&F::OnRelativeCoord>(ID_PICK_RELATIVE_COORD),
        msgmap::OnUpdate<&F::OnUpdatePickReference>(ID_PICK_RELATIVE_COORD),
    };
    return kCommands;
}
