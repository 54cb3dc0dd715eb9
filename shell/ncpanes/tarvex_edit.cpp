// The editor view's edits: typing, line breaks, overwrite, indentation, deletion, the
// clipboard and undo. Every change goes through the line cache, which records the undo
// data and tells the view what moved.
#include "ncpanes/tarvex.h"

using namespace ncview;

namespace {

// Clipboard text as the store takes it: carriage returns go, and a run of them that no line
// feed follows becomes one line feed.
std::wstring PastedText(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] != L'\r') {
            out += text[i++];
            continue;
        }
        // The whole run is skipped first, then judged by what follows: "a\r\nb" and "a\r\r\nb"
        // both give "a\nb" through the line feed already there, while "a\rb" gets one added.
        while (i < text.size() && text[i] == L'\r')
            ++i;
        if (i >= text.size() || text[i] != L'\n')
            out += L'\n';
    }
    return out;
}

// The leading characters block outdent removes: up to tabSize spaces, or the spaces before
// a tab and that tab.
int OutdentLength(const std::wstring& text, int tabSize)
{
    int n = 0;
    while (n < static_cast<int>(text.size()) && n < tabSize && text[n] == L' ')
        ++n;
    // Testing n again keeps a tab that follows a full set of spaces. With a tab size of 4, two
    // spaces and a tab give 3, and four spaces and a tab give 4.
    if (n < tabSize && n < static_cast<int>(text.size()) && text[n] == L'\t')
        ++n;
    return n;
}

} // namespace

bool CTarvex::IsReadOnly()
{
    // A view without a buffer counts as read-only, so commands that pass this check use m_pBuffer
    // without testing it again.
    if (!m_pBuffer || m_pBuffer->IsLibraryProgram() || IsBusyRun() || IsBusy())
        return true;
    if (!HasSelection())
        return (LineFlags(m_caret.line) & kNcLineMaclib) != 0;
    // The flags of both end lines are joined, so the ends need not be in order here.
    return ((LineFlags(m_selFrom.line) | LineFlags(m_selTo.line)) & kNcLineMaclib) != 0;
}

bool CTarvex::DeleteSelection()
{
    if (!HasSelection())
        return false;
    NormalizeSelection();
    // The ends are copied because CollapseAt replaces the selection they are read from.
    const Pos start = m_selStart, end = m_selEnd;
    CollapseAt(start);
    return m_pBuffer->DeleteTextUndo(start.line, start.col, end.line, end.col, kEditReplace);
}

// Inserts text at the caret and puts the caret after it.
static bool InsertAtCaret(CNcBuffer& buffer, CTarvex::Pos caret, const std::wstring& text, int kind,
                          CTarvex::Pos& after)
{
    // Only after is set here; the view's caret stays put until the caller passes after to
    // CollapseAt.
    return buffer.InsertTextUndo(caret.line, caret.col, text, after.line, after.col, kind, false);
}

LRESULT CTarvex::OnCharMsg(WPARAM wParam, LPARAM)
{
    OnChar(static_cast<UINT>(wParam));
    return 0;
}

void CTarvex::OnChar(UINT ch)
{
    if (HasCapture())
        return; // a button is down
    if (ch == 13) {
        // In overwrite mode Enter only moves to the next line, which is why this comes before the
        // read-only check. On the last line there is nowhere to go, and a break is inserted.
        if (m_bOverwrite && m_caret.line < LineCount() - 1) {
            CollapseAt({0, m_caret.line + 1});
            return;
        }
        if (!m_pBuffer)
            return;
        // One group makes the removed selection and the new line break a single undo step. It is
        // closed below even when the text is read-only and nothing was changed.
        m_pBuffer->OpenNewGroup();
        if (!IsReadOnly()) {
            DeleteSelection();
            Pos after;
            if (InsertAtCaret(*m_pBuffer, m_caret, L"\n", kEditTyped, after))
                CollapseAt(after);
        }
        m_pBuffer->EndUndoGroup(true);
        return;
    }
    // Control characters such as 8 and 9 stop here; Backspace and Tab have handlers of their own.
    if (ch < 32 || IsReadOnly())
        return;
    // A word typed is undone as one step; a blank starts the next.
    m_pBuffer->BeginUndoGroup(ch != L' ');
    // A selection is replaced in overwrite mode too, and then no further character is removed.
    if (HasSelection()) {
        DeleteSelection();
    } else if (m_bOverwrite && m_caret.col < LineWidth(m_caret.line)) {
        // Going through the character index removes one whole character, however many columns it
        // covers. At the end of the line this branch is not taken, so the line break survives.
        const int next = IndexToCol(m_caret.line, ColToIndex(m_caret.line, m_caret.col) + 1);
        m_pBuffer->DeleteTextUndo(m_caret.line, m_caret.col, m_caret.line, next, kEditTyped);
    }
    Pos after;
    if (InsertAtCaret(*m_pBuffer, m_caret, std::wstring(1, static_cast<wchar_t>(ch)), kEditTyped, after))
        CollapseAt(after);
    m_pBuffer->EndUndoGroup(true);
}

