// The feed optimisation settings sheet.
#include "optimisation/optim_sheet.h"

#include <initializer_list>

#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "gui_load.h"
#include "string_table.h"

namespace {

// Assembles the settings sheet from page members according to the edition bits and routes data
// between them. Settings blocks are dispatched by kind to the page that edits them, after HasKind
// has confirmed that the sheet offers that page. A mode message from the feed page is fanned out
// to the five pages that depend on it. The main page and the load analysis page do not know each
// other; callbacks set up in the constructor let each query or clear the other's option.
constexpr UINT kTextSheet = 20321, kTextOptimisationCategory = 20061, kTextFeedCategory = 20062,
               kTextLoadCategory = 20260, kTextLoadAnalysisOff = 40025;
constexpr DWORD kTileStockEditions = kEditionQor | kEditionRx5;

#include "optimisation/optim_sheet.txres.inc"

} // namespace

bool TxEditionHasFeedOptimisation(DWORD edition) { return (edition & (kEditionBrenmo | kTileStockEditions)) != 0; }

// Covers every edition that has the feed optimisation and one more, so whenever the main page is
// added the load page its callbacks talk to is in the sheet too.
bool TxEditionHasLoadAnalysis(DWORD edition)
{
    return (edition & (kEditionBrenmo | kEditionDravik | kTileStockEditions)) != 0;
}

// The short main page is used just when a tile-stock bit stands without the bit that brings the
// feed pages; an edition with both gets the full layout. The pages are registered by address and
// the callbacks capture this, so the sheet must stay at its address while they are in use.
COptimPropSheet::COptimPropSheet(UINT startPage, DWORD edition, bool customisation)
    : TxDynamic(IDD_OPTIM_SETTINGS, kTextSheet, startPage),
      m_mainPage((edition & kTileStockEditions) != 0 && !(edition & kEditionBrenmo)), m_loadPage(customisation),
      m_bMainPage(TxEditionHasFeedOptimisation(edition)), m_bFeedPage((edition & kEditionBrenmo) != 0)
{
    m_dwFlags = PSH_HASHELP | PSH_NOAPPLYNOW;
    if (m_bMainPage) {
        AddPage(&m_mainPage, AddCategory(TxshellString(kTextOptimisationCategory)));
        m_loadPage.SetFeedOption([this] { return (m_mainPage.CurrentFlags() & COptimMainSetting::kFeedsBit) != 0; },
                                 [this] { m_mainPage.ClearFeedOption(); });
        // Returning false makes the main page untick its feed box. Agreeing clears the rate
        // tracking together with the analysis, and marks the load page modified because its
        // options changed without a click there.
        m_mainPage.SetFeedOptionCheck([this] {
            const int32_t options = m_loadPage.CurrentOptions();
            if (!(options & kLoadAnalysisOn))
                return true;
            if (AfxMessageBox(kTextLoadAnalysisOff, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
            m_loadPage.SetOptions(options & ~(kLoadAnalysisOn | kLoadRateTracking));
            m_loadPage.SetModified();
            return true;
        });
    }
    if (m_bFeedPage) {
        const int feeds = AddCategory(TxshellString(kTextFeedCategory));
        for (CTxPropertyPage* page : std::initializer_list<CTxPropertyPage*>{
                 &m_feedPage, &m_zAnglePage, &m_cornerPage, &m_airPage, &m_approachPage, &m_materialPage})
            AddPage(page, feeds);
    }
    if (TxEditionHasLoadAnalysis(edition))
        AddPage(&m_loadPage, AddCategory(TxshellString(kTextLoadCategory)));
}

void COptimPropSheet::FeedModeChanged(int16_t mode)
{
    // the Z-angle page keeps what was typed; the corner and approach pages show the stored
    // values of the new mode
    m_zAnglePage.SetMode(mode);
    m_cornerPage.SetMode(mode);
    m_airPage.SetMode(mode);
    m_approachPage.ShowModeValue(mode);
    m_materialPage.SetMode(mode);
}

LRESULT COptimPropSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_OPTIM_FEED_MODE) {
        // The range is tested before the value is narrowed to 16 bits; otherwise 65537 would
        // arrive as mode 1. An out-of-range mode is still consumed and returns 0.
        if (m_bFeedPage && wParam <= 2)
            FeedModeChanged(static_cast<int16_t>(wParam));
        return 0;
    }
    return CTxPropertySheet::WindowProc(message, wParam, lParam);
}

bool COptimPropSheet::HasKind(long kind) const
{
    if (kind == kMainKind)
        return m_bMainPage;
    return kind > kMainKind && kind <= kMaterialKind && m_bFeedPage;
}

void COptimPropSheet::OptimSettingsCopyPage(long kind, const tagGUIPackParams& block)
{
    if (!HasKind(kind))
        return;
    switch (kind) {
    case kMainKind: m_mainPage.LoadFromBlock(block); break;
    case kFeedKind: m_feedPage.LoadFromBlock(block); break;
    case kZAngleKind: m_zAnglePage.LoadFromBlock(block); break;
    case kCornerKind: m_cornerPage.LoadFromBlock(block); break;
    case kAirKind: m_airPage.LoadFromBlock(block); break;
    case kApproachKind: m_approachPage.LoadFromBlock(block); break;
    case kMaterialKind: m_materialPage.LoadFromBlock(block); break;
    default: break;
    }
}

void COptimPropSheet::OptimSettingsStorePage(long kind, tagGUIPackParams& block) const
{
    // The page members exist even when the edition does not offer them, so without this test their
    // default values would overwrite the caller's block.
    if (!HasKind(kind))
        return;
    switch (kind) {
    case kMainKind: m_mainPage.StoreToBlock(block); break;
    case kFeedKind: m_feedPage.StoreToBlock(block); break;
    case kZAngleKind: m_zAnglePage.StoreToBlock(block); break;
    case kCornerKind: m_cornerPage.StoreToBlock(block); break;
    case kAirKind: m_airPage.StoreToBlock(block); break;
    case kApproachKind: m_approachPage.StoreToBlock(block); break;
    case kMaterialKind: m_materialPage.StoreToBlock(block); break;
    default: break;
    }
}
