// The main frame's stock commands, each a background job: the stock written out (work file,
// STL, DXF), the set-up's stocks built anew, a stock built from an IGES file and saved as a
// work file, the set-up's works and jigs built again, a DXF drawing loaded into the views
// and a shape file read into the STL view.
#include "app/main_frame.h"
#include "viewtools/stl_view_dlg.h"
#include "app/txshell_view.h"
#include "setupcmds/work_edit_dlg.h"
#include "gui_view.h"
#include "automation/addin_manager.h"
#include "foundation/stock_savers.h"
#include "workdlg/work_erase_dlg.h"
#include "settings/option_record.h"

#include "setupcmds/support_package_job.h"

#include <cwchar>

#include "analysisdlg/model_comp.h"
#include "foundation/busy_flags.h"
#include "modal_host.h"
#include "settings/env_file.h"
#include "picks/point_dialogs.h"
#include "picks/point_menu_button.h"
#include "setupcmds/stock_library_path.h"
#include "setupcmds/support_package_job.h"
#include "filedlg/tx_file_dialog.h"
#include "jobs/work_jobs.h"
#include "app/txshell_app.h"
#include "gui_batch.h"
#include "gui_messages.h"
#include "gui_pick_reference.h"
#include "gui_work.h"
#include "tx_file_path.h"
#include "foundation/shell_status.h"
#include "foundation/tx_gui_xml.h"
#include "workdlg/assem_dlg.h"
#include "workdlg/process_setting_sheet.h"
#include "workdlg/set_wrkjig_dlg.h"

