// The main frame's tool setting command: the dialog with the frame's services behind it,
// the tool file commands through the frame's own file dialogs.
#include "app/main_frame.h"

#include "app/app_strings.h"
#include "settings/env_file.h"
#include "filedlg/shape_file_dialog.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "app/work_jobs.h"
#include "foundation/shell_status.h"
#include "foundation/user_messages.h"
#include "gui_tools.h"
#include "string_table.h"
#include "tooldlg/lib_tool_dlg.h"
#include "tooldlg/tool_setting_dlg.h"
#include "tooldlg/tools_wnd.h"

namespace {

// Connects the tool pane, the tool setting dialog and the library dialog to the frame through one
// shared table of callbacks, m_toolServices. CreateToolPane fills that table, so it has to run
// before either dialog is opened with it. Mounting a tool or attachment goes through a message to
// the frame, whose handler sets it in the engine, shows the error list and redraws. The setting
// and library commands do nothing while document commands are busy or a job is held.
constexpr int kKindTools = 3, kSlotTools = 3, kKindDxf = 12, kNoDefaultSlot = -1;
constexpr long kFirstLibraryKind = 18; // the file kinds of the tool, holder and attachment libraries follow it
constexpr UINT kToolPaneId = 33130, kTextToolPane = 33130;
#include "setupcmds/main_frame_tools.txres.inc"

// The option is stored negated: on = true writes toolNotCont = 0, which the continuousInput
// callback reads back as true. The tools option group is saved at once, without waiting for a
// dialog to close.
void writeContinuousInput(bool on)
{
    Options().toolNotCont = on ? 0 : 1;
    CEnvFile().SaveGroup([](CEnvGroupWriter& writer) { TxWriteOptionGroup(writer, TxOptionGroup::Tools, 0, Options()); });
}

} // namespace

// The callbacks capture the frame itself, so they must not be called after it is gone. They are
// set before the pane is created because Create receives the table.
void CMainFrame::CreateToolPane()
{
    m_toolServices.showErrors = [this] { ShowEngineErrors(); };
    m_toolServices.toolsChanged = [this] { m_nToolDataModified = 1; };
    m_toolServices.attachmentsChanged = [this] { SetIdxModified(); };
    m_toolServices.continuousInput = [] { return Options().toolNotCont == 0; };
    m_toolServices.setContinuousInput = writeContinuousInput;
    m_toolServices.openToolFile = [this](long channel, bool add) {
        // Only a load that replaces the tools asks about saving first; adding skips the question.
        // Cancel here gives the caller kShellNoIndex, just as a cancelled file dialog does.
        if (!add && QuerySaveTolFile(channel) == IDCANCEL)
            return static_cast<long>(kShellNoIndex);
        CTxFileDialog dialog(TRUE, this, kKindTools, static_cast<int>(channel), FALSE, kSlotTools);
        dialog.LoadInitialFolder();
        if (dialog.DoModal() != IDOK)
            return static_cast<long>(kShellNoIndex);
        OpenToolFile(dialog.m_nSelection, dialog.GetPathName(), add);
        // The caller gets the dialog's selection, which may differ from the channel it asked for.
        return static_cast<long>(dialog.m_nSelection);
    };
    m_toolServices.saveToolFile = [this](long channel) { return SaveToolFileThroughDialog(channel); };
    m_toolServices.libraryFile = [this](long kind) {
        // Library kinds count from 0, so kind 2 becomes file kind 20; saveLibraryPath adds the
        // same base, and the two must stay in step.
        return txProjectLoadFile(kFirstLibraryKind + kind, 0, App().m_strProjectFolder);
    };
    m_toolServices.saveLibraryPath = [this](long kind) {
        CTxFileDialog dialog(FALSE, this, static_cast<int>(kFirstLibraryKind + kind), 0, FALSE, 0);
        dialog.LoadInitialFolder();
        return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::wstring();
    };
    m_toolServices.openDxfFile = [this] {
        CTxFileDialog dialog(TRUE, this, kKindDxf, 0, FALSE, kNoDefaultSlot);
        dialog.LoadInitialFolder();
        return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::wstring();
    };
    m_toolServices.openFilePath = [this](long fileKind) {
        CTxFileDialog dialog(TRUE, this, static_cast<int>(fileKind), 0, FALSE, kNoDefaultSlot);
        dialog.LoadInitialFolder();
        return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::wstring();
    };
    m_toolServices.rebuildAttachmentPreview = [](CWnd* parent, const tagGUIPackParams& block) {
        return TxRebuildAttachmentWithProgress(parent, block);
    };
    m_toolServices.chooseShapeFile = [this](CWnd* parent, long fileKind, const std::wstring& path) {
        return TxChooseAttachmentShapeFile(parent ? parent : this, static_cast<int>(fileKind), path);
    };
    m_toolServices.edition = [this] { return App().m_dwEdition; };
    m_toolServices.busy = [this] { return DocumentCommandsBusy(); };
    m_toolServices.mountAllowed = [this] { return m_bMachineLoaded != FALSE; };
    // SendMessage returns only after OnManualTool has run, so the mount has been carried out when
    // the callback ends.
    m_toolServices.mountTool = [this](long channel, long number) { SendMessage(UM_MANUAL_TOOL, channel, number); };
    m_pToolsPane = std::make_unique<CToolsWnd>();
    if (!m_pToolsPane->Create(TxshellString(kTextToolPane).c_str(), this, kToolPaneId, m_toolServices))
        m_pToolsPane.reset();
}

