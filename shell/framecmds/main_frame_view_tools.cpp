// The main frame's view tools: the measuring window in its own pick mode (opened and closed
// by one command, fed with every pick of the views) and the collation of measured points
// with the cut height grid.
#include "app/main_frame.h"

#include "foundation/busy_flags.h"
#include "filedlg/shape_file_dialog.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_batch.h"
#include "gui_section.h"
#include "modal_host.h"
#include "panes/file_view.h"
#include "viewtools/measure_collate_dlg.h"
#include "viewtools/measure_dlg.h"
#include "viewtools/ruler_dlg.h"
#include "viewtools/solid_disp_dlg.h"
#include "viewtools/section_info_dlg.h"
#include "viewtools/z_specify_dlg.h"
#include "viewtools/user_view_dlg.h"
#include "settings/env_file.h"

namespace {

constexpr int32_t kModeGrids = 0x3, kModeTileStock = 0x30;

bool engineMode(int32_t bits) { return (guiBatchGetModeFlags() & bits) != 0; }


} // namespace

TxViewToolServices CMainFrame::ViewToolServices()
{
    TxViewToolServices services;
    services.formatNumber = [this](double value) {
        std::wstring text;
        App().FormatNumber(value, &text, FALSE);
        return text;
    };
    services.setViewsPickMode = [this](long word) { SetViewsPickMode(word); };
    services.redrawViews = [this] { RedrawViews(); };
    services.leavePickMode = [this] { SetPickMode(0, true); };
    services.showErrors = [this] { App().ShowErrorList(); };
    services.updateMessages = [this] {
        if (m_wndMessage.IsCreated())
            m_wndMessage.UpdateMessages();
    };
    services.chooseOpenPath = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseEnginePath(TRUE, parent, kind, proposal);
    };
    services.chooseShapeFile = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseShapeFileToLoad(parent, kind, proposal);
    };
    services.chooseSavePath = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseEnginePath(FALSE, parent, kind, proposal);
    };
    return services;
}

void CMainFrame::SetViewsPickMode(long word)
{
    for (const auto& view : m_views) {
        view->m_lPickMode = word;
        view->UpdateShadeState();
    }
}

void CMainFrame::ChangeAllViewFlags(unsigned long clear, unsigned long set)
{
    for (const auto& view : m_views)
        view->m_lLockFlags = set | (view->m_lLockFlags & ~clear);
}

void CMainFrame::ChangeUnlockedViewFlags(unsigned long clear, unsigned long set)
{
    for (const auto& view : m_views)
        if (!(view->m_lDispFlags & kDispMachine))
            view->m_lLockFlags = set | (view->m_lLockFlags & ~clear);
}

CMeasureMain* CMainFrame::MeasureWindow() const
{
    return m_pMeasure && !m_pMeasure->IsEnded() ? m_pMeasure.get() : nullptr;
}

void CMainFrame::CloseMeasureWindow()
{
    CMeasureMain* window = MeasureWindow();
    if (!window)
        return;
    window->EndDialog(IDCANCEL);
    // from the window's own Close its toolkit window goes when that handler returns
    if (!window->ClosingItself())
        AfxGetBackend().CloseModeless(*window);
    ChangeViewFlags(VIEWSTATE_MEASURE_OPEN, 0);
}

