// The message list's modal run: its form, its rows and the answers it ends with.
#include "ncpanes/tx_message_dlg.h"

#include <cwchar>

#include "gui_messages.h"
#include "gui_view.h"
#include "list_ctrl_ex.h"
#include "string_table.h"

namespace {

// The category of a message after which the program cannot go on.
constexpr int32_t kCategoryStopsProgram = 127;
// A message that offers no cancel.
constexpr int32_t kCategoryNoCancel = 0;
// A simulation error: the engine is told that the user has seen one.
constexpr int32_t kCategorySimulation = 1;

constexpr UINT kTitle = 157;
constexpr UINT kCloseText = 20209;
constexpr UINT kStopText = 20443;
constexpr UINT kMessageColumn = 20440;
constexpr UINT kDetailText = 20446;

using D = CTxMessageDlg;
#include "ncpanes/tx_message_dlg.txres.inc"

// The share of the list's width its number column takes.
constexpr int kNumberColumnWeight = 1;
constexpr int kTextColumnWeight = 9;
// The size the list opens at, in pixels.
constexpr int kOpeningWidth = 720;
constexpr int kOpeningHeight = 360;

// Function number and call site of a location code.
std::wstring locationNumbers(int32_t code, int32_t location)
{
    const uint32_t bits = static_cast<uint32_t>(location);
    return L"( " + std::to_wstring(code) + L", " + std::to_wstring(bits & 0xFFFFFF) + L", " + std::to_wstring(bits >> 24) +
           L" )";
}

// A collision message kind may carry a detail record, but only the one the engine linked a
// record to has one to show.
bool hasDetail(const tagMessage& message)
{
    return (message.attrFlags & kMsgLinksColDetail) && message.linkedRecord >= 0 &&
           guiGetColDetail(message.linkedRecord, nullptr) == 0;
}

} // namespace

const TxMessageMap* CTxMessageDlg::GetThisMessageMap()
{
    return msgmap::Chain<CTxMessageDlg, CTxFormDialog>({
        msgmap::OnMessage<&CTxMessageDlg::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CTxMessageDlg::OnListClick>(UM_LIST_CLICK),
    });
}

CTxMessageDlg::CTxMessageDlg(TxColDetailServices detailServices)
    : TxDynamic<CTxMessageDlg, CTxFormDialog, "CTxMessageDlg">(IDD_TX_MESSAGE),
      m_detailServices(std::move(detailServices))
{
}

INT_PTR CTxMessageDlg::ShowMessage(BOOL allowCancel, const tagMessage* message)
{
    if (!message)
        return kContinue;
    m_bAllowCancel = allowCancel;
    m_messages.assign(1, message);
    TakeIn(*message);
    m_pCurrent = message;
    return DoModal();
}

INT_PTR CTxMessageDlg::ShowErrors(BOOL allowCancel)
{
    const long count = guiGetErrorCount();
    if (count <= 0)
        return kContinue;
    m_bAllowCancel = allowCancel;
    m_messages.clear();
    bool simulationError = false;
    for (long i = 0; i < count; ++i) {
        const tagMessage* message = guiGetError();
        if (!message)
            break; // the engine delivered fewer than it counted
        m_messages.push_back(message);
        TakeIn(*message);
        simulationError = simulationError || message->category == kCategorySimulation;
    }
    if (simulationError)
        guiSetSimErrorDetected(1);
    if (m_messages.empty())
        return kContinue;
    m_pCurrent = m_messages.front();
    return DoModal();
}

void CTxMessageDlg::TakeIn(const tagMessage& message)
{
    if (message.category == kCategoryStopsProgram)
        m_bStop = true;
    if (message.category == kCategoryNoCancel)
        m_bAllowCancel = FALSE;
    if (hasDetail(message))
        m_bDetail = true;
}

