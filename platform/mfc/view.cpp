// Self-drawn views: the paint context, point font, caret, scroll state, focus, capture and
// input-method text, kept headless and drawn by a GUI back-end.
#include "view.h"

#include <algorithm>
#include <map>
#include <utility>

// Keeps a self-drawn view's state without needing a window system: invalid area, caret, scroll
// bars, capture and composition text. The setters for these store the new state first and then
// notify the peer if one is attached, so the same view runs headless. Invalidation gathers areas
// until Paint calls OnDraw and empties them. CRecordingDC serves as a drawing surface that lists
// what was drawn and derives its metrics from the font size. Cursors, key modifiers and the
// clipboard are process-wide and sit outside the views.
BOOL CFont::CreatePointFont(int pointTenths, const wchar_t* face)
{
    // A refused call leaves the font as it was.
    if (!face || !*face || pointTenths < 1)
        return FALSE;
    m_face = face;
    m_pointTenths = pointTenths;
    return TRUE;
}

COLORREF GetSysColor(TxSysColor which)
{
    switch (which) {
    case TxSysColor::WindowText: return RGB(0, 0, 0);
    case TxSysColor::Window: return RGB(255, 255, 255);
    case TxSysColor::GrayText: return RGB(109, 109, 109);
    case TxSysColor::HighlightText: return RGB(255, 255, 255);
    case TxSysColor::Highlight: return RGB(0, 120, 215);
    case TxSysColor::ScrollBar: return RGB(200, 200, 200);
    }
    return 0;
}

// Hands back the previous font so the caller can restore it. The context stores only the pointer,
// so the font must outlive its selection.
CFont* CDC::SelectObject(CFont* font)
{
    return std::exchange(m_pFont, font);
}

COLORREF CDC::SetTextColor(COLORREF colour)
{
    return std::exchange(m_text, colour);
}

COLORREF CDC::SetBkColor(COLORREF colour)
{
    return std::exchange(m_back, colour);
}

int CRecordingDC::PointTenths() const
{
    const CFont* font = GetCurrentFont();
    // With no usable font the metrics are those of 10 points, which is 100 tenths.
    return font && font->IsCreated() ? font->PointTenths() : 100;
}

void CRecordingDC::GetTextMetrics(TEXTMETRIC* metrics)
{
    const int tenths = PointTenths();
    metrics->tmHeight = CellHeight(tenths);
    metrics->tmAscent = metrics->tmHeight * 3 / 4;
    metrics->tmAveCharWidth = CellWidth(tenths);
}

// The character is ignored: all of them share one cell width, so recorded layouts are fixed pitch.
int CRecordingDC::GetCharWidth(wchar_t)
{
    return CellWidth(PointTenths());
}

void CRecordingDC::FillSolidRect(const CRect& rect, COLORREF colour)
{
    fills.push_back({rect, colour});
}

BOOL CRecordingDC::ExtTextOut(int x, int y, UINT, const CRect*, const wchar_t* text, UINT count, const int* dx)
{
    // Copies exactly count characters, so text needs no terminator; dx, when given, must hold
    // count entries too.
    Text run{x, y, std::wstring(text, count), {}, GetTextColor(), GetBkColor()};
    if (dx)
        run.dx.assign(dx, dx + count);
    texts.push_back(std::move(run));
    return TRUE;
}

void CRecordingDC::FillEllipse(const CRect& rect, COLORREF colour)
{
    // Recorded as its bounding rectangle, so in the list it looks the same as a solid fill.
    fills.push_back({rect, colour});
}

void CRecordingDC::DrawIcon(const CRect& rect, const TxIcon& icon) { icons.push_back({rect, icon}); }

void CRecordingDC::FillPolygon(const CPoint* points, int count, COLORREF colour)
{
    if (count <= 0)
        return;
    // Grows a box around the points. Right and bottom are the largest coordinates themselves, not
    // one beyond: (2,3) and (8,5) give 2, 3, 8, 5.
    CRect box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    fills.push_back({box, colour});
}

