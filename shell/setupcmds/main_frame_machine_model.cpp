// The main frame's machine model: opening and saving it through the file dialogs, keeping
// the views' machine display in step, and asking before a changed model is dropped.
#include "app/main_frame.h"

#include <algorithm>

#include "app/app_strings.h"
#include "jobs/editor_job.h"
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

// Carries the machine model through the main frame: file commands, pane, drawing switches and
// collision replay. OpenMachineModel unloads, loads, redraws and then shows the model check; the
// commands that drop a model ask QuerySaveMachineModel before they do so. The frame's m_bVmLoaded
// is the one record of a loaded model, and UpdateMachineModelPane hands it on to the pane. The
// pane's object may exist before its window, so handlers test both the pointer and IsCreated.
// FrameVmHost gives the pane its access to the frame.
constexpr int kKindMachineModel = 7;
// While the moving-axis dialog or the collision replay moves the machine by hand, the
// window's runs and file commands wait.
constexpr DWORD kViewMachineDialog = kViewLocksUnlockedViews;
constexpr int kNoDefaultSlot = -1;
constexpr size_t kMessageChars = 256;

// Fills a zeroed block through GuiRegisteredPath, which writes into the block it was built on; the
// block itself is what the engine's path calls receive.
tagGUIPackParams machineModelPath(const std::wstring& path)
{
    tagGUIPackParams block{};
    const GuiRegisteredPath registered{block};
    registered.kind() = kKindMachineModel;
    // Leaves room for the null written below, as copy adds none. Longer paths are cut to
    // kGuiPathChars - 1 characters, and an empty path becomes a lone null.
    const size_t n = std::min(path.size(), static_cast<size_t>(kGuiPathChars - 1));
    path.copy(registered.path(), n);
    registered.path()[n] = 0;
    return block;
}

// The engine forgets the remembered machine-model file.
void forgetMachineModelPath() { guiSetPathName(machineModelPath(L"")); }

// An engine result other than 0 yields an empty string, and SaveMachineModelAs then proposes no
// path.
std::wstring rememberedMachineModelPath()
{
    tagGUIPackParams query{};
    const GuiRegisteredPath registered{query};
    registered.kind() = kKindMachineModel;
    if (guiGetPathName(&query) != 0)
        return {};
    registered.path()[kGuiPathChars - 1] = 0;
    return registered.path();
}

// While the moving-axis dialog is open the views draw the current axis's marker.
constexpr DWORD kRenderAxisMarkers = 0x4;

// The pane's view of the frame.
class FrameVmHost : public CVmPaneHost {
public:
    explicit FrameVmHost(CMainFrame& frame) : m_frame(frame) {}
    bool Busy() const override { return (m_frame.App().UiBusyFlags & kBusyGuiLocked) != 0; }
    bool ModelLoaded() const override { return m_frame.m_bVmLoaded != FALSE; }
    void ShowErrorList() override
    {
        // The pane can call this after any action: with no errors counted, no list opens.
        if (guiGetErrorCount() > 0)
            m_frame.App().ShowErrorList();
    }
    void RedrawViews() override { m_frame.RedrawViews(); }
    void UpdateMessages() override
    {
        if (m_frame.m_wndMessage.IsCreated())
            m_frame.m_wndMessage.UpdateMessages();
    }
    void SetMoveAxisDialogShown(bool shown) override
    {
        // Changes the stored option itself, not a copy. The marker bit is added or removed alone,
        // so 0x10 becomes 0x14 while the dialog is shown and 0x10 again afterwards.
        DWORD& mode = Options().vmRenderFlags;
        mode = shown ? mode | kRenderAxisMarkers : mode & ~kRenderAxisMarkers;
        guiSetVmOptionRender(static_cast<long>(mode));
        // Clear bits come first, set bits second, so the lock is set on opening and cleared on
        // closing.
        m_frame.ChangeViewFlags(shown ? 0 : kViewMachineDialog, shown ? kViewMachineDialog : 0);
    }

private:
    // Borrowed from the frame that owns this host through m_pVmHost.
    CMainFrame& m_frame;
};

