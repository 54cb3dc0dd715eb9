// A trackbar that can paint a colour scale under its channel and name the value band of its
// thumb in a tooltip.
#include "tx_slider.h"

#include <algorithm>
#include <cmath>

#include "plat_status.h"
#include "plat_text.h"

namespace {

// Blends a colour scale between five marks, lays it under the trackbar's channel and looks up the
// tooltip text for a slider position. Custom draw drives the painting: the pre-paint stage asks
// for item notifications only while the colour band is on, and a later item stage composes the
// picture through BuildCache and hands out a copy. That picture is reused until m_bCacheValid is
// cleared, as ResetMarks and OnEnable do. Tooltips run apart from this: the hit test yields the
// position, and the text lookup matches an id against the tip bounds.
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr int kChannelInset = 4, kChannelHeight = 4;
constexpr size_t kTipChars = 79; // the notification's 80-character buffer

} // namespace

CTxSliderCtrl::CTxSliderCtrl()
    : m_rgbMarks{{{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}}}
{
    ResetMarks();
}

const TxMessageMap* CTxSliderCtrl::GetThisMessageMap()
{
    return msgmap::Chain<CTxSliderCtrl, CSliderCtrl>({
        msgmap::OnMessage<&CTxSliderCtrl::OnEnable>(WM_ENABLE),
        msgmap::OnMessage<&CTxSliderCtrl::OnEraseBkgnd>(WM_ERASEBKGND),
    });
}

// Switches the band off and empties marks, bounds and tips; the five mark colours keep their
// values.
void CTxSliderCtrl::ResetMarks()
{
    m_bColorBand = 0;
    m_bCacheValid = 0;
    m_nMarks.fill(0);
    m_nTipBounds.fill(0);
    for (std::wstring& tip : m_strTips)
        tip.clear();
}

LRESULT CTxSliderCtrl::OnEnable(WPARAM enabled, LPARAM)
{
    DefWindowProc(WM_ENABLE, enabled, 0);
    m_bEnabled = enabled ? 1 : 0;
    // The band is painted grey while disabled, so a picture composed in the other state must be
    // rebuilt.
    m_bCacheValid = 0;
    return 0;
}

CRect CTxSliderCtrl::GetChannelRect() const
{
    const CRect& r = GetRect();
    return {kChannelInset, kChannelInset, r.Width() - kChannelInset, kChannelInset + kChannelHeight};
}

CRect CTxSliderCtrl::GetThumbRect() const
{
    const CRect channel = GetChannelRect();
    const int span = GetRangeMax() - GetRangeMin();
    const int track = channel.Width() - kThumbWidth;
    // Multiplying before dividing keeps the precision: position 25 in a range of 0 to 100 on a
    // 180-pixel track gives 25 * 180 / 100 = 45. An empty range puts the thumb at the left end
    // instead of dividing by zero.
    const int offset = span > 0 ? (GetPos() - GetRangeMin()) * track / span : 0;
    return {channel.left + offset, 0, channel.left + offset + kThumbWidth, GetRect().Height()};
}

// Raises each inner mark to its left neighbour, then caps them from the right; the two outer marks
// stay as set. For example 0, 50, 30, 80, 60 becomes 0, 50, 50, 60, 60.
void CTxSliderCtrl::OrderMarks()
{
    int* m = m_nMarks.data();
    m[1] = std::max(m[1], m[0]);
    m[2] = std::max(m[2], m[1]);
    m[3] = std::max(m[3], m[2]);
    if (m[3] > m[4])
        m[3] = m[4];
    m[2] = std::min(m[2], m[3]);
    m[1] = std::min(m[1], m[2]);
}

