// The editor view's caret and selection, its caret commands and its key table.
#include <algorithm>
#include <cwctype>

#include "ncpanes/tarvex.h"

using namespace ncview;

namespace {

// The ideographic space 0x3000 counts as blank beside space and tab, so word moves and Home step
// over East-Asian spacing too.
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == 0x3000;
}

// What a caret command does; each has a plain and an extending variant.
enum class CaretMove { Down, Up, Left, Right, WordLeft, WordRight, Home, End, ProgramStart, ProgramEnd, PageDown, PageUp };

// One row ties a move to its two command numbers. OnCaretCommand finds the row by either number,
// and a match on extend is what makes the move stretch the selection instead of collapsing it.
struct CaretCommand {
    UINT plain, extend;
    CaretMove move;
};

constexpr CaretCommand kCaretCommands[] = {
    {kDown, kDownExtend, CaretMove::Down},
    {kUp, kUpExtend, CaretMove::Up},
    {kLeft, kLeftExtend, CaretMove::Left},
    {kRight, kRightExtend, CaretMove::Right},
    {kWordLeft, kWordLeftExtend, CaretMove::WordLeft},
    {kWordRight, kWordRightExtend, CaretMove::WordRight},
    {kHome, kHomeExtend, CaretMove::Home},
    {kEnd, kEndExtend, CaretMove::End},
    {kProgramStart, kProgramStartExtend, CaretMove::ProgramStart},
    {kProgramEnd, kProgramEndExtend, CaretMove::ProgramEnd},
    {kPageDown, kPageDownExtend, CaretMove::PageDown},
    {kPageUp, kPageUpExtend, CaretMove::PageUp},
};

// The view's key table: key, Ctrl, Shift, command.
struct KeyBinding {
    // Letters and digits use their upper-case character code as the virtual key, so 'C' matches
    // the C key whatever the shift state.
    WPARAM key;
    bool ctrl, shift;
    UINT command;
};

// Both modifiers must match exactly: Ctrl+Shift+Down has no row, so it does not fall back to
// kScrollDown but is offered to the main window. Several keys may share a command, as Ctrl+C and
// Ctrl+Insert do for kCopy.
constexpr KeyBinding kKeyTable[] = {
    {VK_DOWN, false, false, kDown},        {VK_DOWN, false, true, kDownExtend},
    {VK_DOWN, true, false, kScrollDown},   {VK_UP, false, false, kUp},
    {VK_UP, false, true, kUpExtend},       {VK_UP, true, false, kScrollUp},
    {VK_LEFT, false, false, kLeft},        {VK_LEFT, false, true, kLeftExtend},
    {VK_LEFT, true, false, kWordLeft},     {VK_LEFT, true, true, kWordLeftExtend},
    {VK_RIGHT, false, false, kRight},      {VK_RIGHT, false, true, kRightExtend},
    {VK_RIGHT, true, false, kWordRight},   {VK_RIGHT, true, true, kWordRightExtend},
    {VK_HOME, false, false, kHome},        {VK_HOME, false, true, kHomeExtend},
    {VK_HOME, true, false, kProgramStart}, {VK_HOME, true, true, kProgramStartExtend},
    {VK_END, false, false, kEnd},          {VK_END, false, true, kEndExtend},
    {VK_END, true, false, kProgramEnd},    {VK_END, true, true, kProgramEndExtend},
    {VK_NEXT, false, false, kPageDown},    {VK_NEXT, false, true, kPageDownExtend},
    {VK_PRIOR, false, false, kPageUp},     {VK_PRIOR, false, true, kPageUpExtend},
    {VK_DELETE, false, false, kDelete},    {VK_DELETE, false, true, kCut},
    {VK_BACK, false, false, kBackspace},   {VK_TAB, false, false, kTab},
    {VK_TAB, false, true, kUntab},         {VK_INSERT, false, false, kOverwrite},
    {VK_INSERT, true, false, kCopy},       {VK_INSERT, false, true, kPaste},
    {'C', true, false, kCopy},             {'X', true, false, kCut},
    {'V', true, false, kPaste},            {'A', true, false, kSelectAll},
    {'Z', true, false, kUndo},             {'Y', true, false, kRedo},
    {'F', true, false, kFind},             {VK_F3, false, false, kFindNext},
    {VK_F3, false, true, kFindPrev},       {0x78 /* F9 */, false, false, kToggleBreak},
    {0x71 /* F2 */, true, false, kToggleBookmark}, {0x71, false, false, kNextBookmark},
    {0x71, false, true, kPrevBookmark},
};

} // namespace

