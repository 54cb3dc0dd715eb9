// The work recorder's commands and pane: a record folder removed since it was chosen is
// asked for again; the pane is read again after every command and every stored record.
#include "setupcmds/work_recorder_commands.h"

#include <filesystem>
#include "foundation/shell_status.h"
#include <system_error>

#include "app/app_strings.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "foundation/user_messages.h"
#include "gui_work_recorder.h"
#include "folder_dialog.h"
#include "ncpanes/nc_stat_manager.h"
#include "string_table.h"
#include "plat_text.h"
#include "recorder/work_recorder_wnd.h"

namespace {

// (40063 asks about the tool data: the records have their own question)
constexpr UINT kTextAskDelete = 40012, kTextAskDeleteAll = 26005;
#include "setupcmds/work_recorder_commands.txres.inc"
constexpr int kPaneWidth = 240, kPaneHeight = 240;

// The error_code overload makes a path that is missing or can't be examined answer false instead
// of throwing. An empty path is refused before the file system is asked.
bool isFolder(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(platToUtf8(path), error);
}

} // namespace

CWorkRecorderCommands::CWorkRecorderCommands(TxFrameCore& core) : TxFrameCommandGroup(core) {}

// Defaulted here and not in the header, where CWorkRecorderWnd is only declared: the unique_ptr
// needs the complete type to delete the pane.
CWorkRecorderCommands::~CWorkRecorderCommands() = default;

void CWorkRecorderCommands::CreatePanes()
{
    m_pWorkRecorderPane = std::make_unique<CWorkRecorderWnd>();
    // The services are filled in before Create, so they are in place for whatever the pane does
    // while it is being created. The lambdas hold this, which stays valid because this object owns
    // the pane.
    WorkRecorderServices& services = m_pWorkRecorderPane->m_services;
    services.busy = [this] { return !m_core.GuiIdle(); };
    services.showErrors = [this] { App().ShowErrorList(); };
    services.redrawViews = [this] { m_core.RedrawViews(); };
    // the NC pane goes to the block the loaded record was taken at
    services.refreshNcStatus = [this] { m_core.FrameWindow().SendMessage(UM_SHOW_SOURCE_LINE, 1, kNcSourceWorkRecord); };
    // After a failed Create the pointer goes back to null, and that is how the other methods know
    // there is no pane: AddDocks adds nothing, PaneOfCommand answers null and UpdatePane counts 0
    // records.
    if (!m_pWorkRecorderPane->Create(L"", &m_core.FrameWindow(), ID_VIEW_WORK_RECORDER_PANE)) {
        m_pWorkRecorderPane.reset();
        return;
    }
    // Size and hidden state are defaults. LoadState comes after them so that they don't overwrite
    // what it restores.
    m_pWorkRecorderPane->SetClientSize(kPaneWidth, kPaneHeight);
    m_pWorkRecorderPane->ShowPane(FALSE);
    m_pWorkRecorderPane->LoadState(m_core.BarStateProfile().c_str());
    m_nWorkRecords = m_pWorkRecorderPane->RecordCount();
}

void CWorkRecorderCommands::AddDocks(TxFrameLayout& layout)
{
    if (CWorkRecorderWnd* pane = m_pWorkRecorderPane.get()) {
        // Must run after CreatePanes, since the dock is built from the live pane and its list. The
        // lines below complete the entry just pushed, through back().
        layout.listPanes.push_back(listDockOf(*pane, pane->List(), CWorkRecorderWnd::ToolBarCommands()));
        // the buttons are the frame's commands
        layout.listPanes.back().target = &m_core.FrameWindow();
        layout.listPanes.back().paneId = ID_VIEW_WORK_RECORDER_PANE;
        layout.listPanes.back().area = TxDockArea::Right;
    }
}

CTxDockablePane* CWorkRecorderCommands::PaneOfCommand(UINT id) const
{
    // Null for any other id, and also for this id when the pane could not be created.
    return id == ID_VIEW_WORK_RECORDER_PANE ? m_pWorkRecorderPane.get() : nullptr;
}

// Refreshes the cached folder and count that the OnUpdate handlers test, so a command that changes
// records or folder has to end here or its menu items go stale. Without a pane the count is 0,
// which disables loading and deleting.
void CWorkRecorderCommands::UpdatePane()
{
    m_strWorkRecorderDir = guiGetWorkRecorderDataPath();
    m_nWorkRecords = m_pWorkRecorderPane ? m_pWorkRecorderPane->UpdateList() : 0;
}

// Neither parameter is used: the whole list is read again whatever was stored.
LRESULT CWorkRecorderCommands::OnWorkRecorderStored(WPARAM, LPARAM)
{
    UpdatePane();
    return 0;
}

void CWorkRecorderCommands::BeforeRun()
{
    // a recorder that starts a new record for this run shows it in its list
    if (m_bWorkRecorder && guiWorkRecorderExecInit())
        UpdatePane();
}

// Only values above the low 16 bits count as busy: 0x8000 still passes, 0x10000 does not. Batch
// mode also blocks the commands. This is a different test from the GuiIdle one given to the pane
// as services.busy.
bool CWorkRecorderCommands::WorkRecorderCommandsIdle() const
{
    const CTxshellApp& app = App();
    return app.UiBusyFlags <= 0xFFFF && app.UiViewFlags <= 0xFFFF && !app.m_dwBatchMode;
}

