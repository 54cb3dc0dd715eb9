// The editor view and the mouse: selecting by characters, words and lines, breakpoints in
// the mark column, dragging text out and helping a drop target, the context menu and the
// wheel.
#include <algorithm>

#include "ncpanes/tarvex.h"

using namespace ncview;

namespace {

// A press picks one of three states: a click on the marks, a possible drag of the selection, or a
// running selection. Moves, the timer and the release then act on the flag that was set, and the
// release clears it. While selecting, moves and timer ticks go through SelectByMode, which extends
// from m_anchor by characters, words or lines. A drag out remembers its range in m_dragFrom and
// m_dragTo, so that a move can delete it afterwards. For a drop target, DragScroll and the drop
// caret functions borrow the caret and give it back.
CPoint PointOf(LPARAM lParam)
{
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

int FloorDiv(int a, int b)
{
    // Rounds down below zero as well: with b = 16, -1 gives -1 where plain division gives 0, which
    // would count a point above the view as the top row. b must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

// Marks toggles breakpoints, Lines selects whole lines and Text selects by characters or words.
enum class Zone { Marks, Lines, Text };

static Zone ZoneAt(int x, int markSize, int markWidth, int gutterWidth)
{
    // With a mark size of 16, a mark width of 22 and a gutter of 40, x up to 18 is Marks, 19 to 62
    // is Lines and the rest is Text.
    if (x <= markSize + 2)
        return Zone::Marks;
    if (x <= markWidth + gutterWidth)
        return Zone::Lines;
    return Zone::Text;
}

CTarvex::Pos CTarvex::PointToPosition(CPoint point, bool rounded)
{
    EnsureMetrics();
    // Rounding adds half a cell, so a click on the right half of a character lands behind it: with
    // cells of 8, an offset of 5 becomes 9 and gives column 1, while 3 becomes 7 and gives column
    // 0.
    const int x = point.x + (rounded ? m_nCharWidth / 2 : 0);
    Pos pos;
    pos.line = std::clamp(FloorDiv(point.y, m_nLineHeight) + m_nTopLine, 0, LineCount() - 1);
    pos.col = m_nLeftCol + FloorDiv(x - GetMarkWidth() - m_nGutterWidth, m_nCharWidth);
    // The line is settled first because its width limits the column.
    pos.col = std::clamp(pos.col, 0, LineWidth(pos.line));
    return Snap(pos);
}

TxCursor CTarvex::CursorAt(CPoint point)
{
    switch (ZoneAt(point.x, m_nMarkSize, GetMarkWidth(), m_nGutterWidth)) {
    case Zone::Marks: return TxCursor::Arrow;
    case Zone::Lines: return TxCursor::LineZone;
    case Zone::Text: break;
    }
    // Unrounded, to test the character under the pointer. OnLButtonDown makes the same test, so
    // the arrow shows exactly where a press may start a drag.
    const Pos hit = PointToPosition(point, false);
    return HasSelection() && IsInSelection(ColToIndex(hit.line, hit.col), hit.line) ? TxCursor::Arrow
                                                                                   : TxCursor::IBeam;
}

// The parse option of a word step: brackets are words of their own.
static int WordOption(const std::wstring& text, int index)
{
    return index >= 0 && index < static_cast<int>(text.size()) && (text[index] == L'(' || text[index] == L')') ? 0
                                                                                                             : 1;
}

void CTarvex::SelectWords(Pos a, Pos p)
{
    // Ordering the two points keeps the word at the anchor wholly selected when dragging backwards
    // too.
    const Pos first = std::min(a, p), last = std::max(a, p);
    const int firstIndex = ColToIndex(first.line, first.col);
    const int lastIndex = ColToIndex(last.line, last.col);
    const int start = m_pBuffer->WordStartAt(first.line, firstIndex, WordOption(m_pBuffer->GetLine(first.line), firstIndex));
    const int end = m_pBuffer->NextWordStart(last.line, lastIndex, WordOption(m_pBuffer->GetLine(last.line), lastIndex));
    m_caret = {IndexToCol(last.line, end), last.line};
    SetSelection({IndexToCol(first.line, start), first.line}, m_caret);
}

void CTarvex::SelectLines(Pos a, Pos p, bool final)
{
    const int first = std::min(a.line, p.line), last = std::max(a.line, p.line);
    const Pos from{0, first};
    const Pos to = last + 1 < LineCount() ? Pos{0, last + 1} : Pos{LineWidth(last), last};
    // The caret stays at the start of the pointed line, except at the end of a drag
    // downwards; a plain click thus keeps it at the start of the line it selects.
    m_caret = final && p.line > a.line ? to : Pos{0, p.line};
    // The end that carries the caret is passed second, hence the swap when the caret sits at the
    // start.
    if (m_caret == from)
        SetSelection(to, from);
    else
        SetSelection(from, to);
}

void CTarvex::SelectByMode(Pos anchor, Pos point, bool final)
{
    if (!m_pBuffer)
        return;
    // Line mode is tested first and wins if both flags are set.
    if (m_bLineSelect) {
        SelectLines(anchor, point, final);
    } else if (m_bWordSelect) {
        SelectWords(anchor, point);
    } else {
        m_caret = point;
        SetSelection(anchor, point);
    }
}

// A press that began a selection: the caret shown, and the mouse captured and polled while
// the button is held, so that dragging out of the view scrolls.
void CTarvex::StartDragSelection()
{
    PlaceCaret();
    EnsureVisible(m_caret);
    SetCapture();
    // A pointer held still outside the view sends no moves, so the timer keeps the scrolling
    // going.
    SetTimer(kTimerSelect, 100);
    m_bSelecting = 1;
}

LRESULT CTarvex::OnLButtonDown(WPARAM wParam, LPARAM lParam)
{
    if (IsBusyRun() || IsBusy())
        return 0;
    const CPoint point = PointOf(lParam);
    m_lastMouse = point;
    const bool shift = (wParam & MK_SHIFT) != 0, ctrl = (wParam & MK_CONTROL) != 0;
    const Zone zone = ZoneAt(point.x, m_nMarkSize, GetMarkWidth(), m_nGutterWidth);
    if (zone == Zone::Marks) {
        // The breakpoint is toggled on release, and only if the pointer is still in the mark
        // column.
        m_bMarginClick = 1;
        return 0;
    }
    if (zone == Zone::Text) {
        const Pos raw = PointToPosition(point, false);
        if (HasSelection() && IsInSelection(ColToIndex(raw.line, raw.col), raw.line)) {
            // A press inside the selection is left undecided: a move turns it into a drag, a
            // release collapses the selection.
            m_bMaybeDrag = 1;
            return 0;
        }
        m_caret = PointToPosition(point, true);
        m_nDesiredCol = -1; // vertical moves keep the clicked column
        // With Shift the old anchor stays, so the selection is extended from there.
        if (!shift)
            m_anchor = m_caret;
        m_bLineSelect = 0;
        m_bWordSelect = ctrl;
        SelectByMode(m_anchor, m_caret, false);
    } else {
        if (ctrl) {
            OnSelectAll();
            return 0;
        }
        m_caret = {0, PointToPosition(point, true).line};
        m_nDesiredCol = -1;
        if (!shift)
            m_anchor = m_caret;
        const int next = m_anchor.line + 1;
        SetSelection(next < LineCount() ? Pos{0, next} : Pos{LineWidth(m_anchor.line), m_anchor.line}, m_caret);
        m_bWordSelect = 0;
        m_bLineSelect = 1;
    }
    StartDragSelection();
    return 0;
}

LRESULT CTarvex::OnMouseMove(WPARAM, LPARAM lParam)
{
    const CPoint point = PointOf(lParam);
    m_lastMouse = point;
    if (m_bSelecting) {
        const Pos hit = PointToPosition(point, true);
        if (m_bLineSelect && point.x >= GetMarkWidth() + m_nGutterWidth)
            m_bLineSelect = m_bWordSelect = 0; // into the text: on by characters
        SelectByMode(m_anchor, hit, false);
        PlaceCaret();
    } else if (m_bMaybeDrag) {
        // Cleared before the drag starts, so that a later release does not collapse the selection
        // as a click would.
        m_bMaybeDrag = 0;
        DragSelectionOut();
    }
    return 0;
}

LRESULT CTarvex::OnLButtonUp(WPARAM, LPARAM lParam)
{
    const CPoint point = PointOf(lParam);
    if (m_bMarginClick) {
        m_bMarginClick = 0;
        EnsureMetrics();
        // Not clamped, unlike PointToPosition, so a click below the last line toggles nothing.
        const int line = FloorDiv(point.y, m_nLineHeight) + m_nTopLine;
        if (point.x <= GetMarkWidth() && line >= 0 && m_pBuffer && line < m_pBuffer->GetLineCount()) {
            // ToggleLineFlag is given no line, so the caret is brought to the clicked one first.
            // On the same line, caret and selection are left alone.
            if (m_caret.line != line)
                CollapseAt({0, line});
            ToggleLineFlag(kNcLineBreak);
        }
    }
    if (m_bSelecting) {
        // The final flag lets SelectLines put the caret behind the last line of a downward drag.
        SelectByMode(m_anchor, PointToPosition(point, true), true);
        EnsureVisible(m_caret);
        PlaceCaret();
        ReleaseCapture();
        KillTimer(kTimerSelect);
        m_bSelecting = 0;
    }
    if (m_bMaybeDrag) {
        // A click inside the selection without moving: the selection collapses there.
        m_bMaybeDrag = 0;
        m_caret = PointToPosition(point, true);
        EnsureVisible(m_caret);
        PlaceCaret();
        SetSelection(m_caret, m_caret);
    }
    return 0;
}

LRESULT CTarvex::OnLButtonDblClk(WPARAM, LPARAM lParam)
{
    const CPoint point = PointOf(lParam);
    if (IsBusyRun() || IsBusy() || m_bSelecting || !m_pBuffer ||
        ZoneAt(point.x, m_nMarkSize, GetMarkWidth(), m_nGutterWidth) != Zone::Text)
        return 0;
    // Setting the anchor as well lets a drag after the double click go on word by word.
    m_caret = m_anchor = PointToPosition(point, true);
    m_bLineSelect = 0;
    m_bWordSelect = 1;
    SelectWords(m_anchor, m_anchor);
    StartDragSelection();
    return 0;
}

void CTarvex::OnTimer(UINT_PTR id)
{
    if (id != kTimerSelect || !m_bSelecting)
        return;
    EnsureMetrics();
    CRect client;
    GetClientRect(&client);
    // The last known position is used, as a tick carries none of its own.
    const CPoint point = m_lastMouse;
    int top = m_nTopLine, left = m_nLeftCol;
    // One line per tick near the edge and three when more than a line height away: with lines of
    // 16, y = -10 scrolls by 1 and y = -20 by 3.
    if (point.y < 0)
        top -= point.y < -m_nLineHeight ? 3 : 1;
    else if (point.y >= client.bottom)
        top += point.y >= client.bottom + m_nLineHeight ? 3 : 1;
    if (point.x < 0)
        --left;
    else if (point.x > client.right)
        ++left;
    top = std::clamp(top, 0, LineCount() - 1);
    left = std::clamp(left, 0, std::max(0, GetMaxWidth() - 1));
    if (top == m_nTopLine && left == m_nLeftCol)
        return;
    // Scrolling comes first because PointToPosition counts from the new top line and left column.
    ScrollToLine(top, false);
    ScrollToColumn(left);
    SelectByMode(m_anchor, PointToPosition(point, true), false);
    PlaceCaret();
}

std::vector<std::pair<UINT, std::wstring>> CTarvex::ContextMenuItems()
{
    // An id of 0 marks a separator; the order here is the order in the menu.
    return {
        {kUndo, L"Undo"},
        {kRedo, L"Redo"},
        {0, L""},
        {kCut, L"Cut"},
        {kCopy, L"Copy"},
        {kPaste, L"Paste"},
        {kSelectAll, L"Select all"},
        {0, L""},
        {kFind, L"Find..."},
        {kToggleBreak, L"Breakpoint on/off"},
        {kClearBreaks, L"Clear all breakpoints"},
        {kToggleBookmark, L"Bookmark on/off"},
        {kExecHere, L"Execution line here"},
        {kToolPath, L"Tool path of the line"},
        {kRenumber, L"Renumber N numbers..."},
    };
}

LRESULT CTarvex::OnRButtonDown(WPARAM, LPARAM lParam)
{
    const CPoint point = PointOf(lParam);
    const Pos hit = PointToPosition(point, true);
    // A click inside the selection keeps it, so that the menu's commands apply to it; elsewhere
    // the caret moves there first.
    if (!(HasSelection() && IsInSelection(ColToIndex(hit.line, hit.col), hit.line)))
        CollapseAt(hit);
    if (ZoneAt(point.x, m_nMarkSize, GetMarkWidth(), m_nGutterWidth) != Zone::Text || !GetPeer())
        return 0;
    // Only the enabled commands are offered.
    std::vector<std::pair<UINT, std::wstring>> items;
    for (const auto& item : ContextMenuItems())
        if (item.first == 0 || CCmdUIProbe::Query(*this, item.first).enabled)
            items.push_back(item);
    if (const UINT command = GetPeer()->PopupMenu(items, point))
        OnCmdMsg(command, CN_COMMAND, nullptr);
    return 0;
}

LRESULT CTarvex::OnMouseWheel(WPARAM wParam, LPARAM lParam)
{
    // The high word is signed, and the cast restores that: 0xFF88 becomes -120, one notch towards
    // the user.
    const int delta = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
    const bool ctrl = (wParam & MK_CONTROL) != 0, shift = (wParam & MK_SHIFT) != 0;
    if (ctrl) {
        TxNcEditorSettings& settings = TxNcEditorSettings::Shared();
        int size = settings.fontSize + delta / 120;
        // Holds the size between 6 and 24. At 24 another notch up gives 25, then 24 again, so
        // nothing changes and no font is rebuilt.
        size = size <= 5 ? 6 : size >= 25 ? 24 : size;
        if (size != settings.fontSize) {
            settings.fontSize = size;
            OnFontChanged();
        }
        return 1;
    }
    if (shift)
        return DefWindowProc(WM_MOUSEWHEEL, wParam, lParam);
    SCROLLINFO info;
    GetScrollInfo(SB_VERT, &info);
    // The highest top line still fills the page: an nMax of 99 and a page of 30 give 70. The cast
    // keeps an unsigned nPage from wrapping the difference when the page is larger than the text.
    const int maxTop = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    // Three lines per notch of 120; turning the wheel up gives a positive delta and lowers the top
    // line.
    const int top = std::clamp(m_nTopLine - delta * 3 / 120, 0, maxTop);
    if (top == m_nTopLine)
        return 0;
    ScrollToLine(top, false);
    return 1;
}

std::wstring CTarvex::GetSelectionData()
{
    NormalizeSelection();
    if (!HasSelection())
        return {};
    // Kept apart from the selection, which a drop into this view can change before the move
    // deletes the range.
    m_dragFrom = m_selStart;
    m_dragTo = m_selEnd;
    return GetSelectedText();
}

void CTarvex::DragSelectionOut()
{
    const std::wstring text = GetSelectionData();
    if (text.empty() || !m_pBuffer)
        return;
    // A move is one undo step: the drop's insertion and the removal here.
    m_pBuffer->OpenNewGroup();
    m_bDragSource = 1;
    // The result is used at once, so the undo group and m_bDragSource stay open for the whole
    // drag. Zero means there is nothing to finish here.
    const int effect = GetPeer() ? GetPeer()->DragText(text, GetDragEffects()) : 0;
    if (effect)
        OnDragSourceDone(effect);
    m_bDragSource = 0;
    m_pBuffer->EndUndoGroup(true);
}

void CTarvex::PrepareDragRange()
{
    if (m_dragTo < m_dragFrom)
        std::swap(m_dragFrom, m_dragTo);
}

void CTarvex::OnDragSourceDone(int effect)
{
    // A drop into this view has already shifted the dragged range through the edit hints.
    if (effect == 2 && m_bDragSource && m_pBuffer)
        m_pBuffer->DeleteTextUndo(m_dragFrom.line, m_dragFrom.col, m_dragTo.line, m_dragTo.col, kEditDragMove);
}

bool CTarvex::ShowDropCaret(CPoint point)
{
    EnsureMetrics();
    // Only the first call of a drag saves the caret and creates the grey one; later calls just
    // move it. Saving again would be pointless until HideDropCaret has run.
    if (!m_bDropCaret) {
        m_bCaretHidden = 1;
        m_savedCaret = m_caret;
        m_bDropCaret = 1;
        CreateSolidCaret(2, m_nLineHeight, RGB(128, 128, 128));
    }
    m_dropPos = PointToPosition(point, false);
    const bool readOnly = (LineFlags(m_dropPos.line) & kNcLineMaclib) != 0;
    if (m_dropPos.col < m_nLeftCol || readOnly) {
        HideCaret();
    } else {
        // The reverse of PointToPosition: column 12 with the left column at 2, cells of 8, a
        // gutter of 40 and marks of 22 gives 80 + 62 = 142.
        SetCaretPos({(m_dropPos.col - m_nLeftCol) * m_nCharWidth + m_nGutterWidth + GetMarkWidth(),
                     (m_dropPos.line - m_nTopLine) * m_nLineHeight});
        ShowCaret();
    }
    return !readOnly;
}

void CTarvex::HideDropCaret()
{
    // Without a drop caret there is no saved position, so a surplus call must not restore one.
    if (!m_bDropCaret)
        return;
    m_caret = m_savedCaret;
    m_nDesiredCol = m_caret.col;
    m_bCaretHidden = 0;
    m_bDropCaret = 0;
    DestroyCaret();
    PlaceCaret();
}

void CTarvex::DragScroll(CPoint point)
{
    EnsureMetrics();
    CRect client;
    GetClientRect(&client);
    const int textLeft = GetMarkWidth() + m_nGutterWidth;
    int lines = 0, cols = 0;
    // Bands of 5 pixels along the edges scroll. The vertical ones are tested first, so a corner
    // scrolls by lines, and one call moves in one direction only.
    if (point.y <= client.top + 5)
        lines = -1;
    else if (point.y >= client.bottom - 5)
        lines = 1;
    else if (point.x <= textLeft + 5)
        cols = -1;
    else if (point.x >= client.right - 5)
        cols = 1;
    else
        return;
    // The drop caret is taken away before the content moves and shown again after the repaint, at
    // the position the pointer then has in the scrolled text.
    HideDropCaret();
    if (lines < 0 && LineCount() > m_nPageLines && m_nTopLine > 0)
        ScrollToLine(m_nTopLine - 1, false);
    else if (lines > 0)
        OnScrollLine(kScrollDown);
    else if (cols != 0 && GetMaxWidth() > m_nPageCols)
        ScrollToColumn(std::clamp(m_nLeftCol + cols, 0, std::max(0, GetMaxWidth() - 1)));
    UpdateWindow();
    ShowDropCaret(point);
}
