// The main frame's report commands: the report items chosen and the report shown, the
// summed times with their reset and the cutting history, the hole report and comparison
// the cutting graph and the model comparison of the tile stock.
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
#include "app/sim_jobs.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "gui_view.h"
#include "gui_view_views.h"
#include "gui_work.h"

// Gathers the frame's abilities into one bundle of callbacks and runs the analysis commands with
// it. AnalysisCommands() ties menu ids to handlers; most of these check the busy state and the
// current job, fetch a fresh bundle from AnalysisServices() and pass it to a dialog, which then
// works through the callbacks without knowing the frame. The modeless dialogs add callbacks of
// their own before the bundle is moved in, and report their end so that the view-state bit is
// cleared. Many callbacks capture the frame's pointer, so the bundle must not be used after the
// frame is gone.
TxAnalysisServices CMainFrame::AnalysisServices()
{
    TxAnalysisServices services;
    // A plain value like edition below: it is fixed when the bundle is made, whereas numberFormat
    // is a callback that reads the setting at each call.
    services.largeImages = App().m_bAltImageSet != FALSE;
    services.showErrors = [this] { App().ShowErrorList(); };
    services.holeDetailShown = [this](bool shown) { ShowHoleDetail(shown); };
    // Differs from chooseOpenPath only in the first argument, FALSE for saving and TRUE for
    // opening.
    services.chooseSavePath = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseEnginePath(FALSE, parent, kind, proposal);
    };
    services.chooseOpenPath = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseEnginePath(TRUE, parent, kind, proposal);
    };
    // Returns false without creating the job when one is already running; the completion callback
    // is then dropped uncalled, so the dialog has to go by the result.
    services.startModelComp = [this](std::function<void(long)> ended) {
        return !m_pCurrentJob && StartJob(std::make_unique<CTxThreadModelComp>(this, std::move(ended)),
                                          CTxThreadModelCompProc::RuntimeClass());
    };
    // Same single-job rule as startModelComp. The callback is moved into the job only once the
    // test for a running job has passed.
    services.startThickness = [this](double thickness, const std::wstring& path, std::function<void(long)> ended) {
        return !m_pCurrentJob && StartJob(std::make_unique<CTxThreadThick>(this, thickness, path, std::move(ended)),
                                          CTxThreadThickProc::RuntimeClass());
    };
    services.updateMessages = [this] { m_wndMessage.UpdateMessages(); };
    services.openFile = [](const std::wstring& path) { return ShellOpenFile(path.c_str()) != FALSE; };
    services.numberFormat = [this] { return App().m_strNumberFormat; };
    services.edition = App().m_dwEdition;
    services.redrawViews = [this] { RedrawViews(); };
    // Passes FALSE as the formatter's last argument where formatTrimmed passes TRUE; otherwise the
    // two are the same.
    services.formatNumber = [this](double value) {
        std::wstring text;
        App().FormatNumber(value, &text, FALSE);
        return text;
    };
    services.formatTrimmed = [this](double value) {
        std::wstring text;
        App().FormatNumber(value, &text, TRUE);
        return text;
    };
    // The writer captures the text by reference, which relies on SaveGroup running it before the
    // caller's string goes away.
    services.storeHoleCompTolerance = [](const std::wstring& tolerance) {
        CEnvFile().SaveGroup(
            [&tolerance](CEnvGroupWriter& writer) { CEnvFile::PutHoleCompTolerance(writer, tolerance); });
    };
    // The counterpart of the graph's m_hideSourceLine in OnCuttingGraph(): the same message with 1
    // instead of 0 as its first parameter.
    services.showSourceLine = [this](int kind) { SendMessage(UM_SHOW_SOURCE_LINE, 1, kind); };
    services.storeHoleCoord = [](long choice) {
        CEnvFile().SaveGroup([choice](CEnvGroupWriter& writer) { CEnvFile::PutHoleReportCoord(writer, choice); });
    };
    return services;
}

