// The main frame's document commands besides the project: the machine definition, the stock
// file, the NC programs, the tool files and the index-head file, each through its file
// dialog and the engine's own load or save; and the questions whether changed tool and
// index-head data and changed stocks are to be saved first.
#include "app/main_frame.h"
#include "capture/screen_shot.h"

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <iterator>
#include <vector>

#include "app/app_strings.h"
#include "app/editor_job.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "foundation/user_messages.h"
#include "foundation/shell_status.h"
#include "foundation/stock_savers.h"
#include "gui_batch.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_pick_reference.h"
#include "gui_tools.h"
#include "gui_work.h"
#include "modal_host.h"
#include "nc_data.h"
#include "plat_files.h"
#include "tx_file.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"

namespace {

// The file kind each dialog is opened with; the NC kind is also the key under which the engine's
// last path is looked up when a program is saved.
constexpr int kKindMachine = 2, kKindTools = 3, kKindStock = 4, kKindNc = 5, kKindIndexHeads = 6;
// The filter slot a dialog starts on. These are slot values, not positions in the filter list;
// chosenSlot turns the position back into a slot.
constexpr int kSlotTools = 3, kSlotStock = 4, kNoDefaultSlot = -1;
constexpr long kMostWorks = 8; // the most works the system holds

// The chosen filter's slot, -1 when the dialog offered none.
int chosenSlot(const CTxFileDialog& dialog)
{
    // The dialog counts its filters from 1 and the slot list from 0: filter 1 reads m_slots[0],
    // while filter 0 gives index -1 and so kShellNoIndex. An index past the end of the list gives
    // the same.
    const int index = dialog.m_nFilterIndex - 1;
    if (index < 0 || index >= static_cast<int>(dialog.m_slots.size()))
        return kShellNoIndex;
    return dialog.m_slots[static_cast<size_t>(index)];
}

// A Yes/No/Cancel question; IDYES, IDNO or IDCANCEL.
// The unit's tool data as their file would hold them; empty when they cannot be written.
std::string toolDataText(long unit)
{
    // The tool data is obtained as text by letting the engine save it to a temporary file and
    // reading that back, so two states can be compared exactly as their files would be.
    std::wstring path;
    if (!TxMakeTempFileName(L"txtools", &path))
        return {};
    std::ostringstream text;
    // Zero means the save succeeded; on any other result nothing is read and the text stays empty,
    // which QuerySaveTolFile does not accept as a match.
    if (guiSaveTolFile(unit, path.c_str()) == 0)
        text << std::ifstream(std::filesystem::path(path), std::ios::binary).rdbuf();
    // Removed whether or not the save worked. The stream above is a temporary that closes at the
    // end of its statement, so the file is no longer open here; Windows would otherwise refuse to
    // delete it.
    platRemoveFile(path.c_str());
    return text.str();
}

int askToSave(UINT textId) { return AfxMessageBox(TxshellString(textId).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION, textId); }

} // namespace

// Flips the sign of the error counter before the list is shown, so 3 becomes -3. The tool and
// index-head commands call ShowErrorList directly and leave the counter as it is.
void CMainFrame::ShowEngineErrors()
{
    CTxshellApp& app = App();
    app.m_nErrorListCounter = -app.m_nErrorListCounter;
    app.ShowErrorList();
}

// ---- machine definition ---------------------------------------------------------------

void CMainFrame::OnFileOpenMachine()
{
    // The busy test stands first so that no question comes up while a command cannot run. Only
    // Cancel stops the opening; both Yes and No go on to the dialog.
    if (DocumentCommandsBusy() || QuerySaveIdxFile(0) == IDCANCEL)
        return;
    CTxFileDialog dialog(TRUE, this, kKindMachine, 0, FALSE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() == IDOK)
        OpenMachineFile(dialog.GetPathName());
}

