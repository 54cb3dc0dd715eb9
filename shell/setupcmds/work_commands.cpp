// The stock commands: the stock written out, the set-up's stocks and works built, the
// set-up, assembly and process-settings dialogs, the model comparison, the stock edit and
// scrap removal, and the STL view.
#include "setupcmds/work_commands.h"
#include "setupcmds/support_package_job.h"

#include <cwchar>
#include <functional>

#include "analysisdlg/model_comp.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "jobs/work_jobs.h"
#include "automation/addin_manager.h"
#include "filedlg/tx_file_dialog.h"
#include "foundation/busy_flags.h"
#include "foundation/shell_status.h"
#include "foundation/stock_savers.h"
#include "foundation/tx_gui_xml.h"
#include "gui_batch.h"
#include "gui_messages.h"
#include "gui_pick_reference.h"
#include "gui_view.h"
#include "gui_work.h"
#include "modal_host.h"
#include "picks/point_dialogs.h"
#include "picks/point_menu_button.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "setupcmds/stock_library_path.h"
#include "setupcmds/work_edit_dlg.h"
#include "tx_file_path.h"
#include "viewtools/stl_view_dlg.h"
#include "workdlg/assem_dlg.h"
#include "workdlg/process_setting_sheet.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "workdlg/work_erase_dlg.h"

namespace {

constexpr int kKindStock = 4, kKindStl = 8, kKindIges = 11;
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
// Scrap removal edits the tile stock only: no other engine mode, not in batch, and
// switched on in the settings.
bool scrapRemovalOpen(const CTxshellApp& app)
{
    return (guiBatchGetModeFlags() & ~0x10) == 0 && !(app.m_dwBatchMode & kBatchModeOn) && Options().workScrap == 1;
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

// The open dialog of the kind and slot that starts at the path given; empty when cancelled.
std::function<std::wstring(const std::wstring&)> opener(CWnd* owner, int kind, int slot)
{
    return [owner, kind, slot](const std::wstring& path) {
        CTxFileDialog open(TRUE, owner, kind, 0, FALSE, slot);
        if (!path.empty())
            open.SetInitialPath(path.c_str());
        return open.DoModal() == IDOK ? open.GetPathName() : std::wstring();
    };
}

void copyPath(wchar_t (&into)[kGuiPathChars], const std::wstring& path)
{
    std::wcsncpy(into, path.c_str(), kGuiPathChars - 1);
    into[kGuiPathChars - 1] = 0;
}

} // namespace

CWorkCommands::CWorkCommands(TxFrameCore& core) : TxFrameCommandGroup(core) {}

CWorkCommands::~CWorkCommands() = default;

void CWorkCommands::FrameClosing()
{
    if (m_pModelComp)
        AfxGetBackend().CloseModeless(*m_pModelComp);
}

void CWorkCommands::OnFileSaveStockAs(UINT id)
{
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob())
        return;
    const int format = formatOf(id);
    CTxFileDialog dialog(FALSE, &m_core.FrameWindow(), kKindStock, 0, FALSE, format);
    if (dialog.DoModal() == IDOK)
        m_core.StartWorkOutput(format, dialog.m_nSelection, dialog.GetPathName());
}

bool CWorkCommands::StartWorkBuild(const tagGUIPackParams& block, TxWorkBuildCounts counts)
{
    return !m_core.HasCurrentJob() &&
           m_core.StartJob(std::make_unique<CTxThreadWork>(&m_core.FrameWindow(), block, counts),
                           CTxThreadWorkProc::RuntimeClass());
}

void CWorkCommands::OnWorkBuild()
{
    if (m_core.DocumentCommandsBusy())
        return;
    tagGUIPackParams block{};
    TxWorkBuild{block}.convert() = 0;
    StartWorkBuild(block, {0, 0, 0, 1});
}

// As the other stock commands, in an edition whose stock reads IGES models.
void CWorkCommands::OnUpdateWorkFromIges(CCmdUI* cmdUI) { cmdUI->Enable(StockFree() && readsIges()); }

void CWorkCommands::OnWorkFromIges()
{
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob() || !readsIges())
        return;
    CWnd* owner = &m_core.FrameWindow();
    const std::wstring shape = chooseToOpen(owner, kKindIges);
    if (shape.empty())
        return;
    CTxFileDialog stock(FALSE, owner, kKindStock, 0, FALSE, kSlotStock);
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

