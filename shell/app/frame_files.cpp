// The main frame's file memory: the last-state file written on closing and read at
// start-up, and the paths of the watched files as each load leaves them.
#include <vector>

#include "app/app_strings.h"
#include "settings/env_file.h"
#include "foundation/last_state.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "gui_tools.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "modal_host.h"
#include "foundation/shell_status.h"

namespace {

// The engine's path kinds of the watched kinds 1 to 3 (machine definition, tool file, NC
// program); the project's path is the application's own.
constexpr int32_t kEnginePathKinds[kWatchedKindCount] = {0, 2, 3, 5};

bool isWatchedKind(int kind) { return kind >= 0 && kind < kWatchedKindCount; }

// The engine's current path of a watched kind in channel 0; empty when it has none.
std::wstring enginePath(int kind)
{
    tagGUIPackParams params{};
    const GuiRegisteredPath registered{params};
    registered.kind() = kEnginePathKinds[kind];
    registered.index() = 0;
    if (guiGetPathName(&params) < 0)
        return {};
    registered.path()[kGuiPathChars - 1] = 0;
    return registered.path();
}

} // namespace

// ---- last state ---------------------------------------------------------------------

std::wstring CMainFrame::GetLastStatePath() const
{
    const CTxshellApp& app = App();
    return txLastStatePath(app.m_szUserDataDir, app.m_strEditionName, (app.m_dwEnvFlags & kEnvPerEditionFolders) != 0);
}

long CMainFrame::SaveLastState()
{
    const CTxshellApp& app = App();
    if (app.m_bGraphicDump || app.m_dwBatchMode > 0xFFFF)
        return 0;
    if ((app.m_dwEnvFlags & kEnvNoProjectUpdate) && !CEnvFile::FileExists(app.m_strProjectFile))
        return 0;
    const std::wstring path = GetLastStatePath();
    if (path.empty())
        return 0; // no per-user folder: nothing is written to the current folder
    if (txWriteLastState(path, app.m_strProjectFile))
        return 0;
    const std::wstring text = TxshellString(IDS_LAST_STATE_NOT_WRITTEN) + L"\n" + path;
    AfxMessageBox(text.c_str(), MB_ICONERROR, IDS_LAST_STATE_NOT_WRITTEN);
    return kShellFailed;
}

std::wstring CMainFrame::ReadLastState() const
{
    const CTxshellApp& app = App();
    if (app.m_dwBatchMode || (app.m_dwEnvFlags & kEnvSkipLastState))
        return {};
    const std::wstring path = GetLastStatePath();
    return path.empty() ? std::wstring() : txReadLastState(path);
}

// ---- watched files ------------------------------------------------------------------

void CMainFrame::UpdateWatchedFile(int kind)
{
    if (!isWatchedKind(kind))
        return;
    UpdateWatchedFileText(kind, kind == kWatchedProject ? App().m_strProjectFile : enginePath(kind));
}

void CMainFrame::UpdateWatchedFileText(int kind, const std::wstring& path)
{
    if (isWatchedKind(kind))
        m_watchedFiles.Update(kind, path);
}

void CMainFrame::ClearWatchedNcFile() { m_watchedFiles.Forget(kWatchedNcProgram); }
