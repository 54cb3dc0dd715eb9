// Virtual list state, the cell queries to the parent and the in-place editors.
#include "list_ctrl_ex.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "string_table.h"

namespace {

// The parent gets a writable copy of the cell's text, room to spare for a longer one.
constexpr size_t kMinEditBuffer = 2048;

bool isTextKind(int kind) { return kind == kListEditText; }
bool isComboKind(int kind) { return kind == kListEditCombo || kind == kListEditDropList; }
bool isColorKind(int kind) { return kind == kListEditColor; }

// The owner's list registered for the column, null for none.
template <class List>
const List* columnEntry(const std::vector<int>& columns, const std::vector<const List*>& lists, int column)
{
    const auto found = std::find(columns.begin(), columns.end(), column);
    const size_t at = static_cast<size_t>(found - columns.begin());
    return found != columns.end() && at < lists.size() ? lists[at] : nullptr;
}

constexpr TxStringEntry kListStrings[] = {{IDS_LIST_OTHER_COLORS, L"Other colours"}};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kListStrings), true);

} // namespace

CTxListCtrlEx::~CTxListCtrlEx() = default; // open editors go without a word to the parent

void CTxListCtrlEx::Create(CWnd* parent, UINT id)
{
    SetParent(parent);
    m_nID = id;
}

int CTxListCtrlEx::InsertColumn(int index, const wchar_t* heading, int width)
{
    const int at = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + at, Column{heading ? heading : L"", std::max(width, 0)});
    for (int& column : m_order)
        if (column >= at)
            ++column;
    m_order.insert(m_order.begin() + at, at);
    return at;
}

BOOL CTxListCtrlEx::DeleteColumn(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    EndAllEdits();
    RemoveColumnEditor(column);
    for (int& shifted : m_aComboColumns)
        if (shifted > column)
            --shifted;
    for (int& shifted : m_aColorColumns)
        if (shifted > column)
            --shifted;
    m_columns.erase(m_columns.begin() + column);
    std::erase(m_order, column);
    for (int& shown : m_order)
        if (shown > column)
            --shown;
    if (m_nFocusColumn >= GetColumnCount())
        m_nFocusColumn = std::max(GetColumnCount() - 1, 0);
    return TRUE;
}

std::wstring CTxListCtrlEx::GetColumnHeading(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columns[static_cast<size_t>(column)].heading : std::wstring();
}

BOOL CTxListCtrlEx::SetColumnHeading(int column, const std::wstring& heading)
{
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    m_columns[static_cast<size_t>(column)].heading = heading;
    return TRUE;
}

BOOL CTxListCtrlEx::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    m_columns[static_cast<size_t>(column)].width = std::max(width, 0);
    return TRUE;
}

int CTxListCtrlEx::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columns[static_cast<size_t>(column)].width : 0;
}

BOOL CTxListCtrlEx::SetColumnOrderArray(const std::vector<int>& order)
{
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> every(m_columns.size());
    std::iota(every.begin(), every.end(), 0);
    if (sorted != every) // each column once
        return FALSE;
    m_order = order;
    return TRUE;
}

BOOL CTxListCtrlEx::DragHeader(int from, int to)
{
    const int count = GetColumnCount();
    if (!(m_dwExStyle & LVS_EX_HEADERDRAGDROP) || from < 0 || from >= count || to < 0 || to >= count)
        return FALSE;
    EndAllEdits();
    const int column = m_order[static_cast<size_t>(from)];
    m_order.erase(m_order.begin() + from);
    m_order.insert(m_order.begin() + to, column);
    return TRUE;
}

void CTxListCtrlEx::SetItemCountEx(int count)
{
    m_nItemCount = std::max(count, 0);
    if (m_nSelected >= m_nItemCount)
        m_nSelected = -1;
    std::erase_if(m_selectedRows, [this](int row) { return row >= m_nItemCount; });
    m_nTopIndex = std::clamp(m_nTopIndex, 0, std::max(m_nItemCount - 1, 0));
}