// Returns 0 for an unbound key, so 0 can't be used as a command number in the table.
UINT CTarvex::KeyCommand(WPARAM key, bool ctrl, bool shift)
{
    for (const KeyBinding& binding : kKeyTable)
        if (binding.key == key && binding.ctrl == ctrl && binding.shift == shift)
            return binding.command;
    return 0;
}

BOOL CTarvex::PreTranslateMessage(MSG* msg)
{
    if (msg->message < WM_KEYDOWN || msg->message > 0x0109)
        return FALSE;
    // TRUE when the view's table or the main window took the key as a command.
    if (msg->message == WM_KEYDOWN) {
        // GetKeyState sets the high bit while a key is down, which makes the returned short
        // negative.
        const bool ctrl = GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
        const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
        if (const UINT command = KeyCommand(msg->wParam, ctrl, shift)) {
            // The key counts as taken whatever OnCmdMsg returns, so a bound key whose command does
            // nothing still goes neither to the main window nor on as typed text.
            OnCmdMsg(command, CN_COMMAND, nullptr);
            return TRUE;
        }
        if (m_pHost && m_pHost->TranslateMainKey(msg->wParam, ctrl, shift))
            return TRUE;
    }
    // Not a command: the key goes on to the view and types its characters.
    WindowProc(msg->message, msg->wParam, msg->lParam);
    return FALSE;
}

LRESULT CTarvex::OnKeyDownMsg(WPARAM, LPARAM)
{
    return 0; // keys become commands in PreTranslateMessage; characters come as WM_CHAR
}

LRESULT CTarvex::OnSetFocusMsg(WPARAM, LPARAM)
{
    m_bHasFocus = 1;
    if (m_pHost)
        m_pHost->NotifyActive();
    if (HasSelection())
        InvalidateLines(m_selFrom.line, m_selTo.line);
    PlaceCaret();
    return 0;
}

// Losing the focus also ends a running mouse selection: capture and timer are given back and the
// range selected so far stays. The selected lines are repainted after the flag has changed.
LRESULT CTarvex::OnKillFocusMsg(WPARAM, LPARAM)
{
    m_bHasFocus = 0;
    PlaceCaret();
    if (HasSelection())
        InvalidateLines(m_selFrom.line, m_selTo.line);
    if (m_bSelecting) {
        ReleaseCapture();
        KillTimer(kTimerSelect);
        m_bSelecting = 0;
    }
    return 0;
}

// m_selFrom and m_selTo keep the order of selecting and may run backwards; this derives the
// ordered pair, by line and then column, in display columns and again in character indexes. From
// (8, 3) to (2, 3) gives start (2, 3) and end (8, 3). The derived fields don't follow later
// changes of the selection, so code calls this before reading them.
void CTarvex::NormalizeSelection()
{
    m_selStart = std::min(m_selFrom, m_selTo);
    m_selEnd = std::max(m_selFrom, m_selTo);
    m_selStartIdx = {ColToIndex(m_selStart.line, m_selStart.col), m_selStart.line};
    m_selEndIdx = {ColToIndex(m_selEnd.line, m_selEnd.col), m_selEnd.line};
}

bool CTarvex::IsInSelection(int index, int line)
{
    NormalizeSelection();
    const Pos pos{index, line};
    return pos >= m_selStartIdx && pos < m_selEndIdx;
}

void CTarvex::SetSelection(Pos from, Pos to)
{
    if (from == m_selFrom) {
        if (!(to == m_selTo))
            InvalidateLines(m_selTo.line, to.line);
    } else {
        InvalidateLines(from.line, to.line);
        InvalidateLines(m_selFrom.line, m_selTo.line);
    }
    m_selFrom = from;
    m_selTo = to;
}

