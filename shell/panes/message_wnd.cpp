// The message pane over the engine's message list.
#include "panes/message_wnd.h"

#include <algorithm>
#include <iterator>

#include "foundation/busy_flags.h"
#include "gui_messages.h"
#include "string_table.h"
#include "ncpanes/tx_message_dlg.h"

namespace {

struct Category {
    UINT command;
    UINT nameId;
    int kindMask;
    int enableBits; // of the pane's button enable bits: which ones let the category show
};
// In the order of the toolbar's buttons and of the last counts.
constexpr Category kCategories[] = {
    {ID_MESSAGE_KIND_MESSAGES, IDS_MESSAGE_KIND_MESSAGES, kMessageMaskMessages, 0x19},
    {ID_MESSAGE_KIND_ERRORS, IDS_MESSAGE_KIND_ERRORS, kMessageMaskErrors, 0x4},
    {ID_MESSAGE_KIND_WARNINGS, IDS_MESSAGE_KIND_WARNINGS, kMessageMaskWarnings, 0x2},
};
constexpr UINT kToolBarButtons[] = {ID_MESSAGE_KIND_MESSAGES, ID_MESSAGE_KIND_ERRORS, ID_MESSAGE_KIND_WARNINGS};
// The commands the window's pane offers beside the category buttons, and their texts.
struct PaneCommand {
    UINT command;
    UINT textId;
};
constexpr UINT IDS_MESSAGE_PREVIOUS = 21095;
constexpr UINT IDS_MESSAGE_NEXT = 21096;
constexpr UINT IDS_MESSAGE_SHOW_OBJECT = 21097;
constexpr UINT IDS_MESSAGE_SHOW_POSITION = 21098;
constexpr UINT IDS_MESSAGE_HIDE_POSITION = 21099;
constexpr UINT IDS_MESSAGE_CLEAR = 21100;
constexpr PaneCommand kPaneCommands[] = {
    {ID_MESSAGE_PREVIOUS, IDS_MESSAGE_PREVIOUS},         {ID_MESSAGE_NEXT, IDS_MESSAGE_NEXT},
    {ID_MESSAGE_SHOW_OBJECT, IDS_MESSAGE_SHOW_OBJECT},   {ID_MESSAGE_SHOW_POSITION, IDS_MESSAGE_SHOW_POSITION},
    {ID_MESSAGE_HIDE_POSITION, IDS_MESSAGE_HIDE_POSITION}, {ID_MESSAGE_CLEAR, IDS_MESSAGE_CLEAR},
};
// The enable bit of each button; errors can always be filtered.
constexpr int kButtonEnableMessages = 0x1;
constexpr int kButtonEnableWarnings = 0x2;

#include "panes/message_wnd.txres.inc"
// The pane's texts are in the string table from the start; a later entry (a language
// table) replaces them.

// Rows: white text on black, black on white when selected.
constexpr COLORREF kRowBack = 0x000000;
constexpr COLORREF kRowText = 0xFFFFFF;
constexpr COLORREF kRowSelectedBack = 0xFFFFFF;
constexpr COLORREF kRowSelectedText = 0x000000;

// The list's client edge, taken from the column's width.
constexpr int kListEdge = 4;
// A tooltip's text buffer holds 80 characters with its terminator.
constexpr size_t kToolTipChars = 79;

// The NC panes' object kind of a message's block (11054's lParam).
constexpr LPARAM kObjectMessage = 2;

class IdleHost : public CMessageWndHost {
public:
    DWORD GetUiBusyFlags() const override { return 0; }
    void SetUiBusyFlags(DWORD) override {}
    DWORD GetUiViewFlags() const override { return 0; }
    void SendNcPaneUpdate(WPARAM, LPARAM) override {}
    void RedrawViews() override {}
    void CloseAfterMessage() override {}
};

IdleHost g_idleHost;

int engineCount(long kindMask) { return static_cast<int>(std::max(guiGetMessageCount(kindMask), 0L)); }

std::wstring categoryName(const Category& category) { return TxLoadString(category.nameId); }

} // namespace

std::wstring TxMessageRowText(const tagMessage& message)
{
    std::wstring text;
    if (message.toolNumber > 0)
        text += L"T" + std::to_wstring(message.toolNumber) + L" ";
    if (message.sequence[0])
        text += std::wstring(message.sequence) + L" ";
    if (message.program[0])
        text += std::wstring(message.program) + L" ";
    if (!text.empty())
        text += L": ";
    text += message.text;
    if (message.detail[0])
        text += std::wstring(L"    ==> ") + message.detail;
    return text;
}