constexpr int kVmPaneWidth = 320, kVmPaneHeight = 600;

// The drawing bit each switch command turns on and off.
constexpr DWORD kRenderBits[] = {0x8, 0x2, 0x10, 0x20};
constexpr DWORD kViewBit31 = 0x80000000;

// An edition with machine models, no run or job, not a batch, and a model loaded.
bool machineModelCommandsOpen(const CTxshellApp& app, BOOL loaded)
{
    // A comparison by size, not a mask: a flag word that has reached kBusyStartupLoad closes the
    // commands, whichever bits make it up.
    return app.m_dwEdition >= 2 && app.UiBusyFlags < kBusyStartupLoad && app.UiViewFlags < kBusyStartupLoad &&
           !app.m_dwBatchMode && loaded;
}

} // namespace

// Made in this order because the pane's constructor takes the host. Later calls return the same
// pane, so the pointer that AddMachineModelDock hands to its callbacks stays good while the frame
// keeps it.
CVmPropertiesWnd& CMainFrame::MachineModelPaneObject()
{
    if (!m_pVmPane) {
        m_pVmHost = std::make_unique<FrameVmHost>(*this);
        m_pVmPane = std::make_unique<CVmPropertiesWnd>(*m_pVmHost);
    }
    return *m_pVmPane;
}