// Takes character indexes and stores columns. Caret and anchor both land on the toIndex end, so a
// later extending move starts from there.
void CTarvex::SelectRange(int line, int fromIndex, int toIndex)
{
    const Pos from{IndexToCol(line, fromIndex), line};
    m_caret = m_anchor = {IndexToCol(line, toIndex), line};
    SetSelection(from, m_caret);
    PlaceCaret();
    EnsureVisible(from);
    // The caret's end is brought into view last, so it wins when both ends don't fit.
    EnsureVisible(m_caret);
}

// Going through the character index and back puts the column on a character's start. Unlike
// CollapseAt, this leaves the desired column alone.
void CTarvex::CollapseToCaret()
{
    SelectRange(m_caret.line, ColToIndex(m_caret.line, m_caret.col), ColToIndex(m_caret.line, m_caret.col));
}

// Caret, anchor and desired column at pos, the selection collapsed there.
void CTarvex::CollapseAt(Pos pos)
{
    m_caret = m_anchor = pos;
    m_nDesiredCol = pos.col;
    SetSelection(pos, pos);
    PlaceCaret();
    EnsureVisible(pos);
}

// Common end of the caret moves, run after m_caret has its new value. A plain move pulls the
// anchor along, so the selection becomes empty; an extending one leaves the anchor and selects
// from it to the caret.
void CTarvex::FinishCaretMove(bool extend, bool keepDesired)
{
    if (!keepDesired)
        m_nDesiredCol = m_caret.col;
    EnsureVisible(m_caret);
    PlaceCaret();
    if (!extend)
        m_anchor = m_caret;
    SetSelection(m_anchor, m_caret);
}

