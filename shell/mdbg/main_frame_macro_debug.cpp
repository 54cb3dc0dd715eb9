// The frame's macro-debugger commands: stepping over and out of macro statements, the trace
// level, the trace to the message list and the part trace to a file, and the file viewed in
// the text editor.
#include <memory>

#include "foundation/busy_flags.h"
#include "app/editor_job.h"
#include "app/main_frame.h"
#include "app/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_macro_debugger.h"
#include "gui_optimize.h"
#include "modal_host.h"
#include "string_table.h"

namespace {

// Stepping out can show two of these: its own refusal, or the single-block text when it falls back
// to one block.
constexpr UINT kTextStepNotInAuto = 45054, kTextStepOverNotInAuto = 45055, kTextStepOutNotInAuto = 45056;
// Each entry pairs a text id with its wording; the message boxes below pass the id alone.
constexpr TxStringEntry kStrings[] = {
    {kTextStepNotInAuto, L"A single block cannot run while the feed optimisation runs automatically."},
    {kTextStepOverNotInAuto, L"Stepping over a macro statement is not possible while the feed optimisation runs automatically."},
    {kTextStepOutNotInAuto, L"Stepping out of a macro is not possible while the feed optimisation runs automatically."},
};
// The comma expression registers the texts during static initialisation, and the variable exists
// only to make that call happen.
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

// Used for choosing the part-trace file and again for viewing it, so that both mean the same kind
// of file.
constexpr int kTraceFileKind = 18;
// These are values of m_nTraceState, which is 0 when nothing is traced. Every change here assigns
// the whole value, so one trace at most is marked as running.
constexpr int kTraceRunning = 0x1, kPartTraceRunning = 0x10;

} // namespace

// A flag word below 0x10000 has none of its upper bits set, so work marked in the lower sixteen
// bits does not block the debugger: 0x4000 passes, 0x10000 or 0x10002 does not. Both words must
// pass, and batch mode must be off.
bool CMainFrame::MacroDebugIdle() const
{
    const CTxshellApp& app = App();
    return app.UiBusyFlags < 0x10000 && app.UiViewFlags < 0x10000 && !app.m_dwBatchMode;
}

// Turns the chosen command id into a level counted from 1: the first id of the range gives 1, the
// third gives 3. Level 0 is left free, as it is what switches tracing off. The ids must therefore
// stay consecutive and in level order.
int16_t CMainFrame::TraceLevel() const { return static_cast<int16_t>(m_nComboNcStat - (ID_MACRO_TRACE_LEVEL_FIRST - 1)); }

// Shared by both step commands, after the engine has been told which kind of step is wanted. In
// batch mode no run is started.
void CMainFrame::ContinueMacroStep()
{
    // a one-block run begun meanwhile carries the step itself
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    if (!App().m_dwBatchMode)
        StartSimulation(kBusyContinuousRun);
}

// Refused with a message rather than silently when the automatic feed optimisation is on, as the
// menu item stays enabled in that case: the update handler tests only MacroDebugIdle.
void CMainFrame::OnMacroStepOver()
{
    if (!MacroDebugIdle())
        return;
    if (guiGetOptAutoMode() == 1) {
        AfxMessageBox(kTextStepOverNotInAuto, MB_OK | MB_ICONWARNING);
        return;
    }
    guiMdbgSetStepOver();
    ContinueMacroStep();
}

void CMainFrame::OnMacroStepOut()
{
    if (!MacroDebugIdle())
        return;
    if (guiGetOptAutoMode() == 1) {
        AfxMessageBox(kTextStepOutNotInAuto, MB_OK | MB_ICONWARNING);
        return;
    }
    // With the answer 1 a continuous run carries the step out. Otherwise the code below starts a
    // one-block run, unless one is already under way.
    if (guiMdbgSetStepOut() == 1) {
        ContinueMacroStep();
        return;
    }
    // nothing to step out of: one block instead
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    if (guiGetOptAutoMode() == 1) {
        AfxMessageBox(kTextStepNotInAuto, MB_OK | MB_ICONWARNING);
        return;
    }
    guiSetMacroHideSingle();
    StartSimulation(kBusyOneBlock);
}

void CMainFrame::OnUpdateMacroStep(CCmdUI* cmdUI) { cmdUI->Enable(MacroDebugIdle()); }

void CMainFrame::OnMacroTraceLevel(UINT id)
{
    // The level is read only when a trace starts, so it may change only while none runs. The
    // member and the combo are set together to keep the menu's check mark and the toolbar in
    // agreement.
    if (MacroDebugIdle() && m_nTraceState == 0) {
        m_nComboNcStat = id;
        SelectComboData(ID_MACRO_TRACE_COMBO, id);
    }
}