void CWorkCommands::OnWorkSetUp()
{
    // without a work unit (no machine definition yet) the set-up has nothing to show
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob() || guiGetWUDCnt() <= 0)
        return;
    CWnd* owner = &m_core.FrameWindow();
    TxSetupServices services;
    services.showErrors = [this] { m_core.ShowEngineErrors(); };
    services.editPoint = [owner](txpos& point) {
        CSetPoint dialog(owner);
        dialog.m_pt = point;
        if (dialog.DoModal() != IDOK)
            return false;
        point = dialog.m_pt;
        return true;
    };
    services.chooseWorkFile = [owner](long work) {
        CTxFileDialog save(FALSE, owner, kKindStock, 0, FALSE, kSlotStock);
        save.m_nSelection = work;
        return save.DoModal() == IDOK ? save.GetPathName() : std::wstring();
    };
    services.chooseStlFile = opener(owner, kKindStl, kNoDefaultSlot);
    services.openWorkFile = opener(owner, kKindStock, kSlotStock);
    services.modeFlags = static_cast<uint32_t>(guiBatchGetModeFlags());
    services.stockLibrary = TxStockLibraryPath(App());
    CSetWrkJigDlg setup(std::move(services), owner);
    if (setup.DoModal() != IDOK || !setup.m_applied)
        return;
    // the set-up as the dialog wrote it is built again
    guiSetMinToolDia();
    m_core.StartJob(std::make_unique<CTxThreadWrkJigBuild>(owner), CTxThreadWrkJigBuildProc::RuntimeClass());
}

void CWorkCommands::OpenAssembly(int type)
{
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob())
        return;
    CWnd* owner = &m_core.FrameWindow();
    TxAssemServices services;
    services.showErrors = [this] { m_core.ShowEngineErrors(); };
    services.chooseWorkFile = [owner] {
        CTxFileDialog save(FALSE, owner, kKindStock, 0, FALSE, kSlotStock);
        return save.DoModal() == IDOK ? save.GetPathName() : std::wstring();
    };
    services.saveWork = [this](const std::wstring& path) { return m_core.SaveWork(kSlotStock, 0, path, true); };
    services.redrawViews = [this] { m_core.RedrawViews(); };
    CTxFilePath project;
    project.SetPath(App().m_strProjectFile.c_str());
    services.projectFolder = App().m_strProjectFile.empty() ? std::wstring() : project.GetDirectory();
    auto sources = std::make_shared<CTxPointMenuButton>();
    services.pointSources = sources->MenuTexts();
    services.pointFrom = [sources](int source, txpos& point) {
        return sources->Choose(source) && sources->GetPoint(&point, nullptr);
    };
    CAssem dialog(type, std::move(services), owner);
    dialog.DoModal();
}

void CWorkCommands::OnProcessSettings()
{
    // a one-block run holds the settings it started with
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob() || (App().UiBusyFlags & kBusyOneBlock))
        return;
    CEnvFile env;
    CTxGuiXML settings;
    settings.Load(env.Path().c_str());
    const bool tableEditable = settings.GetInt(L"Common", L"ProcessTableSetting", 0) == 1;
    CProcessSettingPropSheet sheet(m_nProcessSheetPage, tableEditable, [this] { m_core.ShowEngineErrors(); },
                                   &m_core.FrameWindow());
    if (sheet.DoModal() == IDOK)
        m_nProcessSheetPage = sheet.m_nReopenPage;
}

// Free of runs and jobs and outside batch runs, in the turning edition and in the grid
// edition (the only one that builds that stock).
void CWorkCommands::OnUpdateModelComparison(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    if (comparesTurnedStock()) {
        // open, the window's own view-state bit does not disable the command: it brings the
        // window up
        const DWORD held = (app.UiBusyFlags | (app.UiViewFlags & ~VIEWSTATE_TURN_MODEL_COMP_OPEN)) & kBusyHighBits;
        cmdUI->Enable(held == 0 && app.m_dwBatchMode == 0 && (!m_core.HasCurrentJob() || TurnModelCompWindow()));
        return;
    }
    cmdUI->Enable(StockFree() && buildsComparisonStock() && app.m_dwBatchMode == 0);
}

CModelComp* CWorkCommands::TurnModelCompWindow() const
{
    return m_pModelComp && !m_pModelComp->IsEnded() ? m_pModelComp.get() : nullptr;
}

// The turning edition: the turned stock against a drawing, modeless, raised when open.
// The grid edition: the comparison's stock, a shape file built into a work file (the
// comparison's dialog comes with its own pages).
void CWorkCommands::OnModelComparison()
{
    if (m_core.DocumentCommandsBusy() || App().m_dwBatchMode != 0)
        return;
    if (comparesTurnedStock())
        OpenTurnModelComp();
    else if (!m_core.HasCurrentJob() && buildsComparisonStock())
        OpenGridModelComp();
}

