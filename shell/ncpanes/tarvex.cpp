// The editor view's life, geometry, scrolling and how it follows its line cache.
#include "ncpanes/tarvex.h"

#include <algorithm>
#include <cstdlib>

namespace {

const TxNcUiState* g_uiState = nullptr;

int Digits(int n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

void CTarvex::SetUiState(const TxNcUiState* state)
{
    g_uiState = state;
}

// Bit 0 of the busy word: a run is going.
bool CTarvex::IsBusyRun() const
{
    return g_uiState && (g_uiState->BusyFlags() & 0x1) != 0;
}

// Bits 16-31 of the busy or the view word: a job or a modal mode holds the application.
bool CTarvex::IsBusy() const
{
    return g_uiState && ((g_uiState->BusyFlags() | g_uiState->ViewFlags()) & 0xFFFF0000u) != 0;
}

bool CTarvex::StandardEnabled() const
{
    return !IsBusy() && !(g_uiState && g_uiState->ModeFlags() != 0);
}

CTarvex::CTarvex()
{
    AddStrings();
    ResetView();
}

CTarvex::~CTarvex()
{
    DetachBuffer();
    delete m_pFont;
}

void CTarvex::AttachBuffer(CNcBuffer& buffer, int channel, int program)
{
    DetachBuffer();
    buffer.Attach(channel, program);
    buffer.SetView(this);
    m_pBuffer = &buffer;
    ResetView();
    UpdateVScroll(false);
    UpdateHScroll(false);
    Invalidate();
}

void CTarvex::DetachBuffer()
{
    if (!m_pBuffer)
        return;
    if (m_pBuffer->GetView() == this)
        m_pBuffer->Detach();
    m_pBuffer = nullptr;
}

int CTarvex::OnCreate(LPCREATESTRUCT)
{
    ResetView();
    UpdateVScroll(false);
    UpdateHScroll(false);
    return 0;
}

LRESULT CTarvex::OnDestroyMsg(WPARAM, LPARAM)
{
    DetachBuffer();
    ResetView();
    DestroyCaret();
    return 0;
}

LRESULT CTarvex::OnSizeMsg(WPARAM, LPARAM)
{
    m_nPageLines = m_nHalfPage = m_nPageCols = -1;
    UpdateVScroll(false);
    UpdateHScroll(false);
    return 0;
}

LRESULT CTarvex::OnEraseBkgnd(WPARAM, LPARAM)
{
    return TRUE; // the view paints every pixel itself
}

LRESULT CTarvex::OnSysColorChange(WPARAM, LPARAM)
{
    Invalidate();
    return 0;
}

void CTarvex::ResetView()
{
    m_selFrom = m_selTo = m_selStart = m_selEnd = m_selStartIdx = m_selEndIdx = Pos{};
    m_caret = m_anchor = m_savedCaret = m_dragFrom = m_dragTo = m_dropPos = Pos{};
    m_bSelecting = m_bWordSelect = m_bLineSelect = m_bMarginClick = 0;
    m_bMaybeDrag = m_bDragSource = m_bDropCaret = m_bCaretHidden = m_bShowSelWithoutFocus = 0;
    m_nTopLine = m_nLeftCol = 0;
    m_nMaxWidth = m_nDesiredCol = -1;
    ForgetMetrics();
    m_nMarkSize = 16;
    m_nTabSize = 4;
    m_bOverwrite = 0;
    delete std::exchange(m_pFont, nullptr);
    ApplyEditorSettings();
    if (m_hWnd)
        PlaceCaret();
}

void CTarvex::ForgetMetrics()
{
    m_nLineHeight = m_nCharWidth = -1;
    m_nPageLines = m_nHalfPage = m_nPageCols = -1;
}

void CTarvex::ApplyEditorSettings()
{
    m_bShowLineNumbers = (TxNcEditorSettings::Shared().showOption & 0x2) != 0;
    if (UpdateGutterWidth())
        Invalidate();
}

void CTarvex::OnFontChanged()
{
    ForgetMetrics();
    m_nMarkSize = 16;
    delete std::exchange(m_pFont, nullptr);
    if (!m_hWnd)
        return;
    UpdateVScroll(false);
    UpdateHScroll(false);
    UpdateGutterWidth();
    DestroyCaret();
    PlaceCaret();
    Invalidate();
}

void CTarvex::EnsureFont()
{
    if (m_pFont)
        return;
    const TxNcEditorSettings& settings = TxNcEditorSettings::Shared();
    m_pFont = new CFont;
    if (!m_pFont->CreatePointFont(settings.fontSize * 10, settings.fontName.c_str()))
        m_pFont->CreatePointFont(100, L"Monospace");
}

void CTarvex::EnsureMetrics()
{
    if (m_nLineHeight < 0 || m_nCharWidth < 0) {
        EnsureFont();
        std::unique_ptr<CDC> dc = GetDC();
        dc->SelectObject(m_pFont);
        TEXTMETRIC metrics;
        dc->GetTextMetrics(&metrics);
        m_nLineHeight = std::max(1, metrics.tmHeight);
        int width = 1;
        for (wchar_t c = L'0'; c <= L'9'; ++c)
            width = std::max(width, dc->GetCharWidth(c));
        for (wchar_t c = L'A'; c <= L'Z'; ++c)
            width = std::max(width, dc->GetCharWidth(c));
        m_nCharWidth = width;
        m_nMarkSize = std::min(m_nLineHeight, 16);
        m_nPageLines = -1;
    }
    if (m_nPageLines < 0 || m_nPageCols < 0) {
        CRect client;
        GetClientRect(&client);
        m_nPageLines = client.Height() / m_nLineHeight;
        m_nHalfPage = m_nPageLines / 2;
        m_nPageCols = std::max(0, (client.Width() - GetMarkWidth() - m_nGutterWidth) / m_nCharWidth);
    }
}

int CTarvex::GetLineHeight()
{
    EnsureMetrics();
    return m_nLineHeight;
}

int CTarvex::GetCharWidth()
{
    EnsureMetrics();
    return m_nCharWidth;
}

int CTarvex::GetPageLines()
{
    EnsureMetrics();
    return m_nPageLines;
}

int CTarvex::GetPageColumns()
{
    EnsureMetrics();
    return m_nPageCols;
}

int CTarvex::GetHalfPageLines() const
{
    const_cast<CTarvex*>(this)->EnsureMetrics();
    return m_nHalfPage;
}

// True when the width changed (the whole view must be drawn again).
bool CTarvex::UpdateGutterWidth()
{
    const int width = m_bShowLineNumbers && m_hWnd ? GetCharWidth() * Digits(LineCount()) + 13 : 0;
    if (width == m_nGutterWidth)
        return false;
    m_nGutterWidth = width;
    m_nPageCols = -1;
    return true;
}

int CTarvex::LineCount() const
{
    return m_pBuffer ? std::max(1, m_pBuffer->GetLineCount()) : 1;
}

int CTarvex::LineWidth(int line) const
{
    if (!m_pBuffer || line < 0 || line >= m_pBuffer->GetLineCount())
        return 0;
    return m_pBuffer->GetLineData(line).width;
}

int CTarvex::LineFlags(int line) const
{
    if (!m_pBuffer || line < 0 || line >= m_pBuffer->GetLineCount())
        return 0;
    return m_pBuffer->GetLineFlags(line);
}

int CTarvex::ColToIndex(int line, int col) const
{
    return m_pBuffer ? m_pBuffer->ColumnToIndex(line, col) : 0;
}

int CTarvex::IndexToCol(int line, int index) const
{
    return m_pBuffer ? m_pBuffer->IndexToColumn(line, index) : 0;
}

CTarvex::Pos CTarvex::Snap(Pos pos) const
{
    pos.line = std::clamp(pos.line, 0, LineCount() - 1);
    pos.col = IndexToCol(pos.line, ColToIndex(pos.line, std::max(0, pos.col)));
    return pos;
}

int CTarvex::GetMaxWidth()
{
    if (m_nMaxWidth < 0) {
        m_nMaxWidth = 0;
        const int lines = m_pBuffer ? m_pBuffer->GetLineCount() : 0;
        for (int line = 0; line < lines; ++line)
            m_nMaxWidth = std::max(m_nMaxWidth, m_pBuffer->GetLineData(line).width);
    }
    return m_nMaxWidth;
}

int CTarvex::RowOf(int line) const
{
    return line - m_nTopLine;
}

void CTarvex::OnBufferChanged(const CNcContext* hint, int code, int line)
{
    if (code & 0x1000) {
        ResetView();
        UpdateVScroll(false);
        UpdateHScroll(false);
        Invalidate();
        return;
    }
    const bool gutterChanged = (code & 0x2) && UpdateGutterWidth();
    InvalidateLines(std::max(line, 0), -1);
    if (gutterChanged)
        Invalidate();
    if (hint) {
        for (Pos* pos : {&m_caret, &m_selFrom, &m_selTo, &m_anchor})
            hint->Adjust(pos->col, pos->line);
        if (m_bDragSource) {
            hint->Adjust(m_dragFrom.col, m_dragFrom.line);
            hint->Adjust(m_dragTo.col, m_dragTo.line);
        }
        int col = 0;
        hint->Adjust(col, m_nTopLine);
        m_nTopLine = std::clamp(m_nTopLine, 0, LineCount() - 1);
        PlaceCaret();
    }
    if (code & 0x2)
        UpdateVScroll(false);
    if (code & 0x1) {
        m_nMaxWidth = -1;
        if (!m_bBulkEdit)
            UpdateHScroll(false);
    }
}

void CTarvex::InvalidateLines(int first, int last)
{
    if (!m_hWnd)
        return;
    const int height = GetLineHeight();
    CRect client;
    GetClientRect(&client);
    const int top = RowOf(last < 0 ? first : std::min(first, last)) * height;
    const int bottom = last < 0 ? client.bottom : (RowOf(std::max(first, last)) + 1) * height;
    const CRect rect{0, std::max(top, 0), client.right, std::min(bottom, client.bottom)};
    InvalidateRect(&rect, FALSE);
}

void CTarvex::UpdateVScroll(bool posOnly)
{
    if (!posOnly) {
        EnsureMetrics();
        if (LineCount() <= m_nPageLines && m_nTopLine != 0) {
            m_nTopLine = 0;
            Invalidate();
            PlaceCaret();
        }
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = LineCount() - 1;
        info.nPage = static_cast<UINT>(std::max(0, m_nPageLines));
        info.nPos = m_nTopLine;
        SetScrollInfo(SB_VERT, &info);
        return;
    }
    SetScrollPos(SB_VERT, m_nTopLine);
}

void CTarvex::UpdateHScroll(bool posOnly)
{
    if (!posOnly) {
        EnsureMetrics();
        const int widest = GetMaxWidth();
        if (widest <= m_nPageCols && m_nLeftCol != 0) {
            m_nLeftCol = 0;
            Invalidate();
            PlaceCaret();
        }
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = std::max(0, widest - 1);
        info.nPage = static_cast<UINT>(std::max(0, m_nPageCols));
        info.nPos = m_nLeftCol;
        SetScrollInfo(SB_HORZ, &info);
        return;
    }
    SetScrollPos(SB_HORZ, m_nLeftCol);
}

void CTarvex::ScrollToLine(int topLine, bool immediately)
{
    if (topLine == m_nTopLine)
        return;
    EnsureMetrics();
    // In steps, each (distance at the start / 6) + 1 lines, so a page scroll shows its way.
    const int step = immediately ? std::abs(topLine - m_nTopLine) : std::abs(topLine - m_nTopLine) / 6 + 1;
    while (m_nTopLine != topLine) {
        const int old = m_nTopLine;
        m_nTopLine = topLine > old ? std::min(topLine, old + step) : std::max(topLine, old - step);
        ScrollWindow(0, (old - m_nTopLine) * m_nLineHeight);
        UpdateWindow();
        UpdateVScroll(true);
    }
    PlaceCaret();
}

void CTarvex::ScrollToColumn(int left)
{
    if (left == m_nLeftCol)
        return;
    EnsureMetrics();
    const int old = std::exchange(m_nLeftCol, left);
    CRect client;
    GetClientRect(&client);
    const CRect text{GetMarkWidth() + m_nGutterWidth, 0, client.right, client.bottom};
    ScrollWindow((old - left) * m_nCharWidth, 0, &text);
    UpdateWindow();
    UpdateHScroll(true);
}

void CTarvex::EnsureVisible(Pos pos)
{
    EnsureMetrics();
    int top = m_nTopLine;
    if (pos.line >= top + m_nPageLines)
        top = pos.line - m_nPageLines + 1;
    if (pos.line < top)
        top = pos.line;
    top = std::clamp(top, 0, LineCount() - 1);
    if (top != m_nTopLine)
        ScrollToLine(top, false);
    int left = m_nLeftCol;
    if (pos.col > left + m_nPageCols)
        left = pos.col - m_nPageCols;
    if (pos.col < left)
        left = pos.col;
    left = std::clamp(left, 0, std::max(0, GetMaxWidth() - 1));
    if (left != m_nLeftCol) {
        ScrollToColumn(left);
        PlaceCaret();
    }
}

LRESULT CTarvex::OnVScrollMsg(WPARAM wParam, LPARAM)
{
    EnsureMetrics();
    int top = m_nTopLine;
    bool immediately = true;
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO info;
        GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS);
        top = info.nTrackPos;
        break;
    }
    case SB_PAGEUP: top -= m_nPageLines - 1; immediately = false; break;
    case SB_PAGEDOWN: top += m_nPageLines - 1; immediately = false; break;
    case SB_TOP: top = 0; immediately = false; break;
    case SB_BOTTOM: top = LineCount() - m_nPageLines + 1; immediately = false; break;
    default: return 0;
    }
    ScrollToLine(std::clamp(top, 0, LineCount() - 1), immediately);
    return 0;
}

