// The macro debugger's commands: the steps refused while the feed optimisation runs by
// itself, the trace and the part trace excluding each other.
#include "mdbg/macro_debug_commands.h"

#include <memory>

#include "foundation/busy_flags.h"
#include "jobs/editor_job.h"
#include "app/main_frame.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_macro_debugger.h"
#include "gui_optimize.h"
#include "modal_host.h"
#include "string_table.h"

namespace {

// The first text belongs to the one-block fallback of stepping out; the other two refuse the step
// commands themselves.
constexpr UINT kTextStepNotInAuto = 45054, kTextStepOverNotInAuto = 45055, kTextStepOutNotInAuto = 45056;
#include "mdbg/macro_debug_commands.txres.inc"

// The file dialog and the job that opens the viewer are given the same kind, so the two must stay
// in step.
constexpr int kTraceFileKind = 18;
// The state holds 0 or one of these values, since each start and stop assigns it whole; the
// handlers test it with a mask, but both bits are never set here together.
constexpr int kTraceRunning = 0x1, kPartTraceRunning = 0x10;

} // namespace

// Both flag words are compared as numbers, so a bit from 0x10000 upwards in either one blocks the
// commands while lower bits do not: 0x8000 still counts as idle, 0x10000 does not. Batch mode
// blocks them too. The handlers repeat this test because the state can change after the update
// handler last enabled the item.
bool CMacroDebugCommands::MacroDebugIdle() const
{
    const CTxshellApp& app = App();
    return app.UiBusyFlags < 0x10000 && app.UiViewFlags < 0x10000 && !app.m_dwBatchMode;
}

// Called once the engine has taken the step request; it only sets the run going that will carry
// the step out.
void CMacroDebugCommands::ContinueMacroStep()
{
    // a one-block run begun meanwhile carries the step itself
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    if (!App().m_dwBatchMode)
        m_core.StartSimulation(kBusyContinuousRun);
}

void CMacroDebugCommands::OnMacroStepOver()
{
    if (!MacroDebugIdle())
        return;
    if (guiGetOptAutoMode() == 1) {
        AfxMessageBox(kTextStepOverNotInAuto, MB_OK | MB_ICONWARNING);
        return;
    }
    // The request is set before the run starts, so that the run finds it from its first block on.
    guiMdbgSetStepOver();
    ContinueMacroStep();
}

void CMacroDebugCommands::OnMacroStepOut()
{
    if (!MacroDebugIdle())
        return;
    if (guiGetOptAutoMode() == 1) {
        AfxMessageBox(kTextStepOutNotInAuto, MB_OK | MB_ICONWARNING);
        return;
    }
    // Only the answer 1 means that the engine took the step out; any other answer falls through to
    // running a single block.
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
    m_core.StartSimulation(kBusyOneBlock);
}

void CMacroDebugCommands::OnUpdateMacroStep(CCmdUI* cmdUI) { cmdUI->Enable(MacroDebugIdle()); }

void CMacroDebugCommands::OnMacroTraceLevel(UINT id)
{
    // The engine is given the level only when a trace starts, so a change during a trace would
    // leave the combo showing a level that is not in use. Hence the level is fixed until the state
    // is back to 0.
    if (MacroDebugIdle() && m_core.MacroTrace().state == 0) {
        m_core.MacroTrace().levelCommand = id;
        m_core.SelectComboData(ID_MACRO_TRACE_COMBO, id);
    }
}

void CMacroDebugCommands::OnUpdateMacroTraceLevel(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(cmdUI->m_nID == m_core.MacroTrace().levelCommand ? 1 : 0);
    cmdUI->Enable(MacroDebugIdle() && m_core.MacroTrace().state == 0);
}

// Works as a toggle: a running trace is stopped by setting level 0, otherwise one starts at the
// chosen level. While the part trace runs, neither branch applies and the command does nothing.
void CMacroDebugCommands::OnMacroTrace()
{
    if (!MacroDebugIdle())
        return;
    if (m_core.MacroTrace().state & kTraceRunning) {
        guiMdbgSetTrace(0);
        m_core.MacroTrace().state = 0;
    } else if (!(m_core.MacroTrace().state & kPartTraceRunning)) {
        guiMdbgSetTrace(m_core.MacroTrace().Level());
        m_core.MacroTrace().state = kTraceRunning;
    }
}

void CMacroDebugCommands::OnUpdateMacroTrace(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((m_core.MacroTrace().state & kTraceRunning) ? 1 : 0);
    cmdUI->Enable(MacroDebugIdle() && !(m_core.MacroTrace().state & kPartTraceRunning));
}

void CMacroDebugCommands::OnMacroPartTrace()
{
    if (!MacroDebugIdle())
        return;
    if (m_core.MacroTrace().state & kPartTraceRunning) {
        guiMdbgClosePartTrace();
        guiMdbgSetTrace(0);
        // Set only here, once the file has been closed, which is what allows it to be viewed.
        m_bTraceSaved = TRUE;
        m_core.MacroTrace().state = 0;
        return;
    }
    if (m_core.MacroTrace().state & kTraceRunning)
        return;
    CTxFileDialog dialog(FALSE, &m_core.FrameWindow(), kTraceFileKind, 0, FALSE, 0);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    // Cleared only after the dialog was confirmed, so cancelling keeps an earlier trace file
    // viewable. If the open below fails, the flag stays cleared and the state stays 0.
    m_bTraceSaved = FALSE;
    // The open call takes no path; the engine must have been given it beforehand.
    dialog.StorePathToEngine();
    if (guiMdbgOpenPartTrace() == 0) {
        guiMdbgSetTrace(m_core.MacroTrace().Level());
        m_core.MacroTrace().state = kPartTraceRunning;
    }
}

void CMacroDebugCommands::OnUpdateMacroPartTrace(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((m_core.MacroTrace().state & kPartTraceRunning) ? 1 : 0);
    cmdUI->Enable(MacroDebugIdle() && !(m_core.MacroTrace().state & kTraceRunning));
}

void CMacroDebugCommands::OnMacroViewTrace()
{
    if (!MacroDebugIdle() || m_core.MacroTrace().state != 0 || !m_bTraceSaved)
        return;
    // The job is handed over to the frame. If it cannot start, the command is disabled until
    // another part trace has been closed.
    if (!m_core.StartJob(std::make_unique<CTxThreadInvoke>(&m_core.FrameWindow(), true, kTraceFileKind, 1, 0, L""),
                  CTxThreadInvokeProc::RuntimeClass()))
        m_bTraceSaved = FALSE;
}

void CMacroDebugCommands::OnUpdateMacroViewTrace(CCmdUI* cmdUI)
{
    cmdUI->Enable(MacroDebugIdle() && m_core.MacroTrace().state == 0 && m_bTraceSaved);
}

std::span<const TxMsgMapEntry> CMacroDebugCommands::Commands()
{
    using F = CMacroDebugCommands;
    // Static storage keeps the returned span valid after the call.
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
