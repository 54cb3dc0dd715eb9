// The report's item selection as a form: the chooser's lists ask it for their rows, its
// buttons move them, OK hands the order to the report build.
#include "analysiscmds/report_select.h"

#include <algorithm>
#include <utility>

#include "analysiscmds/report_jobs.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_report.h"
#include "gui_report_views.h"
#include "list_ctrl_ex.h"
#include "nc_data.h"
#include "string_table.h"
#include "win_app.h"

namespace {

constexpr UINT kTextCaption = 319, kTextPrograms = 31400, kTextByProcess = CReportSelectZPK::kByProcess,
               kTextSplitM00 = CReportSelectZPK::kSplitM00, kTextSplitM01 = CReportSelectZPK::kSplitM01,
               kTextSplitMode = CReportSelectZPK::kSplitMode, kTextWholeMode = CReportSelectZPK::kWholeMode;
using S = CSelectItem;
using Z = CReportSelectZPK;
constexpr TxStringEntry kStrings[] = {
    {kTextCaption, L"Report items"},
    {CReportSelect::kDecimalsLabel, L"Decimals"},
    {kTextPrograms, L"Programs, a section each (none ticked: the start program)"},
    {kTextByProcess, L"Group the rows by process"},
    {kTextSplitMode, L"Split the rows at program stops"},
    {kTextWholeMode, L"Do not split the rows"},
    {kTextSplitM00, L"At M00"},
    {kTextSplitM01, L"At M01"},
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

// The customer variant: the same, the grouping by process, then the programs to build.
constexpr TxFormItem kCustomerItems[] = {
    TX_SELECT_ITEM_FORM_ITEMS,
    {Z::kDecimals, K::ComboDropList, Z::kDecimalsLabel, 6, 2},
    {Z::kByProcess, K::CheckBox, kTextByProcess, 7, 0, 1, 2},
    {Z::kSplitMode, K::RadioButton, kTextSplitMode, 8, 0, 1, 2},
    {Z::kWholeMode, K::RadioButton, kTextWholeMode, 8, 2, 1, 2},
    {Z::kSplitM00, K::CheckBox, kTextSplitM00, 9, 0},
    {Z::kSplitM01, K::CheckBox, kTextSplitM01, 9, 1},
    {Z::kProgramsLabel, K::Label, kTextPrograms, 10, 0, 1, 4},
    {Z::kPrograms, K::List, 0, 11, 0, 4, 4},
};
[[maybe_unused]] const bool g_customerLayoutAdded = (AfxAddFormLayout({Z::IDD, kTextCaption, kCustomerItems}), true);

constexpr int kFewestDecimals = 2, kMostDecimals = 4;
// The item that is always first when chosen (the report's row number).
constexpr int kPinnedItem = 0;

} // namespace

CReportSelect::CReportSelect(long kind, CWnd* parent) : TxDynamic(IDD, parent), m_nKind(kind) {}

BOOL CReportSelect::OnInitDialog()
{
    tagGUIPackParams block{};
    GuiReportItems{block}.reportKind() = static_cast<int32_t>(m_nKind);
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

// ---- CReportSelectZPK ---------------------------------------------------------------------

CReportSelectZPK::CReportSelectZPK(CWnd* parent) : TxDynamic(IDD, parent) {}

const TxMessageMap* CReportSelectZPK::GetThisMessageMap()
{
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnMessage<&CReportSelectZPK::OnProgramCell>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CReportSelectZPK::OnProgramClick>(UM_LIST_CLICK),
    };
    static constexpr TxMessageMap map{&CSelectItemForm::GetThisMessageMap, entries};
    return &map;
}

BOOL CReportSelectZPK::OnInitDialog()
{
    tagGUIPackParams block{};
    GuiReportItems{block}.reportKind() = 0; // the process report
    guiGetReportItem(&m_nOptions, &m_nDecimals, &block);
    m_chooser.m_nPinnedItem = kPinnedItem;
    m_chooser.SetItems(&block);
    SetItems(kDecimals, {L"2", L"3", L"4"});
    Control(kDecimals).selection = std::clamp(static_cast<int>(m_nDecimals), kFewestDecimals, kMostDecimals) - kFewestDecimals;
    Control(kByProcess).checked = (m_nOptions & kByProcessBit) != 0;
    Control(kSplitM00).checked = (m_nOptions & kSplitM00Bit) != 0;
    Control(kSplitM01).checked = (m_nOptions & kSplitM01Bit) != 0;
    Control(kSplitMode).checked = (m_nOptions & kSplitModeBit) != 0;
    Control(kWholeMode).checked = !Control(kSplitMode).checked;
    ShowSplitMode();
    SetUpLists();
    programNames.clear();
    CNcDataManager::GetInstance().GetPrgNameList(guiGetChCount() - 1, -2, programNames, 0);
    programTicks.assign(programNames.size(), 0);
    CTxListCtrlEx& programs = List(kPrograms);
    if (programs.GetColumnCount() == 0) {
        programs.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        std::wstring heading;
        AfxLoadString(kTextPrograms, heading);
        programs.InsertColumn(0, heading.c_str(), 320);
    }
    programs.SetItemCountEx(static_cast<int>(programNames.size()));
    return CTxFormDialog::OnInitDialog();
}

void CReportSelectZPK::ShowSplitMode()
{
    const bool split = Control(kSplitMode).checked;
    Control(kSplitM00).enabled = split;
    Control(kSplitM01).enabled = split;
}

void CReportSelectZPK::FormClicked(UINT id)
{
    CSelectItemForm::FormClicked(id);
    if (id == kSplitMode || id == kWholeMode)
        ShowSplitMode();
}

LRESULT CReportSelectZPK::OnProgramCell(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (list != reinterpret_cast<WPARAM>(&List(kPrograms)))
        return OnCellInfo(list, lParam);
    if (cell->nItem < 0 || cell->nItem >= static_cast<int>(programNames.size()))
        return 0;
    cell->bButton = TRUE;
    cell->nButtonState = programTicks[static_cast<size_t>(cell->nItem)] ? DFCS_CHECKED : 0;
    cell->strText = programNames[static_cast<size_t>(cell->nItem)];
    return 0;
}

LRESULT CReportSelectZPK::OnProgramClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (list != reinterpret_cast<WPARAM>(&List(kPrograms)))
        return OnListClick(list, lParam);
    if (click->bOnButton && click->nItem >= 0 && click->nItem < static_cast<int>(programTicks.size())) {
        int& tick = programTicks[static_cast<size_t>(click->nItem)];
        tick = tick ? 0 : 1;
    }
    return 0;
}

