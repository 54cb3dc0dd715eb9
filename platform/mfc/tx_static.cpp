// What the static controls paint.
#include "tx_static.h"

#include <algorithm>
#include <cmath>

#include "plat_window_gui.h"

// Paints static controls into a pixel buffer: a swatch that blends two colours, an icon scaled to
// the client area and greyed when disabled, and an etched group box. Writes go through Set and
// FillRect, which clip to the buffer, so the painters may pass coordinates that overhang it. Text
// is not rasterised here; the swatch and the group box hand it back as a TxDrawnText for the
// caller to draw. The group box sizes its caption with TextExtent, which uses one measuring
// function shared by all controls.
void TxPixels::Set(int x, int y, COLORREF c)
{
    if (x >= 0 && y >= 0 && x < width && y < height)
        px[static_cast<size_t>(y) * width + x] = c;
}

// Right and bottom are exclusive, so a rectangle from -5 to 3 fills columns 0 to 2, and an empty
// or inverted one fills nothing.
void TxPixels::FillRect(const TxRect& r, COLORREF c)
{
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x)
            px[static_cast<size_t>(y) * width + x] = c;
}

namespace {

std::function<TxSize(const std::wstring&)>& textMeasure()
{
    // Built on first use, so a measure can be installed even while other globals are still being
    // constructed.
    static std::function<TxSize(const std::wstring&)> measure;
    return measure;
}

// The outline of r, thickness pixels wide inwards.
void outline(TxPixels* into, const TxRect& r, int thickness, COLORREF c)
{
    into->FillRect({r.left, r.top, r.right, r.top + thickness}, c);
    into->FillRect({r.left, r.bottom - thickness, r.right, r.bottom}, c);
    into->FillRect({r.left, r.top, r.left + thickness, r.bottom}, c);
    // With a right edge of 10 and a thickness of 2 this fills columns 8 and 9.
    into->FillRect({r.right - thickness, r.top, r.right, r.bottom}, c);
}

} // namespace

TxSize CStatic::TextExtent(const std::wstring& text) const
{
    // An empty std::function tests false; the fixed character cell then serves as the estimate,
    // counting the whole text as one line.
    if (const auto& measure = textMeasure())
        return measure(text);
    return {static_cast<int>(text.size()) * kCharWidth, kLineHeight};
}

void CStatic::SetTextMeasure(std::function<TxSize(const std::wstring&)> measure) { textMeasure() = std::move(measure); }

// ---- colour swatch --------------------------------------------------------------------

void CTxColorStatic::SetColors(COLORREF colour1, COLORREF colour2)
{
    // All bits set stands for "no second colour"; RGB cannot produce it, since it leaves the top
    // byte zero.
    const COLORREF none = static_cast<COLORREF>(-1);
    m_bTwoColors = colour2 != none;
    // With both ends equal, Paint's blend becomes a flat fill and needs no case of its own.
    if (colour2 == none)
        colour2 = colour1;
    m_crColor1 = colour1;
    m_crColor2 = colour2;
    m_r1 = GetRValue(colour1), m_g1 = GetGValue(colour1), m_b1 = GetBValue(colour1);
    m_r2 = GetRValue(colour2), m_g2 = GetGValue(colour2), m_b2 = GetBValue(colour2);
    RedrawNow();
}

void CTxColorStatic::Paint(TxPixels* into, TxDrawnText* text) const
{
    const int n = m_bHorizontal ? GetClientWidth() : GetClientHeight();
    const auto step = [n](int from, int to, int i) {
        // The last strip stops one step short of the second colour: from 0 to 200 over 4 pixels
        // gives 0, 50, 100, 150. With n = 0 the loop below does not run, so nothing is divided by
        // zero.
        return from + static_cast<int>(std::lround(static_cast<double>(to - from) * i / n));
    };
    for (int i = 0; i < n; ++i) {
        const COLORREF c = RGB(step(m_r1, m_r2, i), step(m_g1, m_g2, i), step(m_b1, m_b2, i));
        if (m_bHorizontal)
            into->FillRect({i, 0, i + 1, GetClientHeight()}, c);
        else
            into->FillRect({0, i, GetClientWidth(), i + 1}, c);
    }
    if (text && !m_strText.empty())
        *text = {m_strText, {0, 0, GetClientWidth(), GetClientHeight()}, m_crText,
                 m_nFontPoints > 0 ? m_nFontPoints : 0, m_nFontPoints > 0 ? m_strFontFace : L"", true};
}

// ---- icon -----------------------------------------------------------------------------

CTxBitmapStatic::CTxBitmapStatic() = default;

