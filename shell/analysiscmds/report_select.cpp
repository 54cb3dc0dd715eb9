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

using S = CReportSelect;
using Z = CReportSelectZPK;
constexpr UINT kTextCaption = 319, kTextPrograms = 31400;
#include "analysiscmds/report_select.txres.inc"

constexpr int kFewestDecimals = 2, kMostDecimals = 4;
// The item that is always first when chosen (the report's row number).
constexpr int kPinnedItem = 0;

// The option boxes both selections share, each with its bit.
struct OptionBox {
    UINT id;
    long bit;
};
constexpr OptionBox kOptionBoxes[] = {
    {S::kByProcess, kReportOptionByProcess},
    {S::kSplitM00, kReportOptionSplitM00},
    {S::kSplitM01, kReportOptionSplitM01},
    {S::kDiameterWithRadius, kReportOptionDiameterWithRadius},
    {S::kOnlyCuttingRows, kReportOptionOnlyCuttingRows},
    {S::kFeedPerRev, kReportOptionFeedPerRev},
};

void ShowOptions(CTxFormDialog& dialog, long options)
{
    for (const OptionBox& box : kOptionBoxes)
        dialog.Control(box.id).checked = (options & box.bit) != 0;
    dialog.Control(S::kFeedPerMinute).checked = !dialog.Control(S::kFeedPerRev).checked;
}

// The options with the bits of the boxes as they stand; the other bits as they were.
long ReadOptions(CTxFormDialog& dialog, long options)
{
    for (const OptionBox& box : kOptionBoxes)
        options = dialog.Control(box.id).checked ? (options | box.bit) : (options & ~box.bit);
    return options;
}

void ShowDecimals(CTxFormDialog& dialog, long decimals)
{
    dialog.SetItems(S::kDecimals, {L"2", L"3", L"4"});
    dialog.Control(S::kDecimals).selection =
        std::clamp(static_cast<int>(decimals), kFewestDecimals, kMostDecimals) - kFewestDecimals;
}

long ReadDecimals(CTxFormDialog& dialog, long decimals)
{
    const int choice = dialog.Control(S::kDecimals).selection;
    return choice >= 0 ? choice + kFewestDecimals : decimals;
}

} // namespace

CReportSelect::CReportSelect(long kind, CWnd* parent) : TxDynamic(IDD, parent), m_nKind(kind) {}

BOOL CReportSelect::OnInitDialog()
{
    tagGUIPackParams block{};
    GuiReportItems{block}.reportKind() = static_cast<int32_t>(m_nKind);
    guiGetReportItem(&m_nOptions, &m_nDecimals, &block);
    m_chooser.m_nPinnedItem = kPinnedItem;
    m_chooser.SetItems(&block);
    ShowDecimals(*this, m_nDecimals);
    ShowOptions(*this, m_nOptions);
    for (const UINT split : {kSplitM00, kSplitM01})
        Control(split).visible = m_nKind == 0; // the cutting history has no grouping
    SetUpLists();
    return CTxFormDialog::OnInitDialog();
}

void CReportSelect::OnOK()
{
    UpdateData(true);
    m_nDecimals = ReadDecimals(*this, m_nDecimals);
    m_nOptions = ReadOptions(*this, m_nOptions) | kReportOptionSplitMode;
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
    ShowDecimals(*this, m_nDecimals);
    ShowOptions(*this, m_nOptions);
    Control(kBreakM00).checked = (m_nOptions & kReportOptionBreakM00) != 0;
    Control(kBreakM01).checked = (m_nOptions & kReportOptionBreakM01) != 0;
    Control(kSplitMode).checked = (m_nOptions & kReportOptionSplitMode) != 0;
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
    Control(kBreakM00).enabled = !split;
    Control(kBreakM01).enabled = !split;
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
    m_nDecimals = ReadDecimals(*this, m_nDecimals);
    m_nOptions = ReadOptions(*this, m_nOptions);
    // the splits count only in the split mode, whatever their boxes show; the new rows
    // follow their boxes in either mode
    const bool split = Control(kSplitMode).checked;
    const std::pair<long, bool> bits[] = {{kReportOptionSplitMode, split},
                                          {kReportOptionSplitM00, split && Control(kSplitM00).checked},
                                          {kReportOptionSplitM01, split && Control(kSplitM01).checked},
                                          {kReportOptionBreakM00, Control(kBreakM00).checked},
                                          {kReportOptionBreakM01, Control(kBreakM01).checked}};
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
