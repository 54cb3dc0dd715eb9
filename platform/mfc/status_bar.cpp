// Status-bar pane state, layout and clicks.
#include "status_bar.h"

#include <algorithm>

#include "settings_store.h"
#include "win_app.h"
#include "plat_status.h"
#include "plat_window_gui.h"

// Keeps the panes of a status bar in one vector and answers layout, progress and click questions
// from it by index. The accessors look a pane up through At, so with an index out of range a
// setter changes nothing and a getter returns a neutral value. The derived bar turns a released
// left button into a pane with HitTest, looks for that pane's id among the click panes and posts a
// message. SetIndicators has to run before calls that name a pane, because it replaces the whole
// list.
BOOL CMFCStatusBar::SetIndicators(std::span<const UINT> ids)
{
    m_panes.clear();
    for (UINT id : ids) {
        Pane pane;
        pane.id = id;
        // Id 0 gives a borderless stretching pane; its stored width stays 0 because GetItemSpan
        // works out the real one.
        if (id == 0) {
            pane.style = SBPS_STRETCH | SBPS_NOBORDERS;
            pane.width = 0;
        }
        m_panes.push_back(pane);
    }
    return TRUE;
}

// The first match wins, so of several panes with the same id, 0 included, the later ones are not
// found this way.
int CMFCStatusBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id)
            return static_cast<int>(i);
    return kPlatNoIndex;
}

CMFCStatusBar::Pane* CMFCStatusBar::At(int index)
{
    return index >= 0 && index < GetCount() ? &m_panes[static_cast<size_t>(index)] : nullptr;
}

const CMFCStatusBar::Pane* CMFCStatusBar::At(int index) const
{
    return index >= 0 && index < GetCount() ? &m_panes[static_cast<size_t>(index)] : nullptr;
}

UINT CMFCStatusBar::GetItemID(int index) const
{
    const Pane* pane = At(index);
    return pane ? pane->id : 0;
}

BOOL CMFCStatusBar::SetPaneText(int index, const wchar_t* text, BOOL)
{
    Pane* pane = At(index);
    if (!pane)
        return FALSE;
    pane->text = text ? text : L"";
    return TRUE;
}

std::wstring CMFCStatusBar::GetPaneText(int index) const
{
    const Pane* pane = At(index);
    return pane ? pane->text : std::wstring();
}

void CMFCStatusBar::EnablePaneProgressBar(int index, long total)
{
    if (Pane* pane = At(index)) {
        // A total of at least 1 keeps an enabled bar apart from the -1 that means no bar: a total
        // of 0 becomes 1.
        pane->total = std::max(total, 1L);
        pane->position = 0;
    }
}

void CMFCStatusBar::DisablePaneProgressBar(int index)
{
    if (Pane* pane = At(index))
        pane->total = -1;
}

void CMFCStatusBar::SetPaneProgress(int index, long position)
{
    Pane* pane = At(index);
    if (pane && pane->total >= 0)
        pane->position = std::clamp(position, 0L, pane->total);
}

long CMFCStatusBar::GetPaneProgress(int index) const
{
    const Pane* pane = At(index);
    return pane && pane->total >= 0 ? pane->position : kPlatNoIndex;
}

long CMFCStatusBar::GetPaneProgressTotal(int index) const
{
    const Pane* pane = At(index);
    return pane && pane->total >= 0 ? pane->total : kPlatNoIndex;
}

void CMFCStatusBar::SetPaneStyle(int index, UINT style)
{
    if (Pane* pane = At(index))
        pane->style = style;
}

UINT CMFCStatusBar::GetPaneStyle(int index) const
{
    const Pane* pane = At(index);
    return pane ? pane->style : 0;
}

void CMFCStatusBar::SetPaneWidth(int index, int width)
{
    if (Pane* pane = At(index))
        pane->width = std::max(width, 0);
}

int CMFCStatusBar::GetPaneWidth(int index) const
{
    const Pane* pane = At(index);
    return pane ? pane->width : 0;
}

void CMFCStatusBar::SetPaneIcon(int index, int icon)
{
    if (Pane* pane = At(index))
        pane->icon = icon;
}

int CMFCStatusBar::GetPaneIcon(int index) const
{
    const Pane* pane = At(index);
    return pane ? pane->icon : kPaneIconNone;
}

