// The machine model's commands: opening and saving it through the file dialogs, keeping the
// views' machine display in step, asking before a changed model is dropped, and the pane.
#include "setupcmds/machine_model_commands.h"

#include <algorithm>

#include "app/app_strings.h"
#include "jobs/editor_job.h"
#include "app/main_frame.h"
#include "settings/option_record.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "setupcmds/vm_err_check.h"
#include "vmpane/vm_pane_host.h"
#include "vmpane/vm_properties_wnd.h"
#include "vmpane/vm_replay.h"
#include "vmpane/vm_strings.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_messages.h"
#include "gui_tools.h"
#include "gui_view.h"
#include "gui_vm.h"
#include "gui_work.h"

namespace {

// Runs the commands that open, save, unload, edit and replay the machine model, and drives its
// dockable pane. OpenModel and ProjectFilesRead drop the loaded model with UnloadModel before
// LoadModelFile reads the next; OnFileOpenModel and OnUnload first ask through QuerySaveModel, so
// a cancel leaves the model in place. Whether a model is loaded is kept in the frame core, and
// UpdatePane copies it to the pane. FrameVmHost is the pane's way back to the frame. The pane
// object can exist without a window, so PaneCreated is tested before the window is used.
constexpr int kKindMachineModel = 7;
// While the moving-axis dialog or the collision replay moves the machine by hand, the
// window's runs and file commands wait.
constexpr DWORD kViewMachineDialog = kViewLocksUnlockedViews;
constexpr int kNoDefaultSlot = -1;
// Counts the terminator too: OfferSavingInCurrentFormat passes the engine at most 255 characters.
constexpr size_t kMessageChars = 256;

// Packs a path into the parameter block the engine's path calls take. GuiRegisteredPath writes
// through to the block it was built on, so the block returned carries both the kind and the path.
tagGUIPackParams machineModelPath(const std::wstring& path)
{
    tagGUIPackParams block{};
    const GuiRegisteredPath registered{block};
    registered.kind() = kKindMachineModel;
    // One place is kept for the terminator, which std::wstring::copy does not write. A path of
    // kGuiPathChars or more characters is cut to kGuiPathChars - 1; an empty one leaves just the
    // null at index 0.
    const size_t n = std::min(path.size(), static_cast<size_t>(kGuiPathChars - 1));
    path.copy(registered.path(), n);
    registered.path()[n] = 0;
    return block;
}

// The engine forgets the remembered machine-model file.
void forgetMachineModelPath() { guiSetPathName(machineModelPath(L"")); }

// Asks the engine for the path registered under this kind; a non-zero result gives an empty
// string, for which SaveModelAs sets no initial path.
std::wstring rememberedMachineModelPath()
{
    tagGUIPackParams query{};
    const GuiRegisteredPath registered{query};
    registered.kind() = kKindMachineModel;
    if (guiGetPathName(&query) != 0)
        return {};
    // The last place is forced to null so that reading the buffer as a string stops inside it.
    registered.path()[kGuiPathChars - 1] = 0;
    return registered.path();
}

// While the moving-axis dialog is open the views draw the current axis's marker.
constexpr DWORD kRenderAxisMarkers = 0x4;

// The pane's view of the frame.
class FrameVmHost : public CVmPaneHost {
public:
    explicit FrameVmHost(TxFrameCore& core) : m_core(core) {}
    bool Busy() const override { return (m_core.App().UiBusyFlags & kBusyGuiLocked) != 0; }
    bool ModelLoaded() const override { return m_core.MachineModelLoaded(); }
    void ShowErrorList() override
    {
        if (guiGetErrorCount() > 0)
            m_core.App().ShowErrorList();
    }
    void RedrawViews() override { m_core.RedrawViews(); }
    void UpdateMessages() override { m_core.UpdateMessagePane(); }
    void SetMoveAxisDialogShown(bool shown) override
    {
        // A reference into the option record, so the changed bit stays there for later calls. With
        // 0x8 set, opening the dialog gives 0xC and closing it gives 0x8 again.
        DWORD& mode = Options().vmRenderFlags;
        mode = shown ? mode | kRenderAxisMarkers : mode & ~kRenderAxisMarkers;
        guiSetVmOptionRender(static_cast<long>(mode));
        // The first argument holds the bits to clear, the second the bits to set: opening sets
        // kViewMachineDialog, closing clears it.
        m_core.ChangeViewFlags(shown ? 0 : kViewMachineDialog, shown ? kViewMachineDialog : 0);
    }

private:
    // Not owned: the core must outlive this host.
    TxFrameCore& m_core;
};

constexpr int kVmPaneWidth = 320, kVmPaneHeight = 600;

// The drawing bit each switch command turns on and off.
constexpr DWORD kRenderBits[] = {0x8, 0x2, 0x10, 0x20};
constexpr DWORD kViewBit31 = 0x80000000;

// An edition with machine models, no run or job, not a batch, and a model loaded.
bool machineModelCommandsOpen(const CTxshellApp& app, bool loaded)
{
    // The flag words are compared as numbers: a flag valued at or above kBusyStartupLoad closes
    // the commands whatever the lower bits hold.
    return app.m_dwEdition >= 2 && app.UiBusyFlags < kBusyStartupLoad && app.UiViewFlags < kBusyStartupLoad &&
           !app.m_dwBatchMode && loaded;
}

} // namespace

