// The main frame's tool setting command: the dialog with the frame's services behind it,
// the tool file commands through the frame's own file dialogs.
#include "app/main_frame.h"

#include "app/env_file.h"
#include "app/option_record.h"
#include "app/option_settings.h"
#include "app/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_tools.h"
#include "tooldlg/tool_setting_dlg.h"

namespace {

constexpr int kKindTools = 3, kSlotTools = 3;

void writeContinuousInput(bool on)
{
    Options().toolNotCont = on ? 0 : 1;
    CEnvFile().SaveGroup([](CEnvGroupWriter& writer) { TxWriteOptionGroup(writer, TxOptionGroup::Tools, 0, Options()); });
}

} // namespace

void CMainFrame::OnToolSetting()
{
    if (DocumentCommandsBusy() || m_pCurrentJob)
        return;
    TxToolServices services;
    services.showErrors = [this] { ShowEngineErrors(); };
    services.toolsChanged = [this] { m_nToolDataModified = 1; };
    services.continuousInput = [] { return Options().toolNotCont == 0; };
    services.setContinuousInput = writeContinuousInput;
    services.openToolFile = [this](long channel, bool add) {
        if (!add && QuerySaveTolFile(channel) == IDCANCEL)
            return -1L;
        CTxFileDialog dialog(TRUE, this, kKindTools, static_cast<int>(channel), FALSE, kSlotTools);
        dialog.LoadInitialFolder();
        if (dialog.DoModal() != IDOK)
            return -1L;
        OpenToolFile(dialog.m_nSelection, dialog.GetPathName(), add);
        return static_cast<long>(dialog.m_nSelection);
    };
    services.saveToolFile = [this](long channel) { return SaveToolFileThroughDialog(channel); };
    CToolSetting dialog(this, services);
    dialog.DoModal();
}