BOOL CTxListCtrlEx::SelectItem(int row)
{
    if (row < 0 || row >= m_nItemCount)
        return FALSE;
    m_nSelected = row;
    m_selectedRows.assign(1, row);
    return TRUE;
}

std::vector<int> CTxListCtrlEx::GetSelectedItems() const
{
    if (m_bMultiSelect && !m_selectedRows.empty())
        return m_selectedRows;
    return m_nSelected >= 0 ? std::vector<int>{m_nSelected} : std::vector<int>{};
}

void CTxListCtrlEx::SetSelectedItems(const std::vector<int>& rows)
{
    m_selectedRows.clear();
    for (int row : rows)
        if (row >= 0 && row < m_nItemCount)
            m_selectedRows.push_back(row);
    std::sort(m_selectedRows.begin(), m_selectedRows.end());
    m_selectedRows.erase(std::unique(m_selectedRows.begin(), m_selectedRows.end()), m_selectedRows.end());
    m_nSelected = m_selectedRows.empty() ? -1 : m_selectedRows.front();
}

void CTxListCtrlEx::SetClientSize(int cx, int cy)
{
    m_cx = std::max(cx, 0);
    m_cy = std::max(cy, 0);
}

BOOL CTxListCtrlEx::EnsureVisible(int row)
{
    if (row < 0 || row >= m_nItemCount)
        return FALSE;
    const int page = std::max(GetCountPerPage(), 1);
    if (row < m_nTopIndex)
        m_nTopIndex = row;
    else if (row >= m_nTopIndex + page)
        m_nTopIndex = row - page + 1;
    return TRUE;
}

void CTxListCtrlEx::Scroll(int rows)
{
    EndAllEdits();
    const int lastTop = std::max(m_nItemCount - std::max(GetCountPerPage(), 1), 0);
    m_nTopIndex = std::clamp(m_nTopIndex + rows, 0, lastTop);
}

void CTxListCtrlEx::SetTopIndex(int row)
{
    m_nTopIndex = std::clamp(row, 0, std::max(m_nItemCount - 1, 0));
}

void CTxListCtrlEx::SetColumnWidthRatio(const std::vector<int>& weights)
{
    const long long sum = std::accumulate(weights.begin(), weights.end(), 0LL);
    if (weights.empty() || sum <= 0)
        return;
    const int available = m_cx - 4 - (HasVerticalScrollBar() ? kVScrollWidth : 0);
    int given = 0;
    const int columns = std::min(static_cast<int>(weights.size()), GetColumnCount());
    for (int i = 0; i < columns; ++i) {
        const int width = static_cast<int>(weights[static_cast<size_t>(i)] * static_cast<long long>(available) / sum);
        SetColumnWidth(i, width);
        given += width;
    }
    if (columns > 0)
        SetColumnWidth(columns - 1, GetColumnWidth(columns - 1) + available - given);
}

LRESULT CTxListCtrlEx::Notify(UINT message, LPARAM lParam)
{
    LRESULT result = 0;
    if (CWnd* parent = GetParent())
        parent->OnWndMsg(message, reinterpret_cast<WPARAM>(this), lParam, &result);
    return result;
}

const TXLISTCELLINFO& CTxListCtrlEx::GetCellInfo(int item, int subItem)
{
    m_cell = TXLISTCELLINFO{};
    m_cell.nItem = item;
    m_cell.nSubItem = subItem;
    // every row of a multiple selection is drawn selected, not only its first
    const bool selectedRow =
        item == m_nSelected || (m_bMultiSelect && std::binary_search(m_selectedRows.begin(), m_selectedRows.end(), item));
    m_cell.bSelected = selectedRow && (subItem == 0 || (m_dwExStyle & LVS_EX_FULLROWSELECT));
    m_cell.bEnabled = m_bEnabled;
    m_cell.pImageList = m_pCellImages;
    Notify(UM_LIST_CELLINFO, reinterpret_cast<LPARAM>(&m_cell));
    if (m_bReadOnly)
        m_cell.bEnabled = FALSE;
    return m_cell;
}