CMachineModelCommands::CMachineModelCommands(TxFrameCore& core) : TxFrameCommandGroup(core) {}

// Defaulted here, where the host, pane and replay are complete types; the unique_ptr members could
// not delete the header's forward declarations. Members go in reverse order: the replay, then the
// pane, then the host the pane was given.
CMachineModelCommands::~CMachineModelCommands() = default;

// The host is made before the pane because the pane's constructor takes it by reference. Once
// made, the pane is not replaced while this object lives, which the raw pointers held by AddDocks
// rely on.
CVmPropertiesWnd& CMachineModelCommands::PaneObject()
{
    if (!m_pPane) {
        m_pHost = std::make_unique<FrameVmHost>(m_core);
        m_pPane = std::make_unique<CVmPropertiesWnd>(*m_pHost);
    }
    return *m_pPane;
}

bool CMachineModelCommands::PaneCreated() const { return m_pPane && m_pPane->IsCreated(); }

// Describes the pane to the frame's layout without creating its window. The callbacks hold a raw
// pointer to the pane, so they must not be called once this command group is gone.
void CMachineModelCommands::AddDocks(TxFrameLayout& layout)
{
    CVmPropertiesWnd* pane = &PaneObject();
    TxDockGrid dock;
    dock.title = VmText(IDS_VM_PANE_TITLE);
    dock.grid = &pane->Property();
    dock.shown = [pane] { return pane->IsCreated() && pane->IsVisible(); };
    dock.tree = &pane->Tree();
    dock.treeSelected = [pane](HTREEITEM item) { pane->OnTreeSelected(item); };
    dock.pane = pane;
    dock.edited = [pane](size_t row, const std::wstring& text) { pane->Property().EditRow(row, text); };
    dock.slid = [pane](size_t row, int position) { pane->Property().SlideRow(row, position); };
    // a double click on the shape opens its dialog, as the item's button does
    dock.activated = [pane](size_t row) { pane->Property().ClickButtonOfRow(row); };
    dock.paneId = ID_VIEW_MACHINE_MODEL_PANE;
    dock.closed = [pane] {
        if (pane->IsCreated())
            pane->ShowPane(FALSE);
    };
    layout.gridPanes.push_back(std::move(dock));
}

CTxDockablePane* CMachineModelCommands::PaneOfCommand(UINT id) const
{
    return id == ID_VIEW_MACHINE_MODEL_PANE && PaneCreated() ? m_pPane.get() : nullptr;
}

// True means that the id is this pane's; it is returned even when the window could not be made.
bool CMachineModelCommands::ShowPaneOfCommand(UINT id)
{
    if (id != ID_VIEW_MACHINE_MODEL_PANE)
        return false;
    ShowPane();
    return true;
}

// An ended replay is closed as well, since m_pReplay keeps its object until OnReplay replaces it.
void CMachineModelCommands::FrameClosing()
{
    if (m_pReplay)
        AfxGetBackend().CloseModeless(*m_pReplay);
}