// Registers the pane with the layout before its window need exist, which is why the shown and
// closed callbacks ask IsCreated first. The callbacks capture the pane's address, not the frame.
void CMainFrame::AddMachineModelDock(TxFrameLayout& layout)
{
    CVmPropertiesWnd* pane = &MachineModelPaneObject();
    TxDockGrid dock;
    dock.title = VmText(IDS_VM_PANE_TITLE);
    dock.grid = &pane->Property();
    dock.shown = [pane] { return pane->IsCreated() && pane->IsVisible(); };
    dock.tree = &pane->Tree();
    dock.treeSelected = [pane](HTREEITEM item) { pane->OnTreeSelected(item); };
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

// Creates the window on the first call and just refreshes and shows it on later ones. If creation
// fails, the method gives up and the next call tries again.
void CMainFrame::OnViewMachineModelPane()
{
    MachineModelPaneObject();
    if (!m_pVmPane->IsCreated()) {
        if (!m_pVmPane->Create(VmText(IDS_VM_PANE_TITLE).c_str(), this, kVmPaneId, CTxDockablePane::kSplitTwo))
            return;
        m_pVmPane->SetClientSize(kVmPaneWidth, kVmPaneHeight);
    }
    UpdateMachineModelPane();
    m_pVmPane->ShowPane(TRUE);
}

// Has no effect before the window is created; OnViewMachineModelPane catches up by calling it when
// the window is first shown. It reads m_bVmLoaded, so that flag must be changed before the call.
void CMainFrame::UpdateMachineModelPane()
{
    if (!m_pVmPane || !m_pVmPane->IsCreated())
        return;
    m_pVmPane->m_bVmLoaded = m_bVmLoaded;
    if (m_bVmLoaded)
        m_pVmPane->FillAxisCombo();
    m_pVmPane->UpdateTree();
}

// Rereads the grid and moves the tree to the engine's current component, without rebuilding the
// tree or the axis list.
void CMainFrame::RefreshMachineModelPane()
{
    if (!m_bVmLoaded || !m_pVmPane || !m_pVmPane->IsCreated())
        return;
    m_pVmPane->Property().UpdateProperty();
    m_pVmPane->Tree().SelectComponent(guiGetCurVmCompID());
}

void CMainFrame::ShowPickedComponent()
{
    // Just a positive id selects anything; 0 or less leaves the pane's selection as it is.
    const long picked = guiGetVmPickedCompID();
    if (picked > 0 && m_bVmLoaded && m_pVmPane && m_pVmPane->IsCreated())
        m_pVmPane->SelectComponent(picked);
}

// Includes the pointer and window tests, so the jog handlers can use m_pVmPane once this holds.
bool CMainFrame::MachineModelPaneIdle() const
{
    const CTxshellApp& app = App();
    return m_bVmLoaded && m_pVmPane && m_pVmPane->IsCreated() && ((app.UiBusyFlags | app.UiViewFlags) & kBusyHighBits) == 0 &&
           (app.UiBusyFlags & kBusyOneBlock) == 0;
}

void CMainFrame::OnVmJog(UINT id)
{
    if (!MachineModelPaneIdle())
        return;
    // Maps the command to a direction: plus is 1, minus is -1, and ID_VM_JOG_ZERO gives 0.
    m_pVmPane->Jog(id == ID_VM_JOG_PLUS ? 1 : id == ID_VM_JOG_MINUS ? -1 : 0);
}

// The order of the two tests matters: JogAxis is read just when the pane is known to exist. A
// negative axis greys the jog commands.
void CMainFrame::OnUpdateVmJog(CCmdUI* cmdUI) { cmdUI->Enable(MachineModelPaneIdle() && m_pVmPane->JogAxis() >= 0); }

// Picks the entry after the current axis, or the first one after the last. With axes 3, 5 and 8
// listed, 5 leads to 8 and 8 leads back to 3.
void CMainFrame::OnVmNextJogAxis()
{
    if (!MachineModelPaneIdle())
        return;
    const auto& choices = m_pVmPane->AxisChoices();
    const auto at = std::find_if(choices.begin(), choices.end(),
                                 [this](const auto& choice) { return choice.second == m_pVmPane->JogAxis(); });
    // When the current axis is not found, the first choice is taken. Testing for end() first keeps
    // at + 1 from stepping beyond it; an empty list changes nothing.
    if (!choices.empty())
        m_pVmPane->SetJogAxis(at == choices.end() || at + 1 == choices.end() ? choices.front().second : (at + 1)->second);
}

void CMainFrame::OnUpdateVmNextJogAxis(CCmdUI* cmdUI)
{
    cmdUI->Enable(MachineModelPaneIdle() && !m_pVmPane->AxisChoices().empty());
}

// Needs the pane's window: until OnViewMachineModelPane has created it, the command does nothing.
void CMainFrame::OnVmPaneDialog(UINT id)
{
    if (machineModelCommandsOpen(App(), m_bVmLoaded) && m_pVmPane && m_pVmPane->IsCreated())
        m_pVmPane->OnPaneDialog(id);
}

void CMainFrame::OnUpdateVmPaneDialog(CCmdUI* cmdUI)
{
    cmdUI->Enable(machineModelCommandsOpen(App(), m_bVmLoaded));
}

void CMainFrame::OnVmComponentCommand(UINT id)
{
    if (!m_pVmPane || !m_pVmPane->IsCreated())
        return;
    // Two commands share the range, so what is not add means delete.
    if (id == ID_VM_ADD_COMPONENT)
        m_pVmPane->OnAddComponent();
    else
        m_pVmPane->OnDeleteComponent();
}

void CMainFrame::OnUpdateVmComponentCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_bVmLoaded && m_pVmPane && m_pVmPane->IsCreated() && m_pVmPane->IsVisible());
}

// Asks about a changed model before the file dialog appears. The loaded model goes only in
// OpenMachineModel, so leaving the file dialog without OK keeps it.
void CMainFrame::OnFileOpenMachineModel()
{
    if (DocumentCommandsBusy() || QuerySaveMachineModel() == IDCANCEL)
        return;
    CTxFileDialog dialog(TRUE, this, kKindMachineModel, 0, FALSE, kNoDefaultSlot);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() == IDOK)
        OpenMachineModel(dialog.GetPathName());
}

void CMainFrame::OnFileSaveMachineModel()
{
    if (!DocumentCommandsBusy())
        SaveMachineModelAs();
}