void CTarvex::InsertCommittedText(const std::wstring& text)
{
    // Each character takes the path of a typed one, so read-only text, overwrite and undo grouping
    // apply alike. A line feed becomes 13 because OnChar drops other codes below 32.
    for (wchar_t c : text)
        OnChar(c == L'\n' ? 13u : static_cast<UINT>(c));
}

void CTarvex::OnUndoGroupEnd(int, const std::wstring&)
{
    // A typed line break is stored as one line feed; the view does not indent after it.
}

void CTarvex::OnOverwrite()
{
    m_bOverwrite = !m_bOverwrite;
}

void CTarvex::OnDeleteKey()
{
    if (IsReadOnly())
        return;
    if (HasSelection()) {
        NormalizeSelection();
        const Pos start = m_selStart, end = m_selEnd;
        CollapseAt(start);
        m_pBuffer->DeleteTextUndo(start.line, start.col, end.line, end.col, kEditDelete);
        return;
    }
    Pos end;
    if (m_caret.col >= LineWidth(m_caret.line)) {
        if (m_caret.line >= LineCount() - 1)
            return;
        // Pos is written column first, then line, while the buffer's calls take the line first.
        // Ending at column 0 of the next line removes just the line break.
        end = {0, m_caret.line + 1};
    } else {
        end = {IndexToCol(m_caret.line, ColToIndex(m_caret.line, m_caret.col) + 1), m_caret.line};
    }
    const Pos start = m_caret;
    CollapseAt(start);
    m_pBuffer->DeleteTextUndo(start.line, start.col, end.line, end.col, kEditDelete);
}

void CTarvex::OnBackspace()
{
    if (HasSelection()) {
        // OnDeleteKey makes the read-only check for the selection itself.
        OnDeleteKey();
        return;
    }
    if (IsReadOnly())
        return;
    Pos start;
    // Stepping back by index removes a tab whole. At column 0 the start becomes the end of the
    // previous line, which joins the two; at the start of the text nothing happens.
    if (m_caret.col > 0)
        start = {IndexToCol(m_caret.line, ColToIndex(m_caret.line, m_caret.col) - 1), m_caret.line};
    else if (m_caret.line > 0)
        start = {LineWidth(m_caret.line - 1), m_caret.line - 1};
    else
        return;
    // Copied before CollapseAt moves the caret, otherwise start and end would be the same.
    const Pos end = m_caret;
    CollapseAt(start);
    m_pBuffer->DeleteTextUndo(start.line, start.col, end.line, end.col, kEditBackspace);
}

// The lines a block indent or outdent works on: the selection's, without its last line
// when the selection ends at the start of it.
void CTarvex::BlockLines(int& first, int& last)
{
    NormalizeSelection();
    first = m_selStart.line;
    last = m_selEnd.line;
    if (m_selEnd.col == 0 && last > first)
        --last;
}

void CTarvex::SelectBlockLines(int first, int last)
{
    const Pos from{0, first};
    // When another line follows, the selection ends at its start, which BlockLines trims off
    // again, so repeating the command works on the same lines.
    const Pos to = last + 1 < LineCount() ? Pos{0, last + 1} : Pos{LineWidth(last), last};
    m_anchor = from;
    m_caret = to;
    m_nDesiredCol = to.col;
    SetSelection(from, to);
    PlaceCaret();
    EnsureVisible(m_caret);
}

void CTarvex::IndentBlock(bool outdent)
{
    int first = 0, last = 0;
    BlockLines(first, last);
    m_pBuffer->OpenNewGroup();
    SelectBlockLines(first, last);
    // The flag is raised only around the loop; the horizontal scroll bar is then brought up to
    // date once instead of per line.
    m_bBulkEdit = 1;
    for (int line = first; line <= last; ++line) {
        if (!outdent) {
            Pos after;
            InsertAtCaret(*m_pBuffer, {0, line}, L"\t", kEditIndent, after);
            continue;
        }
        const int count = OutdentLength(m_pBuffer->GetLine(line), m_nTabSize);
        // The count is in characters but the buffer wants columns: two spaces and a tab at tab
        // size 4 are 3 characters and 4 columns.
        if (count > 0)
            m_pBuffer->DeleteTextUndo(line, 0, line, IndexToCol(line, count), kEditIndent);
    }
    m_bBulkEdit = 0;
    UpdateHScroll(false);
    m_pBuffer->EndUndoGroup(true);
}

