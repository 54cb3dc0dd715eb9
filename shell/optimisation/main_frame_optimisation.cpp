// The frame's feed optimisation settings: the sheet loaded from the engine and handed back;
// and the automatic optimisation's runs, which its run dialog follows.
#include "app/main_frame.h"

#include "app/app_strings.h"
#include "analysisdlg/report_dlg.h"
#include "optimisation/opt_holder_dlg.h"
#include "optimisation/optim_sheet.h"
#include "optimisation/processing_optimize_dlg.h"
#include "gui_report.h"
#include "string_table.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_engine.h"
#include "gui_load.h"
#include "gui_optimize.h"
#include "gui_view.h"

namespace {

constexpr long kCustomisationField = 41;

// The optimisation's phases: the optimising run, the verification run, finished.
constexpr long kPhaseOptimisation = 1, kPhaseVerification = 2;
constexpr UINT kTextStopOptimisation = 45057, kTextStopVerification = 45058, kTextRunAbandoned = 45061;

constexpr TxStringEntry kStrings[] = {
    {kTextStopOptimisation, L"The feed optimisation was stopped. End it? Cancel runs on."},
    {kTextStopVerification, L"The verification run was stopped. End it here? Cancel runs on."},
    {kTextRunAbandoned,
     L"The run ended before the feed optimisation finished. The project's own tools are loaded again."},
};
// The comma expression registers the texts while static variables are initialised, so the message
// boxes below can name them by id alone. Nothing reads the variable itself.
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

} // namespace

void CMainFrame::OnFeedOptimisationSettings()
{
    // The handler makes its own test because a WM_COMMAND can arrive without the update handler
    // having run first.
    if (DocumentCommandsBusy() || !TxEditionHasFeedOptimisation(App().m_dwEdition))
        return;
    OpenOptimisationSheet(0);
}

void CMainFrame::OnUpdateFeedOptimisationSettings(CCmdUI* cmdUI)
{
    cmdUI->Enable(GuiIdle() && TxEditionHasFeedOptimisation(App().m_dwEdition));
}

void CMainFrame::OnLoadAnalysisSettings()
{
    if (DocumentCommandsBusy() || !TxEditionHasLoadAnalysis(App().m_dwEdition))
        return;
    // The same sheet and the same load and store path as the feed settings; only the page it opens
    // on and the edition test differ.
    OpenOptimisationSheet(IDD_LOAD_ANALYSIS);
}

void CMainFrame::OnUpdateLoadAnalysisSettings(CCmdUI* cmdUI)
{
    cmdUI->Enable(GuiIdle() && TxEditionHasLoadAnalysis(App().m_dwEdition));
}

void CMainFrame::OnHolderOptimisation()
{
    if (DocumentCommandsBusy() || !TxEditionHasFeedOptimisation(App().m_dwEdition))
        return;
    // The lambdas capture the frame. They are called while the modal dialog runs, so the frame
    // outlives them.
    COptHolder dialog([this] { App().ShowErrorList(); },
                      [this] { CReport(CReport::kHolders, AnalysisServices(), this).DoModal(); }, this);
    dialog.DoModal();
}

void CMainFrame::OnUpdateHolderOptimisation(CCmdUI* cmdUI)
{
    cmdUI->Enable(GuiIdle() && TxEditionHasFeedOptimisation(App().m_dwEdition));
}

// Reads every kind the sheet has, and the load settings, before showing it. A result other than
// IDOK returns before any of the setters below, so the pages' values are not handed over.
void CMainFrame::OpenOptimisationSheet(UINT startPage)
{
    using S = COptimPropSheet;
    COptimPropSheet sheet(startPage, App().m_dwEdition, guiGetParamFieldU(kCustomisationField) != 0);
    tagGUIPackParams block{};
    for (long kind = S::kMainKind; kind <= S::kMaterialKind; ++kind) {
        if (!sheet.HasKind(kind))
            continue;
        // Cleared for each kind, so that no value of the previous kind is left in a field this one
        // does not fill.
        block = tagGUIPackParams{};
        guiGetSimSetting(kind, &block);
        sheet.OptimSettingsCopyPage(kind, block);
    }
    block = tagGUIPackParams{};
    guiGetLoadSetting(&block);
    sheet.m_loadPage.LoadFromBlock(block);
    if (sheet.DoModal() != IDOK)
        return;
    // Relies on the loop reaching the feed kind before the detail kinds. In a sheet without the
    // feed kind it stays 0, and the detail blocks go out with mode 0.
    int16_t mode = 0;
    for (long kind = S::kMainKind; kind <= S::kMaterialKind; ++kind) {
        if (!sheet.HasKind(kind))
            continue;
        block = tagGUIPackParams{};
        sheet.OptimSettingsStorePage(kind, block);
        // the detail pages' values in the mode the feed page leaves: the engine takes those
        // of that mode
        if (kind == S::kFeedKind)
            mode = block.flags[0];
        else if (kind > S::kFeedKind)
            block.flags[0] = mode;
        guiSetSimSetting(kind, &block, false);
        // The flag is only raised here, never lowered, so a reset already required for another
        // reason stays required.
        if (kind == S::kMainKind && block.flags[1] == 1)
            m_bResetRequired = TRUE; // the next run starts from a reset
    }
    block = tagGUIPackParams{};
    sheet.m_loadPage.StoreToBlock(block);
    guiSetLoadSetting(&block);
    if (block.flags[1] == 1)
        m_bResetRequired = TRUE;
    guiSetOptOnOff();
}