namespace {

constexpr int kKindStock = 4, kKindStl = 8, kKindIges = 11, kKindDxf = 12;
constexpr int kSlotStock = 4, kSlotStl = 8, kSlotDxf = 12, kNoDefaultSlot = -1;
// The pick-word bit a closing comparison window leaves on.
constexpr long kPickModeKeptOnClose = 0x10000;
// Only the height-grid stock reads an IGES model; the other stocks would keep what they
// hold and save that as if it were the model.
bool readsIges() { return (guiBatchGetModeFlags() & kModeGrid3Axis) != 0; }
// Only the height grid builds the comparison's stock from a shape file; the tile stocks
// would write nothing and report success.
bool buildsComparisonStock() { return (guiBatchGetModeFlags() & kModeMaskGridStock) == kModeGrid3Axis; }
// The turning edition compares its turned stock with a drawing (the tile-stock editions
// have a comparison of their own).
bool comparesTurnedStock()
{
    const int32_t modes = guiBatchGetModeFlags();
    return (modes & kModeTurning) != 0 && (modes & kModeMaskTileStock) == 0;
}

// The format (and the save dialog's slot) of each save command.
int formatOf(UINT id) { return id == ID_FILE_SAVE_STOCK_STL ? kSlotStl : id == ID_FILE_SAVE_STOCK_DXF ? kSlotDxf : kSlotStock; }

// The file chosen in the open dialog of the kind, which starts in its last folder; empty
// when the dialog was cancelled.
std::wstring chooseToOpen(CWnd* owner, int kind)
{
    CTxFileDialog dialog(TRUE, owner, kind, 0, FALSE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::wstring();
}

void copyPath(wchar_t (&into)[kGuiPathChars], const std::wstring& path)
{
    std::wcsncpy(into, path.c_str(), kGuiPathChars - 1);
    into[kGuiPathChars - 1] = 0;
}

} // namespace

void CMainFrame::OnFileSaveStockAs(UINT id)
{
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    const int format = formatOf(id);
    CTxFileDialog dialog(FALSE, this, kKindStock, 0, FALSE, format);
    if (dialog.DoModal() == IDOK)
        StartWorkOutput(format, dialog.m_nSelection, dialog.GetPathName());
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

int CMainFrame::StartSupportPackage(const std::vector<int>& kinds)
{
    if (m_pCurrentJob || SupportKinds(kinds).empty())
        return 0;
    CTxGatherUserSystemDataDlg consent(this);
    if (consent.DoModal() != IDOK)
        return 0;
    auto job = std::make_unique<CTxThreadZip>(this, SupportKinds(kinds));
    CTxThreadZip* started = job.get();
    m_pCurrentJob = std::move(job);
    if (!started->CreateProc(CTxThreadZipProc::RuntimeClass()) || !started->Start()) {
        m_pCurrentJob.reset();
        return 0;
    }
    return 1;
}

int CMainFrame::StartWorkBuild(const tagGUIPackParams& block, TxWorkBuildCounts counts)
{
    if (m_pCurrentJob)
        return kShellFailed;
    return StartJob(std::make_unique<CTxThreadWork>(this, block, counts), CTxThreadWorkProc::RuntimeClass()) ? 0 : kShellFailed;
}

void CMainFrame::OnWorkBuild()
{
    if (DocumentCommandsBusy())
        return;
    tagGUIPackParams block{};
    TxWorkBuild{block}.convert() = 0;
    StartWorkBuild(block, {0, 0, 0, 1});
}

void CMainFrame::OnUpdateWorkFromIges(CCmdUI* cmdUI)
{
    OnUpdateFileSaveStock(cmdUI);
    if (!readsIges())
        cmdUI->Enable(FALSE);
}

void CMainFrame::OnWorkFromIges()
{
    if (DocumentCommandsBusy() || m_pCurrentJob || !readsIges())
        return;
    const std::wstring shape = chooseToOpen(this, kKindIges);
    if (shape.empty())
        return;
    CTxFileDialog stock(FALSE, this, kKindStock, 0, FALSE, kSlotStock);
    if (stock.DoModal() != IDOK)
        return;
    tagGUIPackParams block{};
    const TxWorkBuild build{block};
    build.convert() = 1;
    build.shapeCode() = kShapeCodeIges;
    build.work() = static_cast<int32_t>(stock.m_nSelection);
    copyPath(build.shapeFile(), shape);
    copyPath(build.savePath(), stock.GetPathName());
    StartWorkBuild(block, {2, 2, 0, 1});
}

void CMainFrame::OnWorkSetUp()
{
    // without a work unit (no machine definition yet) the set-up has nothing to show
    if (DocumentCommandsBusy() || m_pCurrentJob || guiGetWUDCnt() <= 0)
        return;
    TxSetupServices services;
    services.showErrors = [this] { ShowEngineErrors(); };
    services.editPoint = [this](txpos& point) {
        CSetPoint dialog(this);
        dialog.m_pt = point;
        if (dialog.DoModal() != IDOK)
            return false;
        point = dialog.m_pt;
        return true;
    };
    services.chooseWorkFile = [this](long work) {
        CTxFileDialog save(FALSE, this, kKindStock, 0, FALSE, kSlotStock);
        save.m_nSelection = work;
        return save.DoModal() == IDOK ? save.GetPathName() : std::wstring();
    };
    services.chooseStlFile = [this](const std::wstring& path) {
        CTxFileDialog open(TRUE, this, kKindStl, 0, FALSE, -1);
        if (!path.empty())
            open.SetInitialPath(path.c_str());
        return open.DoModal() == IDOK ? open.GetPathName() : std::wstring();
    };
    services.modeFlags = static_cast<uint32_t>(guiBatchGetModeFlags());
    services.stockLibrary = TxStockLibraryPath(App());
    CSetWrkJigDlg setup(std::move(services), this);
    if (setup.DoModal() != IDOK || !setup.m_applied)
        return;
    // the set-up as the dialog wrote it is built again
    guiSetMinToolDia();
    StartJob(std::make_unique<CTxThreadWrkJigBuild>(this), CTxThreadWrkJigBuildProc::RuntimeClass());
}

void CMainFrame::OpenAssembly(int type)
{
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    TxAssemServices services;
    services.showErrors = [this] { ShowEngineErrors(); };
    services.chooseWorkFile = [this] {
        CTxFileDialog save(FALSE, this, kKindStock, 0, FALSE, kSlotStock);
        return save.DoModal() == IDOK ? save.GetPathName() : std::wstring();
    };
    services.saveWork = [this](const std::wstring& path) { return SaveWork(kSlotStock, 0, path, true); };
    services.redrawViews = [this] { RedrawViews(); };
    CTxFilePath project;
    project.SetPath(App().m_strProjectFile.c_str());
    services.projectFolder = App().m_strProjectFile.empty() ? std::wstring() : project.GetDirectory();
    auto sources = std::make_shared<CTxPointMenuButton>();
    services.pointSources = sources->MenuTexts();
    services.pointFrom = [sources](int source, txpos& point) {
        return sources->Choose(source) && sources->GetPoint(&point, nullptr);
    };
    CAssem dialog(type, std::move(services), this);
    dialog.DoModal();
}

void CMainFrame::OnProcessSettings()
{
    // a one-block run holds the settings it started with
    if (DocumentCommandsBusy() || m_pCurrentJob || (App().UiBusyFlags & kBusyOneBlock))
        return;
    CEnvFile env;
    CTxGuiXML settings;
    settings.Load(env.Path().c_str());
    const bool tableEditable = settings.GetInt(L"Common", L"ProcessTableSetting", 0) == 1;
    CProcessSettingPropSheet sheet(m_nProcessSheetPage, tableEditable, [this] { ShowEngineErrors(); }, this);
    if (sheet.DoModal() == IDOK)
        m_nProcessSheetPage = sheet.m_nReopenPage;
}

void CMainFrame::OnUpdateModelComparison(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    if (comparesTurnedStock()) {
        // open, the window's own view-state bit does not disable the command: it brings the
        // window up
        const DWORD held = (app.UiBusyFlags | (app.UiViewFlags & ~VIEWSTATE_TURN_MODEL_COMP_OPEN)) & kBusyHighBits;
        cmdUI->Enable(held == 0 && app.m_dwBatchMode == 0 && (!m_pCurrentJob || TurnModelCompWindow()));
        return;
    }
    OnUpdateFileSaveStock(cmdUI);
    if (!buildsComparisonStock() || app.m_dwBatchMode != 0)
        cmdUI->Enable(FALSE);
}

CModelComp* CMainFrame::TurnModelCompWindow() const
{
    return m_pModelComp && !m_pModelComp->IsEnded() ? m_pModelComp.get() : nullptr;
}

void CMainFrame::OnModelComparison()
{
    if (DocumentCommandsBusy() || App().m_dwBatchMode != 0)
        return;
    if (comparesTurnedStock()) {
        if (CModelComp* open = TurnModelCompWindow()) {
            AfxGetBackend().RaiseModeless(*open);
            return;
        }
        if (m_pCurrentJob)
            return;
        if (m_pModelComp)
            AfxGetBackend().CloseModeless(*m_pModelComp);
        TxAnalysisServices services = AnalysisServices();
        services.refreshFiles = [this] { RefreshFilePane(); };
        // the drawing's place along the spindle from the origin, a work coordinate or a point
        // of a stock
        auto points = std::make_shared<CTxPointMenuButton>();
        services.pointSources = [points] { return points->MenuTexts(); };
        services.pointFromSource = [points](int index, txpos& point) {
            return points->Choose(index) && points->GetPoint(&point, nullptr) != FALSE;
        };
        services.workSaveTarget = [this](const std::wstring& chosen) { return WorkSaveTarget(chosen, 0); };
        services.closed = [this] {
            ChangeViewFlags(VIEWSTATE_TURN_MODEL_COMP_OPEN, 0);
            // a pick the tile comparison's area started does not outlive this window either
            if ((App().UiViewFlags & VIEWSTATE_MODEL_COMP_OPEN) && (m_lPickMode & ~kPickModeKeptOnClose))
                SetPickMode(0, true);
        };
        m_pModelComp = std::make_unique<CModelComp>(std::move(services), this);
        m_pModelComp->CreateHandle();
        ChangeViewFlags(0, VIEWSTATE_TURN_MODEL_COMP_OPEN);
        AfxGetBackend().ShowModeless(*m_pModelComp);
        return;
    }
    if (m_pCurrentJob || !buildsComparisonStock())
        return;
    // the height grid's comparison is modal: the views wait while it is open
    TxAnalysisServices services = AnalysisServices();
    services.refreshFiles = [this] { RefreshFilePane(); };
    services.workSaveTarget = [this](const std::wstring& chosen) { return WorkSaveTarget(chosen, 0); };
    services.startBuildWork = [this](CWnd* owner, const std::wstring& shape, const std::wstring& work) {
        return !m_pCurrentJob && StartJob(std::make_unique<CTxThreadWorkComp>(owner, shape, work),
                                          CTxThreadWorkCompProc::RuntimeClass()) != FALSE;
    };
    CModelComp dialog(std::move(services), this);
    // the design's build job tells the dialog its end by a message to its handle
    const bool ownHandle = dialog.CreateHandle() != FALSE;
    dialog.DoModal();
    if (ownHandle)
        dialog.DestroyWindow();
}

void CMainFrame::OnStlView()
{
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    CStlViewDlg dialog(ViewToolServices(), [](CWnd* parent, const std::wstring& path) {
        return static_cast<long>(TxReadStlViewWithProgress(parent, path));
    }, this);
    dialog.DoModal();
}

// Scrap removal edits the tile stock only: no other engine mode, no run, not in batch, and
// switched on in the settings.
void CMainFrame::OnUpdateWorkScrap(CCmdUI* cmdUI)
{
    const int32_t modes = guiBatchGetModeFlags();
    cmdUI->Enable(!m_pCurrentJob && !DocumentCommandsBusy() && (modes & ~0x10) == 0 &&
                  !(App().m_dwBatchMode & kBatchModeOn) && Options().workScrap == 1);
}

void CMainFrame::OnWorkScrap()
{
    const int32_t modes = guiBatchGetModeFlags();
    if (m_pCurrentJob || DocumentCommandsBusy() || (modes & ~0x10) != 0 || (App().m_dwBatchMode & kBatchModeOn) ||
        Options().workScrap != 1)
        return;
    OpenWorkErase(1);
}

void CMainFrame::OpenWorkErase(long variant)
{
    TxWorkEraseServices services;
    services.showErrors = [this] { App().ShowErrorList(); };
    services.redrawViews = [this] { RedrawViews(); };
    services.chooseWorkFile = [](CWnd* parent, const std::wstring& proposal) {
        return TxChooseEnginePath(FALSE, parent, kKindStock, proposal);
    };
    CWorkErase dialog(0, variant, std::move(services), this);
    dialog.DoModal();
    AfterStockChange();
}

// Shift in the tile-stock modes turns the stock edit into the scrap removal.
void CMainFrame::OnWorkEdit()
{
    if (m_pCurrentJob || DocumentCommandsBusy())
        return;
    if ((guiBatchGetModeFlags() & 0x30) != 0 && GetKeyState(VK_SHIFT) < 0) {
        OpenWorkErase(0);
        return;
    }
    if (OpenWorkEdit() == IDOK)
        for (const auto& view : m_views)
            guiZoomKeyTxView(view->m_lViewNo, 0);
    AfterStockChange();
}

std::wstring CMainFrame::WorkSaveTarget(const std::wstring& chosen, long work)
{
    std::wstring path = chosen;
    CTxAddInManager* addIns = App().m_pAddIns.get();
    if (addIns && (addIns->kindMask & kAddInSaveWork) && addIns->SaveFile(path, work) && !addIns->outputList.empty())
        path = addIns->outputList.front();
    return path;
}

INT_PTR CMainFrame::OpenWorkEdit()
{
    TxWorkEditServices services;
    services.showErrors = [this] { App().ShowErrorList(); };
    services.redrawViews = [this] { RedrawViews(); };
    services.formatNumber = [this](double value) {
        std::wstring text;
        App().FormatNumber(value, &text, FALSE);
        return text;
    };
    services.chooseWorkFile = [](CWnd* parent, const std::wstring& proposal) {
        return TxChooseEnginePath(FALSE, parent, kKindStock, proposal);
    };
    // an add-in bound to work saving writes the file first and may name another one
    services.saveWork = [this](long work, const std::wstring& chosen) {
        return CSaveWrk(1).Save(work, WorkSaveTarget(chosen, work));
    };
    CWorkEdit dialog(std::move(services), this);
    return dialog.DoModal();
}

void CMainFrame::AfterStockChange()
{
    m_bRevolvedAvailable = guiGetEnableShowRvl() != 0;
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
    if (guiGetErrorCount() > 0)
        ShowEngineErrors();
    RedrawViews();
}

void CMainFrame::AfterWorksRebuild()
{
    m_bRevolvedAvailable = guiGetEnableShowRvl() != 0;
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
}

std::span<const TxMsgMapEntry> CMainFrame::WorkCommands()
{
    using F = CMainFrame;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommandRange<&F::OnFileSaveStockAs>(ID_FILE_SAVE_STOCK_STL, ID_FILE_SAVE_STOCK_STL),
        msgmap::OnCommandRange<&F::OnFileSaveStockAs>(ID_FILE_SAVE_STOCK_DXF, ID_FILE_SAVE_STOCK_DXF),
        msgmap::OnCommand<&F::OnWorkBuild>(ID_WORK_BUILD),
        msgmap::OnCommand<&F::OnWorkFromIges>(ID_WORK_FROM_IGES),
        msgmap::OnUpdate<&F::OnUpdateWorkFromIges>(ID_WORK_FROM_IGES),
        msgmap::OnCommand<&F::OnWorkSetUp>(ID_WORK_SETUP),
        msgmap::OnCommand<&F::OnWorkSetUp>(ID_WORK_SETUP_BUTTON),
        msgmap::OnCommand<&F::OnStockAssembly>(ID_STOCK_ASSEMBLY),
        msgmap::OnCommand<&F::OnJigAssembly>(ID_JIG_ASSEMBLY),
        msgmap::OnCommand<&F::OnProcessSettings>(ID_PROCESS_SETTINGS),
        msgmap::OnCommand<&F::OnModelComparison>(ID_MODEL_COMPARISON),
        msgmap::OnUpdate<&F::OnUpdateModelComparison>(ID_MODEL_COMPARISON),
        msgmap::OnCommand<&F::OnStlView>(ID_STL_VIEW),
        msgmap::OnCommand<&F::OnWorkScrap>(ID_WORK_SCRAP),
        msgmap::OnCommand<&F::OnWorkEdit>(ID_WORK_EDIT),
        msgmap::OnUpdate<&F::OnUpdateWorkScrap>(ID_WORK_SCRAP),
    };
    return kCommands;
}