// Makes the window once and refreshes its contents on each successful call. When Create fails the
// object stays without a window, so a later call tries again.
bool CMachineModelCommands::CreatePane()
{
    PaneObject();
    if (!m_pPane->IsCreated()) {
        if (!m_pPane->Create(VmText(IDS_VM_PANE_TITLE).c_str(), &m_core.FrameWindow(), kVmPaneId,
                             CTxDockablePane::kSplitTwo))
            return false;
        // The default size comes before LoadState, so it cannot undo what the saved state
        // restores.
        m_pPane->SetClientSize(kVmPaneWidth, kVmPaneHeight);
        m_pPane->LoadState(m_core.BarStateProfile().c_str()); // the split the last window closed with
    }
    UpdatePane();
    return true;
}

void CMachineModelCommands::ShowPane()
{
    if (CreatePane())
        m_pPane->ShowPane(TRUE);
}

// Does nothing until the window exists; CreatePane calls it for a new window, so a model loaded
// earlier still appears. Code that loads or drops a model must set the core's flag first, because
// it is read here.
void CMachineModelCommands::UpdatePane()
{
    if (!PaneCreated())
        return;
    m_pPane->m_bVmLoaded = Loaded();
    if (Loaded())
        m_pPane->FillAxisCombo();
    m_pPane->UpdateTree();
}

// A reset moved the machine: the pane's grid read again and its tree on the engine's
// current component.
void CMachineModelCommands::MachineReset()
{
    if (!Loaded() || !PaneCreated())
        return;
    m_pPane->Property().UpdateProperty();
    m_pPane->Tree().SelectComponent(guiGetCurVmCompID());
}

// A machine component the last pick in a view hit becomes the pane's selection.
void CMachineModelCommands::PickShown()
{
    // Zero and negative ids count as no pick and leave the pane's selection alone.
    const long picked = guiGetVmPickedCompID();
    if (picked > 0 && Loaded() && PaneCreated())
        m_pPane->SelectComponent(picked);
}

// A true result also tells the caller that m_pPane may be used. The high busy bits count in either
// flag word, kBusyOneBlock in UiBusyFlags alone.
bool CMachineModelCommands::PaneIdle() const
{
    const CTxshellApp& app = App();
    return Loaded() && PaneCreated() && ((app.UiBusyFlags | app.UiViewFlags) & kBusyHighBits) == 0 &&
           (app.UiBusyFlags & kBusyOneBlock) == 0;
}

void CMachineModelCommands::OnJog(UINT id)
{
    // Plus passes 1 and minus -1; ID_VM_JOG_ZERO falls through to 0.
    if (PaneIdle())
        m_pPane->Jog(id == ID_VM_JOG_PLUS ? 1 : id == ID_VM_JOG_MINUS ? -1 : 0);
}

void CMachineModelCommands::OnUpdateJog(CCmdUI* cmdUI) { cmdUI->Enable(PaneIdle() && m_pPane->JogAxis() >= 0); }

// Steps through the pane's axis choices in list order and wraps around: with axes 0, 1 and 2
// listed, axis 1 moves on to 2, and axis 2 back to 0.
void CMachineModelCommands::OnNextJogAxis()
{
    if (!PaneIdle())
        return;
    const auto& choices = m_pPane->AxisChoices();
    const auto at = std::find_if(choices.begin(), choices.end(),
                                 [this](const auto& choice) { return choice.second == m_pPane->JogAxis(); });
    // A current axis that is not among the choices also restarts at the first. The end() test must
    // come before at + 1, as stepping past end() is undefined, and the empty test guards front().
    if (!choices.empty())
        m_pPane->SetJogAxis(at == choices.end() || at + 1 == choices.end() ? choices.front().second : (at + 1)->second);
}

void CMachineModelCommands::OnUpdateNextJogAxis(CCmdUI* cmdUI)
{
    cmdUI->Enable(PaneIdle() && !m_pPane->AxisChoices().empty());
}

// The dialogs belong to the pane: one never shown is made for them and left hidden.
void CMachineModelCommands::OnPaneDialog(UINT id)
{
    if (!machineModelCommandsOpen(App(), Loaded()))
        return;
    // Read before CreatePane, after which it would be true in either case. Just a window made by
    // this call is hidden; a pane already open stays as it is.
    const bool made = PaneCreated();
    if (!CreatePane())
        return;
    if (!made)
        m_pPane->ShowPane(FALSE);
    m_pPane->OnPaneDialog(id);
}

