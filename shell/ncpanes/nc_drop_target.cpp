// Text dropped onto an editor view goes into the program as one undo step; nothing is taken
// while a run or a job holds the program.
#include "ncpanes/nc_drop_target.h"

#include "ncpanes/tarvex.h"

namespace {

constexpr int kUnicodeText = 13;
constexpr uint32_t kBusyEditBlocked = 0xFFFF0001;

} // namespace

bool CNcOleDropTarget::Blocked() const { return m_pState && (m_pState->BusyFlags() & kBusyEditBlocked); }

DROPEFFECT CNcOleDropTarget::Offer(DWORD keyState, CPoint point)
{
    m_nFormat = kUnicodeText;
    if (!m_view.ShowDropCaret(point)) {
        m_view.HideDropCaret();
        return DROPEFFECT_NONE;
    }
    return (keyState & MK_CONTROL_KEY) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CNcOleDropTarget::OnDragEnter(CView*, const std::wstring* text, DWORD keyState, CPoint point)
{
    m_nFormat = 0;
    if (Blocked() || !text)
        return DROPEFFECT_NONE;
    return Offer(keyState, point);
}

DROPEFFECT CNcOleDropTarget::OnDragOver(CView*, const std::wstring* text, DWORD keyState, CPoint point)
{
    m_nFormat = 0;
    if (Blocked())
        return DROPEFFECT_NONE;
    if (!text) {
        m_view.HideDropCaret();
        return DROPEFFECT_NONE;
    }
    return Offer(keyState, point);
}

void CNcOleDropTarget::OnDragLeave(CView*)
{
    m_nFormat = 0;
    m_view.HideDropCaret();
}

BOOL CNcOleDropTarget::OnDrop(CView*, const std::wstring& text, DROPEFFECT, CPoint point)
{
    m_view.HideDropCaret();
    CNcBuffer* buffer = m_view.GetBuffer();
    if (Blocked() || !buffer)
        return FALSE;
    const CTarvex::Pos at = m_view.PointToPosition(point, true);
    if (buffer->GetLineFlags(at.line) & kNcLineMaclib)
        return FALSE;
    if (m_view.IsDragSource()) {
        m_view.PrepareDragRange();
        if (m_view.IsInDragRange(at)) {
            // dropped into the text being dragged: only the caret moves
            m_view.SetCaretTo(at);
            return FALSE;
        }
    }
    int endLine = 0, endColumn = 0;
    // the view's own drag keeps its group open for the removal of the moved text
    const bool ownGroup = !buffer->IsGroupOpen();
    if (ownGroup)
        buffer->OpenNewGroup();
    const bool inserted = buffer->InsertTextUndo(at.line, at.col, text, endLine, endColumn, kNcEditDrop, false);
    if (ownGroup)
        buffer->EndUndoGroup(true);
    if (!inserted)
        return FALSE;
    m_view.SetCaretTo({endColumn, endLine});
    return TRUE;
}
