// The DXF commands: the overlay's display dialog with what it asks of the window, the tool
// path's DXF drawing and plot settings kept in the options.
#include "setupcmds/dxf_commands.h"

#include "app/main_frame.h"

#include <memory>

#include "foundation/busy_flags.h"
#include "setupcmds/dxf_file_dialog.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "picks/point_menu_button.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "jobs/work_jobs.h"
#include "dxfdlg/dxf_adjust_dlg.h"
#include "dxfdlg/dxf_display_dlg.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "panes/toolpath_out_dlg.h"
#include "print_device.h"

CDxfCommands::CDxfCommands(TxFrameCore& core) : TxFrameCommandGroup(core) {}

CDxfCommands::~CDxfCommands() = default;

void CDxfCommands::LastWindowsClosing() { m_pDxfDisplay.reset(); }

CDxfDisplay* CDxfCommands::DxfDisplay() const
{
    return m_pDxfDisplay && !m_pDxfDisplay->IsEnded() ? m_pDxfDisplay.get() : nullptr;
}

void CDxfCommands::PickModeChanged(long, long leaving)
{
    if ((leaving & PICKMODE_DXF_ADJUST) && DxfDisplay())
        DxfDisplay()->EndPick();
}

void CDxfCommands::PickTaken(long mode)
{
    if ((mode & PICKMODE_DXF_ADJUST) && DxfDisplay() && DxfDisplay()->Adjust())
        DxfDisplay()->Adjust()->Picked();
}

void CDxfCommands::OnDxfDisplay()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    if (CDxfDisplay* open = DxfDisplay()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    if (m_pDxfDisplay)
        AfxGetBackend().CloseModeless(*m_pDxfDisplay);
    TxDxfServices services;
    services.formatNumber = [this](double value) {
        std::wstring text;
        App().FormatNumber(value, &text, FALSE);
        return text;
    };
    services.redrawViews = [this] { m_core.RedrawViews(); };
    services.updateMessages = [this] { m_core.UpdateMessagePane(); };
    services.showErrors = [this] { App().ShowErrorList(); };
    services.chooseDrawing = [](CWnd* parent, std::wstring& path, bool& allLayers) {
        CTxDxfFileDialog dialog(parent);
        dialog.LoadInitialFolder();
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
        allLayers = dialog.LoadAllLayers();
        return true;
    };
    services.startLoad = [this](CWnd* owner, const std::wstring& path, bool allLayers) {
        if (m_core.HasCurrentJob())
            return false;
        return m_core.StartJob(std::make_unique<CTxThreadLoadDxf>(owner, path, allLayers ? 1 : 0),
                        CTxThreadLoadDxfProc::RuntimeClass()) != FALSE;
    };
    services.idle = [this] { return m_core.GuiIdle(); };
    services.activeView = [this] { return m_core.ActiveViewNo(); };
    services.repaintView = [this](long) { m_core.RedrawViews(); };
    services.setPickMode = [this](long mode, bool reset) { m_core.SetPickMode(mode, reset); };
    services.largeImages = App().m_bAltImageSet != FALSE;
    // the adjustment's target from the origin, a work coordinate or a point of a stock
    auto points = std::make_shared<CTxPointMenuButton>();
    services.pointSources = [points] { return points->MenuTexts(); };
    services.pointFromSource = [points](int index, txpos& point) {
        return points->Choose(index) && points->GetPoint(&point, nullptr) != FALSE;
    };
    services.closed = [this] {
        m_core.SetPickMode(0, true);
        m_core.ChangeViewFlags(VIEWSTATE_DXF_DISPLAY_OPEN, 0);
    };
    m_pDxfDisplay = std::make_unique<CDxfDisplay>(std::move(services), &m_core.FrameWindow());
    // the load job tells the dialog its begin, end and result by messages to its window
    m_pDxfDisplay->CreateHandle();
    AfxGetBackend().ShowModeless(*m_pDxfDisplay);
    m_core.SetPickMode(0, true);
    m_core.ChangeViewFlags(0, VIEWSTATE_DXF_DISPLAY_OPEN);
}

void CDxfCommands::OnToolpathDxf()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    TxToolpathOutServices services;
    services.chooseSavePath = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseEnginePath(FALSE, parent, kind, proposal);
    };
    services.showErrors = [this] { App().ShowErrorList(); };
    CToolpathDxf dialog(services, &m_core.FrameWindow());
    TxOptionRecord& options = Options();
    dialog.m_nRapid = options.toolpathDxfRapid;
    dialog.m_nType = options.toolpathDxfType;
    if (dialog.DoModal() != IDOK)
        return;
    options.toolpathDxfRapid = dialog.m_nRapid;
    options.toolpathDxfType = dialog.m_nType;
    CEnvFile().SaveToolpathDxfSettings();
}

namespace {

constexpr UINT kTextPrintFailed = 40018;
constexpr wchar_t kPlotDocument[] = L"Tarvex ToolPath ProtOut";

void plotFailed() { AfxMessageBox(L"The tool path could not be printed.", MB_OK | MB_ICONINFORMATION, kTextPrintFailed); }

} // namespace

void CDxfCommands::OnToolpathPlot()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    auto* view = DynamicDownCast<CTxshellView>(m_core.FrameWindow().MDIGetActive());
    CToolpathOut dialog(&m_core.FrameWindow());
    dialog.m_nLineWidth = 1;
    dialog.m_bMono = 0;
    if (!view || dialog.DoModal() != IDOK)
        return;
    CTxPrintDialog printer(&m_core.FrameWindow());
    if (printer.DoModal() != IDOK)
        return;
    std::unique_ptr<CTxPrintDevice> device = AfxCreatePrintDevice(printer.m_choice);
    if (!device)
        return plotFailed();
    auto settings = std::make_unique<tagGUIPackParams>();
    guiGetPlotOutSetting(settings.get());
    const GuiPlotOut plot{*settings};
    plot.value() = dialog.m_nLineWidth;
    plot.on() = static_cast<int16_t>(dialog.m_bMono);
    guiSetPlotOutSetting(settings.get());
    if (!device->StartDoc(kPlotDocument))
        return plotFailed();
    if (!device->StartPage()) {
        device->AbortDoc();
        return plotFailed();
    }
    if (!view->PrintViewImage(*device)) {
        App().ShowErrorList();
        device->AbortDoc();
        return;
    }
    if (!device->EndPage() || !device->EndDoc())
        plotFailed();
}

void CDxfCommands::OnUpdateToolpathOut(CCmdUI* cmdUI) { cmdUI->Enable((App().UiBusyFlags & kBusyOneBlock) == 0); }

std::span<const TxMsgMapEntry> CDxfCommands::Commands()
{
    using F = CDxfCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnDxfDisplay>(ID_DXF_DISPLAY),
        msgmap::OnCommand<&F::OnToolpathDxf>(ID_TOOLPATH_DXF),
        msgmap::OnUpdate<&F::OnUpdateToolpathOut>(ID_TOOLPATH_DXF),
        msgmap::OnCommand<&F::OnToolpathPlot>(ID_TOOLPATH_PLOT),
        msgmap::OnUpdate<&F::OnUpdateToolpathOut>(ID_TOOLPATH_PLOT),
    };
    return kCommands;
}