// Returns true only after an OK that has also been saved. With processSheetCustom at 1 the process
// report gets its own dialog; any other kind takes the general one even then.
bool CMainFrame::ChooseReportItems(long kind, CWnd* parent)
{
    // the customer report variant has a selection of its own for the process report
    if (kind == CReport::kProcess && Options().processSheetCustom == 1) {
        if (CReportSelectZPK(parent).DoModal() != IDOK)
            return false;
    } else if (CReportSelect(kind, parent).DoModal() != IDOK) {
        return false;
    }
    // Saves only the report order group, whichever of the two dialogs was confirmed.
    CEnvFile().SaveGroup([kind](CEnvGroupWriter& writer) { CEnvFile::PutReportOrder(writer, kind == 0); });
    return true;
}

void CMainFrame::OnReports()
{
    // Evaluated left to right, so a busy frame or a running job returns before any dialog appears,
    // and a cancelled selection stops the report.
    if (DocumentCommandsBusy() || m_pCurrentJob || !ChooseReportItems(CReport::kProcess, this))
        return;
    CReport(CReport::kProcess, AnalysisServices(), this).DoModal();
}

void CMainFrame::OnReportReset()
{
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    // The selection is not run here: the dialog calls it back, with the cutting history as its
    // kind and a parent window it supplies itself.
    CReportReset(AnalysisServices(), [this](CWnd* parent) { return ChooseReportItems(CReport::kCuttingHistory, parent); },
                 this)
        .DoModal();
}

// The hole cycle's moves show without the tool path that would hide them; the show choice
// the user had comes back with the report's end.
void CMainFrame::ShowHoleDetail(bool shown)
{
    constexpr DWORD kHoleDetailBits = kDrawShowTool | kDrawShowHolder | kDrawShowAttachments;
    // A repeated call must do nothing: a second call with true would save the already altered bits
    // as the user's choice, and the original could not be restored.
    if (shown == m_bHoleDetailShown)
        return;
    m_bHoleDetailShown = shown;
    if (shown) {
        m_dwShowElementsBeforeDetail = m_dwShowElements;
        // Forces tool and holder on and attachments off. A user who had tool on, holder off and
        // attachments on sees tool and holder only.
        m_dwShowElements = (m_dwShowElements & ~kDrawShowAttachments) | kDrawShowTool | kDrawShowHolder;
    } else {
        // Takes just these three bits from the saved word, so other show bits changed in the
        // meantime keep their new value. In the example above, the holder goes off and the
        // attachments come back on.
        m_dwShowElements = (m_dwShowElements & ~kHoleDetailBits) | (m_dwShowElementsBeforeDetail & kHoleDetailBits);
    }
    UpdateShowElements(kToolShowBits);
    RedrawViews();
}

