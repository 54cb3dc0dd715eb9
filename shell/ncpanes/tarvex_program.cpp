// The editor view's marks (breakpoints, bookmarks), the execution line, search and the
// program commands that reach the engine's store.
#include <mutex>

#include "gui_ncedit.h"
#include "string_table.h"
#include "nc_data.h"
#include "ncpanes/tarvex.h"

using namespace ncview;

namespace {

#include "ncpanes/tarvex_program.txres.inc"

} // namespace

void CTarvex::AddStrings()
{
    // The flag is static, so all views share it and the strings are added once per process,
    // however many views call this.
    static std::once_flag once;
    std::call_once(once, [] { AfxAddStrings(kViewStrings); });
}

void CTarvex::GoToLine(int line, bool highlight)
{
    // A negative line leaves scroll, caret and selection as they were.
    if (line < 0)
        return;
    m_bShowSelWithoutFocus = 1;
    ScrollToLine(std::max(0, line - GetHalfPageLines()), true);
    // Selecting needs a line that exists in the buffer. Without a buffer, or past its end, the
    // call falls through to placing the caret. The return keeps CollapseAt from undoing the
    // selection.
    if (highlight && m_pBuffer && line < m_pBuffer->GetLineCount()) {
        SelectRange(line, 0, m_pBuffer->GetLineData(line).length);
        return;
    }
    CollapseAt(Snap({0, line}));
}

void CTarvex::ToggleLineFlag(int32_t flag)
{
    if (!m_pBuffer || m_caret.line >= m_pBuffer->GetLineCount())
        return;
    // The last argument is the new state, taken from the present one: the flag is switched on when
    // it is clear on the caret's line and off when it is set.
    m_pBuffer->SetLineFlag(m_caret.line, flag, (LineFlags(m_caret.line) & flag) == 0);
    EnsureVisible(m_caret);
    PlaceCaret();
}

void CTarvex::OnProgramCommand(UINT id)
{
    if (IsBusyRun())
        return; // during a run only the find commands work
    CNcDataManager& store = CNcDataManager::GetInstance();
    // Without a buffer these stand at channel 0 and program -1. The bookmark search still runs
    // with them, while the cases that act on the program itself leave first.
    const int channel = m_pBuffer ? m_pBuffer->GetChannel() : 0;
    const int program = m_pBuffer ? m_pBuffer->GetProgram() : -1;
    switch (id) {
    case kToggleBreak: ToggleLineFlag(kNcLineBreak); break;
    case kToggleBookmark: ToggleLineFlag(kNcLineBookmark); break;
    case kClearBreaks:
        if (m_pHost)
            m_pHost->ClearBreakpoints();
        break;
    case kClearBookmarks:
        if (m_pHost)
            m_pHost->ClearBookmarks();
        break;
    case kPrevBookmark:
    case kNextBookmark: {
        // The search starts from the caret's place and ShowLine then takes the same two variables,
        // so after a hit they have to name the bookmark's program and line.
        int file = program, line = m_caret.line;
        const int found = id == kNextBookmark ? store.GetNextBookmark(channel, file, line)
                                              : store.GetPrevBookmark(channel, file, line);
        if (found && m_pHost)
            m_pHost->ShowLine(file, line, false, false);
        break;
    }
    case kExecHere:
        if (!m_pBuffer)
            break;
        // The store gets the new line before the host is asked to show it.
        store.SetExecLine(channel, program, m_caret.line);
        if (m_pHost)
            m_pHost->ShowExecLine();
        break;
    case kToolPath:
        if (!m_pBuffer)
            break;
        // Only a result of 1 counts as a path found; any other value leads to the message.
        if (store.SearchToolPath(channel, program, m_caret.line) == 1) {
            if (m_pHost)
                m_pHost->RedrawViews();
        } else if (m_pHost) {
            m_pHost->ShowMessage(kMsgNoToolPath);
        }
        break;
    case kRenumber:
        // The question to the user comes last in the chain, so nobody is asked about a program
        // that cannot be renumbered.
        if (!m_pBuffer || m_pBuffer->IsLibraryProgram() || !m_pHost || !m_pHost->AskRenumbering())
            break;
    {
        const long result = DoNArrange(channel, program);
        // The document is reloaded whatever the result, and before the error list opens, so the
        // view behind the list already shows the engine's program.
        m_pHost->ReloadDocument();
        if (result < 0)
            m_pHost->ShowErrorList();
        break;
    }
    case kEditorSettings:
        if (m_pHost)
            m_pHost->OpenEditorSettings();
        break;
    case kCodeList:
        if (m_pHost)
            m_pHost->OpenCodeList();
        break;
    case kFind: {
        NormalizeSelection();
        std::wstring text;
        // Only a selection within one line seeds the dialog, cut to 127 characters; a longer span
        // leaves the search text empty.
        if (HasSelection() && m_selStart.line == m_selEnd.line)
            text = GetSelectedText().substr(0, 127);
        if (m_pHost && m_pHost->ShowFindDialog(text))
            m_bShowSelWithoutFocus = 1;
        break;
    }
    default: break;
    }
}

void CTarvex::OnFindNext()
{
    if (m_pHost && m_pBuffer)
        m_pHost->FindText(m_pBuffer->GetProgram(), m_caret.line, ColToIndex(m_caret.line, m_caret.col), false);
}

void CTarvex::OnFindPrev()
{
    if (!m_pHost || !m_pBuffer)
        return;
    // After a hit the selection starts at it: searching back from there finds the one before.
    const Pos from = HasSelection() ? m_selFrom : m_caret;
    m_pHost->FindText(m_pBuffer->GetProgram(), from.line, ColToIndex(from.line, from.col), true);
}

void CTarvex::OnUpdateStandard(CCmdUI* ui)
{
    ui->Enable(StandardEnabled());
}

void CTarvex::OnUpdateBookmarks(CCmdUI* ui)
{
    const int channel = m_pBuffer ? m_pBuffer->GetChannel() : 0;
    // The channel is tested before the store is asked, so a negative one is not passed to
    // HasBookmark.
    ui->Enable(!IsBusy() && channel >= 0 && CNcDataManager::GetInstance().HasBookmark(channel));
}

void CTarvex::OnUpdateRenumber(CCmdUI* ui)
{
    // This repeats the conditions that the renumber command checks itself, apart from the host and
    // the question to the user.
    ui->Enable(StandardEnabled() && !IsBusyRun() && m_pBuffer && !m_pBuffer->IsLibraryProgram());
}
