// The check of the watched files: a file another program changed since it was loaded is
// offered for loading again.
#include "framecmds/watched_file_commands.h"

#include <vector>

#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "app/watched_files.h"
#include "foundation/busy_flags.h"
#include "foundation/user_messages.h"
#include "gui_files.h"
#include "gui_tools.h"
#include "modal_host.h"

namespace {

// The question's first line, by watched kind.
constexpr UINT kChangedFileTexts[kWatchedKindCount] = {IDS_PROJECT_CHANGED, IDS_MACHINE_CHANGED, IDS_TOOL_FILE_CHANGED,
                                                       IDS_NC_PROGRAM_CHANGED};

} // namespace

bool CWatchedFileCommands::QueryReloadChangedFile(int kind)
{
    // The kind is also checked against the range because it indexes kChangedFileTexts below.
    const TxWatchedFile* file = m_core.WatchedFiles().Find(kind);
    if (!file || kind < 0 || kind >= kWatchedKindCount)
        return false;
    // A copy, so the path stays valid whatever becomes of the watched entry while the question is
    // open and the file loads.
    const std::wstring path = file->path;
    const UINT textId = kChangedFileTexts[kind];
    const std::wstring text = TxshellString(textId) + L"\n" + path + L"\n" + TxshellString(IDS_RELOAD_CHANGED_FILE);
    if (AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION, textId) != IDYES)
        return false;
    long result = 0;
    switch (kind) {
    case kWatchedProject:
        m_core.StartLoadProject(kBusyReset, path, true); // the job loads every file of the project again
        break;
    case kWatchedMachine:
        result = guiFileOpenMch(path.c_str());
        break;
    case kWatchedToolFile:
        result = guiLoadTolFile(0, path.c_str(), 0, 0);
        break;
    default:
        result = guiFileOpenNc(0, 0, path.c_str());
        if (result >= 0)
            m_core.ShowNcProgram(0, path);
        break;
    }
    // The project's load leaves result at 0, so this concerns the three kinds loaded directly.
    if (result < 0)
        m_core.UpdateMessagePane();
    // True tells that the user said yes, even when the load failed.
    return true;
}

LRESULT CWatchedFileCommands::OnCheckWatchedFiles(WPARAM, LPARAM)
{
    const CTxshellApp& app = App();
    // A value above 0xFFFF has an upper bit set, such as 0x10000. Returning before TakeChanged
    // leaves the changes to be taken by a later check.
    if (app.UiBusyFlags > 0xFFFF || app.UiViewFlags > 0xFFFF || app.m_dwBatchMode)
        return 0;
    const std::vector<int> changed = m_core.WatchedFiles().TakeChanged();
    // The project must come first in the list for this question. With project and tool file
    // changed, Yes ends the check here; No goes on to ask about the tool file, and the loop skips
    // the project so that it is not asked about twice.
    if (!changed.empty() && changed.front() == kWatchedProject && QueryReloadChangedFile(kWatchedProject))
        return 0;
    for (int kind : changed)
        if (kind != kWatchedProject)
            QueryReloadChangedFile(kind);
    return 0;
}

std::span<const TxMsgMapEntry> CWatchedFileCommands::Commands()
{
    using F = CWatchedFileCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnCheckWatchedFiles>(UM_CHECK_WATCHED_FILES),
    };
    return kCommands;
}
