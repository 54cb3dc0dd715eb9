// The view tools: the measuring window in its own pick mode (opened and closed by one
// command, fed with every pick of the views), the ruler, the section display, the
// collation of measured points with the cut height grid, and the user views.
#include "framecmds/view_tool_commands.h"

#include "app/main_frame.h"

#include "foundation/busy_flags.h"
#include "foundation/shell_status.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_batch.h"
#include "gui_pick_reference.h"
#include "gui_section.h"
#include "modal_host.h"
#include "panes/file_view.h"
#include "viewtools/measure_collate_dlg.h"
#include "viewtools/measure_dlg.h"
#include "viewtools/ruler_dlg.h"
#include "viewtools/solid_disp_dlg.h"
#include "viewtools/section_info_dlg.h"
#include "viewtools/z_specify_dlg.h"
#include "viewtools/user_view_dlg.h"
#include "settings/env_file.h"

namespace {

// Runs the view tools from the frame's commands and routes the views' picks to them. The measuring
// window, ruler and section display are modeless and sit in slots of the class, where an ended
// window stays until its successor replaces it; the other tools are modal dialogs that live for
// one call. SetPickMode and PickModeChanged keep windows and pick mode in step, and PickTaken
// hands a pick to the tool whose mode bit is set. ChangeViewFlags takes the bits to clear first
// and the bits to set second. Engine mode tests pass when one of the asked bits is set.
bool engineMode(int32_t bits) { return (guiBatchGetModeFlags() & bits) != 0; }

} // namespace

CViewToolCommands::CViewToolCommands(TxFrameCore& core) : TxFrameCommandGroup(core) {}

CViewToolCommands::~CViewToolCommands() = default;

void CViewToolCommands::LastWindowsClosing()
{
    if (m_pMeasure)
        AfxGetBackend().CloseModeless(*m_pMeasure);
}

// Both conditions are needed: a high busy bit blocks the tools even without a job, and a current
// job blocks them even when those bits are clear.
bool CViewToolCommands::Free() const { return (App().UiBusyFlags & kBusyHighBits) == 0 && !m_core.HasCurrentJob(); }

long CViewToolCommands::ViewNumber() const
{
    // With no active view but two views open, the first view's own m_lViewNo is returned, not its
    // position 0. Callers must still expect a negative result when there is no view.
    if (m_core.ActiveViewNo() >= 0)
        return m_core.ActiveViewNo();
    return m_core.ViewCount() > 0 ? m_core.ViewAt(0)->m_lViewNo : kShellNoIndex;
}

void CViewToolCommands::PickModeChanged(long mode, long leaving)
{
    // the tools whose mode goes are released (the measuring window closes)
    if (leaving & PICKMODE_MEASURE)
        CloseMeasureWindow();
    // the section display stays open; only its pick button follows the mode
    if (CSolidDisp* section = SolidDispWindow())
        section->SetPickPressed((mode & PICKMODE_SECTION) != 0);
    // Like the section display, the ruler stays open when its mode goes; its button is released
    // because the mode bit is then 0.
    if (CRuler* ruler = RulerWindow())
        ruler->SetPickPressed((mode & PICKMODE_RULER) != 0);
}

void CViewToolCommands::PickTaken(long mode)
{
    // Mode and window are tested separately, since a mode bit can be set while the slot is empty
    // or holds an ended window.
    if ((mode & PICKMODE_MEASURE) && MeasureWindow())
        MeasureFormatResultText(MeasureWindow(), 0);
    if ((mode & PICKMODE_RULER) && RulerWindow())
        RulerWindow()->TakePickedPoint();
    if ((mode & PICKMODE_SECTION) && SolidDispWindow()) {
        // A non-zero result from guiStdPickGetPick means no point is passed on, but the pick mode
        // is entered again all the same.
        txpos point{};
        if (guiStdPickGetPick(&point) == 0)
            SolidDispWindow()->TakePickedPoint(point);
        // the engine hands out the sequence's first point: a new sequence for each click, so
        // that the next click's point is the one taken
        m_core.SetPickMode(PICKMODE_SECTION, false);
    }
}