void CWorkCommands::OpenTurnModelComp()
{
    if (CModelComp* open = TurnModelCompWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    if (m_core.HasCurrentJob())
        return;
    if (m_pModelComp)
        AfxGetBackend().CloseModeless(*m_pModelComp);
    TxAnalysisServices services = m_core.AnalysisServices();
    // the drawing's place along the spindle from the origin, a work coordinate or a point
    // of a stock
    auto points = std::make_shared<CTxPointMenuButton>();
    services.pointSources = [points] { return points->MenuTexts(); };
    services.pointFromSource = [points](int index, txpos& point) {
        return points->Choose(index) && points->GetPoint(&point, nullptr) != FALSE;
    };
    services.workSaveTarget = [this](const std::wstring& chosen) { return WorkSaveTarget(chosen, 0); };
    services.closed = [this] {
        m_core.ChangeViewFlags(VIEWSTATE_TURN_MODEL_COMP_OPEN, 0);
        // a pick the tile comparison's area started does not outlive this window either
        if ((App().UiViewFlags & VIEWSTATE_MODEL_COMP_OPEN) && (m_core.PickMode() & ~kPickModeKeptOnClose))
            m_core.SetPickMode(0, true);
    };
    m_pModelComp = std::make_unique<CModelComp>(std::move(services), &m_core.FrameWindow());
    m_pModelComp->CreateHandle();
    m_core.ChangeViewFlags(0, VIEWSTATE_TURN_MODEL_COMP_OPEN);
    AfxGetBackend().ShowModeless(*m_pModelComp);
}

// The height grid's comparison is modal: the views wait while it is open.
void CWorkCommands::OpenGridModelComp()
{
    TxAnalysisServices services = m_core.AnalysisServices();
    services.workSaveTarget = [this](const std::wstring& chosen) { return WorkSaveTarget(chosen, 0); };
    services.startBuildWork = [this](CWnd* owner, const std::wstring& shape, const std::wstring& work) {
        return !m_core.HasCurrentJob() && m_core.StartJob(std::make_unique<CTxThreadWorkComp>(owner, shape, work),
                                                          CTxThreadWorkCompProc::RuntimeClass()) != FALSE;
    };
    CModelComp dialog(std::move(services), &m_core.FrameWindow());
    // the design's build job tells the dialog its end by a message to its handle
    const bool ownHandle = dialog.CreateHandle() != FALSE;
    dialog.DoModal();
    if (ownHandle)
        dialog.DestroyWindow();
}

void CWorkCommands::OnStlView()
{
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob())
        return;
    CStlViewDlg dialog(m_core.ViewToolServices(), [](CWnd* parent, const std::wstring& path) {
        return static_cast<long>(TxReadStlViewWithProgress(parent, path));
    }, &m_core.FrameWindow());
    dialog.DoModal();
}

void CWorkCommands::OnUpdateWorkScrap(CCmdUI* cmdUI)
{
    cmdUI->Enable(!m_core.HasCurrentJob() && !m_core.DocumentCommandsBusy() && scrapRemovalOpen(App()));
}

void CWorkCommands::OnWorkScrap()
{
    if (!m_core.HasCurrentJob() && !m_core.DocumentCommandsBusy() && scrapRemovalOpen(App()))
        OpenWorkErase(1);
}

void CWorkCommands::OpenWorkErase(long variant)
{
    TxWorkEraseServices services;
    services.showErrors = [this] { App().ShowErrorList(); };
    services.redrawViews = [this] { m_core.RedrawViews(); };
    services.chooseWorkFile = [](CWnd* parent, const std::wstring& proposal) {
        return TxChooseEnginePath(FALSE, parent, kKindStock, proposal);
    };
    CWorkErase dialog(0, variant, std::move(services), &m_core.FrameWindow());
    dialog.DoModal();
    m_core.AfterStockChange();
}

// The stock edit (with Shift in the tile-stock modes: the scrap removal).
void CWorkCommands::OnWorkEdit()
{
    if (m_core.HasCurrentJob() || m_core.DocumentCommandsBusy())
        return;
    if ((guiBatchGetModeFlags() & 0x30) != 0 && GetKeyState(VK_SHIFT) < 0) {
        OpenWorkErase(0);
        return;
    }
    if (OpenWorkEdit() == IDOK)
        for (size_t index = 0; index < m_core.ViewCount(); ++index)
            guiZoomKeyTxView(m_core.ViewAt(index)->m_lViewNo, 0);
    m_core.AfterStockChange();
}

std::wstring CWorkCommands::WorkSaveTarget(const std::wstring& chosen, long work)
{
    std::wstring path = chosen;
    CTxAddInManager* addIns = App().m_pAddIns.get();
    if (addIns && (addIns->kindMask & kAddInSaveWork) && addIns->SaveFile(path, work) && !addIns->outputList.empty())
        path = addIns->outputList.front();
    return path;
}

INT_PTR CWorkCommands::OpenWorkEdit()
{
    TxWorkEditServices services;
    services.showErrors = [this] { App().ShowErrorList(); };
    services.redrawViews = [this] { m_core.RedrawViews(); };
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
    CWorkEdit dialog(std::move(services), &m_core.FrameWindow());
    return dialog.DoModal();
}

std::span<const TxMsgMapEntry> CWorkCommands::Commands()
{
    using F = CWorkCommands;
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
        msgmap::OnUpdate<&F::OnUpdateWorkScrap>(ID_WORK_SCRAP),
        msgmap::OnCommand<&F::OnWorkEdit>(ID_WORK_EDIT),
    };
    return kCommands;
}

bool CWorkCommands::StartSupportPackage(const std::vector<int>& kinds) { return TxStartSupportPackage(m_core, kinds); }
