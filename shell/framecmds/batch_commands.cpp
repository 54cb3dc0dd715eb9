// Batch mode: each step of the batch is a message the frame posts to itself or that the end
// of a job posts, so the engine's jobs run on workers while the frame's queue keeps moving.
#include "framecmds/batch_commands.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/main_frame.h"
#include "jobs/sim_jobs.h"
#include "app/txshell_app.h"
#include "foundation/user_messages.h"
#include "automation/addin_manager.h"
#include "automation/engine_batch_host.h"
#include "automation/tx_batch.h"
#include "panes/batch_wnd.h"
#include "foundation/busy_flags.h"
#include "filedlg/tx_file_dialog.h"
#include "foundation/shell_status.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_work.h"
#include "plat_files.h"
#include "tx_file_path.h"

// The batch runner's host inside the program: engine calls as the plain host makes them,
// but every step is posted to the frame's queue.
class CBatchCommands::Host : public TXBATCH::EngineBatchHost {
public:
    explicit Host(TxFrameCore& core) : core_(core) { toStderr = true; }
    void Post(unsigned message, intptr_t lParam) override { core_.FrameWindow().PostMessage(message, 0, lParam); }

    uint32_t SimOptions() override { return core_.SimOptions(); }
    void UpdateSimOptions(uint32_t bits, uint32_t mask) override
    {
        core_.SetSimOptions((core_.SimOptions() & ~mask) | (bits & mask));
        core_.UpdateSimOptions(mask);
    }
    uint32_t ShowElements() override { return core_.ShowElements(); }
    void UpdateShowElements(uint32_t bits, uint32_t mask) override
    {
        core_.SetShowElements((core_.ShowElements() & ~mask) | (bits & mask));
        core_.UpdateShowElements(mask);
    }
    void SendFrameCommand(unsigned id) override { core_.FrameWindow().SendMessage(WM_COMMAND, id, 0); }
    void SendFrameMessage(unsigned message, intptr_t lParam) override
    {
        core_.FrameWindow().SendMessage(message, 0, lParam);
    }
    // The analyses are frame jobs; their end posts the next step (FollowUpInBatch).
    bool StartModelCompJob() override
    {
        return core_.StartJob(std::make_unique<CTxThreadModelComp>(&core_.FrameWindow()),
                              CTxThreadModelCompProc::RuntimeClass());
    }
    bool StartThickJob(double thickness, const std::wstring& path) override
    {
        return core_.StartJob(std::make_unique<CTxThreadThick>(&core_.FrameWindow(), thickness, path),
                              CTxThreadThickProc::RuntimeClass());
    }
    long RunNumber() override { return core_.App().m_nRunNo; }
    // The countdown's end posts the next step.
    void StartWaitCountdown(long seconds) override { core_.SetBatchCountdown(TRUE, seconds); }
    // Programs and machine definitions go through the add-in bound to their kind when there
    // is one; the first file it produces is opened.
    long OpenNcFile(long channel, const std::wstring& path, bool withNames) override
    {
        return EngineBatchHost::OpenNcFile(channel, Converted(kAddInLoadNc, path), withNames);
    }
    // The machine's index heads come with it, as they do when the window opens a machine.
    long OpenMachineFile(const std::wstring& path) override
    {
        const long status = EngineBatchHost::OpenMachineFile(Converted(kAddInLoadMch, path));
        if (status == 0)
            core_.LoadMachineIndexHeads();
        return status;
    }
    // An add-in bound to work saving takes the save over when it names a file.
    std::wstring WorkSaveTarget(const std::wstring& path, long work) override
    {
        CTxAddInManager* addIns = core_.App().m_pAddIns.get();
        if (addIns && (addIns->kindMask & kAddInSaveWork) && addIns->SaveFile(path, work))
            return addIns->outputList.front();
        return path;
    }
    std::wstring FormatNumber(double value) override
    {
        std::wstring text;
        core_.App().FormatNumber(value, &text, FALSE);
        return text;
    }

private:
    std::wstring Converted(uint32_t kind, const std::wstring& path)
    {
        CTxAddInManager* addIns = core_.App().m_pAddIns.get();
        if (addIns && (addIns->kindMask & kind) && addIns->LoadFile(kind, path))
            return addIns->outputList.front();
        return path;
    }

    TxFrameCore& core_;
};