TxListCellColors CTxListCtrlEx::CellColors(const TXLISTCELLINFO& cell) const
{
    const auto pick = [](COLORREF own, COLORREF fallback) { return own != kTxListColorUnset ? own : fallback; };
    if (cell.bSelected && !cell.bNoHighlight && cell.bEnabled) {
        const bool current =
            m_bCellFocus && cell.nSubItem == m_nFocusColumn && m_bFocused && cell.nItem == m_nSelected;
        if (current && cell.nEditKind != kListEditNone)
            return {RGB(0, 255, 255), RGB(0, 0, 0)};
        if (current)
            return {pick(cell.clrFocusBack, ~kHighlight & 0xFFFFFF), pick(cell.clrFocusText, ~kHighlightText & 0xFFFFFF)};
        return {pick(cell.clrSelBack, m_bFocused ? kHighlight : kButtonFace),
                pick(cell.clrSelText, m_bFocused ? kHighlightText : kWindowText)};
    }
    if (!cell.bEnabled)
        return {pick(cell.clrDisabledBack, pick(cell.clrBack, kWindow)), pick(cell.clrDisabledText, kGrayText)};
    return {pick(cell.clrBack, kWindow), pick(cell.clrText, kWindowText)};
}

std::wstring CTxListCtrlEx::GetCellTip(int item, int subItem)
{
    if (AnyEditorOpen() || item < 0 || item >= m_nItemCount)
        return {};
    const TXLISTCELLINFO& cell = GetCellInfo(item, subItem);
    if (cell.bPushButton)
        return {};
    return cell.strTip.size() > 79 ? cell.strTip.substr(0, 76) + L"..." : cell.strTip;
}

BOOL CTxListCtrlEx::TrackColumn(int column, int width)
{
    EndAllEdits();
    return ColumnResizable(column) ? SetColumnWidth(column, width) : FALSE;
}

BOOL CTxListCtrlEx::HitTestColumnBorder(int x, int y)
{
    m_nHitColumn = -1;
    if (y < 0 || m_nTopIndex + y / kRowHeight >= m_nItemCount)
        return FALSE; // no row under the point
    int left = -m_nScrollX;
    for (int column : m_order) {
        const int right = left + GetColumnWidth(column);
        if (right >= 0 && std::abs(right - x) <= m_nBorderMargin) {
            m_nHitColumn = column;
            m_nHitLeft = std::max(left, 0);
            return TRUE;
        }
        left = right;
    }
    return FALSE;
}

BOOL CTxListCtrlEx::BeginBorderDrag(int x, int y)
{
    if (!m_bBodyResize || !HitTestColumnBorder(x, y))
        return FALSE;
    EndAllEdits();
    m_nDragColumn = m_nHitColumn;
    return TRUE;
}

BOOL CTxListCtrlEx::DragBorder(int x)
{
    return BorderDragging() && SetColumnWidth(m_nDragColumn, std::max(x - m_nHitLeft, m_nBorderMargin));
}

BOOL CTxListCtrlEx::OnTab(bool shift)
{
    if (m_bTabEdit != 1 || m_nItemCount == 0)
        return FALSE;
    EndAllEdits();
    const int columns = GetColumnCount();
    int row = m_nSelected >= 0 ? m_nSelected : 0;
    int column = m_nFocusColumn;
    // every cell at most once
    for (long steps = static_cast<long>(m_nItemCount) * columns + columns; steps > 0; --steps) {
        column += shift ? -1 : 1;
        if (column >= columns || column < 0) { // on to the next (previous) row
            ClearSelection();
            row += shift ? -1 : 1;
            if (row < 0 || row >= m_nItemCount)
                return FALSE;
            SelectItem(row);
            column = shift ? columns - 1 : 0;
        }
        if (GetCellInfo(row, column).nEditKind == kListEditNone)
            continue;
        SetCurrentColumn(column, FALSE);
        if (!m_bCellFocus)
            m_nFocusColumn = column;
        if (BeginEditCell(row, column) || BeginComboCell(row, column) || BeginColorCell(row, column))
            return TRUE;
    }
    return FALSE;
}