void CMainFrame::OpenMachineFile(const std::wstring& path)
{
    // the debugger panes' layout belongs to the dialect going away; the panes stay off until
    // a machine is in place
    StoreMacroDebuggerLayout(0);
    // The old layout has to be stored before this point, while the old machine's dialect is still
    // loaded.
    SetPanesEnabled(FALSE);
    // The result is not tested here; the engine's error count further down decides whether errors
    // are shown. The refresh and the debugger panes' update run after a failed load too.
    guiFileOpenMch(path.c_str());
    RefreshAfterMachineLoad();
    MdbgPanesAfterProjectLoad(); // the new dialect's id, its panes and its layout
    if (guiGetErrorCount() > 0)
        ShowEngineErrors();
    ResetViewsDefaultPlane(); // the views fit the new machine's works
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
    // Posted, not sent: the question comes from the message loop after this function has returned.
    // A batch has nobody to answer it.
    if (!App().m_dwBatchMode)
        PostMessage(UM_OFFER_MACHINE_EDIT);
}

// Runs some time after the load that posted it, so everything is tested anew: the engine must
// report a line above 0, an editor must be set, and neither a batch nor a job may be running.
LRESULT CMainFrame::OnOfferMachineEdit(WPARAM, LPARAM)
{
    wchar_t path[kGuiPathChars] = {};
    long line = 0;
    if (guiGetMchErrorLine(path, &line) != 0 || line <= 0 || App().m_dwBatchMode || App().m_strTextEditor.empty() ||
        m_pCurrentJob)
        return 0;
    wchar_t at[32];
    std::swprintf(at, std::size(at), L"  (%ld)", line);
    const std::wstring text = std::wstring(path) + L"\n" + TxshellString(IDS_EDIT_MACHINE_ERROR) + at;
    // The order of the conditions matters: the editor starts only after Yes, and the file is
    // watched as the machine's only when the editor's job did start.
    if (AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION, IDS_EDIT_MACHINE_ERROR) == IDYES && StartEditor(path))
        UpdateWatchedFileText(kWatchedMachine, path);
    return 0;
}

BOOL CMainFrame::StartEditor(const std::wstring& path)
{
    // The job object is handed over by unique_ptr, so StartJob owns it from here on, whether or
    // not the thread starts.
    return StartJob(std::make_unique<CTxThreadInvoke>(this, false, -1, 0, 0, path), CTxThreadInvokeProc::RuntimeClass());
}

// ---- stock ----------------------------------------------------------------------------

void CMainFrame::OnFileOpenStock()
{
    if (DocumentCommandsBusy())
        return;
    CTxFileDialog dialog(TRUE, this, kKindStock, 0, FALSE, kSlotStock);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    const std::wstring path = dialog.GetPathName();
    tagGUIPackParams info{};
    // The file's model information is read first as a test: a file that fails it never reaches
    // guiFileOpenWrk. Only the result counts; the filled structure is not used afterwards.
    if (guiLoadModelInfo(path.c_str(), &info) != 0) {
        App().ShowErrorList();
    } else {
        guiFileOpenWrk(dialog.m_nSelection, path.c_str());
        // Asked again after each load, and before the work combos are refreshed.
        m_bRevolvedAvailable = guiGetEnableShowRvl() != 0;
        guiCheckRvlStock(path.c_str());
        RefreshWorkCombos();
        guiSetMinToolDia();
        if (guiGetErrorCount() > 0)
            ShowEngineErrors();
    }
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
    RedrawViews();
}

void CMainFrame::OnFileSaveStock()
{
    if (DocumentCommandsBusy())
        return;
    CTxFileDialog dialog(FALSE, this, kKindStock, 0, FALSE, kSlotStock);
    // The slot says which format to write, m_nSelection which work. The writing goes through
    // StartWorkOutput, unlike the save questions, which call SaveWork.
    if (dialog.DoModal() == IDOK)
        StartWorkOutput(chosenSlot(dialog), dialog.m_nSelection, dialog.GetPathName());
}