// Replaces each colour by the palette entry for its inverted average: (30, 60, 90) averages 60 and
// takes entry 195. White would give 0 and is moved to entry 1. Black pixels with zero alpha keep
// their colour, and a missing alpha value counts as zero.
TxIcon CTxBitmapStatic::GreyIcon(const TxIcon& icon)
{
    TxIcon grey = icon;
    for (size_t i = 0; i < grey.colour.size(); ++i) {
        const COLORREF c = icon.colour[i];
        const int darkness = 255 - (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
        const BYTE alpha = i < icon.alpha.size() ? icon.alpha[i] : 0;
        if (alpha != 0 || darkness != 255)
            grey.colour[i] = PaletteEntry(darkness == 0 ? 1 : darkness);
    }
    return grey;
}

void CTxBitmapStatic::Paint(TxPixels* into)
{
    // The flag turns away a paint that arrives while one is running, and the size test keeps an
    // empty icon from being indexed.
    if (m_bPainting || !m_hIcon || m_hIcon->width <= 0 || m_hIcon->height <= 0)
        return;
    m_bPainting = true;
    // The grey copy is made at the first disabled paint and reused while m_bHasGray stays set, so
    // a changed icon needs that flag cleared.
    if (!IsWindowEnabled() && !m_bHasGray) {
        m_hGrayIcon = GreyIcon(*m_hIcon);
        m_bHasGray = true;
    }
    const TxIcon& icon = IsWindowEnabled() ? *m_hIcon : m_hGrayIcon;
    const int cx = GetClientWidth(), cy = GetClientHeight();
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            // Nearest-pixel scaling: a 16-row icon in a 32-pixel client takes row 5 * 16 / 32 = 2
            // for y = 5.
            const size_t at = static_cast<size_t>(y * icon.height / cy) * icon.width + x * icon.width / cx;
            if (at < icon.mask.size() && icon.mask[at])
                continue; // transparent: what lies behind shows
            into->Set(x, y, icon.colour[at]);
        }
    }
    m_bPainting = false;
}

// ---- group box ------------------------------------------------------------------------

CTxGroupboxStatic::Layout CTxGroupboxStatic::LayoutFor(TxSize textSize) const
{
    const TxRect client{0, 0, GetClientWidth(), GetClientHeight()};
    Layout layout;
    // The frame starts at half the text height, so its top edge runs through the middle of the
    // caption. For a text of 40 by 16 the frame top is 8, the caption spans 8 to 50 and the text 9
    // to 49.
    layout.frame = {client.left, client.top + textSize.cy / 2, client.right, client.bottom};
    layout.caption = {client.left + 8, client.top, client.left + 10 + textSize.cx, client.top + textSize.cy};
    layout.text = {layout.caption.left + 1, layout.caption.top, layout.caption.right - 1, layout.caption.bottom};
    return layout;
}

void CTxGroupboxStatic::Paint(TxPixels* into, COLORREF parentColour, TxDrawnText* caption)
{
    if (m_bPainting)
        return;
    m_bPainting = true;
    const std::wstring text = GetWindowText();
    const Layout layout = LayoutFor(TextExtent(text));
    // The parent's colour is stored in the member, so later paints keep it even when they are
    // passed another one.
    if (m_crBack == static_cast<COLORREF>(-1))
        m_crBack = parentColour;
    // an etched frame: the highlight a pixel down and right, the shadow in place
    const TxRect frame{layout.frame.left, layout.frame.top, layout.frame.right - 1, layout.frame.bottom - 1};
    outline(into, {frame.left + 1, frame.top + 1, frame.right + 1, frame.bottom + 1}, 2, kButtonHighlight);
    // Drawn after the highlight, which overlaps it on the right and bottom edges and would
    // otherwise cover the shadow there.
    outline(into, frame, 1, kButtonShadow);
    if (!text.empty()) {
        // Cuts the gap for the caption out of the top edge, so it has to follow both outlines.
        into->FillRect(layout.caption, m_crBack);
        if (caption)
            *caption = {text, layout.text, IsWindowEnabled() ? m_crCaption : m_crCaptionDisabled, 0, L"", false};
    }
    m_bPainting = false;
}

// ---- transparent label ----------------------------------------------------------------

void CTxTransparentStatic::SetText(const wchar_t* text)
{
    // The window behind is asked to paint before the text changes, so that the new text does not
    // end up under its background.
    if (m_pBackWnd && m_pBackWnd->GetSafeHwnd())
        m_pBackWnd->SendMessage(WM_PAINT);
    SetWindowText(text);
}
