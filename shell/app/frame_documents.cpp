// The main frame's side of the documents: the loads and saves other commands share (the
// machine definition, the tool files, the index heads, a channel's program, a work's
// stock, the project in both its forms), and the questions whether changed tool and
// index-head data, programs and stocks are to be saved first.
#include "app/main_frame.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "filedlg/tx_file_dialog.h"
#include "foundation/shell_status.h"
#include "foundation/stock_savers.h"
#include "foundation/user_messages.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_pick_reference.h"
#include "gui_tools.h"
#include "gui_work.h"
#include "modal_host.h"
#include "nc_data.h"
#include "plat_files.h"
#include "tx_file.h"

namespace {

constexpr int kKindTools = 3, kKindStock = 4, kKindNc = 5, kKindIndexHeads = 6;
constexpr int kSlotTools = 3, kSlotStock = 4, kNoDefaultSlot = -1;
constexpr long kMostWorks = 8; // the most works the system holds
constexpr DWORD kEditionWithoutStockSave = 0x4;

// The unit's tool data as their file would hold them; empty when they cannot be written.
std::string toolDataText(long unit)
{
    std::wstring path;
    if (!TxMakeTempFileName(L"txtools", &path))
        return {};
    std::ostringstream text;
    if (guiSaveTolFile(unit, path.c_str()) == 0)
        text << std::ifstream(std::filesystem::path(path), std::ios::binary).rdbuf();
    platRemoveFile(path.c_str());
    return text.str();
}

// A Yes/No/Cancel question; IDYES, IDNO or IDCANCEL.
int askToSave(UINT textId) { return AfxMessageBox(TxshellString(textId).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION, textId); }

} // namespace

void CMainFrame::ShowEngineErrors()
{
    CTxshellApp& app = App();
    app.m_nErrorListCounter = -app.m_nErrorListCounter;
    app.ShowErrorList();
}

void CMainFrame::OpenMachineFile(const std::wstring& path)
{
    // the debugger panes' layout belongs to the dialect going away; the panes stay off until
    // a machine is in place
    TellCommandGroups(&CFrameCommandGroup::MachineLeaving);
    SetPanesEnabled(FALSE);
    guiFileOpenMch(path.c_str());
    RefreshAfterMachineLoad();
    TellCommandGroups(&CFrameCommandGroup::ProjectLoaded); // the new dialect's id, its panes and its layout
    if (guiGetErrorCount() > 0)
        ShowEngineErrors();
    ResetViewsDefaultPlane(); // the views fit the new machine's works
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
    if (!App().m_dwBatchMode)
        PostMessage(UM_OFFER_MACHINE_EDIT);
}

long CMainFrame::SaveWork(int slot, long work, const std::wstring& path, bool showErrors)
{
    const std::unique_ptr<CSaveWrk> saver = TxStockSaver(slot, showErrors ? 1 : 0);
    return saver ? saver->Save(work, path) : 0;
}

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
    // the save writes the text without its breakpoints' stop marks; the run holds at them again
    RestoreBreakPoint();
    UpdateWatchedFileText(kWatchedNcProgram, path);
    return true;
}

