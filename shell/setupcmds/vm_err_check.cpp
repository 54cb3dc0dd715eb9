// The machine model's load check over the engine's list of check messages.
#include "setupcmds/vm_err_check.h"

#include <iterator>

#include "filedlg/tx_file_dialog.h"
#include "gui_vm.h"
#include "gui_vm_views.h"
#include "string_table.h"
#include "tx_file.h"
#include "tx_format.h"
#include "vmpane/vm_strings.h"

namespace {

// Copies the engine's load-check results into members when the dialog opens, and shows and reports
// them from there. ReadSummary and ReadMessages do the copying; after them the lists, the detail
// box and the report no longer ask the engine. The lists are given only a row count, and their
// cells are filled on request through OnCellInfo. A click on a message reaches OnListClick, which
// fills the detail box. Cancelling empties the engine's list.
constexpr UINT kTitle = IDD_VM_ERR_CHECK, kSummaryText = 20558, kMessagesText = 20564, kErrorsText = 301,
               kWarningsText = 302, kItemHeading = 20464, kValueHeading = 20533;

using C = CVmErrCheck;
#include "setupcmds/vm_err_check.txres.inc"

// The summary's rows: the name, the axes, the components and the checked components.
constexpr UINT kRowLabels[] = {20327, 332, 20330, 20326};
// Must equal the number of entries in kRowLabels and be one more than the size of m_anCounts,
// since both are indexed by row without a further check.
constexpr int kSummaryRows = 4;
constexpr int kReportFileKind = 18;
constexpr int kReportCodePage = 932;
constexpr int kListWidth = 360;

} // namespace

const TxMessageMap* CVmErrCheck::GetThisMessageMap()
{
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnMessage<&CVmErrCheck::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CVmErrCheck::OnListClick>(UM_LIST_CLICK),
    };
    // Chained to the base form's map, so messages not listed here are still looked up there.
    static constexpr TxMessageMap map{&CTxFormDialog::GetThisMessageMap, entries};
    return &map;
}

CVmErrCheck::CVmErrCheck() : TxDynamic<CVmErrCheck, CTxFormDialog, "CVmErrCheck">(IDD_VM_ERR_CHECK) {}

CTxListCtrlEx* CVmErrCheck::FormList(UINT id) { return id == kSummary || id == kMessages ? &List(id) : nullptr; }

BOOL CVmErrCheck::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    for (UINT id : {kDetail, kErrors, kWarnings})
        Control(id).readOnly = true;
    ReadSummary();
    ReadMessages();
    return TRUE;
}

// A non-zero result from the engine leaves m_bSummary false: the list then gets no rows, and the
// name and counts keep their initial values.
void CVmErrCheck::ReadSummary()
{
    CTxListCtrlEx& list = List(kSummary);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, VmText(kItemHeading).c_str(), 50);
    list.InsertColumn(1, VmText(kValueHeading).c_str(), 60);
    tagGUIPackParams block{};
    m_bSummary = guiInitVmErrCheck(&block) == 0;
    if (m_bSummary) {
        const GuiVmErrSummary summary{block};
        // The name is a fixed buffer in the block; ending it by force keeps the assignment below
        // from reading past it.
        summary.machineName()[kGuiTextChars - 1] = 0;
        m_strName = summary.machineName();
        for (int k = 0; k < 3; ++k)
            m_anCounts[k] = summary.count(k);
    }
    // One row height more than the data rows, for the column headings: 4 + 1 = 5.
    list.SetClientSize(kListWidth, (kSummaryRows + 1) * CTxListCtrlEx::kRowHeight);
    list.SetItemCountEx(m_bSummary ? kSummaryRows : 0);
    list.SetColumnWidthRatio({1, 1});
}

// A negative total means no list could be counted: the loop does not run, both counts become 0 and
// the boxes show "-" instead of a number.
void CVmErrCheck::ReadMessages()
{
    CTxListCtrlEx& list = List(kMessages);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, VmText(IDS_VM_MESSAGE_HEADING).c_str(), kListWidth);
    const long total = guiGetVmErrListCount(0);
    m_messages.clear();
    for (long n = 0; n < total; ++n) {
        const tagGUIVmErrCheckMess* message = guiGetVmErrList(n);
        // A missing entry ends the reading early, so the row count below comes from the messages
        // read and not from total.
        if (!message)
            break;
        Message read;
        // The length is bounded by the array size, so a text that fills its array without a
        // terminating null is still read correctly.
        read.text.assign(message->text, wcsnlen(message->text, std::size(message->text)));
        read.detail.assign(message->detail, wcsnlen(message->detail, std::size(message->detail)));
        read.kind = message->kind;
        m_messages.push_back(std::move(read));
    }
    list.SetClientSize(kListWidth, 8 * CTxListCtrlEx::kRowHeight);
    list.SetItemCountEx(static_cast<int>(m_messages.size()));
    list.SetColumnWidthRatio({1});
    // The argument selects the kind: 2 counts errors, the same value that colours a message red in
    // OnCellInfo, and 1 counts warnings.
    m_nErrors = total < 0 ? 0 : guiGetVmErrListCount(2);
    m_nWarnings = total < 0 ? 0 : guiGetVmErrListCount(1);
    Control(kErrors).text = total < 0 ? L"-" : TxFormatString(L"%ld", m_nErrors);
    Control(kWarnings).text = total < 0 ? L"-" : TxFormatString(L"%ld", m_nWarnings);
}