void CMachineModelCommands::OnUpdateModelCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(machineModelCommandsOpen(App(), Loaded()));
}

void CMachineModelCommands::OnComponentCommand(UINT id)
{
    // The registered range runs from add to delete, so an id that is not add is taken as delete.
    if (!PaneCreated())
        return;
    if (id == ID_VM_ADD_COMPONENT)
        m_pPane->OnAddComponent();
    else
        m_pPane->OnDeleteComponent();
}

void CMachineModelCommands::OnUpdateComponentCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(Loaded() && PaneCreated() && m_pPane->IsVisible());
}

// The save question comes before the file dialog and the old model is dropped only in OpenModel,
// so cancelling at either point keeps it loaded.
void CMachineModelCommands::OnFileOpenModel()
{
    if (m_core.DocumentCommandsBusy() || QuerySaveModel() == IDCANCEL)
        return;
    CTxFileDialog dialog(TRUE, &m_core.FrameWindow(), kKindMachineModel, 0, FALSE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() == IDOK)
        OpenModel(dialog.GetPathName());
}

void CMachineModelCommands::OnFileSaveModel()
{
    if (!m_core.DocumentCommandsBusy())
        SaveModelAs();
}

// Open: not busy, not a batch, an edition with machine models; save: one loaded too.
void CMachineModelCommands::OnUpdateFileModel(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    const bool free = ((app.UiBusyFlags | app.UiViewFlags) & kBusyHighBits) == 0;
    // Both file commands share this handler, so the id decides whether a loaded model is needed as
    // well.
    cmdUI->Enable(free && !app.m_dwBatchMode && app.m_dwEdition != 0 && app.m_dwEdition != kEditionBrenmo &&
                  (cmdUI->m_nID == ID_FILE_OPEN_MACHINE_MODEL || Loaded()));
}

// Does not ask about unsaved changes: a caller that could lose them must go through QuerySaveModel
// first. The old model is gone before the new file is read, so a failed load ends with none.
void CMachineModelCommands::OpenModel(const std::wstring& path)
{
    UnloadModel();
    LoadModelFile(path);
    if (!App().m_dwBatchMode) {
        if (guiGetErrorCount() > 0)
            App().ShowErrorList();
    } else {
        m_core.UpdateMessagePane();
    }
    // Redrawn once for the unload and the load together, and before the model check, whose modal
    // dialog would hold the redraw back.
    m_core.RedrawViews();
    ShowModelCheck();
}

// The machine model is the project's: its master model when it names one, else none, so a
// model the last job loaded does not stand in the next job's machine.
void CMachineModelCommands::ProjectFilesRead()
{
    const std::wstring path = txProjectLoadFile(kPrjFileMachineModel, 0, App().m_strProjectFolder);
    UnloadModel();
    if (!path.empty())
        LoadModelFile(path);
}

// Loads the file and brings the frame, the active view and the pane in step with it. The version
// check sorts files three ways: -1 is refused and returned, 0 loads directly, 1 loads in the
// older-format mode. An empty path skips the check and hands the engine null. The result reports
// just the version check; Loaded() tells whether a model came in.
long CMachineModelCommands::LoadModelFile(const std::wstring& path)
{
    bool olderFormat = false;
    if (!path.empty()) {
        const long version = guiCheckMsfFileVer(path.c_str());
        if (version < 0) {
            // This early return leaves out the pane update below; both callers have run
            // UnloadModel, which has already shown the pane that no model is loaded.
            forgetMachineModelPath();
            return version;
        }
        olderFormat = version >= 1;
        if (olderFormat)
            guiInitCompatiVmLoad(); // the older file names its axes by the definition's axes
    }
    if (guiVmLoad(path.empty() ? nullptr : path.c_str()) < 0) {
        // Each guiInitCompatiVmLoad needs its matching end: here after a failed load, in
        // OfferSavingInCurrentFormat after a good one.
        if (olderFormat)
            guiTermCompatiVmLoad(nullptr, 0);
        forgetMachineModelPath();
        App().ShowErrorList();
    } else {
        m_core.SetMachineModelLoaded(true);
        // Each successful load switches this option on, even if it was off before.
        m_core.SetSimOptions(m_core.SimOptions() | kSimMachineCollision);
        m_core.UpdateSimOptions(kSimMachineCollision);
        if (olderFormat)
            OfferSavingInCurrentFormat();
        ShowMachineInActiveView();
        if (!path.empty())
            guiVmErrCheck();
    }
    // Both loops run after a failed guiVmLoad as well, since either branch leads here.
    for (long unit = 0; unit < guiGetTUDCnt(); ++unit)
        guiInitStationVm(unit, 0);
    for (long unit = 0; unit < guiGetWUDCnt(); ++unit)
        guiVmAttachWJ(unit);
    m_core.UpdateMessagePane();
    UpdatePane();
    return 0;
}