LRESULT CTarvex::OnHScrollMsg(WPARAM wParam, LPARAM)
{
    EnsureMetrics();
    const int widest = GetMaxWidth();
    int left = m_nLeftCol;
    const int code = static_cast<int>(wParam & 0xFFFF);
    switch (code) {
    case SB_LINEUP: --left; break;
    case SB_LINEDOWN: ++left; break;
    case SB_PAGEUP: left -= m_nPageCols - 1; break;
    case SB_PAGEDOWN: left += m_nPageCols - 1; break;
    case SB_TOP: left = 0; break;
    case SB_BOTTOM: left = widest - m_nPageCols + 1; break;
    default: {
        if (code >= SB_ENDSCROLL)
            return 0;
        SCROLLINFO info;
        GetScrollInfo(SB_HORZ, &info, SIF_TRACKPOS);
        left = info.nTrackPos;
    }
    }
    ScrollToColumn(std::clamp(left, 0, std::max(0, widest - 1)));
    PlaceCaret();
    return 0;
}

void CTarvex::PlaceCaret()
{
    if (!m_hWnd)
        return;
    EnsureMetrics();
    if (!m_bHasFocus || m_bCaretHidden || m_caret.col < m_nLeftCol) {
        HideCaret();
        return;
    }
    if (!GetCaretState().exists || GetCaretState().height != m_nLineHeight)
        CreateSolidCaret(2, m_nLineHeight);
    SetCaretPos({(m_caret.col - m_nLeftCol) * m_nCharWidth + m_nGutterWidth + GetMarkWidth(),
                 (m_caret.line - m_nTopLine) * m_nLineHeight});
    ShowCaret();
}

