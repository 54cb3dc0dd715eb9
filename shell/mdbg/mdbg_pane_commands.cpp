// The macro debugger's panes: made with the window, docked below the views, shown from the
// View menu and the panes button, told when a program was loaded, reset or stopped, and
// their layout (column pairs and watch expressions) kept per controller dialect in the
// per-user layout file.
#include "mdbg/mdbg_pane_commands.h"

#include "foundation/busy_flags.h"
#include "app/main_frame.h"
#include "mdbg/mdbg_panes.h"
#include "mdbg/mdbg_recorder.h"
#include "app/txshell_app.h"
#include "foundation/user_messages.h"
#include "nc_data.h"
#include "panes/mdbg_file.h"

namespace {

// The client size each pane starts with.
constexpr int kPaneWidth = 300, kPaneHeight = 240;

// The saved state is loaded last, after the default size and the hidden state, so that these do
// not overwrite what it restores.
void placePane(CTxDockablePane& pane, const std::wstring& profile)
{
    pane.SetClientSize(kPaneWidth, kPaneHeight);
    pane.ShowPane(FALSE);
    pane.LoadState(profile.c_str());
}

} // namespace

CMdbgPaneCommands::CMdbgPaneCommands(TxFrameCore& core) : TxFrameCommandGroup(core) {}

// Defaulted here, where the pane and recorder headers are included, so that the owning pointers
// delete complete types.
CMdbgPaneCommands::~CMdbgPaneCommands() = default;

// The recorder is a modeless window, so it has to be closed explicitly before the windows go; the
// object itself stays owned by the member.
void CMdbgPaneCommands::LastWindowsClosing()
{
    if (m_pMdbgRecorder)
        AfxGetBackend().CloseModeless(*m_pMdbgRecorder);
}

// Each pane is built in a local pointer and moved to its member only when Create succeeds. A pane
// that failed is destroyed at once and its member stays empty, which is why the other methods test
// for null.
void CMdbgPaneCommands::CreateLatePanes()
{
    CWnd* frame = &m_core.FrameWindow();
    const std::wstring profile = m_core.BarStateProfile();
    auto stack = std::make_unique<CMdbgWnd>();
    if (stack->Create(L"", frame, ID_VIEW_MDBG_STACK_PANE, CTxDockablePane::kSplitTwo)) {
        placePane(*stack, profile);
        m_wndMdbg = std::move(stack);
    }
    auto local = std::make_unique<CMdbgLocalWnd>();
    if (local->Create(L"", frame, ID_VIEW_MDBG_LOCAL_PANE, 0)) {
        placePane(*local, profile);
        m_wndMdbgLocal = std::move(local);
    }
    // The kind counts from 1 but the command ids and slots from 0: kind 2 gets the second id of
    // the range and slot 1.
    for (int kind = 1; kind <= 2; ++kind) {
        auto pane = std::make_unique<CMdbgVarWnd>();
        if (pane->Create(L"", frame, ID_VIEW_MDBG_VAR_PANE_FIRST + static_cast<UINT>(kind - 1), kind)) {
            placePane(*pane, profile);
            m_wndMdbgVar[kind - 1] = std::move(pane);
        }
    }
    // Only panes that were created are added, so the watch list needs no null tests, but it can
    // hold fewer than two.
    for (int index = 0; index < 2; ++index) {
        auto pane = std::make_unique<CMdbgWatchWnd>();
        if (pane->Create(L"", frame, ID_VIEW_MDBG_WATCH_PANE_FIRST + static_cast<UINT>(index), index)) {
            placePane(*pane, profile);
            m_arrMdbgWatch.push_back(std::move(pane));
        }
    }
}

// Gathers the panes that exist, in a fixed order, so that callers can treat them alike. The stack
// pane is not among them and each caller handles it separately. The pointers do not own the panes.
std::vector<CMdbgBasePane*> CMdbgPaneCommands::MdbgBasePanes() const
{
    std::vector<CMdbgBasePane*> panes;
    if (m_wndMdbgLocal)
        panes.push_back(m_wndMdbgLocal.get());
    for (const auto& pane : m_wndMdbgVar)
        if (pane)
            panes.push_back(pane.get());
    for (const auto& pane : m_arrMdbgWatch)
        panes.push_back(pane.get());
    return panes;
}