// Ends the older-format load that LoadModelFile began, then asks. The result of SaveModelAs is not
// looked at: declining or cancelling leaves the model loaded as it is.
void CMachineModelCommands::OfferSavingInCurrentFormat()
{
    const std::wstring older = TxshellString(IDS_VM_OLDER_FORMAT);
    // Cut so that text and terminator fit in kMessageChars; the message box below shows the uncut
    // text.
    guiSetMessageStr(older.substr(0, kMessageChars - 1).c_str());
    guiTermCompatiVmLoad(nullptr, 0);
    const std::wstring text = older + L"\n" + TxshellString(IDS_VM_SAVE_CURRENT_FORMAT);
    if (AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONINFORMATION, IDS_VM_SAVE_CURRENT_FORMAT) == IDYES)
        SaveModelAs();
}

// Nothing happens when there is no first view or its number is negative.
void CMachineModelCommands::ShowMachineInActiveView()
{
    CTxshellView* view = m_core.ViewAt(0);
    if (!view || view->m_lViewNo < 0)
        return;
    view->SetShade(true);
    view->SetMachineShow(true);
}

// Anything but 0 means that no file was saved and registered, which QuerySaveModel turns into a
// cancel.
long CMachineModelCommands::SaveModelAs()
{
    const std::wstring remembered = rememberedMachineModelPath();
    CTxFileDialog dialog(FALSE, &m_core.FrameWindow(), kKindMachineModel, 0, FALSE, kNoDefaultSlot);
    if (!remembered.empty())
        dialog.SetInitialPath(txPathWithExtension(remembered, L"msfx", false).c_str());
    if (dialog.DoModal() != IDOK)
        return kNotSaved;
    const std::wstring path = dialog.GetPathName();
    const long result = guiVmSave(path.c_str(), static_cast<long>(Options().vmOptionFlags));
    if (result != 0) {
        App().ShowErrorList();
        return result;
    }
    // Registered just after a good save, so a failed one leaves the remembered folder and file as
    // they were.
    const tagGUIPackParams saved = machineModelPath(path);
    guiSetDirName(saved);
    guiSetPathName(saved);
    return 0;
}

// The list is cleared once the dialog closes, so a later call does not show the same entries
// again.
void CMachineModelCommands::ShowModelCheck()
{
    if (!Loaded() || guiGetVmErrListCount(0) <= 0)
        return;
    CVmErrCheck dialog;
    dialog.DoModal();
    guiClearVmErrList();
}

void CMachineModelCommands::MachineModelChecked() { ShowModelCheck(); }

// May be called with no model loaded. Views, flag and pane are set to no model whatever
// guiVmUnload returns; its result is only passed on.
long CMachineModelCommands::UnloadModel()
{
    if (!Loaded())
        return 0;
    const long result = guiVmUnload();
    for (size_t index = 0; index < m_core.ViewCount(); ++index) {
        CTxshellView* view = m_core.ViewAt(index);
        view->m_lDispFlags &= ~kDispMachine;
        if (view->m_lViewNo >= 0)
            guiSetVmShowMode(view->m_lViewNo, view->m_lDispFlags);
    }
    // Cleared before UpdatePane, which would otherwise fill the axis list for the model just
    // dropped.
    m_core.SetMachineModelLoaded(false);
    UpdatePane();
    return result;
}

