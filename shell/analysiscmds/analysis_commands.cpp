// The analysis commands: the modeless windows are made once and raised when open; each
// holds a view-state bit while open, which does not disable its own command.
#include "analysiscmds/analysis_commands.h"

#include "app/main_frame.h"

#include <algorithm>

#include "analysisdlg/distribution_dlg.h"
#include "analysisdlg/graph_dlg.h"
#include "analysisdlg/hole_comp_dlg.h"
#include "analysisdlg/hole_report_dlg.h"
#include "analysisdlg/model_comp_dlg.h"
#include "analysisdlg/report_dlg.h"
#include "analysisdlg/report_reset_dlg.h"
#include "analysisdlg/thick_dlg.h"
#include "settings/env_file.h"
#include "foundation/key_mouse_bind.h"
#include "modal_host.h"
#include "foundation/user_messages.h"
#include "settings/option_record.h"
#include "analysiscmds/report_select.h"
#include "jobs/sim_jobs.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "gui_view.h"
#include "gui_view_views.h"
#include "gui_work.h"

// Turns the analysis menu commands into dialogs and engine calls on behalf of the frame, which it
// reaches through m_core. Commands() ties ids to handlers; a handler tests the busy state, then
// gives most dialogs a TxAnalysisServices bundle whose callbacks lead back to the frame. Three
// dialogs are modeless and stay in their unique_ptr after their window has ended, so the getters
// ask IsEnded() as well as null, and a leftover is closed before its successor is made. The line
// colour mode is a bit (1, 2, 4 or 8) kept in step in the frame and the engine.
CAnalysisCommands::CAnalysisCommands(TxFrameCore& core) : TxFrameCommandGroup(core) {}

// Defined here because the class header only forward-declares the classes its unique_ptr members
// own; destroying them needs the complete types.
CAnalysisCommands::~CAnalysisCommands() = default;

// Looks only at the mode being left; the new mode plays no part. A report that has already ended
// is not cancelled again, since HoleReportWindow() then returns null.
void CAnalysisCommands::PickModeChanged(long, long leaving)
{
    if (CHoleReport* holes = (leaving & PICKMODE_HOLE) ? HoleReportWindow() : nullptr) {
        // Cancel ends the dialog before the backend closes its window. The pointer stays valid
        // across both calls because m_pHoleReport still owns the object.
        holes->OnCancel();
        AfxGetBackend().CloseModeless(*holes);
    }
}

// A pick that carries the hole bit while no report is open is dropped here.
void CAnalysisCommands::PickTaken(long mode)
{
    if ((mode & PICKMODE_HOLE) && HoleReportWindow())
        HoleReportWindow()->HolePicked();
}

// Hands the views' binding back first, and only if the comparison's binding is still the current
// one; a binding installed later by someone else stays in place.
void CAnalysisCommands::FrameClosing()
{
    // the views must not keep the comparison's binding once it is gone
    if (m_pModelCompBind && CTxKeyMouseBind::m_pCurrent == m_pModelCompBind.get())
        CTxKeyMouseBind::m_pCurrent = m_pReplacedBind;
    // The tests here are for null only, not for IsEnded(), so a dialog that has ended but is still
    // held is passed to the backend too.
    if (m_pModelCompQor)
        AfxGetBackend().CloseModeless(*m_pModelCompQor);
    if (m_pHoleReport)
        AfxGetBackend().CloseModeless(*m_pHoleReport);
    if (m_pHoleComp)
        AfxGetBackend().CloseModeless(*m_pHoleComp);
}

// Keeps the frame's copy and the engine's mode equal. It neither recolours nor redraws: a caller
// follows it with guiUpdateLineColor() and RedrawViews() when the change is to show.
void CAnalysisCommands::SwitchLineColorMode(int16_t mode)
{
    m_core.SetLineColorMode(mode);
    guiSetLineColorMode(mode);
}

// Shows exactly one selection dialog, picked by kind and by the option record. A cancel returns
// before SaveGroup, so the settings file is written only after OK.
bool CAnalysisCommands::ChooseReportItems(long kind, CWnd* parent)
{
    // the customer report variant has a selection of its own for the process report
    if (kind == CReport::kProcess && Options().processSheetCustom == 1) {
        if (CReportSelectZPK(parent).DoModal() != IDOK)
            return false;
    } else if (CReportSelect(kind, parent).DoModal() != IDOK) {
        return false;
    }
    // Reached from both dialogs after OK. The flag passed on tells kind 0 from the other kinds.
    CEnvFile().SaveGroup([kind](CEnvGroupWriter& writer) { CEnvFile::PutReportOrder(writer, kind == 0); });
    return true;
}

