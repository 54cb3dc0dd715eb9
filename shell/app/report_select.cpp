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
    {S::kAvailable, L"Items not shown"},
    {S::kChosen, L"Columns, in order"},
    {S::kAddSelected, L"Add >"},
    {S::kAddAll, L"Add all >>"},
    {S::kRemoveSelected, L"< Remove"},
    {S::kRemoveAll, L"<< Remove all"},
    {S::kUp, L"Up"},
    {S::kDown, L"Down"},
    {CReportSelect::kDecimalsLabel, L"Decimals"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

// The available items left, the buttons between, the chosen ones right with their order
// buttons below; the decimals under all.
using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {S::kAvailable, K::List, 0, 0, 0, 6, 1},
    {S::kAddSelected, K::PushButton, S::kAddSelected, 1, 1},
    {S::kAddAll, K::PushButton, S::kAddAll, 2, 1},
    {S::kRemoveSelected, K::PushButton, S::kRemoveSelected, 3, 1},
    {S::kRemoveAll, K::PushButton, S::kRemoveAll, 4, 1},
    {S::kChosen, K::List, 0, 0, 2, 5, 2},
    {S::kUp, K::PushButton, S::kUp, 5, 2},
    {S::kDown, K::PushButton, S::kDown, 5, 3},
    {CReportSelect::kDecimals, K::ComboDropList, CReportSelect::kDecimalsLabel, 6, 2},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({CReportSelect::IDD, kTextCaption, kItems}), true);

constexpr int kFewestDecimals = 2, kMostDecimals = 4;
// The item that is always first when chosen (the report's row number).
constexpr int kPinnedItem = 0;

} // namespace

CReportSelect::CReportSelect(long kind, CWnd* parent) : TxDynamic(IDD, parent), m_nKind(kind) {}

const TxMessageMap* CReportSelect::GetThisMessageMap()
{
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnMessage<&CReportSelect::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CReportSelect::OnListClick>(UM_LIST_CLICK),
    };
    static constexpr TxMessageMap map{&CTxFormDialog::GetThisMessageMap, entries};
    return &map;
}

BOOL CReportSelect::OnInitDialog()
{
    tagGUIPackParams block{};
    block.ints[0] = static_cast<int32_t>(m_nKind);
    guiGetReportItem(&m_nOptions, &m_nDecimals, &block);
    m_chooser.m_nPinnedItem = kPinnedItem;
    m_chooser.SetItems(&block);
    SetItems(kDecimals, {L"2", L"3", L"4"});
    Control(kDecimals).selection = std::clamp(static_cast<int>(m_nDecimals), kFewestDecimals, kMostDecimals) - kFewestDecimals;
    for (UINT id : {S::kAvailable, S::kChosen}) {
        CTxListCtrlEx& list = List(id);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        std::wstring heading;
        AfxLoadString(id, heading);
        list.InsertColumn(0, heading.c_str(), 180);
    }
    ShowRows();
    return CTxFormDialog::OnInitDialog();
}

UINT CReportSelect::ListId(WPARAM list)
{
    for (UINT id : {S::kAvailable, S::kChosen})
        if (reinterpret_cast<WPARAM>(&List(id)) == list)
            return id;
    return 0;
}

LRESULT CReportSelect::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const UINT id = ListId(list);
    const std::vector<int>& rows = m_chooser.Rows(id);
    if (id && cell->nItem >= 0 && cell->nItem < static_cast<int>(rows.size())) {
        tagGUIPackParams names{};
        m_chooser.GetItems(&names);
        cell->strText = names.texts[rows[static_cast<size_t>(cell->nItem)]];
    }
    return 0;
}

LRESULT CReportSelect::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (const UINT id = ListId(list))
        m_chooser.Select(id, click->nItem >= 0 ? std::vector<int>{click->nItem} : std::vector<int>{});
    return 0;
}

void CReportSelect::OnButton(UINT id)
{
    m_chooser.OnButton(id);
    ShowRows();
}

void CReportSelect::ShowRows()
{
    for (UINT id : {S::kAvailable, S::kChosen}) {
        CTxListCtrlEx& list = List(id);
        list.SetItemCountEx(static_cast<int>(m_chooser.Rows(id).size()));
        const std::vector<int>& selected = m_chooser.Selection(id);
        if (selected.size() == 1)
            list.SelectItem(selected.front());
        else
            list.ClearSelection();
    }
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
