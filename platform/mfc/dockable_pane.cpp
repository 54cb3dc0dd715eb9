// Docking pane state and creation; the program panes' split layout of their children and its
// stored ratios.
#include "dockable_pane.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "control_wnd.h"
#include "settings_store.h"
#include "view.h"
#include "win_app.h"

namespace {

// A ratio read back that is negative, zero or past 1 is none.
bool unusable(double ratio) { return ratio < 0 || std::fabs(ratio) <= 1e-10 || ratio > 1; }

// Text that does not start with a number reads as 0, which unusable then rejects.
double numberOf(const std::wstring& text) { return std::wcstod(text.c_str(), nullptr); }

std::wstring ratioText(double ratio)
{
    wchar_t text[64];
    // Six decimals are kept, so 0.5 is stored as 0.500000.
    std::swprintf(text, 64, L"%lf", ratio);
    return text;
}

// Puts a child window on its rectangle: a control takes the rectangle, a view its size
// (it tells itself), any other window hears WM_SIZE with its new size.
void place(CWnd* window, const TxRect& area)
{
    if (!window)
        return;
    // The inset can turn a very low area's height negative; the size passed on stops at 0.
    const int cx = std::max(area.right - area.left, 0), cy = std::max(area.bottom - area.top, 0);
    if (auto* control = DynamicDownCast<CControlWnd>(window))
        control->MoveWindow(CRect{area.left, area.top, area.right, area.bottom});
    if (auto* view = DynamicDownCast<CView>(window)) {
        view->SetClientSize(cx, cy);
        return;
    }
    TxSendTo(window, WM_SIZE, 0, MAKELPARAM(cx, cy));
}

// A child sits inside its area, clear of the one-pixel frames above and below it.
TxRect inside(const TxRect& area) { return {area.left, area.top + 1, area.right, area.bottom - 1}; }

} // namespace

const TxMessageMap* CDockablePane::GetThisMessageMap()
{
    return msgmap::Chain<CDockablePane, CWnd>({msgmap::OnMessage<&CDockablePane::OnSizeMsg>(WM_SIZE)});
}

LRESULT CDockablePane::OnSizeMsg(WPARAM, LPARAM size)
{
    // The low word is the width and the high word the height: 0x00C80140 means 320 by 200.
    SetClientSize(LOWORD(static_cast<uintptr_t>(size)), HIWORD(static_cast<uintptr_t>(size)));
    return 0;
}

BOOL CDockablePane::Create(const wchar_t* title, CWnd* parent, UINT id)
{
    SetWindowText(title);
    SetParent(parent);
    m_nID = id;
    // Lives on the stack, so a creation handler must not keep the pointer beyond the call.
    CREATESTRUCTW create{nullptr, nullptr, title};
    LRESULT result = 0;
    // Only a handler that answers -1 refuses; a pane with no WM_CREATE handler is created.
    // IsCreated still says false while the handler runs.
    if (OnWndMsg(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create), &result) && result == -1) {
        SetParent(nullptr);
        return FALSE;
    }
    m_bCreated = true;
    return TRUE;
}

BOOL CTxDockablePane::Create(const wchar_t* title, CWnd* parent, UINT id, int splitMode)
{
    // Mode and ratios are set before the creation message goes out, so a handler that lays out its
    // children already finds them. With three children the two ratios of 0.3 leave about 0.4 for
    // the third.
    m_nSplit = splitMode;
    if (splitMode & kSplitTwo)
        m_dRatio1 = m_dRatio2 = 0.5;
    if (splitMode & kSplitThree)
        m_dRatio1 = m_dRatio2 = 0.3;
    return Create(title, parent, id);
}

void CDockablePane::SetClientSize(int cx, int cy)
{
    // Negative sizes become 0, and the layout runs even if the size has not changed.
    m_cx = std::max(cx, 0);
    m_cy = std::max(cy, 0);
    AdjustLayout();
}