void CTxListCtrlEx::Click(int item, int subItem, bool onButton)
{
    if (!SelectItem(item)) {
        item = subItem = -1;
        ClearSelection();
    } else {
        SetCurrentColumn(subItem, TRUE);
        if (!onButton && (BeginComboCell(item, subItem) || BeginColorCell(item, subItem)))
            return;
    }
    TXLISTCLICK click{item, subItem, onButton, FALSE, 0, 0};
    Notify(UM_LIST_CLICK, reinterpret_cast<LPARAM>(&click));
}

void CTxListCtrlEx::DoubleClick(int item, int subItem)
{
    if (m_bDblClkNotify) {
        if (!m_bReadOnly)
            Notify(UM_LIST_DBLCLK, static_cast<LPARAM>(item));
        return;
    }
    BeginEditCell(item, subItem);
}

void CTxListCtrlEx::HeaderClick(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    EndAllEdits();
    Notify(UM_LIST_HEADERCLICK, static_cast<LPARAM>(column));
}

void CTxListCtrlEx::RightClick(int item, int subItem)
{
    // a right click on one of several selected rows keeps them: its menu acts on them all
    const bool inSelection = m_bMultiSelect && std::find(m_selectedRows.begin(), m_selectedRows.end(), item) != m_selectedRows.end();
    if (inSelection) {
        m_nSelected = item;
        SetCurrentColumn(subItem, TRUE);
    } else if (!SelectItem(item)) {
        item = subItem = -1;
        ClearSelection();
    } else {
        SetCurrentColumn(subItem, TRUE);
    }
    TXLISTCLICK click{item, subItem, FALSE, FALSE, 0, 0};
    Notify(UM_LIST_RCLICK, reinterpret_cast<LPARAM>(&click));
}

void CTxListCtrlEx::OnChar(wchar_t ch)
{
    const int row = m_nSelected;
    if (ch == L'\r') {
        if (!BeginEditCell(row, m_nFocusColumn))
            if (!BeginComboCell(row, m_nFocusColumn))
                BeginColorCell(row, m_nFocusColumn);
        return;
    }
    if (!m_bCellFocus || row < 0)
        return;
    if (ch == L' ') {
        const TXLISTCELLINFO& cell = GetCellInfo(row, m_nFocusColumn);
        if (cell.bButton) {
            TXLISTCLICK click{row, m_nFocusColumn, TRUE, cell.nImage != -1, 0, 0};
            Notify(UM_LIST_CLICK, reinterpret_cast<LPARAM>(&click));
        }
        return;
    }
    if (ch >= L' ')
        BeginEditCell(row, m_nFocusColumn, ch);
}

void CTxListCtrlEx::OnDeleteKey()
{
    if (m_bDeleteNotify)
        Notify(UM_LIST_DELETEKEY, 0);
}

void CTxListCtrlEx::SetCurrentColumn(int column, BOOL byMouse)
{
    if (!m_bCellFocus || column < 0 || column >= GetColumnCount())
        return;
    TXLISTCOLUMNCHANGE change{column, m_nFocusColumn, TRUE, byMouse};
    Notify(UM_LIST_COLUMNCHANGE, reinterpret_cast<LPARAM>(&change));
    if (change.bAllow && change.nNewColumn >= 0 && change.nNewColumn < GetColumnCount())
        m_nFocusColumn = change.nNewColumn;
}

// ---- in-place editors -----------------------------------------------------------------

bool CTxListCtrlEx::MayEdit(int item, int subItem, bool (*kind)(int))
{
    if (!EnsureVisible(item) || subItem < 0 || subItem >= GetColumnCount() || GetColumnWidth(subItem) < kMinEditWidth)
        return false;
    const TXLISTCELLINFO& cell = GetCellInfo(item, subItem);
    return kind(cell.nEditKind) && !cell.bPushButton && cell.bEnabled;
}