CView::~CView()
{
    // Derived parts of the view are already destroyed here, so the peer can no longer reach their
    // overrides.
    if (m_pPeer)
        m_pPeer->ViewGone();
}

void CView::SetClientSize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    // Sent after the new size is stored, so a WM_SIZE handler already works with it.
    SendMessage(WM_SIZE, 0, MAKELPARAM(m_width, m_height));
    Invalidate(FALSE);
}

// An empty rectangle must not take part in the minimum and maximum: joining an all-zero one with
// 50, 50, 60, 60 would stretch the result to the origin.
static CRect Union(const CRect& a, const CRect& b)
{
    if (a.Width() <= 0 || a.Height() <= 0)
        return b;
    if (b.Width() <= 0 || b.Height() <= 0)
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

void CView::Invalidate(BOOL erase)
{
    InvalidateRect(nullptr, erase);
}

void CView::InvalidateRect(const CRect* rect, BOOL)
{
    const CRect client{0, 0, m_width, m_height};
    // Null means the whole client area. The rest is clipped to it, and an area wholly outside
    // reaches neither m_invalid nor the peer.
    CRect area = rect ? *rect : client;
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, m_width);
    area.bottom = std::min(area.bottom, m_height);
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    m_invalid = Union(m_invalid, area);
    // The peer gets just this call's area, while m_invalid holds the union since the last paint.
    if (m_pPeer)
        m_pPeer->Invalidate(&area);
}

void CView::ScrollWindow(int, int, const CRect* rect)
{
    // The toolkit's backing store repaints rather than moving pixels: the scrolled area
    // is simply drawn again.
    InvalidateRect(rect, FALSE);
}

void CView::UpdateWindow()
{
    if (m_pPeer)
        m_pPeer->Update();
}

void CView::Paint(CDC& dc)
{
    OnDraw(&dc);
    // Cleared after drawing, so whatever OnDraw itself invalidates is dropped from m_invalid as
    // well.
    m_invalid = CRect{};
}

std::unique_ptr<CDC> CView::GetDC()
{
    if (m_pPeer)
        return m_pPeer->MeasuringDC();
    // Without a peer a recorder does the measuring, so layout code works before there is a window.
    return std::make_unique<CRecordingDC>();
}

void CView::CreateSolidCaret(int width, int height, COLORREF colour)
{
    m_caret.exists = true;
    // A new caret starts hidden and needs ShowCaret; its position carries over from before.
    m_caret.shown = false;
    m_caret.width = width;
    m_caret.height = height;
    m_caret.colour = colour;
    if (m_pPeer)
        m_pPeer->CaretChanged();
}

void CView::SetCaretPos(CPoint pos)
{
    m_caret.pos = pos;
    if (m_pPeer)
        m_pPeer->CaretChanged();
}

void CView::ShowCaret()
{
    if (!m_caret.exists)
        return;
    m_caret.shown = true;
    if (m_pPeer)
        m_pPeer->CaretChanged();
}

void CView::HideCaret()
{
    // A plain flag, not a counter: one ShowCaret undoes several HideCaret calls.
    m_caret.shown = false;
    if (m_pPeer)
        m_pPeer->CaretChanged();
}

void CView::DestroyCaret()
{
    m_caret = TxCaret{};
    if (m_pPeer)
        m_pPeer->CaretChanged();
}

void CView::SetCompositionText(const std::wstring& text)
{
    m_composition = text;
    // There is no separate notice for composition text; the peer learns of it through the caret
    // one.
    if (m_pPeer)
        m_pPeer->CaretChanged();
}