void CMainFrame::OnUpdateMacroTraceLevel(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(cmdUI->m_nID == m_nComboNcStat ? 1 : 0);
    cmdUI->Enable(MacroDebugIdle() && m_nTraceState == 0);
}

// The same command starts and stops the trace. The part trace uses the same engine level, so this
// one must leave it alone while the part trace runs.
void CMainFrame::OnMacroTrace()
{
    if (!MacroDebugIdle())
        return;
    if (m_nTraceState & kTraceRunning) {
        guiMdbgSetTrace(0);
        m_nTraceState = 0;
    } else if (!(m_nTraceState & kPartTraceRunning)) {
        guiMdbgSetTrace(TraceLevel());
        m_nTraceState = kTraceRunning;
    }
}

void CMainFrame::OnUpdateMacroTrace(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((m_nTraceState & kTraceRunning) ? 1 : 0);
    cmdUI->Enable(MacroDebugIdle() && !(m_nTraceState & kPartTraceRunning));
}

// The first call asks for a file and starts tracing into it, the next one closes it. The test for
// a running part trace comes first, so stopping never opens the dialog.
void CMainFrame::OnMacroPartTrace()
{
    if (!MacroDebugIdle())
        return;
    if (m_nTraceState & kPartTraceRunning) {
        guiMdbgClosePartTrace();
        guiMdbgSetTrace(0);
        m_bTraceSaved = TRUE;
        m_nTraceState = 0;
        return;
    }
    if (m_nTraceState & kTraceRunning)
        return;
    CTxFileDialog dialog(FALSE, this, kTraceFileKind, 0, FALSE, 0);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    // The new file replaces the earlier one as the file to view, and it is not viewable before it
    // is closed. A cancelled dialog has already returned, with the flag untouched.
    m_bTraceSaved = FALSE;
    dialog.StorePathToEngine();
    // Only the result 0 counts as opened; otherwise the trace level and the state are left as they
    // were.
    if (guiMdbgOpenPartTrace() == 0) {
        guiMdbgSetTrace(TraceLevel());
        m_nTraceState = kPartTraceRunning;
    }
}

void CMainFrame::OnUpdateMacroPartTrace(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((m_nTraceState & kPartTraceRunning) ? 1 : 0);
    cmdUI->Enable(MacroDebugIdle() && !(m_nTraceState & kTraceRunning));
}

void CMainFrame::OnMacroViewTrace()
{
    // The file can be viewed only when it has been closed and no trace of either kind is running.
    if (!MacroDebugIdle() || m_nTraceState != 0 || !m_bTraceSaved)
        return;
    if (!StartJob(std::make_unique<CTxThreadInvoke>(this, true, kTraceFileKind, 1, 0, L""),
                  CTxThreadInvokeProc::RuntimeClass()))
        m_bTraceSaved = FALSE;
}

void CMainFrame::OnUpdateMacroViewTrace(CCmdUI* cmdUI)
{
    cmdUI->Enable(MacroDebugIdle() && m_nTraceState == 0 && m_bTraceSaved);
}

std::span<const TxMsgMapEntry> CMainFrame::MacroDebugCommands()
{
    using F = CMainFrame;
    // The step commands share one update handler, and the trace levels are routed as a range whose
    // handlers tell the level by the command id.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnMacroStepOver>(ID_MACRO_STEP_OVER),
        msgmap::OnUpdate<&F::OnUpdateMacroStep>(ID_MACRO_STEP_OVER),
        msgmap::OnCommand<&F::OnMacroStepOut>(ID_MACRO_STEP_OUT),
        msgmap::OnUpdate<&F::OnUpdateMacroStep>(ID_MACRO_STEP_OUT),
        msgmap::OnCommandRange<&F::OnMacroTraceLevel>(ID_MACRO_TRACE_LEVEL_FIRST, ID_MACRO_TRACE_LEVEL_LAST),
        msgmap::OnUpdateRange<&F::OnUpdateMacroTraceLevel>(ID_MACRO_TRACE_LEVEL_FIRST, ID_MACRO_TRACE_LEVEL_LAST),
        msgmap::OnCommand<&F::OnMacroTrace>(ID_MACRO_TRACE),
        msgmap::OnUpdate<&F::OnUpdateMacroTrace>(ID_MACRO_TRACE),
        msgmap::OnCommand<&F::OnMacroPartTrace>(ID_MACRO_PART_TRACE),
        msgmap::OnUpdate<&F::OnUpdateMacroPartTrace>(ID_MACRO_PART_TRACE),
        msgmap::OnCommand<&F::OnMacroViewTrace>(ID_MACRO_VIEW_TRACE),
        msgmap::OnUpdate<&F::OnUpdateMacroViewTrace>(ID_MACRO_VIEW_TRACE),
    };
    return kCommands;
}
