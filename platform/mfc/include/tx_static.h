// Static controls and what they paint: a colour swatch (plain or a gradient, with an
// optional centred text), an icon that shows a grey copy of itself while disabled, an
// etched group box with its caption, and a transparent label that has the window behind it
// repaint before its text changes. They paint into a picture in memory (COLORREF pixels)
// that a back-end shows; texts are measured with the back-end's font, headless with a fixed
// advance.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "frame_wnd.h"

struct TxRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TxRect&) const = default;
};
struct TxSize {
    int cx = 0, cy = 0;
};

// Pixels row by row from the top; each a COLORREF.
struct TxPixels {
    int width = 0, height = 0;
    std::vector<COLORREF> px;

    TxPixels() = default;
    TxPixels(int w, int h, COLORREF fill = 0) : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}
    COLORREF At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
    // Points outside the picture are left alone.
    void Set(int x, int y, COLORREF c);
    void FillRect(const TxRect& r, COLORREF c);
};

// An icon: its colour pixels with their alpha, and its mask (1: transparent).
struct TxIcon {
    int width = 0, height = 0;
    std::vector<COLORREF> colour;
    std::vector<BYTE> alpha;
    std::vector<BYTE> mask;
};

// A text the control draws: where, in what colour and font (points 0: the control's).
struct TxDrawnText {
    std::wstring text;
    TxRect rect{};
    COLORREF colour = 0;
    int points = 0;
    std::wstring face;
    bool centred = false;
};

class CStatic : public TxDynamic<CStatic, CWnd, "CStatic"> {
public:
    void SetClientSize(int cx, int cy)
    {
        m_cx = cx;
        m_cy = cy;
    }
    int GetClientWidth() const { return m_cx; }
    int GetClientHeight() const { return m_cy; }
    void EnableWindow(BOOL enable) { m_bEnabled = enable != FALSE; }
    BOOL IsWindowEnabled() const { return m_bEnabled; }
    // Asks for a paint at once (the back-end paints the control again).
    void RedrawNow() { ++m_nRedraws; }
    int RedrawCount() const { return m_nRedraws; }

    // The size of a one-line text: the back-end's measure when it gave one, else
    // kCharWidth a character and kLineHeight high.
    TxSize TextExtent(const std::wstring& text) const;
    static void SetTextMeasure(std::function<TxSize(const std::wstring&)> measure);
    static constexpr int kCharWidth = 7;
    static constexpr int kLineHeight = 13;

private:
    int m_cx = 0, m_cy = 0;
    bool m_bEnabled = true;
    int m_nRedraws = 0;
};

class CTxColorStatic : public TxDynamic<CTxColorStatic, CStatic, "CTxColorStatic"> {
public:
    // One colour paints a plain swatch; with a second the swatch runs from the first to it.
    void SetColors(COLORREF colour1, COLORREF colour2 = static_cast<COLORREF>(-1));
    // The swatch and, when there is one, the text centred on one line.
    void Paint(TxPixels* into, TxDrawnText* text) const;

    int m_bTwoColors = 0;
    int m_bHorizontal = 0; // the gradient runs left to right, else top to bottom
    COLORREF m_crColor1 = 0, m_crColor2 = 0;
    COLORREF m_crText = 0;
    BYTE m_r1 = 0, m_g1 = 0, m_b1 = 0, m_r2 = 0, m_g2 = 0, m_b2 = 0;
    int m_nFontPoints = 0;
    std::wstring m_strFontFace;
    std::wstring m_strText;
};

class CTxBitmapStatic : public TxDynamic<CTxBitmapStatic, CStatic, "CTxBitmapStatic"> {
public:
    CTxBitmapStatic();
    // The icon stretched over the control; the grey copy while disabled (made on first need).
    void Paint(TxPixels* into);
    // The grey copy of an icon: each pixel that is not transparent black becomes the grey of
    // its darkness, its alpha and the icon's mask kept.
    static TxIcon GreyIcon(const TxIcon& icon);
    static COLORREF PaletteEntry(int i) { return static_cast<COLORREF>(255 - i) * 0x010101u; }

    const TxIcon* m_hIcon = nullptr; // the owner's
    const TxIcon* GrayIcon() const { return m_bHasGray ? &m_hGrayIcon : nullptr; }

private:
    TxIcon m_hGrayIcon;
    bool m_bHasGray = false;
    bool m_bPainting = false;
};

class CTxGroupboxStatic : public TxDynamic<CTxGroupboxStatic, CStatic, "CTxGroupboxStatic"> {
public:
    // Where the frame and the caption go for a caption of that size in the client area.
    struct Layout {
        TxRect frame, caption, text;
    };
    Layout LayoutFor(TxSize textSize) const;
    // The etched frame and the caption over it; the caption's background is the parent's
    // colour, taken once from the first paint.
    void Paint(TxPixels* into, COLORREF parentColour, TxDrawnText* caption);

    COLORREF m_crBack = static_cast<COLORREF>(-1);
    COLORREF m_crCaption = 0xD54600;
    COLORREF m_crCaptionDisabled = kGrayText;
    static constexpr COLORREF kGrayText = 0x6D6D6D;
    static constexpr COLORREF kButtonHighlight = 0xFFFFFF;
    static constexpr COLORREF kButtonShadow = 0xA0A0A0;

private:
    bool m_bPainting = false;
};

class CTxTransparentStatic : public TxDynamic<CTxTransparentStatic, CStatic, "CTxTransparentStatic"> {
public:
    // The window behind the label (none: no repaint) paints before the text changes.
    void SetText(const wchar_t* text);
    CWnd* m_pBackWnd = nullptr;
};
