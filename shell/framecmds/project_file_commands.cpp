// The File menu's project commands, open and save as, the rule that offers the File menu's
// loads and saves, and leaving the program.
#include "framecmds/project_file_commands.h"

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "filedlg/tx_file_dialog.h"
#include "foundation/busy_flags.h"
#include "foundation/last_state.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_work.h"

namespace {

constexpr int kProjectKind = 1, kProjectOpenSlot = 1;
constexpr long kWorkFiles = 8;

} // namespace

// Each path is kept together with its work number, so gaps survive: stocks in works 0 and 3 give
// pairs numbered 0 and 3. An empty list means that nothing has to be opened again after the load.
std::vector<std::pair<long, std::wstring>> CProjectFileCommands::StockFilesAProjectLoadDrops()
{
    wchar_t useMasters = 0, reopenWorks = 0;
    std::vector<std::wstring> masters, works;
    // Of the four values filled in, only reopenWorks is used here.
    guiGetMasterModel(useMasters, masters, reopenWorks, works);
    std::vector<std::pair<long, std::wstring>> dropped;
    if (reopenWorks)
        return dropped; // the project names them and the load opens them again
    for (long work = 0; work < kWorkFiles; ++work) {
        wchar_t path[kGuiPathChars] = {};
        // A work is listed only if its path could be read, is not empty and is not one that
        // guiCheckStdWrk recognises.
        if (guiGetWorkPathName(work, path) == 0 && path[0] && !guiCheckStdWrk(path))
            dropped.emplace_back(work, path);
    }
    return dropped;
}

void CProjectFileCommands::ProjectLoaded()
{
    // The list is taken out of the member before the files are opened, so it serves one load only.
    // After OnFileOpenProject it is normally empty, and no stock is brought back.
    const auto stocks = std::move(m_stocksAfterLoad);
    m_stocksAfterLoad.clear();
    m_core.OpenStockFiles(stocks);
}

void CProjectFileCommands::OnFileOpenProject()
{
    CTxshellApp& app = App();
    // The busy test comes first, so a busy program does not ask about saving. Cancelling that
    // question ends the command before a dialog opens.
    if ((app.UiBusyFlags & kBusyOneBlock) || m_core.QuerySaveAll() == IDCANCEL)
        return;
    CTxFileDialog dialog(TRUE, &m_core.FrameWindow(), kProjectKind, 0, FALSE, kProjectOpenSlot);
    dialog.SetInitialPath(app.m_strProjectFile.c_str());
    if (dialog.DoModal() != IDOK) {
        m_core.RedrawViews();
        return;
    }
    const std::wstring chosen = dialog.GetPathName();
    // The project being left is saved first, unless the environment flag forbids it. Choosing the
    // file already open skips this, so the handler does not write over the file it is about to
    // load.
    if (!(app.m_dwEnvFlags & kEnvNoProjectUpdate) && chosen != app.m_strProjectFile)
        m_core.SaveProjectBothFormats();
    m_core.StartLoadProject(kBusyReset, chosen, true);
}

void CProjectFileCommands::OnFileSaveProjectAs()
{
    CTxshellApp& app = App();
    if ((app.UiBusyFlags & kBusyOneBlock) || m_core.QuerySaveAll() == IDCANCEL)
        return;
    const std::wstring currentExtension = txSlotExtension(kProjectSlot);
    CTxFileDialog dialog(FALSE, &m_core.FrameWindow(), kProjectKind, 0, FALSE, -1);
    if (!app.m_strProjectFile.empty())
        dialog.SetInitialPath(txPathWithExtension(app.m_strProjectFile, currentExtension, false).c_str());
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog counts its filters from 1 and m_slots from 0, so filter 1 is slot entry 0. An
    // index outside the list, such as -1 from filter 0, counts as the old format.
    const int index = dialog.m_nFilterIndex - 1;
    const bool current = index >= 0 && index < static_cast<int>(dialog.m_slots.size()) &&
                         dialog.m_slots[static_cast<size_t>(index)] == kProjectSlot;
    const std::wstring extension = current ? currentExtension : txSlotExtension(kOldProjectSlot);
    // The extension follows the chosen format, so the file name and the format passed to
    // SaveProject agree.
    const std::wstring path = txPathWithExtension(dialog.GetPathName(), extension, true);
    // A failed save ends here, and the open project stays as it was.
    if (app.SaveProject(path, current ? kSaveCurrentFormat : kSaveOldFormat) != 0)
        return;
    if (!current)
        return;
    // The saved file becomes the open project through a load, which gives the works the
    // project's stocks; a stock file the user opened stays, whether the project names it
    // or not.
    m_stocksAfterLoad = StockFilesAProjectLoadDrops();
    // If the load does not start, the list must be emptied, or the next project to finish loading
    // would open these stocks.
    if (!m_core.StartLoadProject(kBusyReset, path, true))
        m_stocksAfterLoad.clear();
}

void CProjectFileCommands::OnUpdateFileCommand(CCmdUI* cmdUI)
{
    // The machine, NC, stock and tool entries in the table share this rule, although only the
    // project commands and the exit have handlers in this class.
    cmdUI->Enable((App().UiBusyFlags & kBusyHighBits) == 0 && !m_core.HasCurrentJob());
}

// The close is posted, not sent, so this handler returns before the window deals with it.
void CProjectFileCommands::OnAppExit() { m_core.FrameWindow().PostMessage(WM_CLOSE); }

std::span<const TxMsgMapEntry> CProjectFileCommands::Commands()
{
    using F = CProjectFileCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnFileOpenProject>(ID_FILE_OPEN_PROJECT),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_FILE_OPEN_PROJECT),
        msgmap::OnCommand<&F::OnFileSaveProjectAs>(ID_FILE_SAVE_PROJECT_AS),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_FILE_SAVE_PROJECT_AS),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_FILE_OPEN_MACHINE),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_FILE_OPEN_NC),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_FILE_OPEN_NC_TAB),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_FILE_OPEN_STOCK),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_TOOL_SETTING),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_TOOL_LIBRARY),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_FILE_OPEN_TOOLS),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_FILE_SAVE_TOOLS),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_FILE_OPEN_INDEX_HEADS),
        msgmap::OnUpdate<&F::OnUpdateFileCommand>(ID_FILE_SAVE_INDEX_HEADS),
        msgmap::OnCommand<&F::OnAppExit>(ID_APP_EXIT),
    };
    return kCommands;
}