bool CReportSelectZPK::BuildSection(long channel, const std::wstring& program, tagGUIPackParams& block)
{
    if (!program.empty())
        CNcDataManager::GetInstance().SetStartPrgName(channel, program);
    // each section is built behind the progress dialog, as the plain report is
    int result = 0;
    bool cancelled = false;
    if (TxBuildReportWithProgress(this, m_nOptions, m_nDecimals, &block, &result, &cancelled) != IDOK || cancelled)
        return false;
    if (result < 0) {
        if (auto* app = DynamicDownCast<CTxshellApp>(AfxGetApp()))
            app->ShowErrorList();
        return false;
    }
    guiSetCheckedSheet(program.c_str());
    return true;
}

void CReportSelectZPK::OnOK()
{
    UpdateData(true);
    const int choice = Control(kDecimals).selection;
    m_nDecimals = choice >= 0 ? choice + kFewestDecimals : m_nDecimals;
    // the splits count only in the split mode, whatever their boxes show
    const bool split = Control(kSplitMode).checked;
    const std::pair<long, bool> bits[] = {{kByProcessBit, Control(kByProcess).checked},
                                          {kSplitModeBit, split},
                                          {kSplitM00Bit, split && Control(kSplitM00).checked},
                                          {kSplitM01Bit, split && Control(kSplitM01).checked}};
    for (const auto& [bit, on] : bits)
        m_nOptions = on ? (m_nOptions | bit) : (m_nOptions & ~bit);
    tagGUIPackParams block{};
    m_chooser.GetItems(&block);
    chosenPrograms.clear();
    for (size_t i = 0; i < programNames.size(); ++i)
        if (programTicks[i])
            chosenPrograms.push_back(programNames[i]);
    const long channel = guiGetChCount() - 1;
    if (chosenPrograms.empty()) {
        std::wstring start;
        CNcDataManager::GetInstance().GetStartPrgName(channel, start);
        if (!BuildSection(channel, L"", block))
            return;
        guiSetCheckedSheet(start.c_str());
    } else {
        for (const std::wstring& program : chosenPrograms)
            if (!BuildSection(channel, program, block))
                return; // the selection stays open
    }
    EndDialog(IDOK);
}