namespace {

// Simulation setting 22: flags that would stop an unattended run to ask the user.
constexpr long kSimSettingInteractiveStops = 22;
constexpr int32_t kInteractiveStopBits = 0x2 | 0x4;

void clearInteractiveStops()
{
    tagGUIPackParams params{};
    if (guiGetSimSetting(kSimSettingInteractiveStops, &params) != 0)
        return;
    GuiSimSwitches{params}.bits() &= ~kInteractiveStopBits;
    guiSetSimSetting(kSimSettingInteractiveStops, &params, false);
}

// The batch's message log beside it, "<batch>.log": the log its project would start, and
// the batch's own when it has none.
std::wstring batchLogPath(const std::wstring& batchFile)
{
    CTxFilePath path;
    std::wstring log;
    if (path.SetPath(batchFile.c_str()))
        path.ReplaceExtension(&log, L".log");
    return log;
}

// A batch reports what went wrong before it ran (its project) as an error of its run:
// kMsgBatchProjectNotLoaded (foundation/shell_status.h).
constexpr long kBatchMessageFunction = 108;

} // namespace

CBatchCommands::CBatchCommands(TxFrameCore& core) : TxFrameCommandGroup(core) {}

CBatchCommands::~CBatchCommands() = default;

void CBatchCommands::FrameClosing() { m_pBatch.reset(); }

void CBatchCommands::EnsureBatch()
{
    if (m_pBatch)
        return;
    m_pHost = std::make_unique<Host>(m_core);
    m_pBatch = std::make_unique<TXBATCH::CTxBatch>(*m_pHost);
    if (m_pPane)
        m_pPane->SetBatch(m_pBatch.get());
}

LRESULT CBatchCommands::OnBatchStart(WPARAM, LPARAM)
{
    CTxshellApp& app = App();
    bool asItStands = GetKeyState(VK_SHIFT) < 0;
    // Started without its file, the batch asks the user at the window for one; nobody can
    // answer a dialog without a window, and a cancelled dialog ends the program.
    if (app.m_strBatchFile.empty()) {
        std::wstring chosen;
        if (!m_core.Peer() || !ChooseBatchFile(chosen, asItStands)) {
            m_core.FrameWindow().PostMessage(WM_CLOSE);
            return 0;
        }
        app.m_strBatchFile = chosen;
        app.m_dwBatchMode |= kBatchFileNamed;
    }
    const std::wstring& batchFile = app.m_strBatchFile;
    EnsureBatch();
    guiInitPathName();
    m_pBatch->SetBatchFile(batchFile, BatchFileToRead(batchFile, asItStands));
    ShowPane();
    m_pHost->EchoMessagesToStderr(batchFile);
    if (const std::wstring log = batchLogPath(batchFile); !log.empty()) {
        if (platPathExists(log.c_str()) && !platIsDirectory(log.c_str()))
            platRemoveFile(log.c_str());
        guiSetLogFileName(log.c_str());
    }
    // A batch starts from its own project when it has one and never writes it.
    if (!m_core.StartLoadProject(kBusyReset | kBusyBatchReload, txBatchProjectToLoad(batchFile), true))
        m_core.FrameWindow().PostMessage(WM_CLOSE);
    return 0;
}

LRESULT CBatchCommands::OnBatchLoad(WPARAM, LPARAM)
{
    constexpr UINT kKeepShowElementsParam = 16;
    if (!guiGetParamFieldU(kKeepShowElementsParam)) {
        m_core.SetShowElements(m_core.ShowElements() & ~(kDrawShowTool | kDrawShowHolder | kDrawShowAttachments));
        m_core.UpdateShowElements(kToolShowBits);
        m_core.SetSimOptions(m_core.SimOptions() & ~kSimDisplay);
        m_core.UpdateSimOptions(kSimDisplay);
    }
    m_core.ChangeBusyFlags(0, kBusyBatchStep);
    CTxshellApp& app = App();
    app.m_nRunResult = kRunResultRunning;
    guiSetBatchPathName(app.m_strBatchFile.c_str());
    // a project that failed to load may have taken the log elsewhere: it goes on beside the batch
    if (const std::wstring log = batchLogPath(app.m_strBatchFile); !log.empty())
        guiSetLogFileName(log.c_str());
    if (std::wstring& why = app.m_strBatchProjectError; !why.empty()) {
        std::replace(why.begin(), why.end(), L'\n', L' ');
        guiBatchSetDetailString(why.c_str());
        guiSetMessage(kMsgBatchProjectNotLoaded, 0, kBatchMessageFunction, 0, 1, nullptr);
        why.clear();
    }
    trxParseCustom(); // the outside CAM system's tools and stock over the batch's project
    m_pBatch->RemoveAll();
    UINT next = WM_CLOSE;
    if (m_pBatch->ReadBatchFile() && m_pBatch->ParseCommands()) {
        clearInteractiveStops();
        m_core.SetSimOptions(m_core.SimOptions() | kSimCutting);
        m_core.UpdateSimOptions(kSimCutting | kSimStockCollisionCheck);
        constexpr DWORD kHiddenInBatch = kDrawToolPath | kDrawRapidMoves | kArcSegmentationMedium | kDrawHiddenOption;
        m_core.SetShowElements(m_core.ShowElements() & ~kHiddenInBatch);
        m_core.UpdateShowElements(kHiddenInBatch);
        next = UM_BATCH_RESET_SIM;
    } else {
        app.m_bBatchUnreadable = true;
        app.m_nRunResult = kRunResultNotRun;
    }
    if (m_pPane)
        m_pPane->RefreshList();
    m_core.FrameWindow().PostMessage(next);
    return 0;
}

