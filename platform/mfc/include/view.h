// Views that draw their whole client area themselves: a device context to paint with (fills,
// text runs with given advances, simple shapes), a point font, the caret, scroll-bar
// state, focus and capture, and the input-method composition text. Headless a view keeps
// this state and a recording context keeps what was drawn, with fixed font metrics, so
// tests can read layout and colours; a GUI back-end gives the view a peer that paints it
// with the toolkit's painter and sends the user's input back as window messages.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "control_wnd.h"
#include "tx_static.h"

constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;

constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_F3 = 0x72;

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x1;
constexpr UINT SIF_PAGE = 0x2;
constexpr UINT SIF_POS = 0x4;
constexpr UINT SIF_DISABLENOSCROLL = 0x8;
constexpr UINT SIF_TRACKPOS = 0x10;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
constexpr UINT ETO_CLIPPED = 0x4;

struct CPoint {
    int x = 0, y = 0;
    bool operator==(const CPoint&) const = default;
};

struct SCROLLINFO {
    UINT fMask = 0;
    int nMin = 0, nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmAveCharWidth = 0;
};

// A font by face and size; the context that selects it measures and draws with it.
class CFont {
public:
    // Size in tenths of a point; FALSE for an empty face or a size below 1.
    BOOL CreatePointFont(int pointTenths, const wchar_t* face);
    bool IsCreated() const { return m_pointTenths > 0; }
    const std::wstring& Face() const { return m_face; }
    int PointTenths() const { return m_pointTenths; }

private:
    std::wstring m_face;
    int m_pointTenths = 0;
};

// The system colours a view paints with when its settings say "the system's".
enum class TxSysColor { WindowText, Window, GrayText, HighlightText, Highlight, ScrollBar };
COLORREF GetSysColor(TxSysColor which);

class CDC {
public:
    virtual ~CDC() = default;
    // The previous font (null at first).
    CFont* SelectObject(CFont* font);
    CFont* GetCurrentFont() const { return m_pFont; }
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_text; }
    COLORREF GetBkColor() const { return m_back; }

    virtual void GetTextMetrics(TEXTMETRIC* metrics) = 0;
    // The advance of one character in the selected font.
    virtual int GetCharWidth(wchar_t c) = 0;
    virtual void FillSolidRect(const CRect& rect, COLORREF colour) = 0;
    // count characters at (x, y) (the top of the cell), each advanced by dx[i], on the back
    // colour; with ETO_CLIPPED nothing leaves clip.
    virtual BOOL ExtTextOut(int x, int y, UINT options, const CRect* clip, const wchar_t* text, UINT count,
                            const int* dx) = 0;
    virtual void FillEllipse(const CRect& rect, COLORREF colour) = 0;
    virtual void FillPolygon(const CPoint* points, int count, COLORREF colour) = 0;
    // The icon scaled into rect, its clear pixels leaving what is under them.
    virtual void DrawIcon(const CRect& rect, const TxIcon& icon) = 0;

private:
    CFont* m_pFont = nullptr;
    COLORREF m_text = 0;
    COLORREF m_back = 0xFFFFFF;
};

// Headless: fixed metrics (a cell of 8 x 16 pixels at 10 points, in proportion to the
// size) and a record of every fill and text run.
class CRecordingDC : public CDC {
public:
    struct Fill {
        CRect rect;
        COLORREF colour;
    };
    struct Text {
        int x, y;
        std::wstring text;
        std::vector<int> dx;
        COLORREF fore, back;
    };
    static int CellWidth(int pointTenths) { return std::max(1, pointTenths * 8 / 100); }
    static int CellHeight(int pointTenths) { return std::max(1, pointTenths * 16 / 100); }

    void GetTextMetrics(TEXTMETRIC* metrics) override;
    int GetCharWidth(wchar_t c) override;
    void FillSolidRect(const CRect& rect, COLORREF colour) override;
    BOOL ExtTextOut(int x, int y, UINT options, const CRect* clip, const wchar_t* text, UINT count,
                    const int* dx) override;
    void FillEllipse(const CRect& rect, COLORREF colour) override;
    void FillPolygon(const CPoint* points, int count, COLORREF colour) override;
    void DrawIcon(const CRect& rect, const TxIcon& icon) override;

    struct Icon {
        CRect rect;
        TxIcon icon;
    };
    std::vector<Fill> fills;
    std::vector<Text> texts;
    std::vector<Icon> icons;

private:
    int PointTenths() const;
};

// What a GUI back-end does for a view. Headless there is none and the view only keeps
// its state.
class TxViewWidgetPeer {
public:
    virtual ~TxViewWidgetPeer() = default;
    // Null: all of it.
    virtual void Invalidate(const CRect* rect) = 0;
    virtual void Update() = 0;
    virtual void CaretChanged() = 0;
    virtual void ScrollBarChanged(int bar) = 0;
    virtual void Capture(bool on) = 0;
    virtual void Focus() = 0;
    // A context that measures with the toolkit's fonts.
    virtual std::unique_ptr<CDC> MeasuringDC() = 0;
    virtual CPoint ClientToScreen(CPoint point) const = 0;
    // Drags text out of the view: the effect the drop took (0: none, 1 copy, 2 move).
    virtual int DragText(const std::wstring& text, int effects) = 0;
    // Shows a popup menu of (command, text) items at a client point; the chosen command or 0.
    virtual UINT PopupMenu(const std::vector<std::pair<UINT, std::wstring>>& items, CPoint at) = 0;
    // The view is being destroyed: the widget must not reach it again (it may outlive it).
    virtual void ViewGone() {}
};

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DWORD MK_CONTROL_KEY = 0x8; // the key state's Ctrl bit in drag notifications