BOOL CTxMessageDlg::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    CTxListCtrlEx& list = MessageList();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, L"No.");
    list.InsertColumn(1, TxLoadString(kMessageColumn).c_str());
    list.SetColumnWidthRatio({kNumberColumnWeight, kTextColumnWeight});
    list.SetItemCountEx(static_cast<int>(m_messages.size()));
    Control(kCause).readOnly = true;
    Control(kEnd).visible = m_bStop;
    Control(kGoOn).visible = !m_bStop && m_bAllowCancel;
    Control(kDetail).visible = m_bDetail;
    for (size_t row = 0; row < m_messages.size(); ++row)
        if (m_messages[row] == m_pCurrent)
            ShowDetails(static_cast<int>(row));
    return TRUE;
}

void CTxMessageDlg::ShowDetails(int row)
{
    if (row < 0 || row >= static_cast<int>(m_messages.size()))
        return;
    m_pCurrent = m_messages[static_cast<size_t>(row)];
    MessageList().SelectItem(row);
    Control(kCause).text = CauseText(*m_pCurrent);
    Control(kNumbers).text = NumbersText(*m_pCurrent);
    // the list may mix messages with and without a detail: the button serves the chosen one
    Control(kDetail).enabled = hasDetail(*m_pCurrent);
}

void CTxMessageDlg::OnCancel()
{
    // closing the window is OK's answer; after a message that stops the program, its end
    EndDialog(DefaultResult());
}

void CTxMessageDlg::OnButton(UINT id)
{
    if (id == kEnd)
        EndDialog(kEndProgram);
    else if (id == kGoOn)
        EndDialog(kCancel);
    else if (id == kDetail)
        ShowCollisionDetail();
}

void CTxMessageDlg::ShowCollisionDetail()
{
    if (!m_pCurrent || !hasDetail(*m_pCurrent))
        return;
    CTxColDetail detail(m_detailServices);
    detail.Show(m_pCurrent->linkedRecord);
}

INT_PTR CTxMessageDlg::DefaultResult() const { return m_bStop ? kEndProgram : kContinue; }

// Continue and the end have buttons of their own; closing the window is OK's answer.
bool CTxMessageDlg::FormButtonShown(UINT id) { return id == IDOK && !m_bStop; }

// While a run waits for the answer, OK stops it and Continue lets it go on.
std::wstring CTxMessageDlg::FormOkText() { return TxLoadString(Control(kGoOn).visible ? kStopText : kCloseText); }

// Wide enough for a collision's row (both components and the block) to be read whole.
bool CTxMessageDlg::FormSize(int& width, int& height)
{
    width = kOpeningWidth;
    height = kOpeningHeight;
    return true;
}

std::wstring CTxMessageDlg::RowText(const tagMessage& message)
{
    std::wstring prefix;
    if (message.toolNumber > 0)
        prefix += L"T" + std::to_wstring(message.toolNumber) + L" ";
    if (message.program[0])
        prefix += std::wstring(message.program) + L" ";
    if (message.sequence[0])
        prefix += std::wstring(message.sequence) + L" ";
    if (!prefix.empty())
        prefix += L": ";
    if (message.detail[0])
        return prefix + message.text + L"    ==> " + message.detail;
    return prefix + message.text;
}

std::wstring CTxMessageDlg::CauseText(const tagMessage& message)
{
    if (!message.cause)
        return {};
    if (message.cause->detail[0])
        return std::wstring(message.cause->text) + L"\r\n==> " + message.cause->detail + L"\r\n";
    return std::wstring(message.cause->text) + L"\r\n";
}

std::wstring CTxMessageDlg::NumbersText(const tagMessage& message)
{
    std::wstring numbers = locationNumbers(message.code, message.location);
    if (message.cause && message.cause->detail[0])
        numbers += L", " + locationNumbers(message.cause->code, message.cause->location);
    return numbers;
}

LRESULT CTxMessageDlg::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const int row = info ? info->nItem : -1;
    if (reinterpret_cast<CWnd*>(wParam) != &MessageList() || row < 0 || row >= static_cast<int>(m_messages.size()))
        return 0;
    info->strText = info->nSubItem == 0 ? std::to_wstring(row + 1) : RowText(*m_messages[static_cast<size_t>(row)]);
    return 0;
}

LRESULT CTxMessageDlg::OnListClick(WPARAM wParam, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) == &MessageList() && click)
        ShowDetails(click->nItem);
    return 0;
}