// Callers need to test just for IDCANCEL: IDNO lets the changes go, and IDYES means saved,
// unchanged or nothing loaded.
int CMachineModelCommands::QuerySaveModel()
{
    if (!Loaded() || guiCheckVmModified() != 1)
        return IDYES;
    const int answer = AfxMessageBox(TxshellString(IDS_SAVE_CHANGED_VM).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION,
                                     IDS_SAVE_CHANGED_VM);
    // a save that was cancelled or failed keeps the changed model: the caller must not go on
    // to drop it
    if (answer == IDYES && SaveModelAs() != 0)
        return IDCANCEL;
    return answer;
}

int CMachineModelCommands::QuerySaveChanges() { return QuerySaveModel(); }

// The id's distance from ID_VM_RENDER_FIRST indexes kRenderBits, so the range may span at most
// four ids. The second switch turns 0xA into 0x8; the marker bit 0x4 is not in the table and stays
// as it was.
void CMachineModelCommands::OnRenderSwitch(UINT id)
{
    DWORD& mode = Options().vmRenderFlags;
    mode ^= kRenderBits[id - ID_VM_RENDER_FIRST];
    guiSetVmOptionRender(static_cast<long>(mode));
    m_core.RedrawViews();
}

void CMachineModelCommands::OnUpdateRenderSwitch(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((Options().vmRenderFlags & kRenderBits[cmdUI->m_nID - ID_VM_RENDER_FIRST]) != 0);
    cmdUI->Enable((App().UiViewFlags & kViewBit31) == 0 && Loaded());
}

void CMachineModelCommands::OnReplayRecord()
{
    m_bReplayRecorded = !m_bReplayRecorded;
    CVmSettingParam setting;
    setting.SetReplay(m_bReplayRecorded ? 1 : 0);
    setting.Apply(CVmSettingParam::kReplay);
}

void CMachineModelCommands::OnUpdateReplayRecord(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_bReplayRecorded ? 1 : 0);
    cmdUI->Enable(machineModelCommandsOpen(App(), Loaded()));
}

// An ended replay keeps its object until the next OnReplay, so a non-null m_pReplay does not by
// itself mean an open one.
CVmReplay* CMachineModelCommands::Replay() const { return m_pReplay && !m_pReplay->IsEnded() ? m_pReplay.get() : nullptr; }

void CMachineModelCommands::OnReplay()
{
    if (Replay()) {
        AfxGetBackend().RaiseModeless(*m_pReplay);
        return;
    }
    // Reached when the last replay has ended: the backend closes it before the assignment below
    // destroys the object.
    if (m_pReplay)
        AfxGetBackend().CloseModeless(*m_pReplay);
    m_pReplay = std::make_unique<CVmReplay>([this] { m_core.RedrawViews(); },
                                            [this] { m_core.ChangeViewFlags(kViewMachineDialog, 0); });
    // Prepared before the view lock is set, so a replay with nothing to show leaves neither the
    // lock nor an object behind.
    if (!m_pReplay->Prepare()) {
        m_pReplay.reset();
        AfxMessageBox(VmText(IDS_VM_NO_REPLAY).c_str(), MB_OK | MB_ICONINFORMATION, IDS_VM_NO_REPLAY);
        return;
    }
    m_core.ChangeViewFlags(0, kViewMachineDialog);
    AfxGetBackend().ShowModeless(*m_pReplay);
}

void CMachineModelCommands::OnUpdateReplay(CCmdUI* cmdUI)
{
    cmdUI->Enable(machineModelCommandsOpen(App(), Loaded()) && m_bReplayRecorded);
}

void CMachineModelCommands::OnUnload()
{
    if (m_core.DocumentCommandsBusy() || QuerySaveModel() == IDCANCEL)
        return;
    UnloadModel();
    m_core.RedrawViews();
}

// The model's own text, for what the pane does not edit; not while another job (an editor
// among them) holds the frame.
void CMachineModelCommands::OnEditFile()
{
    if (machineModelCommandsOpen(App(), Loaded()) && !m_core.HasCurrentJob())
        m_core.StartJob(std::make_unique<CTxThreadInvoke>(&m_core.FrameWindow(), true, kKindMachineModel, 0, 0, L""),
                        CTxThreadInvokeProc::RuntimeClass());
}