void CTxSliderCtrl::BuildCache(const TxImage& background, const TxImage& foreground)
{
    OrderMarks();
    const CRect channel = GetChannelRect();
    const CRect thumb = GetThumbRect();
    TxImage band = foreground;
    // Range units per pixel of thumb travel: a range of 100 over 200 pixels gives 0.5, so a mark
    // 50 above the minimum lands in column 100.
    const double scale =
        static_cast<double>(GetRangeMax() - GetRangeMin()) / std::max(1, channel.Width() - thumb.Width());
    // Half a thumb width in, because the thumb's centre, not its edge, points at a value.
    const int x0 = channel.left + thumb.Width() / 2;
    const int top = channel.bottom + 1, bottom = band.height - 1;
    const auto column = [&](int k) {
        return static_cast<int>((m_nMarks[static_cast<size_t>(k)] - GetRangeMin()) / scale + 0.5);
    };
    for (int k = 0; k < 4; ++k) {
        const auto& from = m_rgbMarks[static_cast<size_t>(k)];
        const auto& to = m_rgbMarks[static_cast<size_t>(k + 1)];
        const int p = column(k), w = column(k + 1) - p;
        // Two equal marks give w = 0, so the loop is skipped and the division by w is not reached.
        for (int i = 0; i < w; ++i) {
            int c[3];
            for (int j = 0; j < 3; ++j)
                c[j] = static_cast<int>(std::lround(from[j] + (to[j] - from[j]) * static_cast<double>(i) / w));
            if (!m_bEnabled)
                c[0] = c[1] = c[2] = static_cast<int>(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]);
            const int x = x0 + p + i;
            if (x < 0 || x >= band.width)
                continue;
            for (int y = std::max(0, top); y < bottom; ++y)
                band.At(x, y) = RGB(c[0], c[1], c[2]);
        }
    }
    // where the control drew nothing (its top-left colour), the parent shows through
    const COLORREF clear = foreground.pixels.empty() ? 0 : foreground.At(0, 0);
    m_ilCache = band;
    // Pixels are paired by flat index, so both images need the same width for the parent to line
    // up.
    for (size_t i = 0; i < band.pixels.size() && i < background.pixels.size(); ++i)
        if (band.pixels[i] == clear)
            m_ilCache.pixels[i] = background.pixels[i];
    m_bCacheValid = 1;
}

LRESULT CTxSliderCtrl::OnCustomDraw(DWORD stage, DWORD part, const TxImage& background, const TxImage& foreground,
                                    TxImage* drawn)
{
    if (stage == CDDS_PREPAINT) {
        if (m_bTrackPos > 0)
            m_nLastPos = GetPos();
        return m_bColorBand ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    }
    // The channel and the ticks stay with the default drawing; the composed picture goes out with
    // the remaining stages and parts.
    if (stage == CDDS_ITEMPREPAINT && (part == TBCD_CHANNEL || part == TBCD_TICS))
        return CDRF_DODEFAULT;
    if (m_bColorBand) {
        if (!m_bCacheValid)
            BuildCache(background, foreground);
        if (drawn)
            *drawn = m_ilCache;
    }
    return CDRF_DODEFAULT;
}

int CTxSliderCtrl::OnToolHitTest(int x) const
{
    const CRect thumb = GetThumbRect();
    return x > thumb.left && x < thumb.right ? GetPos() : kPlatNoIndex;
}

// Returns false only for an id outside the range; an id that fits no band is still handled, with
// empty text. A band runs from its bound up to, but not including, the next one, and the fifth has
// no upper end: with bounds 0, 20, 50, 70, 90 an id of 20 takes the second tip.
bool CTxSliderCtrl::OnNeedText(int id, std::wstring* text) const
{
    text->clear();
    const int low = GetRangeMin(), high = GetRangeMax();
    if (id < low || id > high)
        return false;
    for (size_t i = 0; i < 5; ++i) {
        const int from = m_nTipBounds[i];
        if (from < low || from > high)
            continue; // a bound outside the range names no band
        const bool open = i == 4;
        if (id >= from && (open || id < m_nTipBounds[i + 1])) {
            *text = m_strTips[i].substr(0, kTipChars);
            return true;
        }
    }
    return true;
}

bool CTxSliderCtrl::OnNeedTextA(int id, std::string* text) const
{
    std::wstring wide;
    const bool handled = OnNeedText(id, &wide);
    *text = platToUtf8(wide);
    if (text->size() > kTipChars)
        text->resize(kTipChars);
    return handled;
}