LRESULT CBatchCommands::OnBatchResetSim(WPARAM, LPARAM)
{
    m_core.ResetRun();
    return 0;
}

LRESULT CBatchCommands::OnBatchAfterReset(WPARAM, LPARAM)
{
    if (!m_pBatch)
        return 0;
    if (m_pBatch->GetState() == TXBATCH::kResultCut) {
        if (TXBATCH::CBCommand* current = m_pBatch->GetCurrent())
            current->BeforeRun();
        m_core.FrameWindow().PostMessage(UM_BATCH_RUN_SIM);
    } else {
        m_core.FrameWindow().PostMessage(UM_BATCH_NEXT);
    }
    return 0;
}

LRESULT CBatchCommands::OnBatchRunSim(WPARAM, LPARAM)
{
    m_core.ChangeBusyFlags(kBusyBatchStep, 0);
    App().m_nRunResult = kRunResultRunning;
    m_core.StartSimulation(kBusyContinuousRun);
    return 0;
}

LRESULT CBatchCommands::OnBatchAfterRun(WPARAM, LPARAM)
{
    if (!m_pBatch)
        return 0;
    bool stopped = guiGetGuiStopFlag() != 0;
    TXBATCH::CBCommand* current = m_pBatch->GetCurrent();
    if (m_pBatch->GetState() == TXBATCH::kResultCut) {
        if (stopped && guiGetProgramStopped()) {
            // The program's own stop ends this CUT: its message (line and block) is in the
            // log, its outputs are written from the stock as it stands, and the batch goes on.
            m_bProgramStopped = true;
            stopped = false;
        } else if (stopped) {
            // The batch halts here and its work file is not written. In the window it stays
            // on this line for the user to see, to run on (Run) or to close the window;
            // nobody can resume a batch that runs without a window: it closes as stopped.
            if (current)
                current->displayStatus = TXBATCH::kStatusStopped;
            ShowCurrentLine();
            App().m_nRunResult = kRunResultStopped;
            if (m_core.Peer())
                m_bWaitsForUser = true;
            else
                m_core.FrameWindow().PostMessage(WM_CLOSE);
            return 0;
        }
        if (current)
            current->AfterRun();
    }
    m_core.FrameWindow().PostMessage(UM_BATCH_NEXT);
    if (stopped)
        App().m_nRunResult = kRunResultStopped;
    return 0;
}

LRESULT CBatchCommands::OnBatchNext(WPARAM, LPARAM)
{
    if (!m_pBatch)
        return 0;
    m_core.ChangeBusyFlags(0, kBusyBatchStep);
    App().m_nRunResult = kRunResultRunning;
    m_pBatch->RunNext();
    ShowCurrentLine();
    return 0;
}

LRESULT CBatchCommands::OnBatchStartAsync(WPARAM, LPARAM lParam)
{
    if (m_pBatch && lParam >= TXBATCH::kResultAsyncFirst && lParam <= TXBATCH::kResultWait)
        if (TXBATCH::CBCommand* current = m_pBatch->GetCurrent())
            current->StartAsync();
    return 0;
}

// In a batch the run command resumes the batch: a CUT the user stopped runs on.
void CBatchCommands::Resume()
{
    if (!m_pBatch || m_core.HasCurrentJob())
        return;
    m_bWaitsForUser = false;
    if (m_pBatch->GetState() == TXBATCH::kResultCut && guiGetGuiStopFlag() != 0) {
        if (TXBATCH::CBCommand* current = m_pBatch->GetCurrent())
            current->displayStatus = TXBATCH::kStatusRunning;
        ShowCurrentLine();
        m_core.FrameWindow().PostMessage(UM_BATCH_RUN_SIM);
    } else {
        m_core.FrameWindow().PostMessage(UM_BATCH_NEXT);
    }
}

// ---- the batch pane ---------------------------------------------------------------------

namespace {
constexpr int kBatchPaneWidth = 300, kBatchPaneHeight = 240;
}