void CMainFrame::AddToolPaneDock(TxFrameLayout& layout)
{
    if (m_pToolsPane) {
        layout.listPanes.push_back(listDockOf(*m_pToolsPane, m_pToolsPane->List(), CToolsWnd::ToolBarCommands()));
        layout.listPanes.back().paneId = ID_VIEW_TOOL_PANE;
    }
}

void CMainFrame::RebuildToolPane(long channel)
{
    if (m_pToolsPane && m_pToolsPane->IsCreated())
        m_pToolsPane->RebuildTree(channel);
}

void CMainFrame::OnToolSetting()
{
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    CToolSetting dialog(this, m_toolServices);
    dialog.DoModal();
    // Runs whichever way the dialog was closed, since its result is not examined.
    RebuildToolPane(-1);
    // tools swapped or renumbered in the dialog: each station takes its number's tool again
    for (long unit = 0; unit < guiGetTUDCnt(); ++unit) {
        if (guiInitStationVm(unit, 0) != 0)
            ShowEngineErrors();
        guiTool_CheckStation(unit);
    }
    // Attachment 0 is a valid choice but tool 0 is not, hence >= 0 here and > 0 below; the two
    // handlers repeat these tests. Both mounts come after the station loop, so they act on
    // stations already checked against the edited tools.
    if (dialog.m_nMountAttachment >= 0)
        SendMessage(UM_MANUAL_ATTACHMENT, dialog.m_nMountChannel, dialog.m_nMountAttachment);
    if (dialog.m_nMountTool > 0)
        SendMessage(UM_MANUAL_TOOL, dialog.m_nMountChannel, dialog.m_nMountTool);
}

LRESULT CMainFrame::OnToolDataMode(WPARAM, LPARAM)
{
    if (!App().m_strToolListFile.empty())
        LoadTolFile(0, App().m_strToolListFile, true, 0, false); // as File > Open tools does
    CToolSetting dialog(this, m_toolServices);
    dialog.DoModal();
    // Posted rather than sent, so this handler returns before the frame starts to close.
    PostMessage(WM_CLOSE);
    return 0;
}

void CMainFrame::OnToolLibrary()
{
    // the libraries are the engine's while the dialog is open: not while a run goes on
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    CLibTool dialog(this, m_toolServices);
    dialog.DoModal();
}

LRESULT CMainFrame::OnManualTool(WPARAM channel, LPARAM number)
{
    // A number of 0 or less leaves the engine's tool alone, yet the machine model pane is still
    // updated.
    if (number > 0) {
        guiSetManualTool(static_cast<long>(channel), static_cast<long>(number), Options().toolSysValueManual);
        App().ShowErrorList();
        RedrawViews();
    }
    UpdateMachineModelPane();
    return 0;
}

LRESULT CMainFrame::OnManualAttachment(WPARAM, LPARAM number)
{
    if (number >= 0) {
        guiManuSetIdxhead(static_cast<long>(number));
        App().ShowErrorList();
        RedrawViews();
    }
    UpdateMachineModelPane();
    return 0;
}

std::span<const TxMsgMapEntry> CMainFrame::ToolsCommands()
{
    using F = CMainFrame;
    // Static storage keeps the returned span valid after the function ends.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnManualTool>(UM_MANUAL_TOOL),
        msgmap::OnMessage<&F::OnManualAttachment>(UM_MANUAL_ATTACHMENT),
        msgmap::OnMessage<&F::OnToolDataMode>(UM_TOOLDATA_MODE),
        msgmap::OnCommand<&F::OnToolSetting>(ID_TOOL_SETTING),
        msgmap::OnCommand<&F::OnToolLibrary>(ID_TOOL_LIBRARY),
    };
    return kCommands;
}