void CAnalysisCommands::OnReports()
{
    // The order of the tests matters: the selection dialog opens only when the frame is neither
    // busy nor running a job. Its choice is already saved when the report itself opens.
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob() ||
        !ChooseReportItems(CReport::kProcess, &m_core.FrameWindow()))
        return;
    CReport(CReport::kProcess, m_core.AnalysisServices(), &m_core.FrameWindow()).DoModal();
}

void CAnalysisCommands::OnReportReset()
{
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob())
        return;
    // The reset dialog gets the selection as a callback and runs it when it needs it, passing the
    // window that is to be the selection's parent.
    const auto chooseItems = [this](CWnd* parent) { return ChooseReportItems(CReport::kCuttingHistory, parent); };
    CReportReset(m_core.AnalysisServices(), chooseItems, &m_core.FrameWindow()).DoModal();
}

void CAnalysisCommands::OnHoleReport()
{
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob())
        return;
    // Comes after the busy tests, so an open report is not raised while a job runs;
    // OnHoleComparison() has the opposite order.
    if (CHoleReport* open = HoleReportWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    // Only an ended report can still be held at this point. It is closed in the backend before the
    // assignment below destroys it.
    if (m_pHoleReport)
        AfxGetBackend().CloseModeless(*m_pHoleReport);
    // Taken before the new report exists, so a PickModeChanged() set off by this switch finds no
    // open report to cancel.
    m_core.SetPickMode(PICKMODE_HOLE, true);
    m_pHoleReport = std::make_unique<CHoleReport>(m_core.AnalysisServices(), &m_core.FrameWindow());
    m_pHoleReport->m_ended = [this] {
        // The pick mode is cleared only if it is still the hole mode; otherwise the end of the
        // report would wipe out the mode of the tool that replaced it.
        if (m_core.PickMode() & PICKMODE_HOLE)
            m_core.SetPickMode(0, true);
        m_core.ChangeViewFlags(VIEWSTATE_HOLE_REPORT_OPEN, 0);
    };
    AfxGetBackend().ShowModeless(*m_pHoleReport);
    m_core.ChangeViewFlags(0, VIEWSTATE_HOLE_REPORT_OPEN);
    m_core.RedrawViews();
}

// Ticked while the views pick holes for the report.
void CAnalysisCommands::OnUpdateHoleReport(CCmdUI* cmdUI)
{
    cmdUI->Enable(IdleButFor(HoleReportWindow() ? VIEWSTATE_HOLE_REPORT_OPEN : 0));
    cmdUI->SetCheck((m_core.PickMode() & PICKMODE_HOLE) != 0);
}

// Masks out the caller's own bit before testing the high bits. If UiViewFlags holds only
// VIEWSTATE_HOLE_REPORT_OPEN and that bit is passed, the rest is 0 and the command stays enabled;
// one more high bit, or batch mode, disables it. Passing 0 exempts nothing.
bool CAnalysisCommands::IdleButFor(DWORD ownViewState) const
{
    const CTxshellApp& app = App();
    return ((app.UiBusyFlags | (app.UiViewFlags & ~ownViewState)) & kBusyHighBits) == 0 && !app.m_dwBatchMode;
}

CHoleReport* CAnalysisCommands::HoleReportWindow() const
{
    return m_pHoleReport && !m_pHoleReport->IsEnded() ? m_pHoleReport.get() : nullptr;
}

void CAnalysisCommands::OnHoleComparison()
{
    if (CHoleComp* open = HoleCompWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob())
        return;
    if (m_pHoleComp)
        AfxGetBackend().CloseModeless(*m_pHoleComp);
    TxAnalysisServices services = m_core.AnalysisServices();
    // Must be set before the bundle is moved into the dialog below. The first argument of
    // ChangeViewFlags names the bits to clear, the second those to set.
    services.closed = [this] {
        m_core.ChangeViewFlags(VIEWSTATE_HOLE_COMP_OPEN, 0);
        m_core.RedrawViews();
    };
    m_pHoleComp = std::make_unique<CHoleComp>(std::move(services), &m_core.FrameWindow());
    m_core.ChangeViewFlags(0, VIEWSTATE_HOLE_COMP_OPEN);
    AfxGetBackend().ShowModeless(*m_pHoleComp);
    m_core.RedrawViews();
}