int CView::SetScrollInfo(int bar, const SCROLLINFO* info, BOOL)
{
    // Index 1 is the vertical bar; any other value of bar selects index 0.
    SCROLLINFO& state = m_scroll[bar == SB_VERT];
    if (info->fMask & SIF_RANGE) {
        state.nMin = info->nMin;
        state.nMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        state.nPage = info->nPage;
    if (info->fMask & SIF_POS)
        state.nPos = info->nPos;
    // The bit is only ever added, so a later call without it does not take it away.
    state.fMask |= info->fMask & SIF_DISABLENOSCROLL;
    // The inner maximum keeps clamp's limits in order when the range is inverted. The page size is
    // not subtracted: with a range of 0 to 100 and a page of 20, position 95 stays 95.
    state.nPos = std::clamp(state.nPos, state.nMin, std::max(state.nMin, state.nMax));
    if (m_pPeer)
        m_pPeer->ScrollBarChanged(bar);
    return state.nPos;
}

BOOL CView::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const
{
    const SCROLLINFO& state = m_scroll[bar == SB_VERT];
    *info = state;
    // All fields are copied whatever the mask asks for; the mask is merely echoed back.
    info->fMask = mask;
    return TRUE;
}

int CView::SetScrollPos(int bar, int pos, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    return SetScrollInfo(bar, &info, redraw);
}

void CView::SetFocus()
{
    if (m_pPeer)
        m_pPeer->Focus();
    else
        SendMessage(WM_SETFOCUS);
}

void CView::SetCapture()
{
    m_bCapture = true;
    if (m_pPeer)
        m_pPeer->Capture(true);
}

void CView::ReleaseCapture()
{
    m_bCapture = false;
    if (m_pPeer)
        m_pPeer->Capture(false);
}

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CView* view)
{
    // A view holds one target at a time. The test comes before Revoke, so a refused call keeps the
    // present registration.
    if (!view || view->m_pDropTarget)
        return FALSE;
    Revoke();
    m_pView = view;
    view->m_pDropTarget = this;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // The view's pointer is cleared only while it still names this target.
    if (m_pView && m_pView->m_pDropTarget == this)
        m_pView->m_pDropTarget = nullptr;
    m_pView = nullptr;
}

namespace {

bool g_shiftDown = false;
bool g_controlDown = false;

} // namespace

namespace {

std::map<HWND, TxCursor>& windowCursors()
{
    static std::map<HWND, TxCursor> cursors;
    return cursors;
}

} // namespace

void TxSetWindowCursor(HWND window, TxCursor cursor)
{
    // Arrow is expressed by having no entry, so the map holds only windows with another cursor.
    if (cursor == TxCursor::Arrow)
        windowCursors().erase(window);
    else
        windowCursors()[window] = cursor;
}

TxCursor TxWindowCursor(HWND window)
{
    const auto found = windowCursors().find(window);
    return found == windowCursors().end() ? TxCursor::Arrow : found->second;
}

int16_t GetKeyState(int virtualKey)
{
    const bool down = (virtualKey == static_cast<int>(VK_SHIFT) && g_shiftDown) ||
                      (virtualKey == static_cast<int>(VK_CONTROL) && g_controlDown);
    // The high bit marks a key as held, which makes the result negative; keys other than Shift and
    // Control report as up.
    return down ? static_cast<int16_t>(0x8000) : 0;
}

void TxSetKeyModifiers(bool shift, bool control)
{
    g_shiftDown = shift;
    g_controlDown = control;
}

namespace {

// Keeps the text inside the process. The separate flag lets an empty string count as text once it
// has been set, and a failed GetText leaves out untouched.
class ProcessClipboard : public TxClipboard {
public:
    bool HasText() const override { return m_has; }
    bool GetText(std::wstring& out) const override
    {
        if (!m_has)
            return false;
        out = m_text;
        return true;
    }
    bool SetText(const std::wstring& text) override
    {
        m_text = text;
        m_has = true;
        return true;
    }

private:
    std::wstring m_text;
    bool m_has = false;
};

ProcessClipboard g_processClipboard;
TxClipboard* g_clipboard = &g_processClipboard;

} // namespace

TxClipboard& TxGetClipboard()
{
    return *g_clipboard;
}

void TxSetClipboard(TxClipboard* clipboard)
{
    // The pointer is borrowed, so the caller keeps the object alive while it is installed; null
    // goes back to the built-in clipboard.
    g_clipboard = clipboard ? clipboard : &g_processClipboard;
}
