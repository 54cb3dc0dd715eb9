// The tool commands: the tool setting dialog and the tool library with the frame's tool
// services behind them; a tool or an attachment mounted by hand.
#include "setupcmds/tool_commands.h"

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "foundation/user_messages.h"
#include "setupcmds/machine_model_commands.h"
#include "gui_tools.h"
#include "settings/option_record.h"
#include "tooldlg/lib_tool_dlg.h"
#include "tooldlg/tool_setting_dlg.h"

void CToolCommands::OnToolSetting()
{
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob())
        return;
    CToolSetting dialog(&m_core.FrameWindow(), m_core.ToolServices());
    dialog.DoModal();
    m_core.RebuildToolPane(-1);
    // tools swapped or renumbered in the dialog: each station takes its number's tool again
    for (long unit = 0; unit < guiGetTUDCnt(); ++unit) {
        if (guiInitStationVm(unit, 0) != 0)
            m_core.ShowEngineErrors();
        guiTool_CheckStation(unit);
    }
    if (dialog.m_nMountAttachment >= 0)
        m_core.FrameWindow().SendMessage(UM_MANUAL_ATTACHMENT, dialog.m_nMountChannel, dialog.m_nMountAttachment);
    if (dialog.m_nMountTool > 0)
        m_core.FrameWindow().SendMessage(UM_MANUAL_TOOL, dialog.m_nMountChannel, dialog.m_nMountTool);
}

LRESULT CToolCommands::OnToolDataMode(WPARAM, LPARAM)
{
    if (!App().m_strToolListFile.empty())
        m_core.ReadToolFile(0, App().m_strToolListFile); // as File > Open tools does
    CToolSetting dialog(&m_core.FrameWindow(), m_core.ToolServices());
    dialog.DoModal();
    m_core.FrameWindow().PostMessage(WM_CLOSE);
    return 0;
}

void CToolCommands::OnToolLibrary()
{
    // the libraries are the engine's while the dialog is open: not while a run goes on
    if (m_core.DocumentCommandsBusy() || m_core.HasCurrentJob())
        return;
    CLibTool dialog(&m_core.FrameWindow(), m_core.ToolServices());
    dialog.DoModal();
}

LRESULT CToolCommands::OnManualTool(WPARAM channel, LPARAM number)
{
    if (number > 0) {
        guiSetManualTool(static_cast<long>(channel), static_cast<long>(number), Options().toolSysValueManual);
        App().ShowErrorList();
        m_core.RedrawViews();
    }
    m_core.CommandGroup<CMachineModelCommands>()->UpdatePane();
    return 0;
}

LRESULT CToolCommands::OnManualAttachment(WPARAM, LPARAM number)
{
    if (number >= 0) {
        guiManuSetIdxhead(static_cast<long>(number));
        App().ShowErrorList();
        m_core.RedrawViews();
    }
    m_core.CommandGroup<CMachineModelCommands>()->UpdatePane();
    return 0;
}

std::span<const TxMsgMapEntry> CToolCommands::Commands()
{
    using F = CToolCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnManualTool>(UM_MANUAL_TOOL),
        msgmap::OnMessage<&F::OnManualAttachment>(UM_MANUAL_ATTACHMENT),
        msgmap::OnMessage<&F::OnToolDataMode>(UM_TOOLDATA_MODE),
        msgmap::OnCommand<&F::OnToolSetting>(ID_TOOL_SETTING),
        msgmap::OnCommand<&F::OnToolLibrary>(ID_TOOL_LIBRARY),
    };
    return kCommands;
}