int CTxListCtrlEx::AskBegin(int item, int subItem, std::wstring* text)
{
    std::vector<wchar_t> buffer(std::max(kMinEditBuffer, 4 * text->size() + 1), L'\0');
    std::copy(text->begin(), text->end(), buffer.begin());
    NMLVDISPINFOW info{{GetSafeHwnd(), m_nID, LVN_BEGINLABELEDITW},
                       {LVIF_TEXT, item, subItem, buffer.data(), static_cast<int>(buffer.size())}};
    const LRESULT answer = Notify(UM_LIST_BEGINEDIT, reinterpret_cast<LPARAM>(&info));
    if (answer != 1 && answer != 2)
        return 0;
    buffer.back() = L'\0';
    *text = buffer.data(); // the parent may have rewritten it
    return static_cast<int>(answer);
}

BOOL CTxListCtrlEx::BeginEditCell(int item, int subItem, wchar_t typed)
{
    if (!MayEdit(item, subItem, isTextKind))
        return FALSE;
    std::wstring text = m_cell.strText;
    const int answer = AskBegin(item, subItem, &text);
    if (!answer)
        return FALSE;
    EndEdit(TxListEditor::Text, false, 0);
    if (answer == 1 && typed)
        text.assign(1, typed);
    m_pEdit = std::make_unique<CTxListEditCtrl>(this, item, subItem);
    m_pEdit->text = text;
    return TRUE;
}

BOOL CTxListCtrlEx::BeginComboCell(int item, int subItem)
{
    if (!MayEdit(item, subItem, isComboKind))
        return FALSE;
    const int kind = m_cell.nEditKind;
    std::wstring text = m_cell.strText;
    if (!AskBegin(item, subItem, &text))
        return FALSE;
    EndEdit(TxListEditor::Combo, false, 0);
    auto combo = std::make_unique<CTxListComboBoxCtrl>(this, kind, item, subItem);
    if (const auto* items = columnEntry(m_aComboColumns, m_aComboItems, subItem))
        combo->items = *items;
    // the last item equal to the text is chosen; without one the first, showing the text
    for (size_t i = combo->items.size(); i-- > 0;)
        if (combo->items[i] == text) {
            combo->selection = static_cast<int>(i);
            break;
        }
    if (combo->selection < 0 && !combo->items.empty())
        combo->selection = 0;
    combo->text = text;
    m_pCombo = std::move(combo);
    return TRUE;
}

BOOL CTxListCtrlEx::BeginColorCell(int item, int subItem)
{
    if (!MayEdit(item, subItem, isColorKind))
        return FALSE;
    const COLORREF start = m_cell.clrBack;
    EndEdit(TxListEditor::Color, false, 0);
    auto button = std::make_unique<CTxListColorButtonCtrl>(this, item, subItem);
    button->color = start;
    if (const auto* palette = columnEntry(m_aColorColumns, m_aColorPalettes, subItem))
        button->palette = *palette;
    button->paletteColumns = m_nColorColumns;
    m_pColorButton = std::move(button);
    return TRUE;
}

TxListEditorState* CTxListCtrlEx::OpenEditor(TxListEditor editor)
{
    switch (editor) {
    case TxListEditor::Text:
        return m_pEdit.get();
    case TxListEditor::Combo:
        return m_pCombo.get();
    default:
        return m_pColorButton.get();
    }
}

void CTxListCtrlEx::EndAllEdits()
{
    EndEdit(TxListEditor::Text, false, 0);
    EndEdit(TxListEditor::Combo, false, 0);
    EndEdit(TxListEditor::Color, false, 0);
}