void CMainFrame::OnUpdateFileOpenMachineModel(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    const bool free = ((app.UiBusyFlags | app.UiViewFlags) & kBusyHighBits) == 0;
    // Open and save both come here; for any id but open, a loaded model is required too.
    cmdUI->Enable(free && !app.m_dwBatchMode && app.m_dwEdition != 0 && app.m_dwEdition != kEditionBrenmo &&
                  (cmdUI->m_nID == ID_FILE_OPEN_MACHINE_MODEL || m_bVmLoaded));
}

// Drops the present model without asking, so the question belongs in the caller. The unload comes
// first, and a file that fails to load leaves the frame with no model.
void CMainFrame::OpenMachineModel(const std::wstring& path)
{
    UnloadMachineModel();
    LoadMachineModelFile(path);
    if (!App().m_dwBatchMode) {
        if (guiGetErrorCount() > 0)
            App().ShowErrorList();
    } else if (m_wndMessage.IsCreated()) {
        m_wndMessage.UpdateMessages();
    }
    // Comes after both steps and ahead of the modal check dialog, so the views already show the
    // new state while it is open.
    RedrawViews();
    ShowMachineModelCheck();
}

// Takes a file from version check to display. A negative version ends at once with that value; 0
// is loaded as it stands; 1 or more is loaded between guiInitCompatiVmLoad and
// guiTermCompatiVmLoad. An empty path passes null to the engine with no version check. Whether the
// load worked is told by m_bVmLoaded, since the return value covers just the version check.
long CMainFrame::LoadMachineModelFile(const std::wstring& path)
{
    bool olderFormat = false;
    if (!path.empty()) {
        const long version = guiCheckMsfFileVer(path.c_str());
        if (version < 0) {
            // The refused file is forgotten and the rest is skipped; OpenMachineModel has already
            // unloaded the old model and updated the pane.
            forgetMachineModelPath();
            return version;
        }
        olderFormat = version >= 1;
        if (olderFormat)
            guiInitCompatiVmLoad(); // the older file names its axes by the definition's axes
    }
    if (guiVmLoad(path.empty() ? nullptr : path.c_str()) < 0) {
        // Closes the older-format load on failure; on success OfferSavingInCurrentFormat does it,
        // so each start has one end.
        if (olderFormat)
            guiTermCompatiVmLoad(nullptr, 0);
        forgetMachineModelPath();
        App().ShowErrorList();
    } else {
        // Set ahead of UpdateMachineModelPane below, which copies it and fills the axis list just
        // for a loaded model.
        m_bVmLoaded = TRUE;
        // The option is turned on with each model that loads, whatever its earlier state.
        m_dwSimOptions |= kSimMachineCollision;
        UpdateSimOptions(kSimMachineCollision);
        if (olderFormat)
            OfferSavingInCurrentFormat();
        ShowMachineInActiveView();
        if (!path.empty())
            guiVmErrCheck();
    }
    // These loops follow both the failed and the successful load; just the refused version skips
    // them.
    for (long unit = 0; unit < guiGetTUDCnt(); ++unit)
        guiInitStationVm(unit, 0);
    for (long unit = 0; unit < guiGetWUDCnt(); ++unit)
        guiVmAttachWJ(unit);
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
    UpdateMachineModelPane();
    return 0;
}

// Finishes the older-format load and then offers the save. Whatever the answer, the model stays
// loaded, and a failed save is not passed on to the loader.
void CMainFrame::OfferSavingInCurrentFormat()
{
    const std::wstring older = TxshellString(IDS_VM_OLDER_FORMAT);
    // At most 255 characters go to the engine, leaving one of the 256 for the terminator.
    guiSetMessageStr(older.substr(0, kMessageChars - 1).c_str());
    // Ended before the question, so the older-format load is already over if a save follows.
    guiTermCompatiVmLoad(nullptr, 0);
    const std::wstring text = older + L"\n" + TxshellString(IDS_VM_SAVE_CURRENT_FORMAT);
    if (AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONINFORMATION, IDS_VM_SAVE_CURRENT_FORMAT) == IDYES)
        SaveMachineModelAs();
}