// Gives null both for an id that is no debugger pane and for a pane that was not created.
CTxDockablePane* CMdbgPaneCommands::PaneOfCommand(UINT id) const
{
    if (id == ID_VIEW_MDBG_STACK_PANE)
        return m_wndMdbg.get();
    if (id == ID_VIEW_MDBG_LOCAL_PANE)
        return m_wndMdbgLocal.get();
    if (id >= ID_VIEW_MDBG_VAR_PANE_FIRST && id <= ID_VIEW_MDBG_VAR_PANE_LAST)
        return m_wndMdbgVar[id - ID_VIEW_MDBG_VAR_PANE_FIRST].get();
    if (id >= ID_VIEW_MDBG_WATCH_PANE_FIRST && id <= ID_VIEW_MDBG_WATCH_PANE_LAST) {
        const size_t index = id - ID_VIEW_MDBG_WATCH_PANE_FIRST;
        // The id range may reach past the panes that exist: with one watch pane, the second id
        // gives index 1, which is not below the size 1, and so null.
        return index < m_arrMdbgWatch.size() ? m_arrMdbgWatch[index].get() : nullptr;
    }
    return nullptr;
}

// Each entry is pushed first and then completed through back(), so nothing else may be pushed in
// between. The stack pane alone has a second list.
void CMdbgPaneCommands::AddLateDocks(TxFrameLayout& layout)
{
    if (CMdbgWnd* stack = m_wndMdbg.get()) {
        layout.listPanes.push_back(listDockOf(*stack, stack->m_wndStackList, stack->ToolBarCommands()));
        layout.listPanes.back().list2 = &stack->m_wndVarList;
        layout.listPanes.back().paneId = ID_VIEW_MDBG_STACK_PANE;
    }
    for (CMdbgBasePane* pane : MdbgBasePanes()) {
        layout.listPanes.push_back(listDockOf(*pane, pane->List(), pane->ToolBarCommands()));
        layout.listPanes.back().paneId = pane->GetDlgCtrlID();
        if (const CTxDockableToolBarMenuButton* columns = pane->ColumnsButton())
            layout.listPanes.back().menuButtons.push_back(columns);
        // Only the variable panes have a filter combo; the cast gives null for the others.
        if (auto* variables = DynamicDownCast<CMdbgVarWnd>(pane))
            layout.listPanes.back().combos.push_back(variables->FilterCombo());
    }
}

// Shows the pane chosen last, which OnMdbgPaneCommand remembers. Like that command, it is ignored
// during a one-block run.
void CMdbgPaneCommands::OnMdbgPanesButton()
{
    if (!(App().UiBusyFlags & kBusyOneBlock))
        m_core.ShowPaneOfCommand(m_core.MdbgPanesChoice());
}

void CMdbgPaneCommands::OnMdbgPaneCommand(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_core.MdbgPanesChoice() = id;
    m_core.ShowPaneOfCommand(id);
    // a hidden pane was not kept up to date: it reads the engine now that it shows
    UpdateMacroDebuggerPanes();
}

// The flag is kept here and copied into every pane. The watch panes' copy also decides whether
// StoreMacroDebuggerLayout touches them, so it must be set before a layout is loaded.
void CMdbgPaneCommands::SetMdbgPanesLoaded(bool loaded)
{
    m_bPanesLoaded = loaded;
    if (m_wndMdbg)
        m_wndMdbg->m_bLoaded = loaded;
    for (CMdbgBasePane* pane : MdbgBasePanes())
        pane->m_bLoaded = loaded;
}

void CMdbgPaneCommands::PanesEnabled(bool enabled)
{
    if (m_wndMdbg)
        m_wndMdbg->SetPaneEnabled(enabled);
    for (CMdbgBasePane* pane : MdbgBasePanes())
        pane->SetPaneEnabled(enabled);
}

// Only the panes on the screen read the engine: a stop's message may be handled while the
// run has gone on, and a hidden pane has nothing to show.
void CMdbgPaneCommands::UpdateMacroDebuggerPanes()
{
    if (m_wndMdbg && m_wndMdbg->IsVisible())
        m_wndMdbg->UpdateContents();
    for (CMdbgBasePane* pane : MdbgBasePanes())
        if (pane->IsVisible())
            pane->UpdateContents();
}