CProcessingOptimize* CMainFrame::ProcessingOptimize() const
{
    // An ended dialog counts as none, although the member goes on owning it until the next
    // optimisation replaces it.
    return m_pProcessingOptimize && !m_pProcessingOptimize->IsEnded() ? m_pProcessingOptimize.get() : nullptr;
}

void CMainFrame::OptimisationRunStart()
{
    CProcessingOptimize* dialog = ProcessingOptimize();
    // An open dialog means the optimisation is already under way, so the automatic mode is asked
    // for only when there is none. Batch mode never gets a dialog.
    if (App().m_dwBatchMode || (!dialog && guiGetOptAutoMode() != 1))
        return;
    if (dialog) {
        AfxGetBackend().RaiseModeless(*dialog);
    } else {
        // The ended dialog's window is closed while its object still exists; the assignment below
        // destroys that object.
        if (m_pProcessingOptimize)
            AfxGetBackend().CloseModeless(*m_pProcessingOptimize);
        m_pProcessingOptimize = std::make_unique<CProcessingOptimize>(this);
        dialog = m_pProcessingOptimize.get();
        AfxGetBackend().ShowModeless(*dialog);
        dialog->SaveRunOptions();
        // A new optimisation begins at phase 1, so the test below fails for its first run. A later
        // start that finds phase 2 takes the verification branch.
        SetOptVerifyStatus(kPhaseOptimisation);
    }
    if (GetOptVerifyStatus() == kPhaseVerification) {
        dialog->UpdateState(CProcessingOptimize::kVerificationStarts);
        SwitchRunRedraw(false); // the verification run only checks: nothing is drawn while it runs
    }
}

void CMainFrame::SwitchRunRedraw(bool on)
{
    // while nothing is drawn the views refuse to be turned, scrolled, zoomed or switched
    ChangeAllViewFlags(on ? kViewOperationLocks : 0, on ? 0 : kViewOperationLocks);
    SetEngineRedraw(on);
}

// Returns whether the engine was told. With drawing on, a call with false sends 0 and returns
// true, and a second call with false does nothing. The verification run depends on this: drawing
// is switched off when the optimising run ends and again when the verification starts.
bool CMainFrame::SetEngineRedraw(bool on)
{
    // the engine counts the switches: tell it only of a change
    if (on != m_bRunRedrawOff)
        return false;
    guiSetRedraw(on ? 1 : 0);
    m_bRunRedrawOff = !on;
    return true;
}

void CMainFrame::OptimisationRunEnd()
{
    CProcessingOptimize* dialog = ProcessingOptimize();
    if (!dialog)
        return;
    const long phase = GetOptVerifyStatus();
    if (GetOptSuspendFlag()) {
        // Cleared before the question, so that the next end of a run is not taken for this stop.
        SetOptSuspendFlag(0);
        const UINT question = phase == kPhaseVerification ? kTextStopVerification : kTextStopOptimisation;
        if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            // Posted, not sent, so the run goes on only after this handler has returned. The phase
            // and the start flag are left as they were.
            PostMessage(WM_COMMAND, ID_RUN_CONTINUOUS);
            return;
        }
        // Only a stopped optimising run ends here. A stopped verification goes on below and is
        // closed like a completed one, with its results pending.
        if (phase == kPhaseOptimisation) {
            dialog->RestoreRunOptions(phase);
            AfxGetBackend().CloseModeless(*dialog);
            dialog->OnCancel();
            return;
        }
    }
    // the engine marks the run as reached when the program came to its end; a run that ended
    // before (at an error) abandons the optimisation, below
    const bool reached = GetOptStartFlag() != 0;
    // The flag is read into reached first, because clearing it loses the answer.
    SetOptStartFlag(0);
    if (reached && phase == kPhaseOptimisation) {
        dialog->FinishOptimisationPhase();
        SwitchRunRedraw(false);
        PostMessage(WM_COMMAND, ID_RUN_RESET); // the verification run starts from a reset
        return;
    }
    // Does not look at reached: a verification that broke off ends in the same way as one that ran
    // through.
    if (phase == kPhaseVerification) {
        dialog->UpdateState(CProcessingOptimize::kVerificationEnded);
        guiClearReport();
        dialog->RestoreRunOptions(phase);
        m_dwRunState |= kRunResultsPending;
        return;
    }
    // Left for an optimising run that did not reach its end. The message comes last because its
    // modal loop dispatches other messages, which then find the tools, options and phase already
    // put back.
    ReloadProjectToolFile(*this);
    dialog->RestoreRunOptions(phase);
    SetOptVerifyStatus(kPhaseOptimisation);
    AfxGetBackend().CloseModeless(*dialog);
    dialog->OnCancel();
    AfxMessageBox(kTextRunAbandoned, MB_OK | MB_ICONINFORMATION);
}

std::span<const TxMsgMapEntry> CMainFrame::OptimisationCommands()
{
    using F = CMainFrame;
    // Static, so the returned span still points at living entries after the call.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnFeedOptimisationSettings>(ID_FEED_OPTIMISATION_SETTINGS),
        msgmap::OnUpdate<&F::OnUpdateFeedOptimisationSettings>(ID_FEED_OPTIMISATION_SETTINGS),
        msgmap::OnCommand<&F::OnLoadAnalysisSettings>(ID_LOAD_ANALYSIS_SETTINGS),
        msgmap::OnUpdate<&F::OnUpdateLoadAnalysisSettings>(ID_LOAD_ANALYSIS_SETTINGS),
        msgmap::OnCommand<&F::OnHolderOptimisation>(ID_HOLDER_OPTIMISATION),
        msgmap::OnUpdate<&F::OnUpdateHolderOptimisation>(ID_HOLDER_OPTIMISATION),
    };
    return kCommands;
}
