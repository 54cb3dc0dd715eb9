// The main frame's DXF commands: the tool path written as a DXF drawing and the plot
// settings of the tool path, each from its dialog.
#include "app/main_frame.h"

#include <memory>

#include "app/busy_flags.h"
#include "app/env_file.h"
#include "app/option_record.h"
#include "app/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "panes/toolpath_out_dlg.h"

void CMainFrame::OnToolpathDxf()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    TxToolpathOutServices services;
    services.chooseSavePath = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseEnginePath(FALSE, parent, kind, proposal);
    };
    services.showErrors = [this] { App().ShowErrorList(); };
    CToolpathDxf dialog(services, this);
    TxOptionRecord& options = Options();
    dialog.m_nRapid = options.toolpathDxfRapid;
    dialog.m_nType = options.toolpathDxfType;
    if (dialog.DoModal() != IDOK)
        return;
    options.toolpathDxfRapid = dialog.m_nRapid;
    options.toolpathDxfType = dialog.m_nType;
    CEnvFile().SaveToolpathDxfSettings();
}

void CMainFrame::OnToolpathPlot()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CToolpathOut dialog(this);
    dialog.m_nLineWidth = 1;
    dialog.m_bMono = 0;
    if (dialog.DoModal() != IDOK)
        return;
    auto settings = std::make_unique<tagGUIPackParams>();
    guiGetPlotOutSetting(settings.get());
    settings->ints[0] = dialog.m_nLineWidth;
    settings->flags[0] = static_cast<int16_t>(dialog.m_bMono);
    guiSetPlotOutSetting(settings.get());
}

void CMainFrame::OnUpdateToolpathOut(CCmdUI* cmdUI) { cmdUI->Enable((App().UiBusyFlags & kBusyOneBlock) == 0); }