// Does nothing without an active view or when its view number is negative.
void CMainFrame::ShowMachineInActiveView()
{
    CTxshellView* view = View();
    if (!view || view->m_lViewNo < 0)
        return;
    view->SetShade(true);
    view->SetMachineShow(true);
}

// Returns 0 just after a written and registered file. Cancel gives kMachineModelNotSaved and an
// engine failure its own code, so callers can treat any other value as not saved.
long CMainFrame::SaveMachineModelAs()
{
    const std::wstring remembered = rememberedMachineModelPath();
    CTxFileDialog dialog(FALSE, this, kKindMachineModel, 0, FALSE, kNoDefaultSlot);
    // The remembered name is proposed with the msfx extension; when none is known the dialog keeps
    // its own start.
    if (!remembered.empty())
        dialog.SetInitialPath(txPathWithExtension(remembered, L"msfx", false).c_str());
    if (dialog.DoModal() != IDOK)
        return kMachineModelNotSaved;
    const std::wstring path = dialog.GetPathName();
    const long result = guiVmSave(path.c_str(), static_cast<long>(Options().vmOptionFlags));
    if (result != 0) {
        App().ShowErrorList();
        return result;
    }
    // Folder and file are remembered after the engine has reported success, so a failed save does
    // not change the next proposal.
    const tagGUIPackParams saved = machineModelPath(path);
    guiSetDirName(saved);
    guiSetPathName(saved);
    return 0;
}

// Opens just for a loaded model with entries in the list, and empties the list afterwards so that
// they are shown once.
void CMainFrame::ShowMachineModelCheck()
{
    if (!m_bVmLoaded || guiGetVmErrListCount(0) <= 0)
        return;
    CVmErrCheck dialog;
    dialog.DoModal();
    guiClearVmErrList();
}

// Returns 0 at once when nothing is loaded, so OpenMachineModel can call it unconditionally. The
// frame's state is reset even if the engine reports a failure, and that result goes back to the
// caller.
long CMainFrame::UnloadMachineModel()
{
    if (!m_bVmLoaded)
        return 0;
    const long result = guiVmUnload();
    for (const auto& view : m_views) {
        // The machine bit is cleared in each view; the engine is told just for views whose number
        // is not negative.
        view->m_lDispFlags &= ~kDispMachine;
        if (view->m_lViewNo >= 0)
            guiSetVmShowMode(view->m_lViewNo, view->m_lDispFlags);
    }
    // Must precede the pane update, which would otherwise still treat the dropped model as loaded.
    m_bVmLoaded = FALSE;
    UpdateMachineModelPane();
    return result;
}

// IDCANCEL is the one answer that must stop the caller. With no model or no change it returns
// IDYES without asking, and IDNO lets the caller discard the changes.
int CMainFrame::QuerySaveMachineModel()
{
    if (!m_bVmLoaded || guiCheckVmModified() != 1)
        return IDYES;
    const int answer = AfxMessageBox(TxshellString(IDS_SAVE_CHANGED_VM).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION,
                                     IDS_SAVE_CHANGED_VM);
    // a save that was cancelled or failed keeps the changed model: the caller must not go on
    // to drop it
    if (answer == IDYES && SaveMachineModelAs() != 0)
        return IDCANCEL;
    return answer;
}


// Finds its bit by the id's offset from ID_VM_RENDER_FIRST, so the table order must match the
// command order, with four ids at most. The first switch turns 0x18 into 0x10 and, pressed again,
// back into 0x18.
void CMainFrame::OnVmRenderSwitch(UINT id)
{
    DWORD& mode = Options().vmRenderFlags;
    mode ^= kRenderBits[id - ID_VM_RENDER_FIRST];
    guiSetVmOptionRender(static_cast<long>(mode));
    RedrawViews();
}

