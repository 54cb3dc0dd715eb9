// The File menu's document commands besides the project: the machine definition, the
// stock file, the NC programs, the tool files and the index-head file, each through its
// file dialog and the engine's own load or save.
#include "framecmds/document_commands.h"

#include <cwchar>
#include <iterator>
#include <memory>

#include "app/app_strings.h"
#include "jobs/editor_job.h"
#include "app/frame_menu_ids.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "filedlg/tx_file_dialog.h"
#include "framecmds/nc_pane_commands.h"
#include "foundation/user_messages.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_tools.h"
#include "gui_work.h"
#include "modal_host.h"
#include "nc_data.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"

namespace {

constexpr int kKindMachine = 2, kKindTools = 3, kKindStock = 4, kKindNc = 5, kKindIndexHeads = 6;
// The tool and stock dialogs pass a slot of their own; the machine, NC program and index-head
// dialogs pass kNoDefaultSlot.
constexpr int kSlotTools = 3, kSlotStock = 4, kNoDefaultSlot = -1;

// The file of the channel's first program; false when it has none.
bool firstProgramOf(int channel, std::wstring& path)
{
    // A program with an empty path counts as none.
    return CNcDataManager::GetInstance().GetFileName(channel, 0, path) && !path.empty();
}

} // namespace

// ---- machine definition ---------------------------------------------------------------

void CDocumentCommands::OnFileOpenMachine()
{
    // A machine brings its index heads with it, so unsaved changes to the present ones are settled
    // before the dialog opens. The busy test stands first so that no question appears while the
    // command cannot run anyway.
    if (m_core.DocumentCommandsBusy() || m_core.QuerySaveIdxFile(0) == IDCANCEL)
        return;
    CTxFileDialog dialog(TRUE, &m_core.FrameWindow(), kKindMachine, 0, FALSE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() == IDOK)
        m_core.OpenMachineFile(dialog.GetPathName());
}

// Asks whether to open the machine definition at fault in the text editor. The answer to the
// message is 0 whether or not the offer was made.
LRESULT CDocumentCommands::OnOfferMachineEdit(WPARAM, LPARAM)
{
    wchar_t path[kGuiPathChars] = {};
    long line = 0;
    // The offer needs an error with a line number above 0 and a configured editor. It is not made
    // in batch mode, where a question would hold up the run, nor while a job is running, because
    // the editor is itself started as a job.
    if (guiGetMchErrorLine(path, &line) != 0 || line <= 0 || App().m_dwBatchMode || App().m_strTextEditor.empty() ||
        m_core.HasCurrentJob())
        return 0;
    // Large enough for any long: three characters before the number, at most 20 for a 64-bit
    // value, the bracket and the terminator make 25.
    wchar_t at[32];
    std::swprintf(at, std::size(at), L"  (%ld)", line);
    const std::wstring text = std::wstring(path) + L"\n" + TxshellString(IDS_EDIT_MACHINE_ERROR) + at;
    // The order of the conditions matters: the editor starts only after Yes, and the watched text
    // is updated only when the start succeeded.
    if (AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION, IDS_EDIT_MACHINE_ERROR) == IDYES && StartEditor(path))
        m_core.UpdateWatchedFileText(kWatchedMachine, path);
    return 0;
}

// Runs the editor as a job of the frame; the result is that of StartJob, which the caller takes as
// whether the editor was started.
BOOL CDocumentCommands::StartEditor(const std::wstring& path)
{
    return m_core.StartJob(std::make_unique<CTxThreadInvoke>(&m_core.FrameWindow(), false, -1, 0, 0, path),
                           CTxThreadInvokeProc::RuntimeClass());
}

// ---- stock ----------------------------------------------------------------------------

