// The report's item selection as a form: the chooser's lists ask it for their rows, its
// buttons move them, OK hands the order to the report build.
#include "app/report_select.h"

#include <algorithm>

#include "app/report_jobs.h"
#include "app/txshell_app.h"
#include "gui_report.h"
#include "mfc/string_table.h"
#include "mfc/win_app.h"

namespace {

constexpr UINT kTextCaption = 319;
using S = CSelectItem;
constexpr TxStringEntry kStrings[] = {
    {kTextCaption, L"Report items"},
    {CReportSelect::kDecimalsLabel, L"Decimals"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

// The available items left, the buttons between, the chosen ones right with their order
// buttons below; the decimals under all.
using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    TX_SELECT_ITEM_FORM_ITEMS,
    {CReportSelect::kDecimals, K::ComboDropList, CReportSelect::kDecimalsLabel, 6, 2},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({CReportSelect::IDD, kTextCaption, kItems}), true);

constexpr int kFewestDecimals = 2, kMostDecimals = 4;
// The item that is always first when chosen (the report's row number).
constexpr int kPinnedItem = 0;

} // namespace

CReportSelect::CReportSelect(long kind, CWnd* parent) : TxDynamic(IDD, parent), m_nKind(kind) {}

BOOL CReportSelect::OnInitDialog()
{
    tagGUIPackParams block{};
    block.ints[0] = static_cast<int32_t>(m_nKind);
    guiGetReportItem(&m_nOptions, &m_nDecimals, &block);
    m_chooser.m_nPinnedItem = kPinnedItem;
    m_chooser.SetItems(&block);
    SetItems(kDecimals, {L"2", L"3", L"4"});
    Control(kDecimals).selection = std::clamp(static_cast<int>(m_nDecimals), kFewestDecimals, kMostDecimals) - kFewestDecimals;
    SetUpLists();
    return CTxFormDialog::OnInitDialog();
}

void CReportSelect::OnOK()
{
    UpdateData(true);
    const int choice = Control(kDecimals).selection;
    m_nDecimals = choice >= 0 ? choice + kFewestDecimals : m_nDecimals;
    tagGUIPackParams block{};
    m_chooser.GetItems(&block);
    m_nBuildResult = 0;
    m_bBuildCancelled = false;
    if (TxBuildReportWithProgress(this, m_nOptions, m_nDecimals, &block, &m_nBuildResult, &m_bBuildCancelled) == IDOK &&
        (m_nBuildResult != 0 || m_bBuildCancelled)) {
        if (m_nBuildResult != 0)
            if (auto* app = DynamicDownCast<CTxshellApp>(AfxGetApp()))
                app->ShowErrorList();
        guiTermReport(m_nKind);
        return; // the selection stays open
    }
    EndDialog(IDOK);
}