void CMainFrame::OnUpdateVmRenderSwitch(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((Options().vmRenderFlags & kRenderBits[cmdUI->m_nID - ID_VM_RENDER_FIRST]) != 0);
    cmdUI->Enable((App().UiViewFlags & kViewBit31) == 0 && m_bVmLoaded);
}

// Toggles the recording flag and applies it to the settings straight away; the replay command is
// enabled just while the flag is on.
void CMainFrame::OnVmReplayRecord()
{
    m_bVmReplay = !m_bVmReplay;
    CVmSettingParam setting;
    setting.SetReplay(m_bVmReplay ? 1 : 0);
    setting.Apply(CVmSettingParam::kReplay);
}

void CMainFrame::OnUpdateVmReplayRecord(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_bVmReplay ? 1 : 0);
    cmdUI->Enable(machineModelCommandsOpen(App(), m_bVmLoaded));
}

// Filters out a replay that has ended but whose object is still held, so callers see an open one
// or null.
CVmReplay* CMainFrame::VmReplay() const { return m_pVmReplay && !m_pVmReplay->IsEnded() ? m_pVmReplay.get() : nullptr; }

void CMainFrame::OnVmReplay()
{
    if (VmReplay()) {
        AfxGetBackend().RaiseModeless(*m_pVmReplay);
        return;
    }
    // Just an ended replay gets this far; it is closed in the backend before its object is
    // replaced.
    if (m_pVmReplay)
        AfxGetBackend().CloseModeless(*m_pVmReplay);
    m_pVmReplay = std::make_unique<CVmReplay>([this] { RedrawViews(); },
                                              [this] { ChangeViewFlags(kViewMachineDialog, 0); });
    // The view lock is set after this test, so a failed preparation has just the object to
    // discard.
    if (!m_pVmReplay->Prepare()) {
        m_pVmReplay.reset();
        AfxMessageBox(VmText(IDS_VM_NO_REPLAY).c_str(), MB_OK | MB_ICONINFORMATION, IDS_VM_NO_REPLAY);
        return;
    }
    ChangeViewFlags(0, kViewMachineDialog);
    AfxGetBackend().ShowModeless(*m_pVmReplay);
}

void CMainFrame::OnUpdateVmReplay(CCmdUI* cmdUI)
{
    cmdUI->Enable(machineModelCommandsOpen(App(), m_bVmLoaded) && m_bVmReplay);
}

void CMainFrame::OnVmUnload()
{
    if (DocumentCommandsBusy() || QuerySaveMachineModel() == IDCANCEL)
        return;
    UnloadMachineModel();
    // UnloadMachineModel changes the views' flags without redrawing them, so the redraw is done
    // here.
    RedrawViews();
}

void CMainFrame::OnUpdateVmUnload(CCmdUI* cmdUI)
{
    cmdUI->Enable(machineModelCommandsOpen(App(), m_bVmLoaded));
}

// The model's own text, for what the pane does not edit; not while another job (an editor
// among them) holds the frame.
void CMainFrame::OnVmEditFile()
{
    if (machineModelCommandsOpen(App(), m_bVmLoaded) && !m_pCurrentJob)
        StartJob(std::make_unique<CTxThreadInvoke>(this, true, kKindMachineModel, 0, 0, L""),
                 CTxThreadInvokeProc::RuntimeClass());
}

void CMainFrame::OnUpdateVmEditFile(CCmdUI* cmdUI)
{
    // Beyond the conditions the handler tests, the command is offered just when a text editor is
    // set.
    cmdUI->Enable(machineModelCommandsOpen(App(), m_bVmLoaded) && !m_pCurrentJob && !App().m_strTextEditor.empty());
}