CMeasureMain* CViewToolCommands::MeasureWindow() const
{
    return m_pMeasure && !m_pMeasure->IsEnded() ? m_pMeasure.get() : nullptr;
}

void CViewToolCommands::CloseMeasureWindow()
{
    // The pointer is taken before EndDialog, because MeasureWindow gives null for an ended window.
    // The object itself stays in m_pMeasure, so a Close handler that led here can still return
    // into it.
    CMeasureMain* window = MeasureWindow();
    if (!window)
        return;
    window->EndDialog(IDCANCEL);
    // from the window's own Close its toolkit window goes when that handler returns
    if (!window->ClosingItself())
        AfxGetBackend().CloseModeless(*window);
    m_core.ChangeViewFlags(VIEWSTATE_MEASURE_OPEN, 0);
}

void CViewToolCommands::OnMeasure()
{
    if (!Free())
        return;
    // The command is a toggle on the pick mode, not on the window. Leaving the mode is enough
    // here, as PickModeChanged then closes the window through CloseMeasureWindow.
    if (m_core.PickMode() & PICKMODE_MEASURE) {
        m_core.SetPickMode(0, true);
        return;
    }
    m_core.SetPickMode(PICKMODE_MEASURE, true);
    if (CMeasureMain* open = MeasureWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    // The window in the slot has ended at this point. Its toolkit window is closed first, because
    // the assignment below destroys the object.
    if (m_pMeasure)
        AfxGetBackend().CloseModeless(*m_pMeasure);
    m_pMeasure = std::make_unique<CMeasureMain>(m_core.ViewToolServices(), &m_core.FrameWindow());
    m_core.ChangeViewFlags(0, VIEWSTATE_MEASURE_OPEN);
    AfxGetBackend().ShowModeless(*m_pMeasure);
}

void CViewToolCommands::OnUpdateMeasure(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    // The check mark follows the pick mode, the same state OnMeasure toggles on.
    cmdUI->SetCheck((m_core.PickMode() & PICKMODE_MEASURE) ? 1 : 0);
    cmdUI->Enable(Free() && !app.m_dwBatchMode &&
                  engineMode(kModeMaskTileStock));
}

LRESULT CViewToolCommands::OnPickOther(WPARAM, LPARAM)
{
    if ((m_core.PickMode() & PICKMODE_MEASURE) && MeasureWindow())
        MeasureWindow()->ToggleElement();
    return 0;
}

void CViewToolCommands::OnMeasureCollate()
{
    if (!Free())
        return;
    CMeasureCollate dialog(m_core.ViewToolServices(), &m_core.FrameWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // the file pane lists the file the check wrote its verdicts to
    constexpr int kOrderCheckOutput = 8, kKindCheckOutput = 18;
    // Reached only after OK; a cancelled dialog leaves the file pane as it is.
    m_core.FileEntryChanged(kOrderCheckOutput, kKindCheckOutput);
}

void CViewToolCommands::OnSectionInfo()
{
    if (!Free())
        return;
    CSectionInfo(m_core.ViewToolServices(), &m_core.FrameWindow()).DoModal();
}

void CViewToolCommands::OnZHeight()
{
    if (!Free())
        return;
    CZSpecify(m_core.ViewToolServices(), &m_core.FrameWindow()).DoModal();
}

void CViewToolCommands::OnUserViews()
{
    // Free is not used here, so a current job alone does not bar the user views; kBusyOneBlock or
    // a missing view does.
    const long view = ViewNumber();
    if ((App().UiBusyFlags & kBusyOneBlock) || view < 0)
        return;
    CUserView dialog(&m_core.FrameWindow());
    if (dialog.DoModal(view) != IDOK)
        return;
    CEnvFile().SaveUserViews();
    m_core.RefreshViewpointCombos(); // the toolbar's box and its menu offer the views as they now stand
}

void CViewToolCommands::OnUpdateGridTool(CCmdUI* cmdUI)
{
    cmdUI->Enable(Free() && !App().m_dwBatchMode &&
                  engineMode(kModeMaskGridStock));
}

// ---- the ruler ----------------------------------------------------------------------------

CRuler* CViewToolCommands::RulerWindow() const { return m_pRuler && !m_pRuler->IsEnded() ? m_pRuler.get() : nullptr; }

void CViewToolCommands::OnRuler()
{
    // Either bit of 0x30 is enough: mode flags 0x20 give 0x20 and pass, while 0x07 gives 0 and the
    // command does nothing.
    if (!Free() || !engineMode(0x30))
        return;
    if (CRuler* open = RulerWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    if (m_pRuler)
        AfxGetBackend().CloseModeless(*m_pRuler);
    // The callbacks capture this, which is sound because the ruler is owned by this object's own
    // slot. The view number is asked for at each call, so the ruler follows a change of the active
    // view while it is open.
    m_pRuler = std::make_unique<CRuler>(
        m_core.ViewToolServices(), [this](bool on) { m_core.SetPickMode(on ? PICKMODE_RULER : 0, false); },
        [this] { m_core.ChangeViewFlags(VIEWSTATE_RULER_OPEN, 0); },
        [this] { return ViewNumber(); },
        &m_core.FrameWindow());
    m_core.ChangeViewFlags(0, VIEWSTATE_RULER_OPEN);
    AfxGetBackend().ShowModeless(*m_pRuler);
}

void CViewToolCommands::OnUpdateRuler(CCmdUI* cmdUI)
{
    cmdUI->Enable(Free() && !App().m_dwBatchMode &&
                  engineMode(0x30));
}

// ---- the section display ------------------------------------------------------------------

namespace {

// A mode of 0x08 alone gives 0 against this mask, so OnSolidDisp then shows the modal CSolidDispT
// dialog and OnSolidDispPick does nothing.
constexpr int32_t kModeSectionPlanes = 0x37; // tile stock, height grids, display only

} // namespace

CSolidDisp* CViewToolCommands::SolidDispWindow() const
{
    return m_pSolidDisp && !m_pSolidDisp->IsEnded() ? m_pSolidDisp.get() : nullptr;
}

void CViewToolCommands::OpenSolidDisp(int pick)
{
    if (CSolidDisp* open = SolidDispWindow()) {
        AfxGetBackend().RaiseModeless(*open);
    } else {
        // As with the other slots, the ended window's toolkit side goes before the assignment
        // destroys the object.
        if (m_pSolidDisp)
            AfxGetBackend().CloseModeless(*m_pSolidDisp);
        m_pSolidDisp = std::make_unique<CSolidDisp>(
            m_core.ViewToolServices(), [this](bool on) { m_core.SetPickMode(on ? PICKMODE_SECTION : 0, true); },
            [this] { EndSolidDispPick(); }, &m_core.FrameWindow());
        m_core.ChangeViewFlags(0, VIEWSTATE_SECTION_OPEN);
        AfxGetBackend().ShowModeless(*m_pSolidDisp);
    }
    // This runs for a raised window as well as a new one, so the pick command also works when the
    // display is already open. The slot is asked again, as the window may have ended since.
    if (pick && SolidDispWindow()) {
        SolidDispWindow()->SetPickPressed(true);
        m_core.SetPickMode(PICKMODE_SECTION, true);
    }
}

void CViewToolCommands::EndSolidDispPick()
{
    // The pick mode is left below only if it is the section's own, so that ending this window does
    // not cancel a mode another tool has taken.
    m_core.ChangeViewFlags(VIEWSTATE_SECTION_OPEN, 0);
    // the window is ending from its own OK or Cancel: its toolkit window closes when that
    // handler returns, and the next window replaces it in the slot
    if (m_core.PickMode() & PICKMODE_SECTION)
        m_core.SetPickMode(0, true);
    m_core.RedrawViews();
}

void CViewToolCommands::OnSolidDisp()
{
    if (!Free())
        return;
    if (engineMode(kModeSectionPlanes)) {
        OpenSolidDisp(0);
    } else {
        CSolidDispT dialog(m_core.ViewToolServices(), &m_core.FrameWindow());
        // the sector's defaults when the engine has none
        dialog.m_lMode = CSolidDispT::kModeOff;
        dialog.m_dFirst = 0.0;
        dialog.m_dSecond = 90.0;
        dialog.m_lFlag = 0;
        // The values go in as defaults and come back as the engine's where it has them. They are
        // sent to the engine only on OK, so Cancel changes nothing there.
        guiGetSolidDispT(&dialog.m_lMode, &dialog.m_dFirst, &dialog.m_dSecond, &dialog.m_lFlag);
        if (dialog.DoModal() == IDOK)
            guiSetSolidDispT(&dialog.m_lMode, &dialog.m_dFirst, &dialog.m_dSecond, &dialog.m_lFlag);
    }
    // The views are redrawn on both paths, after a Cancel too. The modeless display returns here
    // at once, and its later end redraws through EndSolidDispPick.
    m_core.RedrawViews();
}

void CViewToolCommands::OnSolidDispPick()
{
    if (!Free() || !engineMode(kModeSectionPlanes))
        return;
    OpenSolidDisp(1);
}

void CViewToolCommands::OnUpdateSolidDisp(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((m_core.PickMode() & PICKMODE_SECTION) ? 1 : 0);
    // No engine mode is asked for, because OnSolidDisp has a window for either case; the pick
    // command below needs the section modes.
    cmdUI->Enable(Free() && !App().m_dwBatchMode);
}

void CViewToolCommands::OnUpdateSolidDispPick(CCmdUI* cmdUI)
{
    cmdUI->Enable(Free() && !App().m_dwBatchMode &&
                  engineMode(kModeSectionPlanes));
}

std::span<const TxMsgMapEntry> CViewToolCommands::Commands()
{
    using F = CViewToolCommands;
    // The table is static so that the returned span stays valid after the call. OnUpdateGridTool
    // serves three commands, so a change to its condition affects them all.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnPickOther>(UM_VIEW_PICK_OTHER),
        msgmap::OnCommand<&F::OnMeasure>(ID_MEASURE),
        msgmap::OnCommand<&F::OnRuler>(ID_RULER),
        msgmap::OnUpdate<&F::OnUpdateRuler>(ID_RULER),
        msgmap::OnUpdate<&F::OnUpdateMeasure>(ID_MEASURE),
        msgmap::OnCommand<&F::OnMeasureCollate>(ID_MEASURE_COLLATE),
        msgmap::OnUpdate<&F::OnUpdateGridTool>(ID_MEASURE_COLLATE),
        msgmap::OnCommand<&F::OnSectionInfo>(ID_SECTION_INFO),
        msgmap::OnUpdate<&F::OnUpdateGridTool>(ID_SECTION_INFO),
        msgmap::OnCommand<&F::OnZHeight>(ID_Z_HEIGHT),
        msgmap::OnCommand<&F::OnSolidDisp>(ID_SOLID_DISP),
        msgmap::OnUpdate<&F::OnUpdateSolidDisp>(ID_SOLID_DISP),
        msgmap::OnCommand<&F::OnSolidDispPick>(ID_SOLID_DISP_PICK),
        msgmap::OnUpdate<&F::OnUpdateSolidDispPick>(ID_SOLID_DISP_PICK),
        msgmap::OnUpdate<&F::OnUpdateGridTool>(ID_Z_HEIGHT),
        msgmap::OnCommand<&F::OnUserViews>(ID_USER_VIEWS),
    };
    return kCommands;
}