// Open, its own view-state bit does not disable the command: it brings the window up.
void CAnalysisCommands::OnUpdateHoleComparison(CCmdUI* cmdUI)
{
    cmdUI->Enable(IdleButFor(HoleCompWindow() ? VIEWSTATE_HOLE_COMP_OPEN : 0));
}

CHoleComp* CAnalysisCommands::HoleCompWindow() const
{
    return m_pHoleComp && !m_pHoleComp->IsEnded() ? m_pHoleComp.get() : nullptr;
}

void CAnalysisCommands::OnCuttingGraph()
{
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob())
        return;
    CGraph graph(m_core.AnalysisServices(), &m_core.FrameWindow());
    // SendMessage returns only after the frame has handled the message.
    graph.m_hideSourceLine = [this](int kind) { m_core.FrameWindow().SendMessage(UM_SHOW_SOURCE_LINE, 0, kind); };
    graph.DoModal();
}

void CAnalysisCommands::OnUpdateCuttingGraph(CCmdUI* cmdUI)
{
    constexpr DWORD kLoadEditions = 0x39;
    tagGUIPackParams load{};
    // The setting word is read only when the engine call returned 0; on any other result the
    // command is disabled.
    const bool analysed = guiGetLoadSetting(&load) == 0 && (GuiLoadSettings{load}.word() & kLoadAnalysisOn) != 0;
    cmdUI->Enable(m_core.GuiIdle() && analysed && (App().m_dwEdition & kLoadEditions) != 0);
}

CModelCompQor* CAnalysisCommands::ModelCompWindow() const
{
    return m_pModelCompQor && !m_pModelCompQor->IsEnded() ? m_pModelCompQor.get() : nullptr;
}

// Modeless, once: the views stay in the user's hands (the area is drawn in them) and a second
// command brings the open window to the front.
void CAnalysisCommands::OnTileModelComparison()
{
    if (m_core.DocumentCommandsBusy())
        return;
    // Tested before HasCurrentJob(), so the open window can be raised while a job is running.
    if (CModelCompQor* open = ModelCompWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    if (m_core.HasCurrentJob())
        return;
    if (m_pModelCompQor)
        AfxGetBackend().CloseModeless(*m_pModelCompQor);
    TxAnalysisServices services = m_core.AnalysisServices();
    // Called with an owner, it saves the current binding and installs one tied to the owner's
    // window; called with null, it undoes this. The handle is read at once, so the owner's window
    // must exist by then.
    services.bindViews = [this](CWnd* owner) {
        if (owner) {
            m_pReplacedBind = CTxKeyMouseBind::m_pCurrent;
            m_pModelCompBind = std::make_unique<CModelCompKeyMouseBind>(owner->GetSafeHwnd());
            CTxKeyMouseBind::m_pCurrent = m_pModelCompBind.get();
            return;
        }
        // Compared before the reset below, while the pointer is still valid, so the views are
        // never left pointing at the destroyed binding.
        if (CTxKeyMouseBind::m_pCurrent == m_pModelCompBind.get())
            CTxKeyMouseBind::m_pCurrent = m_pReplacedBind;
        m_pModelCompBind.reset();
        m_pReplacedBind = nullptr;
    };
    services.areaPick = [this](bool on) {
        // Without an installed binding the request is ignored.
        if (m_pModelCompBind)
            m_pModelCompBind->SetAreaPick(on);
    };
    services.closed = [this] { m_core.ChangeViewFlags(VIEWSTATE_MODEL_COMP_OPEN, 0); };
    m_pModelCompQor = std::make_unique<CModelCompQor>(std::move(services), &m_core.FrameWindow());
    // the binding tells the dialog of a drawn area by a message to its window
    m_pModelCompQor->CreateHandle();
    m_core.ChangeViewFlags(0, VIEWSTATE_MODEL_COMP_OPEN);
    AfxGetBackend().ShowModeless(*m_pModelCompQor);
}

void CAnalysisCommands::OnUpdateTileModelComparison(CCmdUI* cmdUI)
{
    // open, the window's own view-state bit does not disable the command: it brings the
    // window up
    constexpr DWORD kViewFrozen = 0x80000000, kViewMeasuring = 0x100000;
    const CTxshellApp& app = App();
    // Tests two view bits by name instead of calling IdleButFor(), so other view states, the
    // window's own among them, do not disable the command.
    cmdUI->Enable((app.UiBusyFlags & kBusyHighBits) == 0 && !(app.UiViewFlags & (kViewFrozen | kViewMeasuring)) &&
                  app.m_dwBatchMode == 0 && (guiBatchGetModeFlags() & kModeMaskTileStock) != 0);
}

void CAnalysisCommands::OnStockProperties()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    constexpr long kVolumeSizeAndGravity = 7;
    guiOutputWorkProperty(kVolumeSizeAndGravity);
    m_core.UpdateMessagePane();
}

