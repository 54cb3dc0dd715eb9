// The feed optimisation settings sheet.
#include "app/optim_sheet.h"

#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "mfc/string_table.h"

namespace {

constexpr UINT kTextSheet = 20321, kTextLoadCategory = 20260;

constexpr TxStringEntry kStrings[] = {
    {kTextSheet, L"Feed optimisation settings"},
    {kTextLoadCategory, L"Load analysis"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

} // namespace

bool TxEditionHasLoadAnalysis(DWORD edition)
{
    return (edition & (kEditionBrenmo | kEditionDravik | kEditionQor | kEditionRx5)) != 0;
}

COptimPropSheet::COptimPropSheet(UINT startPage, bool customisation)
    : TxDynamic(IDD_OPTIM_SETTINGS, kTextSheet, startPage), m_loadPage(customisation)
{
    m_dwFlags = PSH_HASHELP | PSH_NOAPPLYNOW;
    m_loadPage.SetOptimisationFlags(&m_optimisationFlags);
    AddPage(&m_loadPage, AddCategory(TxshellString(kTextLoadCategory)));
}