class CView;

// Where text dragged over a view is dropped. The back-end calls it during a drag over the
// registered view; text is null when the dragged data holds no text.
class COleDropTarget {
public:
    virtual ~COleDropTarget();
    BOOL Register(CView* view);
    void Revoke();
    CView* GetView() const { return m_pView; }

    virtual DROPEFFECT OnDragEnter(CView*, const std::wstring* text, DWORD keyState, CPoint point)
    {
        return OnDragOver(nullptr, text, keyState, point);
    }
    virtual DROPEFFECT OnDragOver(CView*, const std::wstring*, DWORD, CPoint) { return DROPEFFECT_NONE; }
    virtual void OnDragLeave(CView*) {}
    virtual BOOL OnDrop(CView*, const std::wstring&, DROPEFFECT, CPoint) { return FALSE; }

private:
    CView* m_pView = nullptr;
};

struct TxCaret {
    bool exists = false;
    bool shown = false;
    CPoint pos;
    int width = 0, height = 0;
    COLORREF colour = 0; // 0: the text colour, else this (a grey drop caret)
};

// The keyboard's modifier state as the back-end last saw it (a test sets it too); the high
// bit of GetKeyState is set while the key is down. Only VK_SHIFT and VK_CONTROL are kept.
int16_t GetKeyState(int virtualKey);
void TxSetKeyModifiers(bool shift, bool control);

// Cursor shapes a view asks for at a point of its client area, or that a window's input
// handling sets on it: the 3D views show the drag under way (turn, pan, zoom, area band), a
// pick tool (pick, measure) and a refusal (no entry).
enum class TxCursor { Arrow, IBeam, LineZone, NoEntry, Turn, Pan, Zoom, Band, Pick, Measure };

// The cursor a window's input handling asked for, shown while the mouse is over it; the
// arrow for a window that never asked.
void TxSetWindowCursor(HWND window, TxCursor cursor);
TxCursor TxWindowCursor(HWND window);

class CView : public TxDynamic<CView, CWnd, "CView"> {
public:
    ~CView() override;
    virtual void OnDraw(CDC*) {}
    virtual TxCursor CursorAt(CPoint) { return TxCursor::Arrow; }
    // A key message before the view's window procedure gets it; TRUE when it was taken as
    // a command (the key then types no characters).
    virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
    COleDropTarget* GetDropTarget() const { return m_pDropTarget; }

    void SetPeer(TxViewWidgetPeer* peer) { m_pPeer = peer; }
    TxViewWidgetPeer* GetPeer() const { return m_pPeer; }

    void GetClientRect(CRect* rect) const { *rect = CRect{0, 0, m_width, m_height}; }
    // The client size changed (the back-end or a test): WM_SIZE follows.
    void SetClientSize(int width, int height);

    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
    // Moves the pixels of rect (all the client area when null); headless it invalidates.
    void ScrollWindow(int dx, int dy, const CRect* rect = nullptr);
    void UpdateWindow();
    // What is waiting to be painted, the union of the invalid rectangles (empty: nothing).
    const CRect& GetInvalidRect() const { return m_invalid; }
    // Paints the view now into dc (the back-end's paint event, a test).
    void Paint(CDC& dc);
    // A context for measuring (the peer's, else a recording one).
    std::unique_ptr<CDC> GetDC();

    void CreateSolidCaret(int width, int height, COLORREF colour = 0);
    void SetCaretPos(CPoint pos);
    void ShowCaret();
    void HideCaret();
    void DestroyCaret();
    const TxCaret& GetCaretState() const { return m_caret; }

    // The input method's composition text, shown at the caret while it is composed.
    void SetCompositionText(const std::wstring& text);
    const std::wstring& GetCompositionText() const { return m_composition; }

    int SetScrollInfo(int bar, const SCROLLINFO* info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) const;
    int GetScrollPos(int bar) const { return m_scroll[bar == SB_VERT].nPos; }
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    // The dragged thumb's position, set by the back-end before its WM_xSCROLL.
    void SetScrollTrackPos(int bar, int pos) { m_scroll[bar == SB_VERT].nTrackPos = pos; }

    void SetFocus();
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const { return m_bCapture; }

private:
    TxViewWidgetPeer* m_pPeer = nullptr;
    int m_width = 0, m_height = 0;
    CRect m_invalid;
    TxCaret m_caret;
    std::wstring m_composition;
    SCROLLINFO m_scroll[2];
    bool m_bCapture = false;
    COleDropTarget* m_pDropTarget = nullptr;
    friend class COleDropTarget;
};

// Text on the clipboard (the toolkit's with a GUI back-end, one of the process's own
// headless).
class TxClipboard {
public:
    virtual ~TxClipboard() = default;
    virtual bool HasText() const = 0;
    // False when it cannot be read or holds no text.
    virtual bool GetText(std::wstring& out) const = 0;
    virtual bool SetText(const std::wstring& text) = 0;
};
TxClipboard& TxGetClipboard();
// Null puts the process's own back.
void TxSetClipboard(TxClipboard* clipboard);