void CDocumentCommands::OnFileOpenStock()
{
    if (m_core.DocumentCommandsBusy())
        return;
    CTxFileDialog dialog(TRUE, &m_core.FrameWindow(), kKindStock, 0, FALSE, kSlotStock);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    const std::wstring path = dialog.GetPathName();
    tagGUIPackParams info{};
    // The model information is read first as a test of the file: when that fails, the error list
    // is shown and the present stock is not touched. The contents of info are not used afterwards.
    if (guiLoadModelInfo(path.c_str(), &info) != 0) {
        App().ShowErrorList();
    } else {
        // A list of one entry, pairing the selection made in the dialog with the path.
        m_core.OpenStockFiles({{dialog.m_nSelection, path}});
    }
    // Reached after a failure as well, so the message pane also shows what a refused file
    // reported. A cancelled dialog has returned before this.
    m_core.UpdateMessagePane();
    m_core.RedrawViews();
}

void CDocumentCommands::OnFileSaveStock()
{
    if (m_core.DocumentCommandsBusy())
        return;
    CTxFileDialog dialog(FALSE, &m_core.FrameWindow(), kKindStock, 0, FALSE, kSlotStock);
    // The save is handed to the frame as a work output, with the slot and selection taken from the
    // dialog after it closed.
    if (dialog.DoModal() == IDOK)
        m_core.StartWorkOutput(dialog.ChosenSlot(), dialog.m_nSelection, dialog.GetPathName());
}

// Also serves the STL and DXF saves, the work build and setup entries and the process settings, so
// a change of this condition reaches all of them.
void CDocumentCommands::OnUpdateFileSaveStock(CCmdUI* cmdUI) { cmdUI->Enable(m_core.StockCommandsFree()); }

// ---- NC programs ----------------------------------------------------------------------

