// The frame's feed optimisation settings: the sheet loaded from the engine and handed back.
#include "app/main_frame.h"

#include "app/optim_sheet.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_load.h"
#include "gui_optimize.h"

namespace {

// The feed optimisation's switches (kind 10 of the engine's settings).
constexpr long kOptimisationSwitchesKind = 10;
constexpr long kCustomisationField = 41;

} // namespace

void CMainFrame::OnLoadAnalysisSettings()
{
    if (DocumentCommandsBusy() || !TxEditionHasLoadAnalysis(App().m_dwEdition))
        return;
    OpenOptimisationSheet(IDD_LOAD_ANALYSIS);
}

void CMainFrame::OnUpdateLoadAnalysisSettings(CCmdUI* cmdUI)
{
    cmdUI->Enable(GuiIdle() && TxEditionHasLoadAnalysis(App().m_dwEdition));
}

void CMainFrame::OpenOptimisationSheet(UINT startPage)
{
    COptimPropSheet sheet(startPage, guiGetParamFieldU(kCustomisationField) != 0);
    tagGUIPackParams switches{};
    guiGetSimSetting(kOptimisationSwitchesKind, &switches);
    sheet.m_optimisationFlags = switches.ints[0];
    tagGUIPackParams load{};
    guiGetLoadSetting(&load);
    sheet.m_loadPage.LoadFromBlock(load);
    if (sheet.DoModal() != IDOK)
        return;
    // the user switched the feed option off to analyse the load
    if (sheet.m_optimisationFlags != switches.ints[0]) {
        switches.ints[0] = sheet.m_optimisationFlags;
        guiSetSimSetting(kOptimisationSwitchesKind, &switches, false);
        if (switches.flags[1] == 1)
            m_bResetRequired = TRUE;
    }
    load = tagGUIPackParams{};
    sheet.m_loadPage.StoreToBlock(load);
    guiSetLoadSetting(&load);
    if (load.flags[1] == 1)
        m_bResetRequired = TRUE; // the next run starts from a reset
    guiSetOptOnOff();
}