// Works out a pane's left edge and width by adding up the panes before it. With m_cx 400 and
// widths stretching, 80 and 60, fixed is 140, the first pane gets 260, and pane 2 starts at 340
// with width 60. When it returns false, left and width are untouched.
bool CMFCStatusBar::GetItemSpan(int index, int* left, int* width) const
{
    if (!At(index))
        return false;
    // the first stretching pane takes the width the fixed ones leave
    int fixed = 0;
    int stretching = -1;
    for (int i = 0; i < GetCount(); ++i) {
        // Later stretching panes count as fixed ones, with their own stored width.
        if (stretching < 0 && (m_panes[static_cast<size_t>(i)].style & SBPS_STRETCH))
            stretching = i;
        else
            fixed += m_panes[static_cast<size_t>(i)].width;
    }
    const auto widthOf = [&](int i) {
        // The floor of 0 matters when the fixed panes are wider than the bar; the stretching pane
        // then vanishes instead of pulling the next ones left.
        return i == stretching ? std::max(m_cx - fixed, 0) : m_panes[static_cast<size_t>(i)].width;
    };
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += widthOf(i);
    *left = x;
    *width = widthOf(index);
    return true;
}

int CMFCStatusBar::HitTest(int x) const
{
    for (int i = 0; i < GetCount(); ++i) {
        int left = 0, width = 0;
        GetItemSpan(i, &left, &width);
        // The right edge belongs to the next pane, and a pane of width 0 cannot be hit.
        if (x >= left && x < left + width)
            return i;
    }
    return kPlatNoIndex;
}

int CMFCStatusBar::MeasureText(const std::wstring& text) const
{
    return m_measure ? m_measure(text) : static_cast<int>(text.size()) * kCharWidth;
}

// ---- the program's status bar ---------------------------------------------------------

BOOL CTxStatusBarEx::Create(CWnd* parent, UINT id)
{
    m_nID = id;
    SetParent(parent);
    // A second call on a living window still takes the new id and parent but keeps the click
    // panes.
    if (GetSafeHwnd())
        return TRUE;
    m_lstClickPanes.clear();
    return CreateHandle();
}

// Makes a pane clickable. Index 255 stands for the first stretching pane, so with a stretching
// pane at 0 it becomes 0; without one it ends as -1 and is refused below.
void CTxStatusBarEx::AddClickPane(int index)
{
    constexpr int kFirstStretching = 255;
    if (index == kFirstStretching && GetCount() < kFirstStretching) {
        index = -1;
        for (int i = 0; i < GetCount() && index < 0; ++i)
            if (GetPaneStyle(i) & SBPS_STRETCH)
                index = i;
    }
    if (index < 0 || index >= GetCount())
        return;
    // The id is remembered, not the index, so panes that share an id become clickable together.
    const UINT id = GetItemID(index);
    if (std::find(m_lstClickPanes.begin(), m_lstClickPanes.end(), id) == m_lstClickPanes.end())
        m_lstClickPanes.push_back(id);
}

void CTxStatusBarEx::SetPaneTextFit(const wchar_t* text)
{
    const std::wstring shown = text ? text : L"";
    // The width is measured from the same string that is then shown; a null text gives an empty
    // pane of width 0.
    SetPaneWidth(1, MeasureText(shown));
    SetPaneText(1, shown.c_str(), TRUE);
}

LRESULT CTxStatusBarEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP) {
        OnLButtonUp(GET_X_LPARAM(lParam));
        return 0;
    }
    return CMFCStatusBar::WindowProc(message, wParam, lParam);
}

void CTxStatusBarEx::OnLButtonUp(int x)
{
    const int pane = HitTest(x);
    if (pane < 0)
        return;
    const UINT id = GetItemID(pane);
    if (std::find(m_lstClickPanes.begin(), m_lstClickPanes.end(), id) == m_lstClickPanes.end())
        return;
    // The owner comes before the parent. The message is posted, so its handler runs after this
    // click has been dealt with, and it carries the pane's id, not its index.
    if (CWnd* target = m_pOwner ? m_pOwner : GetParent())
        target->PostMessage(UM_STATUSBAR_CLICK, id, 0);
}

std::wstring CTxStatusBarEx::StateKey(const wchar_t* profile, int id, int index) const
{
    // An id of -1 selects the bar's own m_nID.
    return TxLayoutKey(profile, L"TxStatusBars", L"TxStatusBar-", id == -1 ? static_cast<long>(m_nID) : id, index);
}

BOOL CTxStatusBarEx::LoadState(const wchar_t* profile, int id, int index)
{
    int visible = 1;
    // Without a stored value the current visibility stays as it is.
    if (!TxLayoutStore().GetInt(StateKey(profile, id, index) + L"\\", L"Visible", &visible))
        return FALSE;
    m_bVisible = visible != 0;
    return TRUE;
}

BOOL CTxStatusBarEx::SaveState(const wchar_t* profile, int id, int index)
{
    return TxLayoutStore().PutInt(StateKey(profile, id, index) + L"\\", L"Visible", m_bVisible ? 1 : 0);
}
