// The frame's feed optimisation settings: the sheet loaded from the engine and handed back.
#include "app/main_frame.h"

#include "app/optim_sheet.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_load.h"
#include "gui_optimize.h"

namespace {

// The kinds of the engine's settings the main and the feed page exchange.
constexpr long kOptimisationSwitchesKind = 10, kFeedKind = 11, kCornerKind = 13;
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
    COptimPropSheet sheet(startPage, App().m_dwEdition, guiGetParamFieldU(kCustomisationField) != 0);
    tagGUIPackParams block{};
    if (sheet.HasMainPage()) {
        guiGetSimSetting(kOptimisationSwitchesKind, &block);
        sheet.m_mainPage.LoadFromBlock(block);
    }
    if (sheet.HasFeedPage()) {
        block = tagGUIPackParams{};
        guiGetSimSetting(kFeedKind, &block);
        sheet.m_feedPage.LoadFromBlock(block);
        block = tagGUIPackParams{};
        guiGetSimSetting(kCornerKind, &block);
        sheet.m_cornerPage.LoadFromBlock(block);
    }
    block = tagGUIPackParams{};
    guiGetLoadSetting(&block);
    sheet.m_loadPage.LoadFromBlock(block);
    if (sheet.DoModal() != IDOK)
        return;
    if (sheet.HasMainPage()) {
        block = tagGUIPackParams{};
        sheet.m_mainPage.StoreToBlock(block);
        guiSetSimSetting(kOptimisationSwitchesKind, &block, false);
        if (block.flags[1] == 1)
            m_bResetRequired = TRUE; // the next run starts from a reset
    }
    if (sheet.HasFeedPage()) {
        block = tagGUIPackParams{};
        sheet.m_feedPage.StoreToBlock(block);
        guiSetSimSetting(kFeedKind, &block, false);
        // the corner page's values in the mode the feed page leaves
        const int16_t mode = block.flags[0];
        block = tagGUIPackParams{};
        sheet.m_cornerPage.StoreToBlock(block);
        block.flags[0] = mode;
        guiSetSimSetting(kCornerKind, &block, false);
    }
    block = tagGUIPackParams{};
    sheet.m_loadPage.StoreToBlock(block);
    guiSetLoadSetting(&block);
    if (block.flags[1] == 1)
        m_bResetRequired = TRUE;
    guiSetOptOnOff();
}