// Unlike the update and the refresh, this reaches hidden panes too, so that none keeps the
// contents of an earlier program.
void CMdbgPaneCommands::ResetMacroDebuggerPanes()
{
    if (m_wndMdbg)
        m_wndMdbg->ResetContents();
    for (CMdbgBasePane* pane : MdbgBasePanes())
        pane->ResetContents();
}

// Each refresh copies under the engine lock, which a continuous run hands over between
// blocks: only the panes on the screen take that copy (a pane copies again when it is shown).
void CMdbgPaneCommands::RefreshMacroDebuggerPanes()
{
    if (m_wndMdbg && m_wndMdbg->IsVisible())
        m_wndMdbg->Refresh();
    for (CMdbgBasePane* pane : MdbgBasePanes())
        if (pane->IsVisible())
            pane->Refresh();
}

// The order matters: the loaded flag comes first because the layout skips watch panes without it,
// and the macro id is fetched before the layout because it selects the file. Without a program the
// watch expressions are not read yet, and m_bLayoutWaits notes that NcProgramsOpened has to catch
// up.
void CMdbgPaneCommands::ProjectLoaded()
{
    if (App().m_dwBatchMode)
        return;
    // the panes show data while channel 1 has a program
    SetMdbgPanesLoaded(!CNcDataManager::GetInstance().IsEmpty(0));
    ResetMacroDebuggerPanes();
    UpdateMacroDebuggerPanes();
    m_nMacroId = guiGetMacroID();
    StoreMacroDebuggerLayout(1);
    m_bLayoutWaits = !m_bPanesLoaded;
}

void CMdbgPaneCommands::NcProgramsOpened(int channel)
{
    if (App().m_dwBatchMode)
        return;
    // Channels count from 0 here. This runs only on the change from no program to a program in the
    // first channel; later openings just update the visible panes.
    if (channel == 0 && !m_bPanesLoaded && !CNcDataManager::GetInstance().IsEmpty(0)) {
        // the machine came first: its panes come alive with the program, in its layout
        SetMdbgPanesLoaded(true);
        ResetMacroDebuggerPanes();
        if (m_bLayoutWaits)
            StoreMacroDebuggerLayout(1);
        m_bLayoutWaits = false;
    }
    UpdateMacroDebuggerPanes();
}

LRESULT CMdbgPaneCommands::OnMacroVarsChanged(WPARAM, LPARAM)
{
    MSG later;
    // Takes the further messages of this kind out of the queue, so a burst leads to one refresh:
    // with five waiting, the first is handled and the other four are dropped. Nothing is lost, as
    // the refresh reads the current values and the messages' parameters are not used.
    while (PeekMessageW(&later, m_core.FrameWindow().m_hWnd, WM_ENGINE_MACRO_VARS, WM_ENGINE_MACRO_VARS, PM_REMOVE)) {
    }
    RefreshMacroDebuggerPanes();
    return 0;
}

LRESULT CMdbgPaneCommands::OnMdbgWatchAdded(WPARAM index, LPARAM)
{
    // The index is unsigned, so this one comparison also rejects a negative value passed by the
    // sender.
    if (index < m_arrMdbgWatch.size())
        m_arrMdbgWatch[index]->ReloadItems();
    return 0;
}

void CMdbgPaneCommands::OnMdbgRecorder()
{
    // A recorder that is still going is brought to the front instead of being replaced. One that
    // has ended is closed first, because assigning the new one destroys the old object.
    if (m_pMdbgRecorder && !m_pMdbgRecorder->IsEnded()) {
        AfxGetBackend().RaiseModeless(*m_pMdbgRecorder);
        return;
    }
    if (m_pMdbgRecorder)
        AfxGetBackend().CloseModeless(*m_pMdbgRecorder);
    m_pMdbgRecorder = std::make_unique<CMdbgRecorder>(&m_core.FrameWindow(), App().m_szUserDataDir);
    AfxGetBackend().ShowModeless(*m_pMdbgRecorder);
}

// An ended recorder may still be held by the member, but callers get null for it.
CMdbgRecorder* CMdbgPaneCommands::MdbgRecorder() const
{
    return m_pMdbgRecorder && !m_pMdbgRecorder->IsEnded() ? m_pMdbgRecorder.get() : nullptr;
}

