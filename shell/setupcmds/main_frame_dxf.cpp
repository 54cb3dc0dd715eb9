// The main frame's DXF commands: the overlay's display dialog beside the window, the tool
// path written as a DXF drawing and the plot settings of the tool path.
#include "app/main_frame.h"

#include <memory>

#include "foundation/busy_flags.h"
#include "setupcmds/dxf_file_dialog.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "app/point_menu_button.h"
#include "app/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "app/work_jobs.h"
#include "dxfdlg/dxf_adjust_dlg.h"
#include "dxfdlg/dxf_display_dlg.h"
#include "gui_engine.h"
#include "panes/toolpath_out_dlg.h"

// Opens the DXF display and the two tool path output dialogs, each refused while kBusyOneBlock is
// set. The display dialog is modeless and held in m_pDxfDisplay; an ended one stays there until
// OnDxfDisplay replaces it, so DxfDisplay returns null for it. It reaches the frame through the
// callbacks in TxDxfServices, and the closing callback clears the view flag set at opening. The
// tool path dialogs are modal, and their choices are stored just after OK.
CDxfDisplay* CMainFrame::DxfDisplay() const
{
    return m_pDxfDisplay && !m_pDxfDisplay->IsEnded() ? m_pDxfDisplay.get() : nullptr;
}

// Raises the dialog when it is open; otherwise it closes what is left of an ended one and builds
// another. Most callbacks capture this frame, so it must outlive the dialog.
void CMainFrame::OnDxfDisplay()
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
    services.redrawViews = [this] { RedrawViews(); };
    services.updateMessages = [this] {
        if (m_wndMessage.IsCreated())
            m_wndMessage.UpdateMessages();
    };
    services.showErrors = [this] { App().ShowErrorList(); };
    // Path and flag are written just after OK; a cancel returns false and leaves the caller's
    // values alone.
    services.chooseDrawing = [](CWnd* parent, std::wstring& path, bool& allLayers) {
        CTxDxfFileDialog dialog(parent);
        dialog.LoadInitialFolder();
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
        allLayers = dialog.LoadAllLayers();
        return true;
    };
    // Returns false when a job already holds the frame or the new one does not start, so the
    // caller can tell that no load began.
    services.startLoad = [this](CWnd* owner, const std::wstring& path, bool allLayers) {
        if (m_pCurrentJob)
            return false;
        return StartJob(std::make_unique<CTxThreadLoadDxf>(owner, path, allLayers ? 1 : 0),
                        CTxThreadLoadDxfProc::RuntimeClass()) != FALSE;
    };
    services.idle = [this] { return GuiIdle(); };
    services.activeView = [this] { return m_lActiveViewNo; };
    services.repaintView = [this](long) { RedrawViews(); };
    services.setPickMode = [this](long mode, bool reset) { SetPickMode(mode, reset); };
    services.largeImages = App().m_bAltImageSet != FALSE;
    // the adjustment's target from the origin, a work coordinate or a point of a stock
    auto points = std::make_shared<CTxPointMenuButton>();
    // Both callbacks share one menu object: the shared_ptr keeps it alive after this method
    // returns, and an index is resolved by the same object that listed the texts.
    services.pointSources = [points] { return points->MenuTexts(); };
    services.pointFromSource = [points](int index, txpos& point) {
        return points->Choose(index) && points->GetPoint(&point, nullptr) != FALSE;
    };
    // The counterpart of the last two lines of this method: pick mode back to 0 and the open flag
    // cleared.
    services.closed = [this] {
        SetPickMode(0, true);
        ChangeViewFlags(VIEWSTATE_DXF_DISPLAY_OPEN, 0);
    };
    m_pDxfDisplay = std::make_unique<CDxfDisplay>(std::move(services), this);
    // the load job tells the dialog its begin, end and result by messages to its window
    m_pDxfDisplay->CreateHandle();
    AfxGetBackend().ShowModeless(*m_pDxfDisplay);
    SetPickMode(0, true);
    ChangeViewFlags(0, VIEWSTATE_DXF_DISPLAY_OPEN);
}

// The dialog starts from the stored options. A cancel changes neither them nor the environment
// file; after OK the options are updated before the file is saved.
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
    // Each opening starts from line width 1 with mono off.
    dialog.m_nLineWidth = 1;
    dialog.m_bMono = 0;
    if (dialog.DoModal() != IDOK)
        return;
    // The engine's block is read, two fields are replaced and the block is written back, so the
    // other plot settings keep their values.
    auto settings = std::make_unique<tagGUIPackParams>();
    guiGetPlotOutSetting(settings.get());
    settings->ints[0] = dialog.m_nLineWidth;
    settings->flags[0] = static_cast<int16_t>(dialog.m_bMono);
    guiSetPlotOutSetting(settings.get());
}

// Serves both tool path commands; the display command has no update entry and relies on the test
// in its handler.
void CMainFrame::OnUpdateToolpathOut(CCmdUI* cmdUI) { cmdUI->Enable((App().UiBusyFlags & kBusyOneBlock) == 0); }

std::span<const TxMsgMapEntry> CMainFrame::DxfCommands()
{
    using F = CMainFrame;
    // Static storage keeps the returned span valid after the call.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnDxfDisplay>(ID_DXF_DISPLAY),
        msgmap::OnCommand<&F::OnToolpathDxf>(ID_TOOLPATH_DXF),
        msgmap::OnUpdate<&F::OnUpdateToolpathOut>(ID_TOOLPATH_DXF),
        msgmap::OnCommand<&F::OnToolpathPlot>(ID_TOOLPATH_PLOT),
        msgmap::OnUpdate<&F::OnUpdateToolpathOut>(ID_TOOLPATH_PLOT),
    };
    return kCommands;
}