const TxMessageMap* CMessageWnd::GetThisMessageMap()
{
    return msgmap::Chain<CMessageWnd, CTxDockablePane>({
        msgmap::OnWmCreate<&CMessageWnd::OnCreate>(),
        msgmap::OnMessage<&CMessageWnd::OnListCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CMessageWnd::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CMessageWnd::OnListDblClk>(UM_LIST_DBLCLK),
        msgmap::OnCommand<&CMessageWnd::OnShowObject>(ID_MESSAGE_SHOW_OBJECT),
        msgmap::OnCommandRange<&CMessageWnd::OnStep>(ID_MESSAGE_PREVIOUS, ID_MESSAGE_NEXT),
        msgmap::OnCommand<&CMessageWnd::OnClear>(ID_MESSAGE_CLEAR),
        msgmap::OnCommand<&CMessageWnd::OnShowPosition>(ID_MESSAGE_SHOW_POSITION),
        msgmap::OnCommand<&CMessageWnd::OnHidePosition>(ID_MESSAGE_HIDE_POSITION),
        msgmap::OnCommandRange<&CMessageWnd::OnToggleKind>(ID_MESSAGE_KIND_MESSAGES, ID_MESSAGE_KIND_WARNINGS),
        msgmap::OnCommand<&CMessageWnd::OnShowSelected>(ID_MESSAGE_SHOW),
        msgmap::OnUpdateRange<&CMessageWnd::OnUpdateCommand>(ID_MESSAGE_SHOW_OBJECT, ID_MESSAGE_CLEAR),
        msgmap::OnUpdate<&CMessageWnd::OnUpdateCommand>(ID_MESSAGE_SHOW_POSITION),
        msgmap::OnUpdate<&CMessageWnd::OnUpdateCommand>(ID_MESSAGE_SHOW),
        msgmap::OnUpdateRange<&CMessageWnd::OnUpdateKind>(ID_MESSAGE_KIND_MESSAGES, ID_MESSAGE_KIND_WARNINGS),
    });
}

void CMessageWnd::SetHost(CMessageWndHost* host) { m_pHost = host; }

CMessageWndHost& CMessageWnd::Host() const { return m_pHost ? *m_pHost : g_idleHost; }

int CMessageWnd::OnCreate(LPCREATESTRUCT)
{
    m_wndList.Create(this, IDC_MESSAGE_LIST);
    m_wndList.m_bDblClkNotify = TRUE; // a double click shows the message's line
    m_wndList.InsertColumn(0, L"Message");
    m_wndList.SetItemCountEx(0);
    m_wndToolBar.SetParent(this);
    m_wndToolBar.SetOwner(this);
    m_wndToolBar.SetButtons(kToolBarButtons);
    SetCategoryTexts();
    guiResetMessage(0);
    UpdateMessages();
    return 0;
}

void CMessageWnd::AdjustLayout()
{
    m_wndList.SetClientSize(GetClientWidth(), std::max(GetClientHeight() - CTxDockableToolBar::kHeight, 0));
    RecalcColumnWidth();
}

void CMessageWnd::RecalcColumnWidth()
{
    int width = m_wndList.GetClientWidth() - kListEdge;
    if (m_wndList.HasVerticalScrollBar())
        width -= CTxListCtrlEx::kVScrollWidth;
    m_wndList.SetColumnWidth(0, std::max(width, 0));
}

void CMessageWnd::SetCategoryTexts()
{
    for (const Category& category : kCategories)
        m_wndToolBar.SetButtonText(m_wndToolBar.CommandToIndex(category.command), CategoryText(category.command).c_str());
}

std::vector<UINT> CMessageWnd::CategoryButtons() { return {std::begin(kToolBarButtons), std::end(kToolBarButtons)}; }

std::wstring CMessageWnd::CategoryText(UINT id) const
{
    for (size_t i = 0; i < std::size(kCategories); ++i)
        if (kCategories[i].command == id)
            return std::to_wstring(m_aLastCounts[i]) + L" " + categoryName(kCategories[i]);
    return std::wstring();
}

std::vector<UINT> CMessageWnd::PaneButtons()
{
    std::vector<UINT> buttons = CategoryButtons();
    for (const PaneCommand& command : kPaneCommands)
        buttons.push_back(command.command);
    return buttons;
}

std::wstring CMessageWnd::PaneButtonText(UINT id) const
{
    for (const PaneCommand& command : kPaneCommands)
        if (command.command == id)
            return TxLoadString(command.textId);
    return CategoryText(id);
}