void CBatchCommands::CreateBatchPanes()
{
    m_pPane = std::make_unique<CBatchWnd>();
    if (!m_pPane->Create(L"", &m_core.FrameWindow(), ID_VIEW_BATCH_PANE)) {
        m_pPane.reset();
        return;
    }
    m_pPane->SetClientSize(kBatchPaneWidth, kBatchPaneHeight);
    m_pPane->ShowPane(FALSE);
    m_pPane->SetBatch(m_pBatch.get());
    m_pPane->RefreshList();
}

void CBatchCommands::AddBatchDocks(TxFrameLayout& layout)
{
    if (CBatchWnd* pane = m_pPane.get()) {
        layout.listPanes.push_back(listDockOf(*pane, pane->List(), {}));
        layout.listPanes.back().paneId = ID_VIEW_BATCH_PANE;
    }
}

CTxDockablePane* CBatchCommands::PaneOfCommand(UINT id) const
{
    return id == ID_VIEW_BATCH_PANE ? m_pPane.get() : nullptr;
}

void CBatchCommands::ShowPane()
{
    if (!(App().UiBusyFlags & kBusyOneBlock) && m_pPane)
        m_pPane->ShowPane(TRUE);
}

bool CBatchCommands::ChooseBatchFile(std::wstring& chosen, bool& asItStands)
{
    constexpr int kKindBatch = 17, kNoDefaultSlot = -1;
    CTxFileDialog dialog(TRUE, &m_core.FrameWindow(), kKindBatch, 0, FALSE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    m_bWaitsForUser = true;
    const bool chosenOk = dialog.DoModal() == IDOK;
    m_bWaitsForUser = false;
    if (!chosenOk)
        return false;
    chosen = dialog.GetPathName();
    asItStands = asItStands || dialog.m_bShiftAtOk || GetKeyState(VK_SHIFT) < 0;
    return true;
}

std::wstring CBatchCommands::BatchFileToRead(const std::wstring& batchFile, bool asItStands)
{
    CTxAddInManager* addIns = App().m_pAddIns.get();
    if (addIns && !asItStands && (addIns->kindMask & kAddInLoadBatch) && addIns->LoadFile(kAddInLoadBatch, batchFile))
        return addIns->outputList.front();
    return batchFile;
}

void CBatchCommands::OnOpenBatchFile()
{
    if ((App().UiBusyFlags & kBusyOneBlock) || m_core.HasCurrentJob())
        return;
    std::wstring chosen;
    bool asItStands = false;
    if (!ChooseBatchFile(chosen, asItStands))
        return;
    EnsureBatch();
    m_pBatch->RemoveAll();
    m_pBatch->SetBatchFile(chosen, BatchFileToRead(chosen, asItStands));
    if (m_pBatch->ReadBatchFile())
        m_pBatch->ParseCommands(); // each line shows whether it parsed
    if (m_pPane) {
        m_pPane->RefreshList();
        m_pPane->ShowPane(TRUE);
    }
    if (guiGetErrorCount() > 0)
        App().ShowErrorList();
}

void CBatchCommands::OnUpdateOpenBatchFile(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && app.UiViewFlags <= 0xFFFF && !app.m_dwBatchMode &&
                  !(app.m_dwEdition & (kEditionPelmor | kEditionDravik)));
}

void CBatchCommands::ShowCurrentLine()
{
    if (m_pPane && m_pBatch)
        m_pPane->EnsureItemVisible(m_pBatch->GetCurrentIndex());
}

std::span<const TxMsgMapEntry> CBatchCommands::Commands()
{
    using F = CBatchCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnBatchStart>(UM_BATCH_START),
        msgmap::OnMessage<&F::OnBatchNext>(UM_BATCH_NEXT),
        msgmap::OnMessage<&F::OnBatchAfterReset>(UM_BATCH_AFTER_RESET),
        msgmap::OnMessage<&F::OnBatchAfterRun>(UM_BATCH_AFTER_RUN),
        msgmap::OnMessage<&F::OnBatchRunSim>(UM_BATCH_RUN_SIM),
        msgmap::OnMessage<&F::OnBatchResetSim>(UM_BATCH_RESET_SIM),
        msgmap::OnMessage<&F::OnBatchLoad>(UM_BATCH_LOAD),
        msgmap::OnMessage<&F::OnBatchStartAsync>(UM_BATCH_START_ASYNC),
        msgmap::OnCommand<&F::OnOpenBatchFile>(ID_FILE_OPEN_BATCH),
        msgmap::OnUpdate<&F::OnUpdateOpenBatchFile>(ID_FILE_OPEN_BATCH),
    };
    return kCommands;
}