// The children required follow from the split mode; until they are all there, LayOutChildren and
// MoveSplitter do nothing.
bool CTxDockablePane::CanLayOut() const
{
    if (!m_pWnd1)
        return false;
    if ((m_nSplit & kSplitTwo) && !m_pWnd2)
        return false;
    if ((m_nSplit & kSplitThree) && (!m_pWnd2 || !m_pWnd3))
        return false;
    return true;
}

void CTxDockablePane::LayOutChildren()
{
    if (!CanLayOut())
        return;
    // The minimum height, toolbar height and gaps stored here are also read by ClampDrag and
    // MoveSplitter, so a layout must come before any drag.
    m_nMinHeight = CStatic::kLineHeight + 4;
    m_nToolBarHeight = m_pToolBar ? m_nToolBarFixedHeight : 0;
    m_nGapTotal = (m_pWnd2 ? kGap : 0) + (m_pWnd3 ? kGap : 0);
    const int cx = GetClientWidth(), cy = GetClientHeight();
    // The ratios share out only what the toolbar and gaps leave over. With 200 usable pixels and
    // ratios of 0.3, the first two areas get 60 each.
    const int usable = cy - m_nToolBarHeight - m_nGapTotal;
    m_rc1 = {0, m_nToolBarHeight, cx, m_nToolBarHeight + static_cast<int>(usable * m_dRatio1)};
    m_rc2 = {0, m_rc1.bottom + kGap, cx, m_rc1.bottom + kGap + static_cast<int>(usable * m_dRatio2)};
    // The third area runs to the bottom edge and so absorbs the pixels lost when the other heights
    // are cut to whole numbers.
    m_rc3 = {0, m_rc2.bottom + kGap, cx, cy};
    place(m_pToolBar, {0, 0, cx, m_nToolBarHeight});
    place(m_pWnd1, inside(m_rc1));
    if (m_pWnd2)
        place(m_pWnd2, inside(m_rc2));
    if (m_pWnd3)
        place(m_pWnd3, inside(m_rc3));
}

// If the first area ends at 100, splitter 1 is hit from 101 to 105. Returns 0 when no splitter is
// there.
int CTxDockablePane::SplitterAt(int y) const
{
    // on splitter N: within 2 pixels of its middle, 3 below the area above it
    if (m_pWnd2 && std::abs(y - (m_rc1.bottom + 3)) <= 2)
        return 1;
    if (m_pWnd3 && std::abs(y - (m_rc2.bottom + 3)) <= 2)
        return 2;
    return 0;
}

int CTxDockablePane::ClampDrag(int splitter, int y) const
{
    if (splitter == 1) {
        // Each side keeps the minimum height. The upper limit is applied last, so it wins when the
        // space is too small for both.
        y = std::max(y, m_nToolBarHeight + m_nMinHeight);
        return std::min(y, (m_pWnd3 ? m_rc2.bottom : GetClientHeight()) - m_nMinHeight - kGap);
    }
    y = std::max(y, m_rc2.top + m_nMinHeight);
    return std::min(y, GetClientHeight() - m_nMinHeight - kGap);
}

void CTxDockablePane::OnLButtonDown(int y)
{
    const int splitter = SplitterAt(y);
    if (!splitter)
        return;
    m_bDrag1 = splitter == 1;
    m_bDrag2 = splitter == 2;
    // Shows the drag line at once, before the mouse has moved.
    OnMouseMove(y);
}

void CTxDockablePane::OnMouseMove(int y)
{
    if (!m_bDrag1 && !m_bDrag2)
        return;
    const int at = ClampDrag(m_bDrag1 ? 1 : 2, y);
    // Only the marker line follows the mouse; the children keep their places until the button is
    // released.
    m_rcDrag = {0, at - 1, GetClientWidth(), at + 1};
}