void CAnalysisCommands::OnUpdateStockProperties(CCmdUI* cmdUI)
{
    // The mask is 0xB: an edition word of 0x2 passes, 0x10 does not.
    constexpr DWORD kBrenmoKestalDravik = 0x1 | 0x2 | 0x8;
    const CTxshellApp& app = App();
    cmdUI->Enable(m_core.GuiIdle() && app.m_dwBatchMode == 0 && (app.m_dwEdition & kBrenmoKestalDravik) != 0);
}

void CAnalysisCommands::OnLineColorMode(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    const int16_t mode = id == ID_LINE_COLOR_KIND ? 1 : 2;
    // Choosing the mode already in force does nothing. With the feed mode on, 4 & 1 is 0, so the
    // switch goes ahead.
    if (m_core.LineColorMode() & mode)
        return;
    SwitchLineColorMode(mode);
    guiUpdateLineColor();
    m_core.RedrawViews();
}

void CAnalysisCommands::OnUpdateLineColorMode(CCmdUI* cmdUI)
{
    const int16_t mode = cmdUI->m_nID == ID_LINE_COLOR_KIND ? 1 : 2;
    cmdUI->Enable(m_core.GuiIdle());
    cmdUI->SetCheck((m_core.LineColorMode() & mode) != 0);
}

// The feed bands are shown over the path's range; the mode switches first, the colours
// change only once the bands are taken.
void CAnalysisCommands::OnDistributionFeed()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CDistributionF dialog(App().m_strNumberFormat, &m_core.FrameWindow());
    if ((m_core.LineColorMode() & 4) == 0) {
        SwitchLineColorMode(4);
    }
    // The engine fills the pack first, then the view reads the thresholds and the range out of it.
    // The dialog's array must hold at least kGuiDistributionBands values.
    tagGUIPackParams bands{};
    guiGetDistributionF(&bands);
    const GuiDistributionBands range{bands};
    std::copy_n(range.thresholds(), kGuiDistributionBands, dialog.m_dThreshold.begin());
    dialog.m_dMinimum = range.leastFeed();
    dialog.m_dMaximum = range.greatestFeed();
    if (dialog.DoModal() != IDOK)
        return;
    // Starts from a zeroed pack, so only the thresholds go back, not the range. The copy writes
    // the dialog's whole array through the view into the pack.
    tagGUIPackParams taken{};
    std::copy(dialog.m_dThreshold.begin(), dialog.m_dThreshold.end(), GuiDistributionBands{taken}.thresholds());
    guiSetDistributionF(&taken);
    guiUpdateLineColor();
    m_core.RedrawViews();
}

// The load colours show at once, before the bands are changed.
void CAnalysisCommands::OnDistributionLoad()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CDistributionL dialog(App().m_strNumberFormat, &m_core.FrameWindow());
    if ((m_core.LineColorMode() & 8) == 0) {
        // Recoloured before the dialog opens, so a cancel leaves the load colours showing with the
        // engine's bands unchanged.
        SwitchLineColorMode(8);
        guiUpdateLineColor();
        m_core.RedrawViews();
    }
    tagGUIPackParams bands{};
    guiGetDistributionL(&bands);
    const GuiDistributionBands range{bands};
    std::copy_n(range.thresholds(), kGuiDistributionBands, dialog.m_dThreshold.begin());
    dialog.m_dMaximum = range.greatestLoad();
    if (dialog.DoModal() != IDOK)
        return;
    tagGUIPackParams taken{};
    std::copy(dialog.m_dThreshold.begin(), dialog.m_dThreshold.end(), GuiDistributionBands{taken}.thresholds());
    guiSetDistributionL(&taken);
    guiUpdateLineColor();
    m_core.RedrawViews();
}