void CTxListCtrlEx::SendEndEdit(const TxListEditorState& state, const wchar_t* text)
{
    std::wstring copy = text ? text : L"";
    NMLVDISPINFOW info{{GetSafeHwnd(), m_nID, LVN_ENDLABELEDITW},
                       {LVIF_TEXT, state.row, state.column, text ? copy.data() : nullptr,
                        static_cast<int>(copy.size())}};
    Notify(UM_LIST_ENDEDIT, reinterpret_cast<LPARAM>(&info));
}

const TxMessageMap* CTxListCtrlEx::GetThisMessageMap()
{
    return msgmap::Chain<CTxListCtrlEx, CWnd>({
        msgmap::OnMessage<&CTxListCtrlEx::OnEditorCommit>(UM_EDIT_COMMIT),
        msgmap::OnMessage<&CTxListCtrlEx::OnSizeMsg>(WM_SIZE),
    });
}

void CTxListCtrlEx::EndEdit(TxListEditor editor, bool cancel, int key)
{
    switch (editor) {
    case TxListEditor::Text:
        if (m_pEdit && !cancel) {
            m_nCommitKey = key;
            TxSendTo(this, UM_EDIT_COMMIT, kListEditorId, 0);
        } else if (m_pEdit) {
            m_pEdit->EndEdit(true, key);
        }
        return;
    case TxListEditor::Combo:
        if (m_pCombo)
            m_pCombo->EndEdit(cancel, key);
        return;
    default:
        if (m_pColorButton)
            m_pColorButton->EndEdit(cancel, key);
    }
}

LRESULT CTxListCtrlEx::OnSizeMsg(WPARAM, LPARAM size)
{
    SetClientSize(LOWORD(static_cast<uintptr_t>(size)), HIWORD(static_cast<uintptr_t>(size)));
    return 0;
}

LRESULT CTxListCtrlEx::OnEditorCommit(WPARAM id, LPARAM)
{
    const int key = std::exchange(m_nCommitKey, 0);
    if (id == kListEditorId && m_pEdit)
        m_pEdit->EndEdit(false, key);
    return 0;
}

CTxListCellEditor::CTxListCellEditor(CTxListCtrlEx* list, int editKind, int editRow, int editColumn) : m_pList(list)
{
    kind = editKind;
    row = editRow;
    column = editColumn;
}

template <class Editor>
std::unique_ptr<Editor> CTxListCellEditor::Leave(std::unique_ptr<Editor>& slot, int key)
{
    if (m_bEnded)
        return nullptr;
    m_bEnded = true;
    m_pList->m_nLastEditKey = key;
    return std::move(slot);
}

void CTxListEditCtrl::EndEdit(bool cancel, int key)
{
    if (const auto self = Leave(m_pList->m_pEdit, key))
        m_pList->SendEndEdit(*this, cancel ? nullptr : text.c_str());
}

void CTxListComboBoxCtrl::EndEdit(bool cancel, int key)
{
    const auto self = Leave(m_pList->m_pCombo, key);
    if (!self)
        return;
    if (kind == kListEditDropList)
        text = selection >= 0 && selection < static_cast<int>(items.size()) ? items[static_cast<size_t>(selection)]
                                                                             : std::wstring();
    m_pList->SendEndEdit(*this, cancel ? nullptr : text.c_str());
}

void CTxListColorButtonCtrl::EndEdit(bool cancel, int key)
{
    if (const auto self = Leave(m_pList->m_pColorButton, key); self && !cancel)
        m_pList->SendEndEdit(*this, std::to_wstring(static_cast<long>(color)).c_str());
}

void CTxListCtrlEx::RemoveColumnEditor(int column)
{
    const auto remove = [column](std::vector<int>& columns, auto& lists) {
        const auto found = std::find(columns.begin(), columns.end(), column);
        if (found == columns.end())
            return;
        const auto at = found - columns.begin();
        columns.erase(found);
        if (at < static_cast<long>(lists.size()))
            lists.erase(lists.begin() + at);
    };
    remove(m_aComboColumns, m_aComboItems);
    remove(m_aColorColumns, m_aColorPalettes);
}
