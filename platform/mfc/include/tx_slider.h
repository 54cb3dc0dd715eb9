// A trackbar that can paint a colour scale of four gradient segments under its channel
// and name, in a tooltip over its thumb, the value band the thumb is in. The owner fills
// marks, colours, band bounds and texts directly and turns the scale on; ResetMarks starts
// over. The scale is composed once into a cached picture and drawn under the thumb.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolbar_slider.h"

// Custom-draw stages and parts, and the answers to them.
constexpr DWORD CDDS_PREPAINT = 0x1;
constexpr DWORD CDDS_ITEMPREPAINT = 0x10001;
constexpr DWORD TBCD_TICS = 1, TBCD_THUMB = 2, TBCD_CHANNEL = 3;
constexpr LRESULT CDRF_DODEFAULT = 0x0, CDRF_NOTIFYITEMDRAW = 0x20;

// Pixels, row by row from the top left.
struct TxImage {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    COLORREF& At(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
};

class CTxSliderCtrl : public TxDynamic<CTxSliderCtrl, CSliderCtrl, "CTxSliderCtrl"> {
public:
    CTxSliderCtrl();

    void ResetMarks();

    // One custom-draw notification: the stage, the part for item stages, what is on the
    // screen under the control (the parent's pixels) and what the control has drawn so
    // far. The picture drawn over the whole control, when one is, goes to *drawn.
    LRESULT OnCustomDraw(DWORD stage, DWORD part, const TxImage& background, const TxImage& foreground,
                         TxImage* drawn);
    // The tool under point.x: the current position when it lies strictly inside the
    // thumb, else -1.
    int OnToolHitTest(int x) const;
    // The tooltip of tool id (a position); false when the notification is not handled
    // (outside the range). An empty band text leaves *text empty but is handled. ansi: the
    // text as the thread's narrow code page gives it. At most 79 characters.
    bool OnNeedText(int id, std::wstring* text) const;
    bool OnNeedTextA(int id, std::string* text) const;

    // The channel and the thumb as the control lays them out, in client coordinates.
    CRect GetChannelRect() const;
    CRect GetThumbRect() const;
    // Marks 1 to 3 between their neighbours, marks 0 and 4 as they are.
    void OrderMarks();
    const TxImage& Cache() const { return m_ilCache; }
    bool CacheValid() const { return m_bCacheValid != 0; }
    void InvalidateCache() { m_bCacheValid = 0; }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    int m_bEnabled = 1;
    int m_nLastPos = 0;
    int m_bTrackPos = 0;
    std::array<std::array<uint8_t, 3>, 5> m_rgbMarks;
    int m_bColorBand = 0;
    std::array<int, 5> m_nMarks{};
    std::array<int, 5> m_nTipBounds{};
    std::array<std::wstring, 5> m_strTips;

    static constexpr int kThumbWidth = 10;

private:
    LRESULT OnEnable(WPARAM enabled, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }
    void BuildCache(const TxImage& background, const TxImage& foreground);

    TxImage m_ilCache;
    int m_bCacheValid = 0;
};
