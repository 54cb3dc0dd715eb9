// The frame's feed optimisation settings: the sheet loaded from the engine and handed back.
#include "app/main_frame.h"

#include "app/optim_sheet.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_load.h"
#include "gui_optimize.h"

namespace {

constexpr long kCustomisationField = 41;

} // namespace

void CMainFrame::OnFeedOptimisationSettings()
{
    if (DocumentCommandsBusy() || !TxEditionHasFeedOptimisation(App().m_dwEdition))
        return;
    OpenOptimisationSheet(0);
}

void CMainFrame::OnUpdateFeedOptimisationSettings(CCmdUI* cmdUI)
{
    cmdUI->Enable(GuiIdle() && TxEditionHasFeedOptimisation(App().m_dwEdition));
}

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
    using S = COptimPropSheet;
    COptimPropSheet sheet(startPage, App().m_dwEdition, guiGetParamFieldU(kCustomisationField) != 0);
    tagGUIPackParams block{};
    for (long kind = S::kMainKind; kind <= S::kMaterialKind; ++kind) {
        if (!sheet.HasKind(kind))
            continue;
        block = tagGUIPackParams{};
        guiGetSimSetting(kind, &block);
        sheet.OptimSettingsCopyPage(kind, block);
    }
    block = tagGUIPackParams{};
    guiGetLoadSetting(&block);
    sheet.m_loadPage.LoadFromBlock(block);
    if (sheet.DoModal() != IDOK)
        return;
    int16_t mode = 0;
    for (long kind = S::kMainKind; kind <= S::kMaterialKind; ++kind) {
        if (!sheet.HasKind(kind))
            continue;
        block = tagGUIPackParams{};
        sheet.OptimSettingsStorePage(kind, block);
        // the detail pages' values in the mode the feed page leaves: the engine takes those
        // of that mode
        if (kind == S::kFeedKind)
            mode = block.flags[0];
        else if (kind > S::kFeedKind)
            block.flags[0] = mode;
        guiSetSimSetting(kind, &block, false);
        if (kind == S::kMainKind && block.flags[1] == 1)
            m_bResetRequired = TRUE; // the next run starts from a reset
    }
    block = tagGUIPackParams{};
    sheet.m_loadPage.StoreToBlock(block);
    guiSetLoadSetting(&block);
    if (block.flags[1] == 1)
        m_bResetRequired = TRUE;
    guiSetOptOnOff();
}