std::span<const TxMsgMapEntry> CMainFrame::MachineModelCommands()
{
    using F = CMainFrame;
    // The table is static because the span returned refers to it. Handlers that take the command
    // id are entered as ranges, some of one id, and ids shared by a range must lie between its two
    // ends.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnFileOpenMachineModel>(ID_FILE_OPEN_MACHINE_MODEL),
        msgmap::OnUpdate<&F::OnUpdateFileOpenMachineModel>(ID_FILE_OPEN_MACHINE_MODEL),
        msgmap::OnCommand<&F::OnFileSaveMachineModel>(ID_FILE_SAVE_MACHINE_MODEL),
        msgmap::OnUpdate<&F::OnUpdateFileOpenMachineModel>(ID_FILE_SAVE_MACHINE_MODEL),
        msgmap::OnCommandRange<&F::OnVmPaneDialog>(ID_VM_MOVE_AXIS, ID_VM_MOVE_AXIS),
        msgmap::OnUpdate<&F::OnUpdateVmPaneDialog>(ID_VM_MOVE_AXIS),
        msgmap::OnCommandRange<&F::OnVmPaneDialog>(ID_VM_MCH_COORD, ID_VM_MCH_COORD),
        msgmap::OnUpdate<&F::OnUpdateVmPaneDialog>(ID_VM_MCH_COORD),
        msgmap::OnCommandRange<&F::OnVmPaneDialog>(ID_VM_COL_DETAIL, ID_VM_COL_DETAIL),
        msgmap::OnUpdate<&F::OnUpdateVmPaneDialog>(ID_VM_COL_DETAIL),
        msgmap::OnCommandRange<&F::OnVmPaneDialog>(ID_VM_BATCH_ADD, ID_VM_BATCH_ADD),
        msgmap::OnUpdate<&F::OnUpdateVmPaneDialog>(ID_VM_BATCH_ADD),
        msgmap::OnCommandRange<&F::OnVmPaneDialog>(ID_VM_SET_SPEC, ID_VM_SET_SPEC),
        msgmap::OnUpdate<&F::OnUpdateVmPaneDialog>(ID_VM_SET_SPEC),
        msgmap::OnCommandRange<&F::OnVmComponentCommand>(ID_VM_ADD_COMPONENT, ID_VM_DELETE_COMPONENT),
        msgmap::OnUpdateRange<&F::OnUpdateVmComponentCommand>(ID_VM_ADD_COMPONENT, ID_VM_DELETE_COMPONENT),
        msgmap::OnCommandRange<&F::OnVmJog>(ID_VM_JOG_ZERO, ID_VM_JOG_MINUS),
        msgmap::OnUpdateRange<&F::OnUpdateVmJog>(ID_VM_JOG_ZERO, ID_VM_JOG_MINUS),
        msgmap::OnCommand<&F::OnVmNextJogAxis>(ID_VM_JOG_AXIS),
        msgmap::OnCommandRange<&F::OnVmRenderSwitch>(ID_VM_RENDER_FIRST, ID_VM_RENDER_LAST),
        msgmap::OnUpdateRange<&F::OnUpdateVmRenderSwitch>(ID_VM_RENDER_FIRST, ID_VM_RENDER_LAST),
        msgmap::OnCommand<&F::OnVmReplay>(ID_VM_REPLAY),
        msgmap::OnUpdate<&F::OnUpdateVmReplay>(ID_VM_REPLAY),
        msgmap::OnCommand<&F::OnVmReplayRecord>(ID_VM_REPLAY_RECORD),
        msgmap::OnUpdate<&F::OnUpdateVmReplayRecord>(ID_VM_REPLAY_RECORD),
        msgmap::OnCommand<&F::OnVmUnload>(ID_VM_UNLOAD),
        msgmap::OnUpdate<&F::OnUpdateVmUnload>(ID_VM_UNLOAD),
        msgmap::OnCommand<&F::OnVmEditFile>(ID_VM_EDIT_FILE),
        msgmap::OnUpdate<&F::OnUpdateVmEditFile>(ID_VM_EDIT_FILE),
        msgmap::OnUpdate<&F::OnUpdateVmNextJogAxis>(ID_VM_JOG_AXIS),
    };
    return kCommands;
}