void CTarvex::OnCaretCommand(UINT id)
{
    const CaretCommand* command = std::find_if(std::begin(kCaretCommands), std::end(kCaretCommands),
                                               [id](const CaretCommand& c) { return c.plain == id || c.extend == id; });
    if (command == std::end(kCaretCommands))
        return;
    const bool extend = command->extend == id;
    // A plain move with a selection starts from one of its ends: Left and Right just go there, Up
    // and Down go one line on from it.
    const bool collapse = !extend && HasSelection();
    NormalizeSelection();
    const int last = LineCount() - 1;
    // The cases write straight into m_caret; FinishCaretMove reads it from there.
    Pos& caret = m_caret;
    bool keepDesired = false;
    switch (command->move) {
    case CaretMove::Down:
    case CaretMove::Up: {
        const bool down = command->move == CaretMove::Down;
        const Pos start = collapse ? (down ? m_selEnd : m_selStart) : caret;
        // A negative desired column means none is set. Later vertical moves aim at the stored one:
        // if it is 20 and a short line leaves the caret at 8, the next Down still asks for column
        // 20.
        if (m_nDesiredCol < 0)
            m_nDesiredCol = start.col;
        caret = start;
        if (down ? start.line < last : start.line > 0)
            caret = Snap({m_nDesiredCol, start.line + (down ? 1 : -1)});
        keepDesired = true;
        break;
    }
    case CaretMove::Left:
    case CaretMove::WordLeft:
        if (collapse) {
            caret = m_selStart;
        } else if (caret.col > 0) {
            int index = ColToIndex(caret.line, caret.col);
            if (command->move == CaretMove::Left) {
                --index;
            } else {
                const std::wstring text = m_pBuffer ? m_pBuffer->GetLine(caret.line) : std::wstring();
                // Blanks left of the caret are skipped first: in "G01 X10" plus two spaces, index
                // 9 goes back to 7 and the word is looked up at index 6. If just blanks precede
                // the caret, it goes to index 0.
                while (index > 0 && index <= static_cast<int>(text.size()) && IsBlank(text[index - 1]))
                    --index;
                index = index > 0 ? m_pBuffer->WordStartAt(caret.line, index - 1, 1) : 0;
            }
            caret.col = IndexToCol(caret.line, std::max(0, index));
        } else if (caret.line > 0) {
            caret = {LineWidth(caret.line - 1), caret.line - 1};
        } else if (command->move == CaretMove::WordLeft) {
            return; // at the program's start word left changes nothing at all
        }
        break;
    case CaretMove::Right:
    case CaretMove::WordRight:
        if (collapse) {
            caret = m_selEnd;
        } else if (caret.col < LineWidth(caret.line)) {
            int index = ColToIndex(caret.line, caret.col);
            if (command->move == CaretMove::Right) {
                // Stepping by index passes a tab or double-width character in one move: over a
                // leading tab the column goes from 0 to 4.
                ++index;
            } else {
                const std::wstring text = m_pBuffer->GetLine(caret.line);
                index = m_pBuffer->NextWordStart(caret.line, index, 1);
                while (index < static_cast<int>(text.size()) && IsBlank(text[index]))
                    ++index;
                // Keeps a word move within its line; the next one, from the line's end, goes to
                // the following line.
                index = std::min(index, static_cast<int>(text.size()));
            }
            caret.col = IndexToCol(caret.line, index);
        } else if (caret.line < last) {
            caret = {0, caret.line + 1};
        } else if (command->move == CaretMove::WordRight) {
            return;
        }
        break;
    case CaretMove::Home: {
        const std::wstring text = m_pBuffer ? m_pBuffer->GetLine(caret.line) : std::wstring();
        const auto first = std::find_if(text.begin(), text.end(), [](wchar_t c) { return !IsBlank(c); });
        const int firstCol = IndexToCol(caret.line, static_cast<int>(first - text.begin()));
        // Home toggles between the first non-blank and column 0. With four leading spaces, column
        // 6 goes to 4, 4 to 0 and 0 to 4. A blank line gives 0.
        caret.col = first == text.end() || caret.col == firstCol ? 0 : firstCol;
        break;
    }
    case CaretMove::End: caret.col = LineWidth(caret.line); break;
    case CaretMove::ProgramStart: caret = {0, 0}; break;
    case CaretMove::ProgramEnd: caret = {LineWidth(last), last}; break;
    case CaretMove::PageDown:
    case CaretMove::PageUp: {
        // The page size is -1 until measured, so it must be settled before the arithmetic below.
        EnsureMetrics();
        const bool down = command->move == CaretMove::PageDown;
        const int top = down ? std::min(m_nTopLine + m_nPageLines, LineCount()) - 1
                             : std::max(0, m_nTopLine - m_nPageLines + 1);
        ScrollToLine(std::max(0, top), false);
        const int step = std::max(0, m_nPageLines - 1);
        caret.line = down ? std::min(caret.line + step, last) : std::max(0, caret.line - step);
        caret.col = std::min(caret.col, LineWidth(caret.line));
        break;
    }
    }
    FinishCaretMove(extend, keepDesired);
}

// Moves the top line and leaves the caret's position in the text as it is. Scrolling down stops
// when the last line is at the top.
void CTarvex::OnScrollLine(UINT id)
{
    if (id == kScrollDown && m_nTopLine < LineCount() - 1)
        ScrollToLine(m_nTopLine + 1, false);
    else if (id == kScrollUp && m_nTopLine > 0)
        ScrollToLine(m_nTopLine - 1, false);
}

// The caret goes to the program's end, but EnsureVisible is not called as other caret moves do.
void CTarvex::OnSelectAll()
{
    const int last = LineCount() - 1;
    m_caret = {LineWidth(last), last};
    SetSelection({0, 0}, m_caret);
    PlaceCaret();
}

std::wstring CTarvex::GetSelectedText()
{
    // GetText is given start before end, so a selection made backwards has to be ordered first.
    // Without a buffer or selection the result is empty.
    NormalizeSelection();
    std::wstring text;
    if (m_pBuffer && HasSelection())
        m_pBuffer->GetText(m_selStart.line, m_selStart.col, m_selEnd.line, m_selEnd.col, text);
    return text;
}