void CMainFrame::OpenToolFile(long unit, const std::wstring& path, bool add)
{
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

void CMainFrame::AfterToolFileLoad(long unit, bool appended)
{
    // appended tools are in no file yet: the channel's file stays and closing asks to save
    if (appended) {
        m_nToolDataModified = 1;
    } else {
        ToolDataLoaded(unit);
        if (unit == 0)
            UpdateWatchedFile(kWatchedToolFile);
    }
    guiInitStationVm(unit, 1);
    RebuildToolPane(unit);
}

long CMainFrame::SaveToolFileThroughDialog(long unit)
{
    CTxFileDialog dialog(FALSE, this, kKindTools, static_cast<int>(unit), FALSE, kSlotTools);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return kShellNoIndex;
    const std::wstring path = dialog.GetPathName();
    if (guiSaveTolFile(dialog.m_nSelection, path.c_str()) != 0)
        App().ShowErrorList();
    else
        LoadTolFile(dialog.m_nSelection, path, true, 0, false);
    return dialog.m_nSelection;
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
    if (guiLoadIdxFile(path.c_str()) < 0)
        App().ShowErrorList();
    m_bIndexHeadsModified = FALSE;
    return true;
}

void CMainFrame::ToolDataLoaded(long unit)
{
    m_nToolDataModified = 0;
    // a batch keeps no copy to compare with: an edit after it is asked about
    if (App().m_dwBatchMode)
        m_toolDataAsLoaded.erase(unit);
    else
        m_toolDataAsLoaded[unit] = toolDataText(unit);
}

int CMainFrame::QuerySaveTolFile(long unit)
{
    if (m_nToolDataModified != 1)
        return IDNO;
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
    const std::wstring text = TxshellString(IDS_SAVE_CHANGED_NC) + L"(CH : " + std::to_wstring(channel + 1) + L")";
    const int answer = AfxMessageBox(text.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION, IDS_SAVE_CHANGED_NC);
    if (answer == IDYES)
        SaveNcProgram(channel, false);
    return answer;
}

int CMainFrame::QuerySaveWorks()
{
    if (!(App().m_dwEdition & ~kEditionWithoutStockSave))
        return IDNO;
    long count = 0;
    guiGetAllItemCntWJ(&count, nullptr, nullptr);
    std::vector<tagWrkJigInterface> works(kMostWorks);
    if (count <= 0 || guiGetWorkParamsWJ(-1, kMostWorks, works.data()) < 0)
        return IDNO;
    int answer = IDNO;
    for (long i = 0; i < std::min(count, kMostWorks); ++i) {
        const tagWrkJigInterface& work = works[static_cast<size_t>(i)];
        if (!guiIsModifiedStock(work.id))
            continue;
        const std::wstring text = TxshellString(IDS_SAVE_CHANGED_STOCK) + L"(" + work.name + L")";
        answer = AfxMessageBox(text.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION, IDS_SAVE_CHANGED_STOCK);
        if (answer != IDYES)
            continue;
        CTxFileDialog dialog(FALSE, this, kKindStock, work.id, FALSE, kSlotStock);
        if (dialog.DoModal() == IDOK)
            SaveWork(dialog.ChosenSlot(), dialog.m_nSelection, dialog.GetPathName(), true);
    }
    return answer;
}

int CMainFrame::QuerySaveAll()
{
    if (QuerySaveWorks() == IDCANCEL)
        return IDCANCEL;
    for (long channel = 0; channel < m_nChannelCount; ++channel)
        if (QuerySaveNc(channel) == IDCANCEL)
            return IDCANCEL;
    // a tool list handed over for editing is the handing program's to keep
    const bool handedTools = (App().m_dwStartFlags & kStartWithToolList) != 0;
    for (long unit = 0; unit < guiGetTUDCnt() && !handedTools; ++unit)
        if (QuerySaveTolFile(unit) == IDCANCEL || QuerySaveIdxFile(unit) == IDCANCEL)
            return IDCANCEL;
    // then the groups' documents (the machine model): No when one was answered No
    int answer = IDYES;
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups) {
        const int asked = group->QuerySaveChanges();
        if (asked == IDCANCEL)
            return IDCANCEL;
        if (asked != IDYES)
            answer = asked;
    }
    return answer;
}

std::wstring CMainFrame::SaveProjectBothFormats()
{
    CTxshellApp& app = App();
    const std::wstring& current = app.m_strProjectFile;
    if (current.empty())
        return {};
    if (app.m_dwEnvFlags & kEnvSaveOldProjectForm)
        app.SaveProject(txPathWithExtension(current, txSlotExtension(kOldProjectSlot), false), kSaveOldFormat);
    const std::wstring target = txPathWithExtension(current, txSlotExtension(kProjectSlot), false);
    app.SaveProject(target, kSaveCurrentFormat);
    return target;
}

void CMainFrame::OpenStockFiles(const std::vector<std::pair<long, std::wstring>>& stocks)
{
    if (stocks.empty())
        return;
    for (const auto& [work, path] : stocks) {
        guiFileOpenWrk(work, path.c_str());
        m_bRevolvedAvailable = guiGetEnableShowRvl() != 0;
        guiCheckRvlStock(path.c_str());
        RefreshWorkCombos();
    }
    guiSetMinToolDia();
    if (guiGetErrorCount() > 0)
        ShowEngineErrors();
}

bool CMainFrame::StockCommandsFree() const
{
    const CTxshellApp& app = App();
    return ((app.UiBusyFlags | app.UiViewFlags) & kBusyHighBits) == 0 && !(app.m_dwEdition & kEditionWithoutStockSave) &&
           !m_pCurrentJob;
}

BOOL CMainFrame::StartWorkOutput(int format, long work, const std::wstring& path)
{
    auto job = std::make_unique<CTxThreadWorkOutPut>(this);
    CTxThreadWorkOutPut* started = job.get();
    if (m_pCurrentJob)
        return FALSE;
    m_pCurrentJob = std::move(job);
    if (!started->CreateProc(CTxThreadWorkOutPutProc::RuntimeClass())) {
        m_pCurrentJob.reset();
        return FALSE;
    }
    // the output's own fields go in between the work object and the start
    auto& proc = static_cast<CTxThreadWorkOutPutProc&>(*started->Proc());
    proc.m_nStockId = work;
    proc.m_nFormat = format;
    proc.m_strPath = path;
    proc.m_bBatch = App().m_dwBatchMode != 0;
    if (!started->Start()) {
        m_pCurrentJob.reset();
        return FALSE;
    }
    return TRUE;
}

void CMainFrame::AfterWorksRebuild()
{
    m_bRevolvedAvailable = guiGetEnableShowRvl() != 0;
    UpdateMessagePane();
}

void CMainFrame::AfterStockChange()
{
    AfterWorksRebuild();
    if (guiGetErrorCount() > 0)
        ShowEngineErrors();
    RedrawViews();
}

void CMainFrame::LoadIndexHeadsFile(const std::wstring& path)
{
    if (guiLoadIdxFile(path.c_str()) < 0)
        App().ShowErrorList();
    m_bIndexHeadsModified = FALSE;
    guiInitStationVm(0, 1);
}