void CMainFrame::OnUpdateFileSaveStock(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    // A high busy bit in either flag word disables the command, as does edition bit 0x4 or a
    // current job. The update table uses this handler for the work set-up and process settings
    // too.
    cmdUI->Enable(((app.UiBusyFlags | app.UiViewFlags) & kBusyHighBits) == 0 && !(app.m_dwEdition & 0x4) &&
                  !m_pCurrentJob);
}

long CMainFrame::SaveWork(int slot, long work, const std::wstring& path, bool showErrors)
{
    // The slot picks the saver that knows the format. A slot without a saver, such as may follow
    // from a dialog without filters, writes nothing and returns 0.
    const std::unique_ptr<CSaveWrk> saver = TxStockSaver(slot, showErrors ? 1 : 0);
    return saver ? saver->Save(work, path) : 0;
}

// ---- NC programs ----------------------------------------------------------------------

void CMainFrame::OnFileOpenNc()
{
    if (DocumentCommandsBusy())
        return;
    CTxFileDialog dialog(TRUE, this, kKindNc, 0, TRUE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    // the engine holds one program a channel: the first chosen file is the one it runs, and
    // it replaces the channel's program, whose changes are saved first or let go
    if (QuerySaveNc(dialog.m_nSelection) == IDCANCEL)
        return;
    const std::wstring path = dialog.GetPathName();
    // A negative result is the failure. The pane and the watched file are touched only after a
    // load that worked, so they do not take on the name of a file that was refused.
    if (guiFileOpenNc(dialog.m_nSelection, 0, path.c_str()) < 0) {
        ShowEngineErrors();
    } else {
        ShowNcProgram(dialog.m_nSelection, path);
        if (dialog.m_nSelection == 0)
            UpdateWatchedFileText(kWatchedNcProgram, path);
    }
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
}

namespace {

// The file of the channel's first program; false when it has none.
bool GetFileNameOf(int channel, std::wstring& path)
{
    return CNcDataManager::GetInstance().GetFileName(channel, 0, path) && !path.empty();
}

} // namespace

void CMainFrame::OnFileOpenNcTab()
{
    // A tab needs the panes' manager; without it the command does nothing, not even show the
    // dialog.
    if (DocumentCommandsBusy() || !m_pNcPanes)
        return;
    // The dialog starts on the current channel, but the channel used below is the one it returns
    // in m_nSelection.
    CTxFileDialog dialog(TRUE, this, kKindNc, static_cast<int>(m_nCurrentChannel), FALSE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    const int channel = static_cast<int>(dialog.m_nSelection);
    const std::wstring path = dialog.GetPathName();
    std::wstring first;
    // The range is tested before the name lookup, so the data manager is never asked for a channel
    // outside 0 to kNcChannels - 1.
    if (channel < 0 || channel >= kNcChannels || !GetFileNameOf(channel, first)) {
        // a channel without a program takes this one as its first, the one it runs
        if (guiFileOpenNc(dialog.m_nSelection, 0, path.c_str()) < 0)
            ShowEngineErrors();
        else
            ShowNcProgram(dialog.m_nSelection, path);
        return;
    }
    // the store runs the program it loaded last: the channel's first program is read again
    // afterwards, so its changes are saved first or let go
    if (QuerySaveNc(channel) == IDCANCEL)
        return;
    // Read again because answering Yes above may have saved the program through a dialog under a
    // new name; reloading the earlier path would then bring back the wrong file.
    GetFileNameOf(channel, first);
    // The channel's pane is made on demand. It is fetched again below and tested, since showing it
    // comes in between.
    if (!m_pNcPanes->GetPane(channel) && !CreateChannelPane(channel))
        return;
    m_pNcPanes->ShowPane(ID_NC_PANE_FIRST + static_cast<UINT>(channel));
    CNcStatWnd* pane = m_pNcPanes->GetPane(channel);
    if (!pane)
        return;
    // The result is kept and not acted on at once: the first program must be read again even when
    // adding the tab failed.
    const long added = pane->InsertTab(-1, path.c_str(), 0);
    // The tab shown after the insertion is remembered before the reload and selected again at the
    // end, so reloading tab 0 cannot leave the user on another one.
    const int shown = pane->Tabs().GetCurrent();
    // LoadFile must stay the left operand: with the two tests swapped, a failed insertion would
    // short-circuit the || and the channel's first program would not be read again.
    if (pane->LoadFile(0, first.c_str(), 0) != 0 || added != 0)
        ShowEngineErrors();
    pane->SelectTab(shown);
}

void CMainFrame::OnFileCloseNc()
{
    if (DocumentCommandsBusy() || QuerySaveNc(m_nCurrentChannel) == IDCANCEL)
        return;
    CloseNcProgram(m_nCurrentChannel, true);
}

void CMainFrame::OnFileSaveNc()
{
    // The channel and the choice of the dialog come from members set beforehand, not from the
    // current channel; a nonzero argument forces the dialog.
    if (!DocumentCommandsBusy())
        SaveNcProgram(m_nNcSaveChannel, m_nNcSaveArg != 0);
}

void CMainFrame::OnUpdateEnableWhenIdle(CCmdUI* cmdUI) { cmdUI->Enable(GuiIdle()); }

void CMainFrame::CloseNcProgram(long channel, bool showErrors)
{
    // the engine's program of the channel becomes empty
    if (guiFileOpenNc(channel, 0, L"") < 0 && showErrors)
        ShowEngineErrors();
    ClearWatchedNcFile();
}

// Writes straight to the engine's last path for the channel when there is one and saveAs is false;
// otherwise it asks. Returns true only when the file was written, so a cancelled dialog and a
// failed save both give false.
bool CMainFrame::SaveNcProgram(long channel, bool saveAs)
{
    std::wstring path = TxEngineLastPath(kKindNc, static_cast<int>(channel));
    if (saveAs || path.empty()) {
        CTxFileDialog dialog(FALSE, this, kKindNc, static_cast<int>(channel), FALSE, kNoDefaultSlot);
        if (path.empty())
            dialog.LoadInitialFolder();
        else
            dialog.SetInitialPath(path.c_str());
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
    }
    if (guiFileSaveNc(channel, path.c_str()) < 0) {
        ShowEngineErrors();
        return false;
    }
    UpdateWatchedFileText(kWatchedNcProgram, path);
    return true;
}

// ---- tool files -----------------------------------------------------------------------

void CMainFrame::OnFileOpenTools()
{
    if (DocumentCommandsBusy() || QuerySaveTolFile(0) == IDCANCEL)
        return;
    CTxFileDialog dialog(TRUE, this, kKindTools, 0, FALSE, kSlotTools);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() == IDOK)
        OpenToolFile(dialog.m_nSelection, dialog.GetPathName(), false);
}

void CMainFrame::OpenToolFile(long unit, const std::wstring& path, bool add)
{
    // The path is cut to kGuiPathChars - 1 characters, so that with its terminator it takes at
    // most kGuiPathChars.
    if (guiLoadTolFile(unit, path.substr(0, kGuiPathChars - 1).c_str(), 0, add ? 1 : 0) < 0)
        App().ShowErrorList();
    AfterToolFileLoad(unit, add);
}

void CMainFrame::LoadTolFile(long unit, const std::wstring& path, bool showErrors, int16_t createViews, bool load)
{
    if (guiLoadTolFile(unit, path.substr(0, kGuiPathChars - 1).c_str(), createViews, load ? 1 : 0) < 0 && showErrors)
        App().ShowErrorList();
    AfterToolFileLoad(unit);
}

// The common end of every tool load. A load that replaces the tools starts a new unmodified state;
// in both cases the stations are set up again before the pane is rebuilt from them.
void CMainFrame::AfterToolFileLoad(long unit, bool appended)
{
    // appended tools are in no file yet: the channel's file stays and closing asks to save
    if (appended) {
        // 1 is exactly the value QuerySaveTolFile tests for. The text kept from the last load is
        // left alone, so the appended tools show up as a difference.
        m_nToolDataModified = 1;
    } else {
        ToolDataLoaded(unit);
        if (unit == 0)
            UpdateWatchedFile(kWatchedToolFile);
    }
    guiInitStationVm(unit, 1);
    RebuildToolPane(unit);
}

void CMainFrame::OnFileSaveTools()
{
    if (DocumentCommandsBusy())
        return;
    SaveToolFileThroughDialog(0);
}

// Returns the unit chosen in the dialog, which may differ from the one passed in, or kShellNoIndex
// when the dialog was cancelled.
long CMainFrame::SaveToolFileThroughDialog(long unit)
{
    CTxFileDialog dialog(FALSE, this, kKindTools, static_cast<int>(unit), FALSE, kSlotTools);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return kShellNoIndex;
    const std::wstring path = dialog.GetPathName();
    // A saved file is loaded straight back. That passes through ToolDataLoaded, which clears the
    // modified mark and keeps the saved state as the new text to compare with.
    if (guiSaveTolFile(dialog.m_nSelection, path.c_str()) != 0)
        App().ShowErrorList();
    else
        LoadTolFile(dialog.m_nSelection, path, true, 0, false);
    return dialog.m_nSelection;
}

// ---- index heads ----------------------------------------------------------------------

void CMainFrame::OnFileOpenIndexHeads()
{
    if (DocumentCommandsBusy() || QuerySaveIdxFile(0) == IDCANCEL)
        return;
    CTxFileDialog dialog(TRUE, this, kKindIndexHeads, 0, FALSE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    if (guiLoadIdxFile(dialog.GetPathName().c_str()) < 0)
        App().ShowErrorList();
    m_bIndexHeadsModified = FALSE;
    // The stations are set up anew after the heads have been read, as after a tool file.
    guiInitStationVm(0, 1);
}

void CMainFrame::OnFileSaveIndexHeads()
{
    if (!DocumentCommandsBusy())
        SaveIndexHeadsThroughDialog(0);
}

bool CMainFrame::SaveIndexHeadsThroughDialog(long unit)
{
    CTxFileDialog dialog(FALSE, this, kKindIndexHeads, static_cast<int>(unit), FALSE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return false;
    const std::wstring path = dialog.GetPathName();
    if (guiSaveIdxFile(path.c_str()) < 0) {
        App().ShowErrorList();
        return true;
    }
    // As with the tools, the file just written is read back, so the engine goes on with what the
    // file holds.
    if (guiLoadIdxFile(path.c_str()) < 0)
        App().ShowErrorList();
    m_bIndexHeadsModified = FALSE;
    return true;
}

// ---- save questions -------------------------------------------------------------------

void CMainFrame::ToolDataLoaded(long unit)
{
    // Call this only after the engine has loaded the unit: the copy kept below is written from
    // what the engine holds at this moment, and later edits are measured against it.
    m_nToolDataModified = 0;
    // a batch keeps no copy to compare with: an edit after it is asked about
    if (App().m_dwBatchMode)
        m_toolDataAsLoaded.erase(unit);
    else
        m_toolDataAsLoaded[unit] = toolDataText(unit);
}

// Returns IDNO without asking when there is nothing to save, so callers need only look for
// IDCANCEL.
int CMainFrame::QuerySaveTolFile(long unit)
{
    if (m_nToolDataModified != 1)
        return IDNO;
    // The modified mark alone is not enough. A value changed from 10 to 12 and back to 10 leaves
    // the mark set but the text equal, and no question is asked. A missing or empty copy proves
    // nothing, so then the question comes.
    if (const auto loaded = m_toolDataAsLoaded.find(unit);
        loaded != m_toolDataAsLoaded.end() && !loaded->second.empty() && loaded->second == toolDataText(unit))
        return IDNO;
    const int answer = askToSave(IDS_SAVE_CHANGED_TOOLS);
    if (answer == IDYES)
        SaveToolFileThroughDialog(unit);
    return answer;
}

int CMainFrame::QuerySaveIdxFile(long unit)
{
    if (!m_bIndexHeadsModified)
        return IDNO;
    const int answer = askToSave(IDS_SAVE_CHANGED_INDEX_HEADS);
    if (answer == IDYES)
        SaveIndexHeadsThroughDialog(unit);
    return answer;
}

int CMainFrame::QuerySaveNc(long channel)
{
    if (guiIsFileModifyNc(channel) != 1)
        return IDNO;
    // Channels count from 0 inside and from 1 for the user: channel 0 is shown as "(CH : 1)".
    const std::wstring text = TxshellString(IDS_SAVE_CHANGED_NC) + L"(CH : " + std::to_wstring(channel + 1) + L")";
    const int answer = AfxMessageBox(text.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION, IDS_SAVE_CHANGED_NC);
    if (answer == IDYES)
        SaveNcProgram(channel, false);
    return answer;
}

int CMainFrame::QuerySaveWorks()
{
    constexpr DWORD kEditionWithoutStockSave = 0x4;
    // Masks bit 0x4 away: an edition of 0 or of 0x4 alone leaves nothing and no stock is asked
    // about, while 0x5 leaves 0x1 and goes on.
    if (!(App().m_dwEdition & ~kEditionWithoutStockSave))
        return IDNO;
    long count = 0;
    guiGetAllItemCntWJ(&count, nullptr, nullptr);
    std::vector<tagWrkJigInterface> works(kMostWorks);
    if (count <= 0 || guiGetWorkParamsWJ(-1, kMostWorks, works.data()) < 0)
        return IDNO;
    int answer = IDNO;
    // The array has kMostWorks entries, so the loop is capped by it: a count of 3 visits 3 works,
    // a count of 10 only the first 8.
    for (long i = 0; i < std::min(count, kMostWorks); ++i) {
        const tagWrkJigInterface& work = works[static_cast<size_t>(i)];
        if (!guiIsModifiedStock(work.id))
            continue;
        const std::wstring text = TxshellString(IDS_SAVE_CHANGED_STOCK) + L"(" + work.name + L")";
        answer = AfxMessageBox(text.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION, IDS_SAVE_CHANGED_STOCK);
        if (answer != IDYES)
            continue;
        // The dialog is opened on the changed work's id, and the work, slot and path it returns
        // are what is saved.
        CTxFileDialog dialog(FALSE, this, kKindStock, work.id, FALSE, kSlotStock);
        if (dialog.DoModal() == IDOK)
            SaveWork(chosenSlot(dialog), dialog.m_nSelection, dialog.GetPathName(), true);
    }
    return answer;
}

// Asks in a fixed order: stocks, each channel's program, tools and index heads by unit, then the
// machine model. The first IDCANCEL that reaches it ends the round; whatever was saved before that
// stays saved.
int CMainFrame::QuerySaveAll()
{
    if (QuerySaveWorks() == IDCANCEL)
        return IDCANCEL;
    for (long channel = 0; channel < m_nChannelCount; ++channel)
        if (QuerySaveNc(channel) == IDCANCEL)
            return IDCANCEL;
    // a tool list handed over for editing is the handing program's to keep
    const bool handedTools = (App().m_dwStartFlags & kStartWithToolList) != 0;
    // A handed-over tool list skips the whole loop, so the index heads are not asked about either.
    for (long unit = 0; unit < guiGetTUDCnt() && !handedTools; ++unit)
        if (QuerySaveTolFile(unit) == IDCANCEL || QuerySaveIdxFile(unit) == IDCANCEL)
            return IDCANCEL;
    // The last answer becomes the result: anything but IDCANCEL means the caller may go on, not
    // that everything was saved.
    return QuerySaveMachineModel();
}

std::span<const TxMsgMapEntry> CMainFrame::DocumentsCommands()
{
    using F = CMainFrame;
    // Static, because the returned span only points at the table and must outlive the call. Many
    // ids have only an update entry here: this table decides when they are enabled, but does not
    // carry them out.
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
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_STOCK_ASSEMBLY),
        msgmap::OnUpdate<&F::OnUpdateEnableWhenIdle>(ID_JIG_ASSEMBLY),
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