void CMainFrame::OnHoleReport()
{
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    // An open report is raised only when the frame is free; the busy tests above come first.
    if (CHoleReport* open = HoleReportWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    // The pointer may still hold a report whose window has ended, which HoleReportWindow() hides.
    // The backend closes it before make_unique's result replaces it.
    if (m_pHoleReport)
        AfxGetBackend().CloseModeless(*m_pHoleReport);
    SetPickMode(PICKMODE_HOLE, true);
    m_pHoleReport = std::make_unique<CHoleReport>(AnalysisServices(), this);
    m_pHoleReport->m_ended = [this] {
        // Another tool may have taken over the views by now; its mode is left alone, and only a
        // remaining hole mode is reset to 0.
        if (m_lPickMode & PICKMODE_HOLE)
            SetPickMode(0, true);
        ChangeViewFlags(VIEWSTATE_HOLE_REPORT_OPEN, 0);
    };
    AfxGetBackend().ShowModeless(*m_pHoleReport);
    ChangeViewFlags(0, VIEWSTATE_HOLE_REPORT_OPEN);
    RedrawViews();
}

// Ticked while the views pick holes for the report.
void CMainFrame::OnUpdateHoleReport(CCmdUI* cmdUI)
{
    cmdUI->Enable(IdleButFor(HoleReportWindow() ? VIEWSTATE_HOLE_REPORT_OPEN : 0));
    cmdUI->SetCheck((m_lPickMode & PICKMODE_HOLE) != 0);
}

bool CMainFrame::IdleButFor(DWORD ownViewState) const
{
    // Removes the caller's own bit from the view flags, joins the rest with the busy flags and
    // requires that no high bit remains. With two windows open, the other one's high bit still
    // blocks the command.
    const CTxshellApp& app = App();
    return ((app.UiBusyFlags | (app.UiViewFlags & ~ownViewState)) & kBusyHighBits) == 0 && !app.m_dwBatchMode;
}

CHoleReport* CMainFrame::HoleReportWindow() const
{
    // Holding the object is not enough to count as open. The pointer returned is not owned by the
    // caller and goes stale when the next report replaces this one.
    return m_pHoleReport && !m_pHoleReport->IsEnded() ? m_pHoleReport.get() : nullptr;
}

void CMainFrame::OnHoleComparison()
{
    // Comes before the busy tests, so an open comparison can be raised even while a job runs.
    if (CHoleComp* open = HoleCompWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    if (m_pHoleComp)
        AfxGetBackend().CloseModeless(*m_pHoleComp);
    // Works on its own copy of the bundle, so the closed callback set here reaches no other
    // dialog. The copy is moved into the dialog and must not be used afterwards.
    TxAnalysisServices services = AnalysisServices();
    services.closed = [this] {
        ChangeViewFlags(VIEWSTATE_HOLE_COMP_OPEN, 0);
        RedrawViews();
    };
    m_pHoleComp = std::make_unique<CHoleComp>(std::move(services), this);
    // The open bit is set before the window is shown and cleared by the closed callback, so the
    // two have to stay paired.
    ChangeViewFlags(0, VIEWSTATE_HOLE_COMP_OPEN);
    AfxGetBackend().ShowModeless(*m_pHoleComp);
    RedrawViews();
}

// Open, its own view-state bit does not disable the command: it brings the window up.
void CMainFrame::OnUpdateHoleComparison(CCmdUI* cmdUI)
{
    cmdUI->Enable(IdleButFor(HoleCompWindow() ? VIEWSTATE_HOLE_COMP_OPEN : 0));
}

CHoleComp* CMainFrame::HoleCompWindow() const
{
    return m_pHoleComp && !m_pHoleComp->IsEnded() ? m_pHoleComp.get() : nullptr;
}

void CMainFrame::OnCuttingGraph()
{
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    CGraph graph(AnalysisServices(), this);
    // Goes through the frame's window procedure and waits for the result.
    graph.m_hideSourceLine = [this](int kind) { SendMessage(UM_SHOW_SOURCE_LINE, 0, kind); };
    graph.DoModal();
}

void CMainFrame::OnUpdateCuttingGraph(CCmdUI* cmdUI)
{
    // 0x39 is 0x1, 0x8, 0x10 and 0x20 together: an edition word of 0x8 offers the graph, 0x2 does
    // not.
    constexpr DWORD kLoadEditions = 0x39;
    tagGUIPackParams load{};
    // A nonzero result from the engine short-circuits the test, so the zeroed pack is never read
    // as a setting.
    const bool analysed = guiGetLoadSetting(&load) == 0 && (GuiLoadSettings{load}.word() & kLoadAnalysisOn) != 0;
    cmdUI->Enable(GuiIdle() && analysed && (App().m_dwEdition & kLoadEditions) != 0);
}

CModelCompQor* CMainFrame::ModelCompWindow() const
{
    return m_pModelCompQor && !m_pModelCompQor->IsEnded() ? m_pModelCompQor.get() : nullptr;
}

// Modeless, once: the views stay in the user's hands (the area is drawn in them) and a second
// command brings the open window to the front.
void CMainFrame::OnTileModelComparison()
{
    if (DocumentCommandsBusy())
        return;
    if (CModelCompQor* open = ModelCompWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    // Checked only after the raise above: a running job prevents a new comparison, not access to
    // the one already open.
    if (m_pCurrentJob)
        return;
    if (m_pModelCompQor)
        AfxGetBackend().CloseModeless(*m_pModelCompQor);
    TxAnalysisServices services = AnalysisServices();
    // Swaps the static current binding. A non-null owner remembers the old one and installs the
    // comparison's; null puts the old one back and forgets it.
    services.bindViews = [this](CWnd* owner) {
        if (owner) {
            m_pReplacedBind = CTxKeyMouseBind::m_pCurrent;
            m_pModelCompBind = std::make_unique<CModelCompKeyMouseBind>(owner->GetSafeHwnd());
            CTxKeyMouseBind::m_pCurrent = m_pModelCompBind.get();
            return;
        }
        // If another binding has become current in the meantime, it stays; only the comparison's
        // own is replaced. The test has to come before the reset that destroys it.
        if (CTxKeyMouseBind::m_pCurrent == m_pModelCompBind.get())
            CTxKeyMouseBind::m_pCurrent = m_pReplacedBind;
        m_pModelCompBind.reset();
        m_pReplacedBind = nullptr;
    };
    services.areaPick = [this](bool on) {
        // The dialog may ask for area picking while no binding is installed; nothing happens then.
        if (m_pModelCompBind)
            m_pModelCompBind->SetAreaPick(on);
    };
    services.closed = [this] { ChangeViewFlags(VIEWSTATE_MODEL_COMP_OPEN, 0); };
    m_pModelCompQor = std::make_unique<CModelCompQor>(std::move(services), this);
    // the binding tells the dialog of a drawn area by a message to its window
    m_pModelCompQor->CreateHandle();
    ChangeViewFlags(0, VIEWSTATE_MODEL_COMP_OPEN);
    AfxGetBackend().ShowModeless(*m_pModelCompQor);
}

void CMainFrame::OnUpdateTileModelComparison(CCmdUI* cmdUI)
{
    // open, the window's own view-state bit does not disable the command: it brings the
    // window up
    constexpr int32_t kModeMaskTileStock = 0x30;
    constexpr DWORD kViewFrozen = 0x80000000, kViewMeasuring = 0x100000;
    const CTxshellApp& app = App();
    // Either bit of 0x30 is enough, so mode flags of 0x10 or 0x20 pass and 0x1 does not. Of the
    // view flags, only the two named bits count.
    cmdUI->Enable((app.UiBusyFlags & kBusyHighBits) == 0 && !(app.UiViewFlags & (kViewFrozen | kViewMeasuring)) &&
                  app.m_dwBatchMode == 0 && (guiBatchGetModeFlags() & kModeMaskTileStock) != 0);
}

void CMainFrame::OnStockProperties()
{
    // Blocked by this one busy bit alone; unlike the report commands, it does not ask for a
    // running job.
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    constexpr long kVolumeSizeAndGravity = 7;
    guiOutputWorkProperty(kVolumeSizeAndGravity);
    // The engine call is made whether or not the message window exists; only its refresh depends
    // on that.
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
}

void CMainFrame::OnUpdateStockProperties(CCmdUI* cmdUI)
{
    // Joins to 0xB, so an edition word of 0x8 offers the command and 0x20 does not.
    constexpr DWORD kBrenmoKestalDravik = 0x1 | 0x2 | 0x8;
    const CTxshellApp& app = App();
    cmdUI->Enable(GuiIdle() && app.m_dwBatchMode == 0 && (app.m_dwEdition & kBrenmoKestalDravik) != 0);
}

void CMainFrame::OnLineColorMode(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // Any id other than KIND counts as mode 2, which fits the two-item range in the command table.
    const int16_t mode = id == ID_LINE_COLOR_KIND ? 1 : 2;
    if (m_nLineColorMode & mode)
        return;
    // The frame's copy and the engine's mode change together; the tick marks read only the frame's
    // copy.
    m_nLineColorMode = mode;
    guiSetLineColorMode(mode);
    guiUpdateLineColor();
    RedrawViews();
}

void CMainFrame::OnUpdateLineColorMode(CCmdUI* cmdUI)
{
    // In the feed or load mode (4 or 8) neither item is ticked, because both bit tests give 0.
    const int16_t mode = cmdUI->m_nID == ID_LINE_COLOR_KIND ? 1 : 2;
    cmdUI->Enable(GuiIdle());
    cmdUI->SetCheck((m_nLineColorMode & mode) != 0);
}

// The feed bands are shown over the path's range; the mode switches first, the colours
// change only once the bands are taken.
void CMainFrame::OnDistributionFeed()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CDistributionF dialog(App().m_strNumberFormat, this);
    // The switch stays in force even if the dialog is cancelled, while the engine's bands do not
    // change.
    if ((m_nLineColorMode & 4) == 0) {
        m_nLineColorMode = 4;
        guiSetLineColorMode(4);
    }
    tagGUIPackParams bands{};
    guiGetDistributionF(&bands);
    const GuiDistributionBands range{bands};
    // The engine's thresholds become the dialog's starting values; m_dThreshold must have room for
    // kGuiDistributionBands of them.
    std::copy_n(range.thresholds(), kGuiDistributionBands, dialog.m_dThreshold.begin());
    dialog.m_dMinimum = range.leastFeed();
    dialog.m_dMaximum = range.greatestFeed();
    if (dialog.DoModal() != IDOK)
        return;
    tagGUIPackParams taken{};
    // The other direction copies the dialog's whole array, so its size must not exceed the
    // threshold space in the pack.
    std::copy(dialog.m_dThreshold.begin(), dialog.m_dThreshold.end(), GuiDistributionBands{taken}.thresholds());
    guiSetDistributionF(&taken);
    guiUpdateLineColor();
    RedrawViews();
}

// The load colours show at once, before the bands are changed.
void CMainFrame::OnDistributionLoad()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CDistributionL dialog(App().m_strNumberFormat, this);
    // Skipped when the load mode is already on, which saves a recolour and a redraw.
    if ((m_nLineColorMode & 8) == 0) {
        m_nLineColorMode = 8;
        guiSetLineColorMode(8);
        guiUpdateLineColor();
        RedrawViews();
    }
    tagGUIPackParams bands{};
    guiGetDistributionL(&bands);
    const GuiDistributionBands range{bands};
    std::copy_n(range.thresholds(), kGuiDistributionBands, dialog.m_dThreshold.begin());
    // Unlike the feed dialog, this one is given only the upper end of the range.
    dialog.m_dMaximum = range.greatestLoad();
    if (dialog.DoModal() != IDOK)
        return;
    tagGUIPackParams taken{};
    std::copy(dialog.m_dThreshold.begin(), dialog.m_dThreshold.end(), GuiDistributionBands{taken}.thresholds());
    guiSetDistributionL(&taken);
    // The new bands must be in the engine before the lines are recoloured, and the redraw comes
    // last so that it shows the result.
    guiUpdateLineColor();
    RedrawViews();
}

void CMainFrame::OnUpdateDistribution(CCmdUI* cmdUI)
{
    const bool feed = cmdUI->m_nID == ID_DISTRIBUTION_FEED;
    // Only a check result of exactly 1 enables the item. While the GUI is busy the engine is not
    // asked at all.
    cmdUI->Enable(GuiIdle() && (feed ? guiCheckDistributionF() : guiCheckDistributionL()) == 1);
    cmdUI->SetCheck((m_nLineColorMode & (feed ? 4 : 8)) != 0);
}

// The engine proposes the thickness first; a grid it already grew is refused.
void CMainFrame::OnThicknessCheck()
{
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    // Runs before the dialog exists, so a refusal shows only the error list. A result of 0 counts
    // as success.
    if (guiEnthickModel() < 0) {
        App().ShowErrorList();
        return;
    }
    CThick(AnalysisServices(), this).DoModal();
}

void CMainFrame::OnUpdateThicknessCheck(CCmdUI* cmdUI)
{
    constexpr int32_t kModeGrid3Axis = 0x1;
    // Tests the lowest mode bit: flags of 0x1 or 0x11 pass, 0x10 does not.
    cmdUI->Enable(GuiIdle() && App().m_dwBatchMode == 0 && (guiBatchGetModeFlags() & kModeGrid3Axis) != 0);
}

std::span<const TxMsgMapEntry> CMainFrame::AnalysisCommands()
{
    using F = CMainFrame;
    // The span returned below refers to this table, so it needs static storage. The two report
    // commands have no update entry here, so the tests inside their handlers are what refuses them
    // while the frame is busy.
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
