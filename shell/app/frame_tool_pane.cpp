// The frame's tools pane and the tool services behind it and behind the tool dialogs: the
// frame's file dialogs, its tool-file loading and its mounting messages.
#include "app/main_frame.h"

#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "jobs/work_jobs.h"
#include "filedlg/shape_file_dialog.h"
#include "filedlg/tx_file_dialog.h"
#include "foundation/shell_status.h"
#include "foundation/user_messages.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "string_table.h"
#include "tooldlg/tools_wnd.h"

namespace {

// Fills a table of callbacks through which the tools pane reaches the frame, then creates the pane
// with it. The pane's requests come back as file dialogs, tool-file loading, option changes or a
// mounting message. CreateToolPane has to run before AddToolPaneDock, which adds nothing to the
// layout while there is no pane. RebuildToolPane may come earlier, as it tests for the pane and
// its window first.
constexpr int kKindTools = 3, kSlotTools = 3, kKindDxf = 12, kNoDefaultSlot = -1;
constexpr long kFirstLibraryKind = 18; // the file kinds of the tool, holder and attachment libraries follow it
constexpr UINT kToolPaneId = 33130, kTextToolPane = 33130;
#include "app/frame_tool_pane.txres.inc"

void writeContinuousInput(bool on)
{
    // The option is kept inverted, so on is stored as 0; the Tools group is then saved at once.
    Options().toolNotCont = on ? 0 : 1;
    CEnvFile().SaveGroup([](CEnvGroupWriter& writer) { TxWriteOptionGroup(writer, TxOptionGroup::Tools, 0, Options()); });
}

} // namespace

void CMainFrame::CreateToolPane()
{
    m_toolServices.showErrors = [this] { ShowEngineErrors(); };
    m_toolServices.toolsChanged = [this] { m_nToolDataModified = 1; };
    m_toolServices.attachmentsChanged = [this] { SetIdxModified(); };
    m_toolServices.continuousInput = [] { return Options().toolNotCont == 0; };
    m_toolServices.setContinuousInput = writeContinuousInput;
    m_toolServices.openToolFile = [this](long channel, bool add) {
        // Loading in place of the present tools first asks about saving them; adding skips the
        // question. A cancel here or in the dialog returns kShellNoIndex with nothing loaded.
        if (!add && QuerySaveTolFile(channel) == IDCANCEL)
            return static_cast<long>(kShellNoIndex);
        CTxFileDialog dialog(TRUE, this, kKindTools, static_cast<int>(channel), FALSE, kSlotTools);
        dialog.LoadInitialFolder();
        if (dialog.DoModal() != IDOK)
            return static_cast<long>(kShellNoIndex);
        OpenToolFile(dialog.m_nSelection, dialog.GetPathName(), add);
        // This is the selection the dialog ended on, which may differ from the channel passed in;
        // it is returned whatever OpenToolFile did.
        return static_cast<long>(dialog.m_nSelection);
    };
    m_toolServices.saveToolFile = [this](long channel) { return SaveToolFileThroughDialog(channel); };
    m_toolServices.libraryFile = [this](long kind) {
        // The offset turns a library kind into a file kind: 2 becomes 20.
        return txProjectLoadFile(kFirstLibraryKind + kind, 0, App().m_strProjectFolder);
    };
    m_toolServices.saveLibraryPath = [this](long kind) {
        CTxFileDialog dialog(FALSE, this, static_cast<int>(kFirstLibraryKind + kind), 0, FALSE, 0);
        dialog.LoadInitialFolder();
        // An empty path tells the caller that the dialog was not confirmed.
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
    m_toolServices.mountTool = [this](long channel, long number) { SendMessage(UM_MANUAL_TOOL, channel, number); };
    m_pToolsPane = std::make_unique<CToolsWnd>();
    // A pane that could not be created is dropped, so a null m_pToolsPane is what the other
    // methods test for.
    if (!m_pToolsPane->Create(TxshellString(kTextToolPane).c_str(), this, kToolPaneId, m_toolServices))
        m_pToolsPane.reset();
}

void CMainFrame::AddToolPaneDock(TxFrameLayout& layout)
{
    if (m_pToolsPane) {
        layout.listPanes.push_back(listDockOf(*m_pToolsPane, m_pToolsPane->List(), CToolsWnd::ToolBarCommands()));
        // Set after listDockOf has built the entry, so the View command's id replaces whatever
        // pane id it carried.
        layout.listPanes.back().paneId = ID_VIEW_TOOL_PANE;
    }
}

void CMainFrame::RebuildToolPane(long channel)
{
    if (m_pToolsPane && m_pToolsPane->IsCreated())
        m_pToolsPane->RebuildTree(channel);
}