void CDocumentCommands::OnFileOpenNc()
{
    if (m_core.DocumentCommandsBusy())
        return;
    // Which channel's program gets replaced is known only when the dialog has closed. The question
    // about unsaved changes therefore follows the dialog here, while for the machine, tool and
    // index-head files it comes first.
    CTxFileDialog dialog(TRUE, &m_core.FrameWindow(), kKindNc, 0, TRUE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    // the engine holds one program a channel: the first chosen file is the one it runs, and
    // it replaces the channel's program, whose changes are saved first or let go
    if (m_core.QuerySaveNc(dialog.m_nSelection) == IDCANCEL)
        return;
    const std::wstring path = dialog.GetPathName();
    // Only a negative result is a failure; 0 and above count as opened.
    if (guiFileOpenNc(dialog.m_nSelection, 0, path.c_str()) < 0) {
        m_core.ShowEngineErrors();
    } else {
        m_core.ShowNcProgram(dialog.m_nSelection, path);
        // Opening a program for another channel leaves the watched NC file as it was.
        if (dialog.m_nSelection == 0)
            m_core.UpdateWatchedFileText(kWatchedNcProgram, path);
    }
    m_core.UpdateMessagePane();
}

// Adds the chosen file as a further tab of a channel's pane while the channel's first program
// stays the one that runs. A channel without a program gets no extra tab: the file is opened as
// its first program. Otherwise the tab is inserted, the first program is loaded again and the tab
// shown before that reload is selected once more.
void CDocumentCommands::OnFileOpenNcTab()
{
    CNcStatManager* panes = m_core.NcPanes();
    if (m_core.DocumentCommandsBusy() || !panes)
        return;
    // The dialog starts with the current channel, but the selection made in it decides which
    // channel is used below.
    CTxFileDialog dialog(TRUE, &m_core.FrameWindow(), kKindNc, static_cast<int>(m_core.CurrentChannel()), FALSE,
                         kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    const int channel = static_cast<int>(dialog.m_nSelection);
    const std::wstring path = dialog.GetPathName();
    std::wstring first;
    // The range test precedes firstProgramOf, so the data manager is not asked about a channel
    // outside 0 to kNcChannels - 1. Nothing is asked about saving on this path, as no program is
    // known to be replaced.
    if (channel < 0 || channel >= kNcChannels || !firstProgramOf(channel, first)) {
        // a channel without a program takes this one as its first, the one it runs
        if (guiFileOpenNc(dialog.m_nSelection, 0, path.c_str()) < 0)
            m_core.ShowEngineErrors();
        else
            m_core.ShowNcProgram(dialog.m_nSelection, path);
        return;
    }
    // the store runs the program it loaded last: the channel's first program is read again
    // afterwards, so its changes are saved first or let go
    if (m_core.QuerySaveNc(channel) == IDCANCEL)
        return;
    // Fetched again after the question, so that the path reloaded below is the one held now and
    // not the one from before a save.
    firstProgramOf(channel, first);
    // The pane is created only when the channel has none yet; if that fails, nothing has been
    // loaded so far and the command simply ends.
    if (!panes->GetPane(channel) && !m_core.CommandGroup<CNcPaneCommands>()->CreateChannelPane(channel))
        return;
    // Pane ids follow the channels without gaps: channel 2 has ID_NC_PANE_FIRST + 2.
    panes->ShowPane(ID_NC_PANE_FIRST + static_cast<UINT>(channel));
    // Looked up only now because the pane may just have been created.
    CNcStatWnd* pane = panes->GetPane(channel);
    if (!pane)
        return;
    const long added = pane->InsertTab(-1, path.c_str(), 0);
    // Taken after the insertion and before the reload, so it is the tab the insertion left
    // current.
    const int shown = pane->Tabs().GetCurrent();
    // The reload stands on the left of the || so that it runs even when the insertion failed. With
    // the operands swapped, a failed insertion would skip it and the first program would not be
    // loaded again.
    if (pane->LoadFile(0, first.c_str(), 0) != 0 || added != 0)
        m_core.ShowEngineErrors();
    pane->SelectTab(shown);
}

void CDocumentCommands::OnFileCloseNc()
{
    // Read once, so the channel asked about is also the one that is closed.
    const long channel = m_core.CurrentChannel();
    if (m_core.DocumentCommandsBusy() || m_core.QuerySaveNc(channel) == IDCANCEL)
        return;
    CloseNcProgram(channel, true);
}

void CDocumentCommands::OnFileSaveNc()
{
    if (m_core.DocumentCommandsBusy())
        return;
    // The frame decides both which channel is saved and how; this command only passes the pair on.
    const auto [channel, saveAs] = m_core.NcSaveTarget();
    m_core.SaveNcProgram(channel, saveAs);
}

// Shared by printing, capture, reports, settings and other entries besides the NC file ones, so a
// special case for one of them needs a handler of its own.
void CDocumentCommands::OnUpdateEnableWhenIdle(CCmdUI* cmdUI) { cmdUI->Enable(m_core.GuiIdle()); }

void CDocumentCommands::OnUpdateAssembly(CCmdUI* cmdUI)
{
    // Masked first, because other bits in m_dwEdition would make the comparisons below fail. The
    // assembly entries are then enabled for edition value 0 and one further edition.
    const DWORD edition = App().m_dwEdition & kEditionMask;
    cmdUI->Enable(m_core.GuiIdle() && (edition == 0 || edition == kEditionBrenmo));
}

// Closing is opening with an empty path. showErrors only decides whether a failure is displayed;
// the watch on the NC file is cleared in either case.
void CDocumentCommands::CloseNcProgram(long channel, bool showErrors)
{
    // the engine's program of the channel becomes empty
    if (guiFileOpenNc(channel, 0, L"") < 0 && showErrors)
        m_core.ShowEngineErrors();
    m_core.ClearWatchedNcFile();
}

// ---- tool files and index heads -------------------------------------------------------

void CDocumentCommands::OnFileOpenTools()
{
    // Changes to the loaded tools are settled before the dialog, since the chosen file is meant to
    // take their place. Cancel ends the command without opening it.
    if (m_core.DocumentCommandsBusy() || m_core.QuerySaveTolFile(0) == IDCANCEL)
        return;
    CTxFileDialog dialog(TRUE, &m_core.FrameWindow(), kKindTools, 0, FALSE, kSlotTools);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() == IDOK)
        m_core.OpenToolFile(dialog.m_nSelection, dialog.GetPathName(), false);
}

void CDocumentCommands::OnFileSaveTools()
{
    if (!m_core.DocumentCommandsBusy())
        m_core.SaveToolFileThroughDialog(0);
}

void CDocumentCommands::OnFileOpenIndexHeads()
{
    // The same question as before opening a machine, as both can replace the index heads.
    if (m_core.DocumentCommandsBusy() || m_core.QuerySaveIdxFile(0) == IDCANCEL)
        return;
    CTxFileDialog dialog(TRUE, &m_core.FrameWindow(), kKindIndexHeads, 0, FALSE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    m_core.LoadIndexHeadsFile(dialog.GetPathName());
}

void CDocumentCommands::OnFileSaveIndexHeads()
{
    if (!m_core.DocumentCommandsBusy())
        m_core.SaveIndexHeadsThroughDialog(0);
}

std::span<const TxMsgMapEntry> CDocumentCommands::Commands()
{
    using F = CDocumentCommands;
    // Static because the returned span only refers to the table, which must outlive the call.
    // Several ids have just an update entry: this group decides whether they are enabled, but
    // their commands are not handled through this table.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnOfferMachineEdit>(UM_OFFER_MACHINE_EDIT),
        msgmap::OnCommand<&F::OnFileOpenMachine>(ID_FILE_OPEN_MACHINE),
        msgmap::OnCommand<&F::OnFileOpenNc>(ID_FILE_OPEN_NC),
        msgmap::OnCommand<&F::OnFileOpenNcTab>(ID_FILE_OPEN_NC_TAB),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_NC_PRINT),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_NC_PRINT_PREVIEW),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_CAPTURE_BUTTON),
        msgmap::OnCommand<&F::OnFileCloseNc>(ID_FILE_CLOSE_NC),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_FILE_CLOSE_NC),
        msgmap::OnCommand<&F::OnFileSaveNc>(ID_FILE_SAVE_NC),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_FILE_SAVE_NC),
        msgmap::OnCommand<&F::OnFileOpenStock>(ID_FILE_OPEN_STOCK),
        msgmap::OnCommand<&F::OnFileSaveStock>(ID_FILE_SAVE_STOCK),
        msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_FILE_SAVE_STOCK),
        msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_FILE_SAVE_STOCK_STL),
        msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_FILE_SAVE_STOCK_DXF),
        msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_WORK_BUILD),
        msgmap::OnUpdate<&F::OnUpdateAssembly>(ID_STOCK_ASSEMBLY),
        msgmap::OnUpdate<&F::OnUpdateAssembly>(ID_JIG_ASSEMBLY),
        msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_WORK_SETUP),
        msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_WORK_SETUP_BUTTON),
        msgmap::OnUpdate<&F::OnUpdateFileSaveStock>(ID_PROCESS_SETTINGS),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_DXF_DISPLAY),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_REPORTS),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_REPORT_RESET),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_STL_VIEW),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_WORK_EDIT),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_SIM_SETTINGS),
        msgmap::OnCommand<&F::OnFileOpenTools>(ID_FILE_OPEN_TOOLS),
        msgmap::OnCommand<&F::OnFileSaveTools>(ID_FILE_SAVE_TOOLS),
        msgmap::OnCommand<&F::OnFileOpenIndexHeads>(ID_FILE_OPEN_INDEX_HEADS),
        msgmap::OnCommand<&F::OnFileSaveIndexHeads>(ID_FILE_SAVE_INDEX_HEADS),
    };
    return kCommands;
}
