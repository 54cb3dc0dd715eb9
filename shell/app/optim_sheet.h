// The feed optimisation settings sheet: its pages in a tree of categories, as the edition
// offers them, each loaded from the engine by the sheet's owner before it opens and handed
// back after OK; Cancel hands nothing back. The feed option of the main page and the cutting
// load analysis exclude each other: switching one on asks to switch the other off.
#pragma once
#include "app/load_analysis_page.h"
#include "app/optim_corner_page.h"
#include "app/optim_pages.h"
#include "mfc/property_sheet.h"

constexpr UINT IDD_OPTIM_SETTINGS = 349;

class COptimPropSheet : public TxDynamic<COptimPropSheet, CTxPropertySheet, "COptimPropSheet"> {
public:
    // startPage: the page id to open on (0: the first); edition: the application's edition
    // bits; customisation: the engine's customisation with the load rate tracking and the
    // load analysis's options.
    COptimPropSheet(UINT startPage, DWORD edition, bool customisation);

    bool HasMainPage() const { return m_bMainPage; }
    bool HasFeedPage() const { return m_bFeedPage; }

    COptimMainSetting m_mainPage;
    COptimFeedSetting m_feedPage;
    COptimCornerSetting m_cornerPage;
    CLoadAnalysis m_loadPage;

private:
    bool m_bMainPage, m_bFeedPage;
};

// Whether the edition offers the feed optimisation settings, and the cutting load analysis.
bool TxEditionHasFeedOptimisation(DWORD edition);
bool TxEditionHasLoadAnalysis(DWORD edition);
