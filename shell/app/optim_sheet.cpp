// The feed optimisation settings sheet.
#include "app/optim_sheet.h"

#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "gui_load.h"
#include "mfc/string_table.h"

namespace {

constexpr UINT kTextSheet = 20321, kTextOptimisationCategory = 20061, kTextFeedCategory = 20062,
               kTextLoadCategory = 20260, kTextLoadAnalysisOff = 40025;
constexpr DWORD kTileStockEditions = kEditionQor | kEditionRx5;

constexpr TxStringEntry kStrings[] = {
    {kTextSheet, L"Feed optimisation settings"},
    {kTextOptimisationCategory, L"Optimisation"},
    {kTextFeedCategory, L"Feeds"},
    {kTextLoadCategory, L"Load analysis"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

} // namespace

bool TxEditionHasFeedOptimisation(DWORD edition) { return (edition & (kEditionBrenmo | kTileStockEditions)) != 0; }

bool TxEditionHasLoadAnalysis(DWORD edition)
{
    return (edition & (kEditionBrenmo | kEditionDravik | kTileStockEditions)) != 0;
}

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
        AddPage(&m_feedPage, feeds);
        AddPage(&m_cornerPage, feeds);
        m_feedPage.SetModeChanged([this](int16_t mode) { m_cornerPage.SetMode(mode); });
    }
    if (TxEditionHasLoadAnalysis(edition))
        AddPage(&m_loadPage, AddCategory(TxshellString(kTextLoadCategory)));
}