// A toggle: it switches recording off if it is on, otherwise finds a usable folder and switches it
// on. m_bWorkRecorder changes only next to the matching engine call, so the check mark follows
// what the engine was told.
void CWorkRecorderCommands::OnWorkRecorder()
{
    if (!WorkRecorderCommandsIdle())
        return;
    if (m_pWorkRecorderPane)
        m_pWorkRecorderPane->ShowPane(TRUE);
    if (m_bWorkRecorder) {
        guiDisableWorkRecorder();
        m_bWorkRecorder = FALSE;
        UpdatePane();
        return;
    }
    std::wstring folder = guiGetWorkRecorderDataPath();
    if (!folder.empty() && !isFolder(folder))
        folder.clear(); // a folder removed since is asked for again
    if (folder.empty()) {
        // The dialog opens at the project folder if that still exists, otherwise with no start
        // folder.
        const std::wstring start = isFolder(App().m_strProjectFolder) ? App().m_strProjectFolder : std::wstring();
        CTxFolderDialog chooser(&m_core.FrameWindow(), IDS_RECORDER_FOLDER, start, BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
        // Cancelling leaves recording off and the stored record path as it was.
        if (chooser.DoModal() != IDOK || chooser.m_strFolder.empty())
            return;
        folder = chooser.m_strFolder;
        guiSetWorkRecorderDataPath(folder);
        // The path has already been handed to the engine here, so the pane and the cached folder
        // are refreshed even though recording stays off.
        if (!isFolder(folder)) {
            UpdatePane();
            return;
        }
    }
    guiEnableWorkRecorder();
    m_bWorkRecorder = TRUE;
    UpdatePane();
}

void CWorkRecorderCommands::OnUpdateWorkRecorder(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_bWorkRecorder ? 1 : 0);
    cmdUI->Enable(WorkRecorderCommandsIdle());
}

int CWorkRecorderCommands::SelectedWorkRecord() const
{
    if (!m_pWorkRecorderPane)
        return kShellNoIndex;
    // A list row is used directly as the record's index, so the row must also lie below
    // RecordCount. Callers test the result with row >= 0.
    const int row = m_pWorkRecorderPane->List().GetSelectedItem();
    return row >= 0 && row < m_pWorkRecorderPane->RecordCount() ? row : kShellNoIndex;
}

void CWorkRecorderCommands::OnWorkRecorderRestore()
{
    if (!WorkRecorderCommandsIdle() || !m_pWorkRecorderPane)
        return;
    if (const int row = SelectedWorkRecord(); row >= 0)
        m_pWorkRecorderPane->LoadRecord(row, kWorkRecordLoadByCommand);
    UpdatePane();
}

void CWorkRecorderCommands::OnWorkRecorderDelete()
{
    if (!WorkRecorderCommandsIdle())
        return;
    // No is the default button, so pressing Enter by habit deletes nothing. The row is read only
    // after the answer, as the selection stands then.
    if (AfxMessageBox(kTextAskDelete, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The row >= 0 test matters: a negative index must not reach this call, because
    // OnWorkRecorderDeleteAll passes -1 to it to remove every record.
    if (const int row = SelectedWorkRecord(); row >= 0)
        guiWorkRecorderDeleteRecord(row);
    UpdatePane();
}

void CWorkRecorderCommands::OnWorkRecorderDeleteAll()
{
    if (!WorkRecorderCommandsIdle())
        return;
    if (AfxMessageBox(kTextAskDeleteAll, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    guiWorkRecorderDeleteRecord(-1);
    UpdatePane();
}

// Shared by load, delete and delete all. It looks at the cached count, not at the selection, so
// with records but no selected row the commands stay enabled and the first two just refresh the
// pane.
void CWorkRecorderCommands::OnUpdateWorkRecords(CCmdUI* cmdUI) { cmdUI->Enable(WorkRecorderCommandsIdle() && m_nWorkRecords > 0); }

void CWorkRecorderCommands::OnWorkRecorderFolder()
{
    // Asks the engine for the current path and does not rely on the cached m_strWorkRecorderDir,
    // which only decides whether the command is enabled.
    const std::wstring folder = guiGetWorkRecorderDataPath();
    if (!folder.empty())
        ShellOpenFile(folder.c_str());
}

void CWorkRecorderCommands::OnUpdateWorkRecorderFolder(CCmdUI* cmdUI)
{
    cmdUI->Enable(WorkRecorderCommandsIdle() && !m_strWorkRecorderDir.empty());
}

std::span<const TxMsgMapEntry> CWorkRecorderCommands::Commands()
{
    using F = CWorkRecorderCommands;
    // Static because the returned span only points at the array; a plain local one would be gone
    // when the caller reads it.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnWorkRecorder>(ID_WORK_RECORDER),
        msgmap::OnUpdate<&F::OnUpdateWorkRecorder>(ID_WORK_RECORDER),
        msgmap::OnCommand<&F::OnWorkRecorderRestore>(ID_WORK_RECORDER_RESTORE),
        msgmap::OnUpdate<&F::OnUpdateWorkRecords>(ID_WORK_RECORDER_RESTORE),
        msgmap::OnCommand<&F::OnWorkRecorderDelete>(ID_WORK_RECORDER_DELETE),
        msgmap::OnUpdate<&F::OnUpdateWorkRecords>(ID_WORK_RECORDER_DELETE),
        msgmap::OnCommand<&F::OnWorkRecorderDeleteAll>(ID_WORK_RECORDER_DELETE_ALL),
        msgmap::OnUpdate<&F::OnUpdateWorkRecords>(ID_WORK_RECORDER_DELETE_ALL),
        msgmap::OnCommand<&F::OnWorkRecorderFolder>(ID_WORK_RECORDER_FOLDER),
        msgmap::OnUpdate<&F::OnUpdateWorkRecorderFolder>(ID_WORK_RECORDER_FOLDER),
        msgmap::OnMessage<&F::OnWorkRecorderStored>(WM_ENGINE_RECORDER_SETUP),
    };
    return kCommands;
}
