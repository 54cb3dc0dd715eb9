// The feed optimisation settings sheet: its pages in a tree of categories, each loaded from
// the engine by the sheet's owner before it opens and handed back after OK; Cancel hands
// nothing back. So far it holds the cutting load page.
#pragma once
#include "app/load_analysis_page.h"
#include "mfc/property_sheet.h"

constexpr UINT IDD_OPTIM_SETTINGS = 349;

class COptimPropSheet : public TxDynamic<COptimPropSheet, CTxPropertySheet, "COptimPropSheet"> {
public:
    // startPage: the page id to open on (0: the first); customisation: the engine's
    // customisation with the load rate tracking and the load analysis's options.
    COptimPropSheet(UINT startPage, bool customisation);

    // The feed optimisation's switch word as the owner loaded it (kind 10); the cutting load
    // page clears its feed option when the user switches the analysis on and agrees.
    int32_t m_optimisationFlags = 0;
    CLoadAnalysis m_loadPage;
};

// Whether the edition offers the cutting load analysis.
bool TxEditionHasLoadAnalysis(DWORD edition);
