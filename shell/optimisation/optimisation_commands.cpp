// The feed optimisation's settings commands: the sheet loaded from the engine and handed
// back, the cutting load page among them, and the holder optimisation's result.
#include "optimisation/optimisation_commands.h"

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "analysisdlg/report_dlg.h"
#include "optimisation/opt_holder_dlg.h"
#include "optimisation/optim_sheet.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "gui_optimize.h"

namespace {

// Shows the optimisation settings sheet and the holder result as modal dialogs. Both settings
// commands end in OpenOptimisationSheet and differ there just in the page shown first: it fills
// the pages from the engine, runs the sheet and, after OK, writes the pages back kind by kind. One
// parameter block carries the values both ways and is cleared before each use. Commands ties the
// command ids to their handlers and to the update handlers that enable them.
constexpr long kCustomisationField = 41;

} // namespace

void COptimisationCommands::OnFeedOptimisationSettings()
{
    // Tested here as well as in the update handler, because a WM_COMMAND posted by code arrives
    // whether or not the menu entry is enabled.
    if (m_core.DocumentCommandsBusy() || !TxEditionHasFeedOptimisation(App().m_dwEdition))
        return;
    OpenOptimisationSheet(0);
}

void COptimisationCommands::OnUpdateFeedOptimisationSettings(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_core.GuiIdle() && TxEditionHasFeedOptimisation(App().m_dwEdition));
}

void COptimisationCommands::OnLoadAnalysisSettings()
{
    if (m_core.DocumentCommandsBusy() || !TxEditionHasLoadAnalysis(App().m_dwEdition))
        return;
    OpenOptimisationSheet(IDD_LOAD_ANALYSIS);
}

void COptimisationCommands::OnUpdateLoadAnalysisSettings(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_core.GuiIdle() && TxEditionHasLoadAnalysis(App().m_dwEdition));
}

void COptimisationCommands::OnHolderOptimisation()
{
    if (m_core.DocumentCommandsBusy() || !TxEditionHasFeedOptimisation(App().m_dwEdition))
        return;
    // Both callbacks capture this; the dialog is a local and modal, so it cannot outlive the
    // command group they use.
    COptHolder dialog([this] { App().ShowErrorList(); },
                      [this] { CReport(CReport::kHolders, m_core.AnalysisServices(), &m_core.FrameWindow()).DoModal(); },
                      &m_core.FrameWindow());
    dialog.DoModal();
}

void COptimisationCommands::OnUpdateHolderOptimisation(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_core.GuiIdle() && TxEditionHasFeedOptimisation(App().m_dwEdition));
}

void COptimisationCommands::OpenOptimisationSheet(UINT startPage)
{
    using S = COptimPropSheet;
    COptimPropSheet sheet(startPage, App().m_dwEdition, guiGetParamFieldU(kCustomisationField) != 0);
    tagGUIPackParams block{};
    for (long kind = S::kMainKind; kind <= S::kMaterialKind; ++kind) {
        if (!sheet.HasKind(kind))
            continue;
        // Cleared for each kind, so a field the engine leaves unset reads as zero and not as the
        // previous kind's value.
        block = tagGUIPackParams{};
        guiGetSimSetting(kind, &block);
        sheet.OptimSettingsCopyPage(kind, block);
    }
    block = tagGUIPackParams{};
    guiGetLoadSetting(&block);
    sheet.m_loadPage.LoadFromBlock(block);
    sheet.m_loadPage.m_pToolServices = &m_core.ToolServices();
    // Anything but OK leaves before the first guiSet call, so the engine keeps the settings it
    // had.
    if (sheet.DoModal() != IDOK)
        return;
    int16_t mode = 0;
    // The ascending order matters: the feed kind must be stored before the kinds above it, which
    // take its mode. If the feed page leaves 2 in flag(0), each later kind is sent with 2 there,
    // whatever its own page stored; without a feed page they are sent 0.
    for (long kind = S::kMainKind; kind <= S::kMaterialKind; ++kind) {
        if (!sheet.HasKind(kind))
            continue;
        block = tagGUIPackParams{};
        sheet.OptimSettingsStorePage(kind, block);
        // the detail pages' values in the mode the feed page leaves: the engine takes those
        // of that mode
        const GuiSimOptimStage stage{block};
        if (kind == S::kFeedKind)
            mode = stage.flag(0);
        else if (kind > S::kFeedKind)
            stage.flag(0) = mode;
        guiSetSimSetting(kind, &block, false);
        // Read while block still holds the main kind, as the next pass clears it.
        if (kind == S::kMainKind && GuiSimSwitches{block}.outputChanged() == 1)
            m_core.RequireReset(); // the next run starts from a reset
    }
    block = tagGUIPackParams{};
    sheet.m_loadPage.StoreToBlock(block);
    guiSetLoadSetting(&block);
    if (GuiLoadSettings{block}.changed() == 1)
        m_core.RequireReset();
    guiSetOptOnOff();
}

std::span<const TxMsgMapEntry> COptimisationCommands::Commands()
{
    using F = COptimisationCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnFeedOptimisationSettings>(ID_FEED_OPTIMISATION_SETTINGS),
        msgmap::OnUpdate<&F::OnUpdateFeedOptimisationSettings>(ID_FEED_OPTIMISATION_SETTINGS),
        msgmap::OnCommand<&F::OnLoadAnalysisSettings>(ID_LOAD_ANALYSIS_SETTINGS),
        msgmap::OnUpdate<&F::OnUpdateLoadAnalysisSettings>(ID_LOAD_ANALYSIS_SETTINGS),
        msgmap::OnCommand<&F::OnHolderOptimisation>(ID_HOLDER_OPTIMISATION),
        msgmap::OnUpdate<&F::OnUpdateHolderOptimisation>(ID_HOLDER_OPTIMISATION),
    };
    // The span points into the static array, so it stays valid after the return.
    return kCommands;
}