void CMachineModelCommands::OnUpdateEditFile(CCmdUI* cmdUI)
{
    cmdUI->Enable(machineModelCommandsOpen(App(), Loaded()) && !m_core.HasCurrentJob() &&
                  !App().m_strTextEditor.empty());
}

std::span<const TxMsgMapEntry> CMachineModelCommands::Commands()
{
    using F = CMachineModelCommands;
    // Static, so the returned span stays valid after the call. OnPaneDialog needs the command id,
    // hence its ranges of a single id.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnFileOpenModel>(ID_FILE_OPEN_MACHINE_MODEL),
        msgmap::OnUpdate<&F::OnUpdateFileModel>(ID_FILE_OPEN_MACHINE_MODEL),
        msgmap::OnCommand<&F::OnFileSaveModel>(ID_FILE_SAVE_MACHINE_MODEL),
        msgmap::OnUpdate<&F::OnUpdateFileModel>(ID_FILE_SAVE_MACHINE_MODEL),
        msgmap::OnCommandRange<&F::OnPaneDialog>(ID_VM_MOVE_AXIS, ID_VM_MOVE_AXIS),
        msgmap::OnUpdate<&F::OnUpdateModelCommand>(ID_VM_MOVE_AXIS),
        msgmap::OnCommandRange<&F::OnPaneDialog>(ID_VM_MCH_COORD, ID_VM_MCH_COORD),
        msgmap::OnUpdate<&F::OnUpdateModelCommand>(ID_VM_MCH_COORD),
        msgmap::OnCommandRange<&F::OnPaneDialog>(ID_VM_COL_DETAIL, ID_VM_COL_DETAIL),
        msgmap::OnUpdate<&F::OnUpdateModelCommand>(ID_VM_COL_DETAIL),
        msgmap::OnCommandRange<&F::OnPaneDialog>(ID_VM_BATCH_ADD, ID_VM_BATCH_ADD),
        msgmap::OnUpdate<&F::OnUpdateModelCommand>(ID_VM_BATCH_ADD),
        msgmap::OnCommandRange<&F::OnPaneDialog>(ID_VM_SET_SPEC, ID_VM_SET_SPEC),
        msgmap::OnUpdate<&F::OnUpdateModelCommand>(ID_VM_SET_SPEC),
        msgmap::OnCommandRange<&F::OnComponentCommand>(ID_VM_ADD_COMPONENT, ID_VM_DELETE_COMPONENT),
        msgmap::OnUpdateRange<&F::OnUpdateComponentCommand>(ID_VM_ADD_COMPONENT, ID_VM_DELETE_COMPONENT),
        msgmap::OnCommandRange<&F::OnJog>(ID_VM_JOG_ZERO, ID_VM_JOG_MINUS),
        msgmap::OnUpdateRange<&F::OnUpdateJog>(ID_VM_JOG_ZERO, ID_VM_JOG_MINUS),
        msgmap::OnCommand<&F::OnNextJogAxis>(ID_VM_JOG_AXIS),
        msgmap::OnUpdate<&F::OnUpdateNextJogAxis>(ID_VM_JOG_AXIS),
        msgmap::OnCommandRange<&F::OnRenderSwitch>(ID_VM_RENDER_FIRST, ID_VM_RENDER_LAST),
        msgmap::OnUpdateRange<&F::OnUpdateRenderSwitch>(ID_VM_RENDER_FIRST, ID_VM_RENDER_LAST),
        msgmap::OnCommand<&F::OnReplay>(ID_VM_REPLAY),
        msgmap::OnUpdate<&F::OnUpdateReplay>(ID_VM_REPLAY),
        msgmap::OnCommand<&F::OnReplayRecord>(ID_VM_REPLAY_RECORD),
        msgmap::OnUpdate<&F::OnUpdateReplayRecord>(ID_VM_REPLAY_RECORD),
        msgmap::OnCommand<&F::OnUnload>(ID_VM_UNLOAD),
        msgmap::OnUpdate<&F::OnUpdateModelCommand>(ID_VM_UNLOAD),
        msgmap::OnCommand<&F::OnEditFile>(ID_VM_EDIT_FILE),
        msgmap::OnUpdate<&F::OnUpdateEditFile>(ID_VM_EDIT_FILE),
    };
    return kCommands;
}