LRESULT CMdbgPaneCommands::OnRecorderBreakBlock(WPARAM, LPARAM block)
{
    // Breakpoints from the recorder go to the first channel, whose index is 0.
    CNcDataManager::GetInstance().SetBreakPointIBN(0, static_cast<long>(block));
    return 0;
}

// Has to be called while the machine still counts as loaded and the macro id is still its own, or
// the layout would not be saved under that machine's dialect.
void CMdbgPaneCommands::MachineLeaving()
{
    StoreMacroDebuggerLayout(0);
    m_bLayoutWaits = false; // the layout waiting belongs to the machine going
}

void CMdbgPaneCommands::RunStateShown() { UpdateMacroDebuggerPanes(); }

CMdbgWatchWnd* CMdbgPaneCommands::MdbgWatchPane(size_t index) const
{
    return index < m_arrMdbgWatch.size() ? m_arrMdbgWatch[index].get() : nullptr;
}

// Moves the layout between the panes and the file of the current macro id: 0 writes, any other
// value reads. Nothing happens without a machine, with the id still 0, or in batch mode.
void CMdbgPaneCommands::StoreMacroDebuggerLayout(int load)
{
    if (!m_core.MachineLoaded() || m_nMacroId == 0 || App().m_dwBatchMode)
        return;
    CMdbgFile file(App().m_szUserDataDir, m_nMacroId);
    if (!file.Loaded())
        return; // a damaged file is neither read nor written
    if (m_wndMdbgLocal)
        m_wndMdbgLocal->ExchangeColumns(file, 0, load != 0);
    for (const auto& pane : m_wndMdbgVar)
        if (pane)
            pane->ExchangeLayout(file, load != 0);
    for (const auto& pane : m_arrMdbgWatch) {
        // When saving, this keeps the stored expressions of a pane that never received them from
        // being overwritten with an empty list. When loading, the pane gets them later, once a
        // program is there.
        if (!pane->m_bLoaded)
            continue;
        // Each watch pane has its own entry in the file, offset by its pane id.
        const int type = CMdbgFile::kWatchFirst + pane->m_nPaneId;
        if (load) {
            int columns = 0;
            CStringArray entries;
            if (file.MdbgLoadListColumns(type, columns, &entries))
                for (const std::wstring& entry : entries)
                    pane->AddExpression(entry);
        } else {
            const CStringArray entries = pane->Expressions();
            file.MdbgSaveListColumns(type, pane->m_nColumnGroups, &entries);
        }
    }
}

std::span<const TxMsgMapEntry> CMdbgPaneCommands::Commands()
{
    using F = CMdbgPaneCommands;
    // The stack and local panes are entered as ranges of a single id, because their shared handler
    // needs the command id to tell which pane is meant.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommandRange<&F::OnMdbgPaneCommand>(ID_VIEW_MDBG_STACK_PANE, ID_VIEW_MDBG_STACK_PANE),
        msgmap::OnCommandRange<&F::OnMdbgPaneCommand>(ID_VIEW_MDBG_LOCAL_PANE, ID_VIEW_MDBG_LOCAL_PANE),
        msgmap::OnCommandRange<&F::OnMdbgPaneCommand>(ID_VIEW_MDBG_VAR_PANE_FIRST, ID_VIEW_MDBG_VAR_PANE_LAST),
        msgmap::OnCommandRange<&F::OnMdbgPaneCommand>(ID_VIEW_MDBG_WATCH_PANE_FIRST, ID_VIEW_MDBG_WATCH_PANE_LAST),
        msgmap::OnCommand<&F::OnMdbgPanesButton>(ID_MDBG_PANES_BUTTON),
        msgmap::OnMessage<&F::OnMacroVarsChanged>(WM_ENGINE_MACRO_VARS),
        msgmap::OnMessage<&F::OnMdbgWatchAdded>(UM_MDBG_WATCH_ADDED),
        msgmap::OnCommand<&F::OnMdbgRecorder>(ID_MDBG_RECORDER),
        msgmap::OnMessage<&F::OnRecorderBreakBlock>(UM_RECORDER_BREAK_BLOCK),
    };
    return kCommands;
}
