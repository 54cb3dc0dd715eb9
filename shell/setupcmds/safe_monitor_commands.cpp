// The safe monitor's commands: a replay opens the record's program and gives back, at the
// next reset, the works and the programs open before it.
#include "setupcmds/safe_monitor_commands.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/busy_flags.h"
#include "app/main_frame.h"

#include "jobs/sim_jobs.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_safemon.h"
#include "modal_host.h"
#include "string_table.h"
#include "nc_data.h"
#include "recorder/safe_monitor_dlg.h"

namespace {

constexpr UINT kTextNoProgram = 40048;
#include "setupcmds/safe_monitor_commands.txres.inc"

} // namespace

bool CSafeMonitorCommands::SafeMonitorCommandsIdle() const
{
    const CTxshellApp& app = App();
    const DWORD edition = app.m_dwEdition & kEditionMask;
    // a one-block step holds the run between blocks: a replay or a record load would start under it
    return app.UiBusyFlags < 0x10000 && !(app.UiBusyFlags & kBusyOneBlock) && app.UiViewFlags < 0x10000 &&
           !app.m_dwBatchMode &&
           (edition == kEditionBrenmo || edition == kEditionKestal) && m_core.ChannelCount() == 1;
}

void CSafeMonitorCommands::OnUpdateSafeMonitorSizes(CCmdUI* cmdUI) { cmdUI->Enable(SafeMonitorCommandsIdle()); }

void CSafeMonitorCommands::OnUpdateSafeMonitorList(CCmdUI* cmdUI) { cmdUI->Enable(SafeMonitorCommandsIdle() && !m_bSafeMonLink); }

void CSafeMonitorCommands::OnSafeMonitorSizes()
{
    if (!SafeMonitorCommandsIdle())
        return;
    CSafeMonitor dialog(&m_core.FrameWindow(), true);
    dialog.DoModal();
}

void CSafeMonitorCommands::OnSafeMonitorList()
{
    if (!SafeMonitorCommandsIdle() || m_bSafeMonLink)
        return;
    CSafeMonitor dialog(&m_core.FrameWindow(), false);
    if (dialog.DoModal() == CSafeMonitor::kLoaded && !m_core.HasCurrentJob())
        StartSafeMonitorReplay();
}

void CSafeMonitorCommands::OpenNcForRun(const std::vector<std::wstring>& programs)
{
    if (!programs.empty() && guiFileOpenNc(0, 0, programs.front().c_str()) >= 0)
        m_core.ShowNcProgram(0, programs.front());
}

void CSafeMonitorCommands::StartSafeMonitorReplay()
{
    std::vector<std::wstring> programs;
    guiSafeMon_GetNCforReplay(programs);
    // the engine notes every program opened: the ones open now are taken before the
    // record's copy replaces them, for the reset after the replay to open again
    guiSafeMon_RestoreNc(0, m_ncBeforeReplay);
    OpenNcForRun(programs);
    guiResetMessage(0);
    m_core.UpdateMessagePane();
    EnsureSafeMonOptions();
    m_bReplayPending = m_core.StartJob(std::make_unique<CTxThreadSafeMonitor>(&m_core.FrameWindow()),
                                       CTxThreadSafeMonitorProc::RuntimeClass());
    if (!m_bReplayPending)
        OpenNcForRun(std::exchange(m_ncBeforeReplay, {}));
}

void CSafeMonitorCommands::OnSafeMonitorLink()
{
    if (App().m_dwBatchMode)
        return;
    if (m_bSafeMonLink) {
        SetSafeMonitorLink(0, 0);
        return;
    }
    std::wstring path;
    if (!CNcDataManager::GetInstance().GetFileName(0, 0, path) || path.empty()) {
        AfxMessageBox(kTextNoProgram, MB_OK | MB_ICONWARNING);
        return;
    }
    SetSafeMonitorLink(kSafeMonWindowByIbn, static_cast<long>(guiSafeMon_GetBlocks()));
}

void CSafeMonitorCommands::OnUpdateSafeMonitorLink(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    const DWORD edition = app.m_dwEdition & kEditionMask;
    cmdUI->SetCheck(m_bSafeMonLink ? 1 : 0);
    cmdUI->Enable((app.UiBusyFlags & 0x80FF0000) == 0 && app.UiViewFlags < 0x10000 && !app.m_dwBatchMode &&
                  (edition == kEditionBrenmo || edition == kEditionKestal) && m_core.ChannelCount() == 1);
}

void CSafeMonitorCommands::SetSafeMonitorLink(long mode, long blocks)
{
    if (mode < 1 || mode > 5) {
        guiSafeMon_UnLink();
        m_bSafeMonLink = FALSE;
        m_core.ChangeBusyFlags(kBusySafeMonitorLink, 0);
        return;
    }
    // a refused recording leaves everything as it was
    if (guiSafeMon_Record(mode, static_cast<unsigned long>(blocks)) != 0)
        return;
    EnsureSafeMonOptions();
    m_bSafeMonLink = TRUE;
    m_core.ChangeBusyFlags(0, kBusySafeMonitorLink);
}

void CSafeMonitorCommands::EnsureSafeMonOptions()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // the monitor records collisions: the run must look for them
    if (!(m_core.SimOptions() & kSimStockCollisionCheck))
        m_core.FrameWindow().OnCmdMsg(ID_SIM_OPTION_40, CN_COMMAND, nullptr);
    if (m_core.MachineModelLoaded() && !(m_core.SimOptions() & kSimMachineCollision))
        m_core.FrameWindow().OnCmdMsg(ID_SIM_OPTION_800000, CN_COMMAND, nullptr);
}

// After a replay the stock and the program are the restored record's: the next reset gives
// the works and the programs open before it back.
void CSafeMonitorCommands::BeforeReset()
{
    if (!m_bReplayPending)
        return;
    std::vector<std::wstring> copy;
    guiSafeMon_RestoreNc(0, copy); // the record's copy, noted when it was opened
    OpenNcForRun(std::exchange(m_ncBeforeReplay, {}));
    guiSafeMon_RestoreWrk();
    m_bReplayPending = FALSE;
}

std::span<const TxMsgMapEntry> CSafeMonitorCommands::Commands()
{
    using F = CSafeMonitorCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnSafeMonitorList>(ID_SAFE_MONITOR_LIST),
        msgmap::OnUpdate<&F::OnUpdateSafeMonitorList>(ID_SAFE_MONITOR_LIST),
        msgmap::OnCommand<&F::OnSafeMonitorSizes>(ID_SAFE_MONITOR_SIZES),
        msgmap::OnUpdate<&F::OnUpdateSafeMonitorSizes>(ID_SAFE_MONITOR_SIZES),
        msgmap::OnCommand<&F::OnSafeMonitorLink>(ID_SAFE_MONITOR_LINK),
        msgmap::OnUpdate<&F::OnUpdateSafeMonitorLink>(ID_SAFE_MONITOR_LINK),
    };
    return kCommands;
}