const TxMessageMap* CTarvex::GetThisMessageMap()
{
    using namespace ncview;
    return msgmap::Chain<CTarvex, CView>({
        msgmap::OnWmCreate<&CTarvex::OnCreate>(),
        msgmap::OnMessage<&CTarvex::OnDestroyMsg>(WM_DESTROY),
        msgmap::OnMessage<&CTarvex::OnSizeMsg>(WM_SIZE),
        msgmap::OnMessage<&CTarvex::OnEraseBkgnd>(WM_ERASEBKGND),
        msgmap::OnMessage<&CTarvex::OnSysColorChange>(WM_SYSCOLORCHANGE),
        msgmap::OnMessage<&CTarvex::OnSetFocusMsg>(WM_SETFOCUS),
        msgmap::OnMessage<&CTarvex::OnKillFocusMsg>(WM_KILLFOCUS),
        msgmap::OnMessage<&CTarvex::OnCharMsg>(WM_CHAR),
        msgmap::OnMessage<&CTarvex::OnKeyDownMsg>(WM_KEYDOWN),
        msgmap::OnMessage<&CTarvex::OnVScrollMsg>(WM_VSCROLL),
        msgmap::OnMessage<&CTarvex::OnHScrollMsg>(WM_HSCROLL),
        msgmap::OnMessage<&CTarvex::OnLButtonDown>(WM_LBUTTONDOWN),
        msgmap::OnMessage<&CTarvex::OnLButtonUp>(WM_LBUTTONUP),
        msgmap::OnMessage<&CTarvex::OnLButtonDblClk>(WM_LBUTTONDBLCLK),
        msgmap::OnMessage<&CTarvex::OnMouseMove>(WM_MOUSEMOVE),
        msgmap::OnMessage<&CTarvex::OnRButtonDown>(WM_RBUTTONDOWN),
        msgmap::OnMessage<&CTarvex::OnMouseWheel>(WM_MOUSEWHEEL),
        msgmap::OnWmTimer<&CTarvex::OnTimer>(),
        msgmap::OnCommandRange<&CTarvex::OnCaretCommand>(kDown, kDown),
        msgmap::OnCommandRange<&CTarvex::OnCaretCommand>(kDownExtend, kProgramEndExtend),
        msgmap::OnCommandRange<&CTarvex::OnCaretCommand>(kHome, kProgramStartExtend),
        msgmap::OnCommandRange<&CTarvex::OnCaretCommand>(kLeft, kWordRightExtend),
        msgmap::OnCommandRange<&CTarvex::OnCaretCommand>(kUp, kUp),
        msgmap::OnCommandRange<&CTarvex::OnCaretCommand>(kUpExtend, kUpExtend),
        msgmap::OnCommandRange<&CTarvex::OnScrollLine>(kScrollDown, kScrollDown),
        msgmap::OnCommandRange<&CTarvex::OnScrollLine>(kScrollUp, kScrollUp),
        msgmap::OnCommand<&CTarvex::OnSelectAll>(kSelectAll),
        msgmap::OnCommand<&CTarvex::OnOverwrite>(kOverwrite),
        msgmap::OnCommand<&CTarvex::OnDeleteKey>(kDelete),
        msgmap::OnCommand<&CTarvex::OnBackspace>(kBackspace),
        msgmap::OnCommand<&CTarvex::OnTab>(kTab),
        msgmap::OnCommand<&CTarvex::OnUntab>(kUntab),
        msgmap::OnCommand<&CTarvex::OnCopy>(kCopy),
        msgmap::OnCommand<&CTarvex::OnCut>(kCut),
        msgmap::OnCommand<&CTarvex::OnPaste>(kPaste),
        msgmap::OnCommand<&CTarvex::OnUndo>(kUndo),
        msgmap::OnCommand<&CTarvex::OnRedo>(kRedo),
        msgmap::OnUpdate<&CTarvex::OnUpdateCopyCut>(kCopy),
        msgmap::OnUpdate<&CTarvex::OnUpdateCopyCut>(kCut),
        msgmap::OnUpdate<&CTarvex::OnUpdatePaste>(kPaste),
        msgmap::OnUpdate<&CTarvex::OnUpdateUndo>(kUndo),
        msgmap::OnUpdate<&CTarvex::OnUpdateRedo>(kRedo),
        msgmap::OnCommand<&CTarvex::OnFindNext>(kFindNext),
        msgmap::OnCommand<&CTarvex::OnFindPrev>(kFindPrev),
        msgmap::OnCommandRange<&CTarvex::OnProgramCommand>(kToggleBreak, kRenumber),
        msgmap::OnCommandRange<&CTarvex::OnProgramCommand>(kToggleBookmark, kClearBookmarks),
        msgmap::OnCommandRange<&CTarvex::OnProgramCommand>(kExecHere, kExecHere),
        msgmap::OnCommandRange<&CTarvex::OnProgramCommand>(kToolPath, kToolPath),
        msgmap::OnCommandRange<&CTarvex::OnProgramCommand>(kEditorSettings, kEditorSettings),
        msgmap::OnCommandRange<&CTarvex::OnProgramCommand>(kCodeList, kCodeList),
        msgmap::OnCommandRange<&CTarvex::OnProgramCommand>(kFind, kFind),
        msgmap::OnUpdateRange<&CTarvex::OnUpdateStandard>(kToggleBreak, kClearBreaks),
        msgmap::OnUpdate<&CTarvex::OnUpdateRenumber>(kRenumber),
        msgmap::OnUpdateRange<&CTarvex::OnUpdateBookmarks>(kPrevBookmark, kClearBookmarks),
        msgmap::OnUpdate<&CTarvex::OnUpdateStandard>(kExecHere),
        msgmap::OnUpdate<&CTarvex::OnUpdateStandard>(kToolPath),
        msgmap::OnUpdate<&CTarvex::OnUpdateStandard>(kEditorSettings),
        msgmap::OnUpdate<&CTarvex::OnUpdateStandard>(kCodeList),
        msgmap::OnUpdate<&CTarvex::OnUpdateStandard>(kFind),
    });
}