void CTxDockablePane::OnLButtonUp(int y)
{
    if (!m_bDrag1 && !m_bDrag2)
        return;
    const int splitter = m_bDrag1 ? 1 : 2;
    // The drag state is cleared first, so the drag ends even if MoveSplitter declines to move
    // anything.
    m_bDrag1 = m_bDrag2 = 0;
    m_rcDrag = {};
    MoveSplitter(splitter, y);
}

void CTxDockablePane::MoveSplitter(int splitter, int y)
{
    if (!CanLayOut() || (splitter == 1 && !m_pWnd2) || (splitter == 2 && !m_pWnd3))
        return;
    const double usable = GetClientHeight() - m_nGapTotal - m_nToolBarHeight;
    if (usable <= 0) // no height to share
        return;
    const int at = ClampDrag(splitter, y);
    if (splitter == 1) {
        // The inverse of the sum in LayOutChildren: with a toolbar of 26 and 200 usable pixels, a
        // splitter at 126 gives 0.5.
        m_dRatio1 = (at - m_nToolBarHeight) / usable;
        // with a third child it keeps its height: the second takes what the first gives
        m_dRatio2 = m_pWnd3 ? (m_rc2.bottom - at - kGap) / usable : 1 - m_dRatio1;
    } else {
        // The first ratio stays as it is; the third area takes whatever the second leaves.
        m_dRatio2 = (at - m_rc2.top) / usable;
    }
    AdjustLayout();
}

std::wstring CTxDockablePane::StateKey(const wchar_t* profile, int id, int index) const
{
    // An id of -1 stands for the pane's own control id.
    return TxLayoutKey(profile, L"TxDockablePanes", L"TxDockablePane-", id == -1 ? static_cast<long>(GetDlgCtrlID()) : id,
                       index);
}

BOOL CTxDockablePane::LoadState(const wchar_t* profile, int id, int index)
{
    CTxSettingsStore& store = TxLayoutStore();
    const std::wstring key = StateKey(profile, id, index);
    std::wstring ratio1, ratio2;
    const bool has1 = store.GetString(key, L"Ratio1", &ratio1);
    const bool has2 = store.GetString(key, L"Ratio2", &ratio2);
    if (!has1 && !has2) // nothing stored: the creation ratios stand
        return FALSE;
    m_dRatio1 = numberOf(ratio1);
    m_dRatio2 = numberOf(ratio2);
    if (m_nSplit & kSplitTwo) {
        if (unusable(m_dRatio1))
            m_dRatio1 = 0.5;
        // With two children the second ratio always follows from the first, whatever was stored
        // for it.
        m_dRatio2 = 1 - m_dRatio1;
    } else if (m_nSplit & kSplitThree) {
        if (unusable(m_dRatio1))
            m_dRatio1 = 0.3;
        if (unusable(m_dRatio2))
            m_dRatio2 = 0.3;
        // Two ratios can each be valid and still not fit together: 0.7 and 0.6 add up to 1.3, so
        // both go back to 0.3.
        if (m_dRatio1 + m_dRatio2 > 1)
            m_dRatio1 = m_dRatio2 = 0.3;
    } else {
        m_dRatio1 = 1.0;
        m_dRatio2 = 0;
    }
    int visible = 1;
    // The ratios read above stay in force even when this returns FALSE. No layout is run here, so
    // they show at the next one.
    if (!store.GetInt(key + L"\\", L"Visible", &visible))
        return FALSE;
    ShowPane(visible != 0);
    return TRUE;
}

BOOL CTxDockablePane::SaveState(const wchar_t* profile, int id, int index)
{
    CTxSettingsStore& store = TxLayoutStore();
    const std::wstring key = StateKey(profile, id, index);
    store.PutString(key, L"Ratio1", ratioText(m_dRatio1));
    store.PutString(key, L"Ratio2", ratioText(m_dRatio2));
    // The trailing backslash on the key must match the one LoadState reads with.
    return store.PutInt(key + L"\\", L"Visible", IsVisible() ? 1 : 0);
}
