// The frame's work-recorder commands: recording on and off (asking for the record folder the
// first time), loading and deleting the records the pane lists, opening the record folder,
// and the pane itself, read again after every command and every record the engine stores.
#include <filesystem>
#include "foundation/shell_status.h"
#include <system_error>

#include "app/app_strings.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "foundation/user_messages.h"
#include "gui_work_recorder.h"
#include "folder_dialog.h"
#include "string_table.h"
#include "plat_text.h"
#include "recorder/work_recorder_wnd.h"

namespace {

// (40063 asks about the tool data: the records have their own question)
constexpr UINT kTextAskDelete = 40012, kTextAskDeleteAll = 26005;
constexpr TxStringEntry kStrings[] = {{kTextAskDeleteAll, L"Delete every stored work record?"}};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);
constexpr int kPaneWidth = 240, kPaneHeight = 240;

bool isFolder(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(platToUtf8(path), error);
}

} // namespace

void CMainFrame::CreateWorkRecorderPane()
{
    m_pWorkRecorderPane = std::make_unique<CWorkRecorderWnd>();
    WorkRecorderServices& services = m_pWorkRecorderPane->m_services;
    services.busy = [this] { return !GuiIdle(); };
    services.showErrors = [this] { App().ShowErrorList(); };
    services.redrawViews = [this] { RedrawViews(); };
    services.refreshNcStatus = [this] { SendMessage(UM_SHOW_SOURCE_LINE, 1, 128); };
    if (!m_pWorkRecorderPane->Create(L"", this, ID_VIEW_WORK_RECORDER_PANE)) {
        m_pWorkRecorderPane.reset();
        return;
    }
    m_pWorkRecorderPane->SetClientSize(kPaneWidth, kPaneHeight);
    m_pWorkRecorderPane->ShowPane(FALSE);
    m_pWorkRecorderPane->LoadState(BarStateProfile().c_str());
    m_nWorkRecords = m_pWorkRecorderPane->RecordCount();
}

void CMainFrame::AddWorkRecorderDock(TxFrameLayout& layout)
{
    if (CWorkRecorderWnd* pane = m_pWorkRecorderPane.get()) {
        layout.listPanes.push_back(listDockOf(*pane, pane->List(), CWorkRecorderWnd::ToolBarCommands()));
        // the buttons are the frame's commands
        layout.listPanes.back().target = this;
        layout.listPanes.back().paneId = ID_VIEW_WORK_RECORDER_PANE;
        layout.listPanes.back().area = TxDockArea::Right;
    }
}

void CMainFrame::UpdateWorkRecorderPane()
{
    m_strWorkRecorderDir = guiGetWorkRecorderDataPath();
    m_nWorkRecords = m_pWorkRecorderPane ? m_pWorkRecorderPane->UpdateList() : 0;
}

LRESULT CMainFrame::OnWorkRecorderStored(WPARAM, LPARAM)
{
    UpdateWorkRecorderPane();
    return 0;
}

bool CMainFrame::WorkRecorderCommandsIdle() const
{
    const CTxshellApp& app = App();
    return app.UiBusyFlags <= 0xFFFF && app.UiViewFlags <= 0xFFFF && !app.m_dwBatchMode;
}

void CMainFrame::OnWorkRecorder()
{
    if (!WorkRecorderCommandsIdle())
        return;
    if (m_pWorkRecorderPane)
        m_pWorkRecorderPane->ShowPane(TRUE);
    if (m_bWorkRecorder) {
        guiDisableWorkRecorder();
        m_bWorkRecorder = FALSE;
        UpdateWorkRecorderPane();
        return;
    }
    std::wstring folder = guiGetWorkRecorderDataPath();
    if (!folder.empty() && !isFolder(folder))
        folder.clear(); // a folder removed since is asked for again
    if (folder.empty()) {
        const std::wstring start = isFolder(App().m_strProjectFolder) ? App().m_strProjectFolder : std::wstring();
        CTxFolderDialog chooser(this, IDS_RECORDER_FOLDER, start, BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
        if (chooser.DoModal() != IDOK || chooser.m_strFolder.empty())
            return;
        folder = chooser.m_strFolder;
        guiSetWorkRecorderDataPath(folder);
        if (!isFolder(folder)) {
            UpdateWorkRecorderPane();
            return;
        }
    }
    guiEnableWorkRecorder();
    m_bWorkRecorder = TRUE;
    UpdateWorkRecorderPane();
}

void CMainFrame::OnUpdateWorkRecorder(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_bWorkRecorder ? 1 : 0);
    cmdUI->Enable(WorkRecorderCommandsIdle());
}

int CMainFrame::SelectedWorkRecord() const
{
    if (!m_pWorkRecorderPane)
        return kShellNoIndex;
    const int row = m_pWorkRecorderPane->List().GetSelectedItem();
    return row >= 0 && row < m_pWorkRecorderPane->RecordCount() ? row : kShellNoIndex;
}

void CMainFrame::OnWorkRecorderRestore()
{
    if (!WorkRecorderCommandsIdle() || !m_pWorkRecorderPane)
        return;
    if (const int row = SelectedWorkRecord(); row >= 0)
        m_pWorkRecorderPane->LoadRecord(row, kWorkRecordLoadByCommand);
    UpdateWorkRecorderPane();
}

void CMainFrame::OnWorkRecorderDelete()
{
    if (!WorkRecorderCommandsIdle())
        return;
    if (AfxMessageBox(kTextAskDelete, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (const int row = SelectedWorkRecord(); row >= 0)
        guiWorkRecorderDeleteRecord(row);
    UpdateWorkRecorderPane();
}

void CMainFrame::OnWorkRecorderDeleteAll()
{
    if (!WorkRecorderCommandsIdle())
        return;
    if (AfxMessageBox(kTextAskDeleteAll, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    guiWorkRecorderDeleteRecord(-1);
    UpdateWorkRecorderPane();
}

void CMainFrame::OnUpdateWorkRecords(CCmdUI* cmdUI) { cmdUI->Enable(WorkRecorderCommandsIdle() && m_nWorkRecords > 0); }

void CMainFrame::OnWorkRecorderFolder()
{
    const std::wstring folder = guiGetWorkRecorderDataPath();
    if (!folder.empty())
        ShellOpenFile(folder.c_str());
}

void CMainFrame::OnUpdateWorkRecorderFolder(CCmdUI* cmdUI)
{
    cmdUI->Enable(WorkRecorderCommandsIdle() && !m_strWorkRecorderDir.empty());
}

std::span<const TxMsgMapEntry> CMainFrame::WorkRecorderCommands()
{
    using F = CMainFrame;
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