std::wstring CVmErrCheck::SummaryLabel(int row) const { return m_bSummary ? VmText(kRowLabels[row]) : std::wstring(); }

// Row 0 is the name; the others are shifted by one, so row 2 (components) reads m_anCounts[1].
std::wstring CVmErrCheck::SummaryValue(int row) const
{
    return row == 0 ? m_strName : TxFormatString(L"%ld", m_anCounts[row - 1]);
}

LRESULT CVmErrCheck::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (!cell || cell->nItem < 0)
        return 0;
    const auto* list = reinterpret_cast<CTxListCtrlEx*>(wParam);
    if (list == &List(kSummary) && cell->nItem < kSummaryRows) {
        cell->strText = cell->nSubItem == 0 ? SummaryLabel(cell->nItem) : SummaryValue(cell->nItem);
        // too few axes or components to move anything stands out
        if ((cell->nItem == 1 && m_anCounts[0] < 1) || (cell->nItem == 2 && m_anCounts[1] < 3))
            cell->clrText = kRed;
        else if (cell->nItem == 3 && m_anCounts[1] < 1)
            cell->clrText = kBlue;
    } else if (list == &List(kMessages) && cell->nItem < static_cast<int>(m_messages.size())) {
        const Message& message = m_messages[static_cast<size_t>(cell->nItem)];
        cell->strText = message.text;
        if (message.kind == 2)
            cell->clrText = kRed;
    }
    return 0;
}

LRESULT CVmErrCheck::OnListClick(WPARAM wParam, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    // Clicks in the summary or outside the messages leave the detail shown before.
    if (reinterpret_cast<CWnd*>(wParam) != &List(kMessages) || !click || click->nItem < 0 ||
        click->nItem >= static_cast<int>(m_messages.size()))
        return 0;
    const Message& message = m_messages[static_cast<size_t>(click->nItem)];
    Control(kDetail).text = message.text + L"\r\n" + message.detail;
    return 0;
}

std::vector<std::wstring> CVmErrCheck::ReportLines() const
{
    std::vector<std::wstring> lines = {
        L"Output Time : " + TxFormatLocalTime(L"%Y/%m/%d %H:%M:%S"),
        L"",
        TxFormatString(L"%ls : %ld", TxLoadString(kErrorsText).c_str(), m_nErrors),
        TxFormatString(L"%ls : %ld", TxLoadString(kWarningsText).c_str(), m_nWarnings),
        L"",
        L"<" + TxLoadString(kSummaryText) + L">",
    };
    for (int row = 0; row < kSummaryRows; ++row)
        lines.push_back(SummaryLabel(row) + L" : " + SummaryValue(row));
    lines.push_back(L"");
    lines.push_back(L"<" + TxLoadString(kMessagesText) + L">");
    for (const Message& message : m_messages)
        lines.push_back(message.text + message.detail);
    return lines;
}

bool CVmErrCheck::WriteReport(const std::wstring& path) const
{
    CTxFile file(kReportCodePage);
    if (!file.OpenWrite(path.c_str()))
        return false;
    // ReportLines leaves out the line ends, so they are added here.
    for (const std::wstring& line : ReportLines())
        file.WriteTextStr(line + L"\n");
    return file.Close();
}

void CVmErrCheck::OnButton(UINT id)
{
    if (id != kWriteReport)
        return;
    CTxFileDialog dialog(FALSE, this, kReportFileKind, 0, FALSE, -1);
    dialog.SetInitialPath(L"vmload.txt");
    if (dialog.DoModal() == IDOK && !dialog.GetPathName().empty())
        WriteReport(dialog.GetPathName());
}

void CVmErrCheck::OnCancel()
{
    // The dialog's own copies in m_messages are not touched by this.
    guiClearVmErrList();
    CTxFormDialog::OnCancel();
}
