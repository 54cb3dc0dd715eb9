// The feed optimisation settings sheet: its pages in a tree of categories, as the edition
// offers them, each loaded from the engine by the sheet's owner before it opens and handed
// back after OK; Cancel hands nothing back. The feed option of the main page and the cutting
// load analysis exclude each other: switching one on asks to switch the other off.
#pragma once
#include "optimisation/load_analysis_page.h"
#include "optimisation/optim_air_approach_pages.h"
#include "optimisation/optim_corner_page.h"
#include "optimisation/optim_material_page.h"
#include "optimisation/optim_pages.h"
#include "optimisation/optim_zangle_page.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIM_SETTINGS = 349;

class COptimPropSheet : public TxDynamic<COptimPropSheet, CTxPropertySheet, "COptimPropSheet"> {
public:
    // startPage: the page id to open on (0: the first); edition: the application's edition
    // bits; customisation: the engine's customisation with the load rate tracking and the
    // load analysis's options.
    COptimPropSheet(UINT startPage, DWORD edition, bool customisation);

    bool HasMainPage() const { return m_bMainPage; }
    bool HasFeedPage() const { return m_bFeedPage; }

    // The engine's settings of a kind (10 to 16) into the page that edits them, and back
    // out of it; other kinds, and the kinds of pages the edition lacks, do nothing.
    void OptimSettingsCopyPage(long kind, const tagGUIPackParams& block);
    void OptimSettingsStorePage(long kind, tagGUIPackParams& block) const;
    // Whether the sheet holds the page of that kind.
    bool HasKind(long kind) const;

    // The feed page's mode message reaches the pages that depend on the mode.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    COptimMainSetting m_mainPage;
    COptimFeedSetting m_feedPage;
    COptimZangleSetting m_zAnglePage;
    COptimCornerSetting m_cornerPage;
    COptimAirSetting m_airPage;
    COptimApproachSetting m_approachPage;
    COptimMaterialSetting m_materialPage;
    CLoadAnalysis m_loadPage;

    // The settings kinds of the pages, in the order they are loaded and stored.
    static constexpr long kMainKind = 10, kFeedKind = 11, kZAngleKind = 12, kCornerKind = 13, kAirKind = 14,
                          kApproachKind = 15, kMaterialKind = 16;

private:
    // The feed page's new mode, handed to the pages that depend on it.
    void FeedModeChanged(int16_t mode);

    bool m_bMainPage, m_bFeedPage;
};

// Whether the edition offers the feed optimisation settings, and the cutting load analysis.
bool TxEditionHasFeedOptimisation(DWORD edition);
bool TxEditionHasLoadAnalysis(DWORD edition);