void CAnalysisCommands::OnUpdateDistribution(CCmdUI* cmdUI)
{
    const bool feed = cmdUI->m_nID == ID_DISTRIBUTION_FEED;
    // One handler serves both items. The engine is asked only when the GUI is idle, and only about
    // the distribution the item stands for.
    cmdUI->Enable(m_core.GuiIdle() && (feed ? guiCheckDistributionF() : guiCheckDistributionL()) == 1);
    cmdUI->SetCheck((m_core.LineColorMode() & (feed ? 4 : 8)) != 0);
}

// The engine proposes the thickness first; a grid it already grew is refused.
void CAnalysisCommands::OnThicknessCheck()
{
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob())
        return;
    // Any result of 0 or more opens the dialog; a negative one shows the error list instead.
    if (guiEnthickModel() < 0) {
        App().ShowErrorList();
        return;
    }
    CThick(m_core.AnalysisServices(), &m_core.FrameWindow()).DoModal();
}

void CAnalysisCommands::OnUpdateThicknessCheck(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_core.GuiIdle() && App().m_dwBatchMode == 0 && (guiBatchGetModeFlags() & kModeGrid3Axis) != 0);
}

std::span<const TxMsgMapEntry> CAnalysisCommands::Commands()
{
    using F = CAnalysisCommands;
    // Static, because the returned span only points at the table and must outlive the call. The
    // colour range covers the ids from KIND to TOOL, and the handler treats any id but KIND as
    // mode 2.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnReports>(ID_REPORTS),
        msgmap::OnCommand<&F::OnReportReset>(ID_REPORT_RESET),
        msgmap::OnCommand<&F::OnHoleReport>(ID_HOLE_REPORT),
        msgmap::OnUpdate<&F::OnUpdateHoleReport>(ID_HOLE_REPORT),
        msgmap::OnCommand<&F::OnHoleComparison>(ID_HOLE_COMPARISON),
        msgmap::OnUpdate<&F::OnUpdateHoleComparison>(ID_HOLE_COMPARISON),
        msgmap::OnCommand<&F::OnCuttingGraph>(ID_CUTTING_GRAPH),
        msgmap::OnUpdate<&F::OnUpdateCuttingGraph>(ID_CUTTING_GRAPH),
        msgmap::OnCommandRange<&F::OnLineColorMode>(ID_LINE_COLOR_KIND, ID_LINE_COLOR_TOOL),
        msgmap::OnUpdate<&F::OnUpdateLineColorMode>(ID_LINE_COLOR_KIND),
        msgmap::OnUpdate<&F::OnUpdateLineColorMode>(ID_LINE_COLOR_TOOL),
        msgmap::OnCommand<&F::OnDistributionFeed>(ID_DISTRIBUTION_FEED),
        msgmap::OnUpdate<&F::OnUpdateDistribution>(ID_DISTRIBUTION_FEED),
        msgmap::OnCommand<&F::OnDistributionLoad>(ID_DISTRIBUTION_LOAD),
        msgmap::OnUpdate<&F::OnUpdateDistribution>(ID_DISTRIBUTION_LOAD),
        msgmap::OnCommand<&F::OnTileModelComparison>(ID_TILE_MODEL_COMPARISON),
        msgmap::OnUpdate<&F::OnUpdateTileModelComparison>(ID_TILE_MODEL_COMPARISON),
        msgmap::OnCommand<&F::OnThicknessCheck>(ID_THICKNESS_CHECK),
        msgmap::OnUpdate<&F::OnUpdateThicknessCheck>(ID_THICKNESS_CHECK),
        msgmap::OnCommand<&F::OnStockProperties>(ID_STOCK_PROPERTIES),
        msgmap::OnUpdate<&F::OnUpdateStockProperties>(ID_STOCK_PROPERTIES),
    };
    return kCommands;
}