void CMessageWnd::SelectMessage(int row)
{
    if (row < 0 || row >= m_nShownCount)
        return;
    m_wndList.SelectItem(row);
    TakeSelection(row);
}

int CMessageWnd::SelectedMessage() const
{
    return m_bMessageSelected ? m_wndList.GetSelectedItem() : kNoMessageSelected;
}

void CMessageWnd::UpdateMessages()
{
    m_bSelectedNoPosition = false;
    m_bMessageSelected = false;

    bool countsChanged = false;
    for (size_t i = 0; i < std::size(kCategories); ++i) {
        const int count = engineCount(kCategories[i].kindMask);
        countsChanged = countsChanged || count != m_aLastCounts[i];
        m_aLastCounts[i] = count;
    }
    if (countsChanged)
        SetCategoryTexts();

    // The total is read every time: messages of hidden kinds change it without changing
    // the length of the list.
    m_nTotalCount = static_cast<int>(std::max(guiGetMessageTotalCount(), 0L));
    const int shown = engineCount(m_nShowMask);
    if (shown == m_nShownCount)
        return;
    m_nShownCount = shown;
    m_wndList.SetItemCountEx(shown);
    RecalcColumnWidth();
    if (shown > 0)
        m_wndList.EnsureVisible(shown - 1);
}

bool CMessageWnd::IsOwnList(WPARAM wParam) const
{
    return reinterpret_cast<const CTxListCtrlEx*>(wParam) == &m_wndList;
}

LRESULT CMessageWnd::OnListCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (!IsOwnList(wParam) || !cell)
        return 0;
    if (cell->strText.empty())
        if (const tagMessage* message = guiGetMessage(cell->nItem)) {
            cell->strText = TxMessageRowText(*message);
            cell->nImage = message->kind;
        }
    cell->clrBack = kRowBack;
    cell->clrText = kRowText;
    cell->clrSelBack = kRowSelectedBack;
    cell->clrSelText = kRowSelectedText;
    return 0;
}

void CMessageWnd::TakeSelection(int row)
{
    m_bSelectedNoPosition = false;
    m_bMessageSelected = false;
    if (!IsPaneEnabled())
        return;
    const tagMessage* message = row >= 0 && row < m_nShownCount ? guiGetMessage(row) : nullptr;
    if (!message)
        return;
    m_bSelectedHasPosition = message->hasPosition != 0;
    m_bSelectedNoPosition = !m_bSelectedHasPosition;
    m_bMessageSelected = true;
}

LRESULT CMessageWnd::OnListClick(WPARAM wParam, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (IsOwnList(wParam) && click)
        TakeSelection(click->nItem);
    return 0;
}

LRESULT CMessageWnd::OnListDblClk(WPARAM wParam, LPARAM lParam)
{
    if (IsOwnList(wParam))
        PickMessage(static_cast<int>(lParam));
    return 0;
}

void CMessageWnd::PickMessage(int row)
{
    if (IsPaneEnabled() && row >= 0 && row < m_nShownCount)
        ShowMessage(row);
}

bool CMessageWnd::IsCommandEnabled(UINT id) const
{
    const CMessageWndHost& host = Host();
    if (host.GetUiViewFlags() & kViewLocked)
        return false;
    const bool enabled = IsPaneEnabled();
    switch (id) {
    case ID_MESSAGE_SHOW_OBJECT:
        return enabled && m_bSelectedNoPosition;
    case ID_MESSAGE_PREVIOUS:
    case ID_MESSAGE_NEXT:
        return m_bMessageSelected;
    case ID_MESSAGE_CLEAR:
        return enabled && m_nTotalCount > 0;
    case ID_MESSAGE_SHOW_POSITION:
        return enabled && m_nTotalCount > 0 && m_bSelectedHasPosition;
    case ID_MESSAGE_KIND_MESSAGES:
        return (m_nButtonEnable & kButtonEnableMessages) != 0;
    case ID_MESSAGE_KIND_ERRORS:
        return true;
    case ID_MESSAGE_KIND_WARNINGS:
        return (m_nButtonEnable & kButtonEnableWarnings) != 0;
    case ID_MESSAGE_SHOW:
        return m_bMessageSelected && !m_bSelectedHasPosition;
    default:
        return true;
    }
}

void CMessageWnd::OnUpdateCommand(CCmdUI* ui) { ui->Enable(IsCommandEnabled(ui->m_nID)); }

void CMessageWnd::OnUpdateKind(CCmdUI* ui)
{
    for (const Category& category : kCategories)
        if (category.command == ui->m_nID)
            ui->SetCheck((m_nShowMask & category.kindMask) != 0 ? 1 : 0);
    ui->Enable(IsCommandEnabled(ui->m_nID));
}