void CMainFrame::OnMeasure()
{
    if ((App().UiBusyFlags & kBusyHighBits) || m_pCurrentJob)
        return;
    if (m_lPickMode & PICKMODE_MEASURE) {
        SetPickMode(0, true);
        return;
    }
    SetPickMode(PICKMODE_MEASURE, true);
    if (CMeasureMain* open = MeasureWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    if (m_pMeasure)
        AfxGetBackend().CloseModeless(*m_pMeasure);
    m_pMeasure = std::make_unique<CMeasureMain>(ViewToolServices(), this);
    ChangeViewFlags(0, VIEWSTATE_MEASURE_OPEN);
    AfxGetBackend().ShowModeless(*m_pMeasure);
}

void CMainFrame::OnUpdateMeasure(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->SetCheck((m_lPickMode & PICKMODE_MEASURE) ? 1 : 0);
    cmdUI->Enable((app.UiBusyFlags & kBusyHighBits) == 0 && !m_pCurrentJob && !app.m_dwBatchMode &&
                  engineMode(kModeTileStock));
}

LRESULT CMainFrame::OnPickOther(WPARAM, LPARAM)
{
    if ((m_lPickMode & PICKMODE_MEASURE) && MeasureWindow())
        MeasureWindow()->ToggleElement();
    return 0;
}

void CMainFrame::OnMeasureCollate()
{
    if ((App().UiBusyFlags & kBusyHighBits) || m_pCurrentJob)
        return;
    CMeasureCollate dialog(ViewToolServices(), this);
    if (dialog.DoModal() != IDOK || !m_pFileView)
        return;
    // the file pane lists the file the check wrote its verdicts to
    constexpr int kOrderCheckOutput = 8, kKindCheckOutput = 18;
    m_pFileView->UpdateFileEntry(kOrderCheckOutput, kKindCheckOutput, 0);
    m_pFileView->RefreshList();
}

void CMainFrame::OnSectionInfo()
{
    if ((App().UiBusyFlags & kBusyHighBits) || m_pCurrentJob)
        return;
    CSectionInfo(ViewToolServices(), this).DoModal();
}

void CMainFrame::OnZHeight()
{
    if ((App().UiBusyFlags & kBusyHighBits) || m_pCurrentJob)
        return;
    CZSpecify(ViewToolServices(), this).DoModal();
}

void CMainFrame::OnUserViews()
{
    const CTxshellView* first = View();
    const long view = m_lActiveViewNo >= 0 ? m_lActiveViewNo : first ? first->m_lViewNo : -1;
    if ((App().UiBusyFlags & kBusyOneBlock) || view < 0)
        return;
    CUserView dialog(this);
    if (dialog.DoModal(view) == IDOK)
        CEnvFile().SaveUserViews();
}

void CMainFrame::OnUpdateGridTool(CCmdUI* cmdUI)
{
    cmdUI->Enable((App().UiBusyFlags & kBusyHighBits) == 0 && !m_pCurrentJob && !App().m_dwBatchMode &&
                  engineMode(kModeGrids));
}

// ---- the ruler ----------------------------------------------------------------------------

CRuler* CMainFrame::RulerWindow() const { return m_pRuler && !m_pRuler->IsEnded() ? m_pRuler.get() : nullptr; }

void CMainFrame::OnRuler()
{
    if ((App().UiBusyFlags & kBusyHighBits) || m_pCurrentJob || !engineMode(0x30))
        return;
    if (CRuler* open = RulerWindow()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    if (m_pRuler)
        AfxGetBackend().CloseModeless(*m_pRuler);
    m_pRuler = std::make_unique<CRuler>(
        ViewToolServices(), [this](bool on) { SetPickMode(on ? PICKMODE_RULER : 0, false); },
        [this] { ChangeViewFlags(VIEWSTATE_RULER_OPEN, 0); },
        [this] {
            const CTxshellView* first = View();
            return m_lActiveViewNo >= 0 ? m_lActiveViewNo : first ? first->m_lViewNo : -1L;
        },
        this);
    ChangeViewFlags(0, VIEWSTATE_RULER_OPEN);
    AfxGetBackend().ShowModeless(*m_pRuler);
}

void CMainFrame::OnUpdateRuler(CCmdUI* cmdUI)
{
    cmdUI->Enable((App().UiBusyFlags & kBusyHighBits) == 0 && !m_pCurrentJob && !App().m_dwBatchMode &&
                  engineMode(0x30));
}

// ---- the section display ------------------------------------------------------------------

namespace {

constexpr int32_t kModeSectionPlanes = 0x37; // tile stock, height grids, display only

} // namespace

CSolidDisp* CMainFrame::SolidDispWindow() const
{
    return m_pSolidDisp && !m_pSolidDisp->IsEnded() ? m_pSolidDisp.get() : nullptr;
}

void CMainFrame::OpenSolidDisp(int pick)
{
    if (CSolidDisp* open = SolidDispWindow()) {
        AfxGetBackend().RaiseModeless(*open);
    } else {
        if (m_pSolidDisp)
            AfxGetBackend().CloseModeless(*m_pSolidDisp);
        m_pSolidDisp = std::make_unique<CSolidDisp>(
            ViewToolServices(), [this](bool on) { SetPickMode(on ? PICKMODE_SECTION : 0, true); },
            [this] { EndSolidDispPick(); }, this);
        ChangeViewFlags(0, VIEWSTATE_SECTION_OPEN);
        AfxGetBackend().ShowModeless(*m_pSolidDisp);
    }
    if (pick && SolidDispWindow()) {
        SolidDispWindow()->SetPickPressed(true);
        SetPickMode(PICKMODE_SECTION, true);
    }
}

void CMainFrame::EndSolidDispPick()
{
    ChangeViewFlags(VIEWSTATE_SECTION_OPEN, 0);
    // the window is ending from its own OK or Cancel: its toolkit window closes when that
    // handler returns, and the next window replaces it in the slot
    if (m_lPickMode & PICKMODE_SECTION)
        SetPickMode(0, true);
    RedrawViews();
}

void CMainFrame::OnSolidDisp()
{
    if ((App().UiBusyFlags & kBusyHighBits) || m_pCurrentJob)
        return;
    if (engineMode(kModeSectionPlanes)) {
        OpenSolidDisp(0);
    } else {
        CSolidDispT dialog(ViewToolServices(), this);
        // the sector's defaults when the engine has none
        dialog.m_lMode = CSolidDispT::kModeOff;
        dialog.m_dFirst = 0.0;
        dialog.m_dSecond = 90.0;
        dialog.m_lFlag = 0;
        guiGetSolidDispT(&dialog.m_lMode, &dialog.m_dFirst, &dialog.m_dSecond, &dialog.m_lFlag);
        if (dialog.DoModal() == IDOK)
            guiSetSolidDispT(&dialog.m_lMode, &dialog.m_dFirst, &dialog.m_dSecond, &dialog.m_lFlag);
    }
    RedrawViews();
}

void CMainFrame::OnSolidDispPick()
{
    if ((App().UiBusyFlags & kBusyHighBits) || m_pCurrentJob || !engineMode(kModeSectionPlanes))
        return;
    OpenSolidDisp(1);
}

void CMainFrame::OnUpdateSolidDisp(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((m_lPickMode & PICKMODE_SECTION) ? 1 : 0);
    cmdUI->Enable((App().UiBusyFlags & kBusyHighBits) == 0 && !m_pCurrentJob && !App().m_dwBatchMode);
}

void CMainFrame::OnUpdateSolidDispPick(CCmdUI* cmdUI)
{
    cmdUI->Enable((App().UiBusyFlags & kBusyHighBits) == 0 && !m_pCurrentJob && !App().m_dwBatchMode &&
                  engineMode(kModeSectionPlanes));
}

std::span<const TxMsgMapEntry> CMainFrame::ViewToolsCommands()
{
    using F = CMainFrame;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnPickOther>(UM_VIEW_PICK_OTHER),
        msgmap::OnCommand<&F::OnMeasure>(ID_MEASURE),
        msgmap::OnCommand<&F::OnRuler>(ID_RULER),
        msgmap::OnUpdate<&F::OnUpdateRuler>(ID_RULER),
        msgmap::OnUpdate<&F::OnUpdateMeasure>(ID_MEASURE),
        msgmap::OnCommand<&F::OnMeasureCollate>(ID_MEASURE_COLLATE),
        msgmap::OnUpdate<&F::OnUpdateGridTool>(ID_MEASURE_COLLATE),
        msgmap::OnCommand<&F::OnSectionInfo>(ID_SECTION_INFO),
        msgmap::OnUpdate<&F::OnUpdateGridTool>(ID_SECTION_INFO),
        msgmap::OnCommand<&F::OnZHeight>(ID_Z_HEIGHT),
        msgmap::OnCommand<&F::OnSolidDisp>(ID_SOLID_DISP),
        msgmap::OnUpdate<&F::OnUpdateSolidDisp>(ID_SOLID_DISP),
        msgmap::OnCommand<&F::OnSolidDispPick>(ID_SOLID_DISP_PICK),
        msgmap::OnUpdate<&F::OnUpdateSolidDispPick>(ID_SOLID_DISP_PICK),
        msgmap::OnUpdate<&F::OnUpdateGridTool>(ID_Z_HEIGHT),
        msgmap::OnCommand<&F::OnUserViews>(ID_USER_VIEWS),
    };
    return kCommands;
}
