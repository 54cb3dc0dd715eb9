// The automatic optimisation's runs, which its run dialog follows: the dialog opened at the
// first run, the verification run undrawn, the results waiting to be taken.
#include "optimisation/optimisation_commands.h"

#include "app/main_frame.h"

#include "app/app_strings.h"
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

// The optimisation's phases: the optimising run, the verification run, finished.
constexpr long kPhaseOptimisation = 1, kPhaseVerification = 2;
constexpr UINT kTextStopOptimisation = 45057, kTextStopVerification = 45058, kTextRunAbandoned = 45061;

#include "optimisation/optimisation_run.txres.inc"

} // namespace

CProcessingOptimize* COptimisationCommands::ProcessingOptimize() const
{
    return m_pProcessingOptimize && !m_pProcessingOptimize->IsEnded() ? m_pProcessingOptimize.get() : nullptr;
}

COptimisationCommands::~COptimisationCommands() = default;

bool COptimisationCommands::KeepsRunUndrawn() const
{
    return ProcessingOptimize() && GetOptVerifyStatus() == kPhaseVerification;
}

void COptimisationCommands::ContinuousRunStarts()
{
    CProcessingOptimize* dialog = ProcessingOptimize();
    if (App().m_dwBatchMode || (!dialog && guiGetOptAutoMode() != 1))
        return;
    if (dialog) {
        AfxGetBackend().RaiseModeless(*dialog);
    } else {
        if (m_pProcessingOptimize)
            AfxGetBackend().CloseModeless(*m_pProcessingOptimize);
        m_pProcessingOptimize = std::make_unique<CProcessingOptimize>(m_core);
        dialog = m_pProcessingOptimize.get();
        AfxGetBackend().ShowModeless(*dialog);
        dialog->SaveRunOptions();
        SetOptVerifyStatus(kPhaseOptimisation);
    }
    if (GetOptVerifyStatus() == kPhaseVerification) {
        dialog->UpdateState(CProcessingOptimize::kVerificationStarts);
        m_core.SwitchRunRedraw(false); // the verification run only checks: nothing is drawn while it runs
    }
}

void COptimisationCommands::ContinuousRunEnded()
{
    CProcessingOptimize* dialog = ProcessingOptimize();
    if (!dialog)
        return;
    const long phase = GetOptVerifyStatus();
    if (GetOptSuspendFlag()) {
        SetOptSuspendFlag(0);
        const UINT question = phase == kPhaseVerification ? kTextStopVerification : kTextStopOptimisation;
        if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
            m_core.FrameWindow().PostMessage(WM_COMMAND, ID_RUN_CONTINUOUS);
            return;
        }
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
    SetOptStartFlag(0);
    if (reached && phase == kPhaseOptimisation) {
        dialog->FinishOptimisationPhase();
        m_core.SwitchRunRedraw(false);
        m_core.FrameWindow().PostMessage(WM_COMMAND, ID_RUN_RESET); // the verification run starts from a reset
        return;
    }
    if (phase == kPhaseVerification) {
        dialog->UpdateState(CProcessingOptimize::kVerificationEnded);
        guiClearReport();
        dialog->RestoreRunOptions(phase);
        m_core.HoldRunResults(true);
        return;
    }
    ReloadProjectToolFile(m_core);
    dialog->RestoreRunOptions(phase);
    SetOptVerifyStatus(kPhaseOptimisation);
    AfxGetBackend().CloseModeless(*dialog);
    dialog->OnCancel();
    AfxMessageBox(kTextRunAbandoned, MB_OK | MB_ICONINFORMATION);
}