bool CMessageWnd::ShowMessageObject(int row)
{
    if (guiSetMessageObj(0, row) != 0)
        return false;
    Host().SendNcPaneUpdate(1, kObjectMessage);
    return true;
}

void CMessageWnd::OnShowObject()
{
    CMessageWndHost& host = Host();
    if ((host.GetUiBusyFlags() & kBusyOneBlock) || !IsCommandEnabled(ID_MESSAGE_SHOW_OBJECT))
        return;
    const int row = m_wndList.GetSelectedItem();
    const bool located = ShowMessageObject(row);
    if (located)
        m_bSelectedNoPosition = false;
    if (guiHighlightMessageToolPath(row) != 0 || located)
        host.RedrawViews();
}

void CMessageWnd::OnStep(UINT id)
{
    const int row = m_wndList.GetSelectedItem();
    if (row < 0 || !IsCommandEnabled(id))
        return;
    m_wndList.ClearSelection();
    const int next = id == ID_MESSAGE_PREVIOUS ? std::max(row - 1, 0) : std::min(row + 1, m_nShownCount - 1);
    bool redraw = false;
    if (const tagMessage* message = guiGetMessage(next); message && message->hasPosition) {
        guiSetShowMessPos(next);
        redraw = true;
    }
    redraw = ShowMessageObject(next) || redraw;
    redraw = guiHighlightMessageToolPath(next) == 1 || redraw;
    if (redraw)
        Host().RedrawViews();
    m_wndList.SelectItem(next);
    m_wndList.EnsureVisible(next);
    // The commands that act on the selection follow the row now selected.
    TakeSelection(next);
}

void CMessageWnd::OnClear()
{
    if (IsCommandEnabled(ID_MESSAGE_CLEAR))
        RemoveAll();
}

void CMessageWnd::RemoveAll()
{
    guiResetMessage(0);
    UpdateMessages();
    m_wndList.ClearSelection();
    m_bSelectedHasPosition = false;
}

void CMessageWnd::OnShowPosition()
{
    if (!IsCommandEnabled(ID_MESSAGE_SHOW_POSITION))
        return;
    guiSetShowMessPos(m_wndList.GetSelectedItem());
    Host().RedrawViews();
}

void CMessageWnd::OnHidePosition()
{
    guiSetShowMessPos(-1);
    Host().RedrawViews();
}

void CMessageWnd::OnToggleKind(UINT id)
{
    if (!IsCommandEnabled(id))
        return;
    for (const Category& category : kCategories)
        if (category.command == id)
            m_nShowMask ^= category.kindMask;
    guiSetShowMessMode(m_nShowMask);
    UpdateMessages();
    m_wndList.ClearSelection();
}

void CMessageWnd::OnShowSelected()
{
    if (IsCommandEnabled(ID_MESSAGE_SHOW))
        ShowMessage(m_wndList.GetSelectedItem());
}

void CMessageWnd::ShowMessage(int row)
{
    CMessageWndHost& host = Host();
    const bool located = ShowMessageObject(row);
    if (const tagMessage* message = guiGetMessage(row)) {
        if (message->kind == kMsgInformation) {
            if (message->hasPosition)
                guiSetShowMessPos(row);
        } else {
            // The dialog is modal: nothing of the run or job may look busy to it meanwhile.
            const DWORD busy = host.GetUiBusyFlags();
            host.SetUiBusyFlags(busy & ~kBusyHighBits);
            CTxMessageDlg dialog(host.ColDetailServices());
            const INT_PTR result = dialog.ShowMessage((busy & kBusyAfterRun) != 0, message);
            host.SetUiBusyFlags(busy);
            if (result == CTxMessageDlg::kEndProgram)
                host.CloseAfterMessage();
        }
    }
    // the program pane keeps the located block's line highlighted; only without one is an
    // older highlight cleared
    if (!located)
        host.SendNcPaneUpdate(0, kObjectMessage);
    guiHighlightMessageToolPath(row);
    host.RedrawViews();
}

std::wstring CMessageWnd::GetToolTipText() const
{
    std::wstring text;
    for (const Category& category : kCategories) {
        if (!(m_nButtonEnable & category.enableBits))
            continue;
        const long count = guiGetMessageCount(category.kindMask);
        if (count < 0)
            continue;
        if (!text.empty())
            text += L", ";
        text += categoryName(category) + L" : " + std::to_wstring(count);
    }
    if (text.size() > kToolTipChars)
        text.resize(kToolTipChars);
    return text;
}