void CTarvex::OnTab()
{
    if (IsReadOnly())
        return;
    // Only a selection across lines is indented; one within a line is replaced by the tab.
    if (HasSelection() && m_selFrom.line != m_selTo.line) {
        IndentBlock(false);
        return;
    }
    if (m_bOverwrite && m_caret.col < LineWidth(m_caret.line)) {
        // Overwrite moves over the columns up to the next tab stop instead of inserting.
        const std::wstring text = m_pBuffer->GetLine(m_caret.line);
        // The next stop lies strictly to the right: with a tab size of 4, column 5 goes to 8, and
        // so does column 4. The text stays unchanged in this branch.
        const int stop = (m_caret.col / m_nTabSize + 1) * m_nTabSize;
        int index = ColToIndex(m_caret.line, m_caret.col);
        while (index < static_cast<int>(text.size())) {
            const wchar_t c = text[index++];
            if (c == L'\t' || IndexToCol(m_caret.line, index) >= stop)
                break;
        }
        m_caret.col = IndexToCol(m_caret.line, index);
        FinishCaretMove(false, false);
        return;
    }
    m_pBuffer->OpenNewGroup();
    DeleteSelection();
    Pos after;
    if (InsertAtCaret(*m_pBuffer, m_caret, L"\t", kEditTyped, after))
        CollapseAt(after);
    m_pBuffer->EndUndoGroup(true);
}

void CTarvex::OnUntab()
{
    if (IsReadOnly())
        return;
    if (HasSelection() && m_selFrom.line != m_selTo.line) {
        IndentBlock(true);
        return;
    }
    if (m_caret.col == 0)
        return;
    // Back to the stop on the left: with a tab size of 4, column 10 goes to 8, and column 8,
    // already on a stop, to 4. Only the caret moves.
    int col = m_caret.col - m_caret.col % m_nTabSize;
    if (col == m_caret.col)
        col -= m_nTabSize;
    CollapseAt(Snap({std::max(0, col), m_caret.line}));
}

void CTarvex::OnCopy()
{
    if (IsBusyRun() || !HasSelection())
        return;
    const std::wstring text = GetSelectedText();
    if (!text.empty())
        TxGetClipboard().SetText(text);
}

void CTarvex::OnCut()
{
    if (IsBusyRun() || IsReadOnly() || !HasSelection())
        return;
    // The text must be on its way to the clipboard before the selection is collapsed and deleted.
    OnCopy();
    NormalizeSelection();
    const Pos start = m_selStart, end = m_selEnd;
    CollapseAt(start);
    m_pBuffer->DeleteTextUndo(start.line, start.col, end.line, end.col, kEditCut);
}

void CTarvex::OnPaste()
{
    if (IsBusyRun() || IsReadOnly())
        return;
    // Removing the selection and inserting the clipboard text are undone together.
    m_pBuffer->OpenNewGroup();
    DeleteSelection();
    std::wstring text;
    if (TxGetClipboard().GetText(text)) {
        text = PastedText(text);
        Pos after;
        if (!text.empty() && InsertAtCaret(*m_pBuffer, m_caret, text, kEditPaste, after))
            CollapseAt(after);
    }
    m_pBuffer->EndUndoGroup(true);
}

void CTarvex::ReplayUndo(bool redo)
{
    if (IsBusyRun() || !m_pBuffer)
        return;
    // The buffer writes the position to go to into this copy; the real caret follows only if
    // something was replayed.
    Pos caret = m_caret;
    if (redo ? m_pBuffer->Redo(caret.col, caret.line) : m_pBuffer->Undo(caret.col, caret.line))
        CollapseAt(caret);
}

void CTarvex::OnUndo()
{
    ReplayUndo(false);
}

void CTarvex::OnRedo()
{
    ReplayUndo(true);
}

void CTarvex::OnUpdateCopyCut(CCmdUI* ui)
{
    ui->Enable(!IsBusy() && HasSelection());
}

void CTarvex::OnUpdatePaste(CCmdUI* ui)
{
    ui->Enable(!IsBusy() && TxGetClipboard().HasText());
}

void CTarvex::OnUpdateUndo(CCmdUI* ui)
{
    ui->Enable(!IsBusy() && m_pBuffer && m_pBuffer->CanUndo());
}

void CTarvex::OnUpdateRedo(CCmdUI* ui)
{
    ui->Enable(!IsBusy() && m_pBuffer && m_pBuffer->CanRedo());
}
