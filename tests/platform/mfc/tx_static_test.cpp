// What the static controls paint: swatch gradients, the grey copy of a disabled icon, the
// group box's frame and caption, and the label that has the window behind it repaint.
#include "tx_static.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat_window_gui.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

// A gradient pixel is the first colour plus (second - first) * position / length, where position
// stops at length - 1. The second colour itself is therefore not reached: at x = 99 of 100 some
// red is left. With a single colour SetColors stores it as the second one too, so reading
// m_crColor2 is valid in both modes.
TEST(ColorStatic, OneColourIsPlainAndTwoRunFromTheFirstToOneStepShortOfTheSecond)
{
    CTxColorStatic swatch;
    swatch.SetClientSize(100, 20);
    swatch.SetColors(kGreen);
    EXPECT_EQ(swatch.m_bTwoColors, 0);
    EXPECT_EQ(swatch.m_crColor2, kGreen);
    EXPECT_EQ(swatch.RedrawCount(), 1) << "a new colour shows at once";
    TxPixels plain(100, 20);
    swatch.Paint(&plain, nullptr);
    EXPECT_TRUE(std::all_of(plain.px.begin(), plain.px.end(), [](COLORREF c) { return c == kGreen; }));

    swatch.SetColors(kRed, kBlue);
    EXPECT_EQ(swatch.m_bTwoColors, 1);
    EXPECT_EQ(swatch.m_b2, 255);
    // With horizontal set, x over the width of 100 decides the colour and y plays no part;
    // otherwise y over the height of 20 does. At y = 19 the step is 255 * 19 / 20 = 242.25,
    // rounded to 242, which leaves red at 255 - 242 = 13.
    const struct {
        int horizontal;
        int x, y;
        COLORREF expected;
    } cases[] = {
        {1, 0, 0, kRed},             {1, 0, 19, kRed},
        {1, 99, 0, RGB(3, 0, 252)},  // 255 × 99 / 100 = 252.45
        {1, 50, 7, RGB(127, 0, 128)}, // 127.5 rounds away from the first colour's side
        {0, 0, 0, kRed},             {0, 99, 19, RGB(13, 0, 242)}, // top to bottom over 20 rows
        {0, 0, 10, RGB(127, 0, 128)},
    };
    for (const auto& c : cases) {
        swatch.m_bHorizontal = c.horizontal;
        // A fresh buffer for each case keeps pixels of the previous direction from passing the
        // check.
        TxPixels shown(100, 20);
        swatch.Paint(&shown, nullptr);
        EXPECT_EQ(shown.At(c.x, c.y), c.expected) << c.horizontal << " at " << c.x << "," << c.y;
    }

    TxDrawnText text;
    TxPixels shown(100, 20);
    swatch.Paint(&shown, &text);
    EXPECT_TRUE(text.text.empty()) << "no text, nothing drawn";
    swatch.m_strText = L"0.50";
    swatch.m_crText = RGB(1, 2, 3);
    swatch.m_nFontPoints = 8;
    swatch.m_strFontFace = L"Sans";
    swatch.Paint(&shown, &text);
    EXPECT_EQ(text.text, L"0.50");
    // The text gets the whole client area and is centred in it, so a change of the control's size
    // moves the text as well.
    EXPECT_EQ(text.rect, (TxRect{0, 0, 100, 20}));
    EXPECT_TRUE(text.centred);
    EXPECT_EQ(text.points, 8);
    EXPECT_EQ(text.colour, RGB(1, 2, 3));
}

// Each pixel's grey comes from a palette that runs backwards: entry = 255 - average of the three
// parts, and a higher entry is darker. White would compute to entry 0 but is given entry 1, so it
// ends at 254 and not at 255. Black maps to entry 255 and stays black.
TEST(BitmapStatic, ADisabledIconShowsItsGreyCopy)
{
    // white, black, mid grey and light blue, opaque; then white and black fully transparent
    TxIcon icon{3, 2, {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128), RGB(90, 180, 240), RGB(255, 255, 255), RGB(0, 0, 0)},
                {255, 255, 255, 255, 0, 0},
                {0, 0, 0, 0, 0, 1}};
    const TxIcon grey = CTxBitmapStatic::GreyIcon(icon);
    const std::vector<COLORREF> expected = {
        0xFEFEFE,          // pure white: entry 1, grey 254
        0x000000,          // black: entry 255
        0x808080,          // 255 - 128 = 127: entry 127
        0xAAAAAA,          // (90 + 180 + 240) / 3 = 170: entry 85
        0xFEFEFE,          // transparent but not black: greyed all the same
        0x000000,          // transparent black stays
    };
    EXPECT_EQ(grey.colour, expected);
    // Only the colours change. Alpha and mask pass through untouched, so the grey copy covers
    // exactly the same pixels as the icon.
    EXPECT_EQ(grey.alpha, icon.alpha);
    EXPECT_EQ(grey.mask, icon.mask);
    EXPECT_EQ(CTxBitmapStatic::PaletteEntry(0), 0xFFFFFFu);
    EXPECT_EQ(CTxBitmapStatic::PaletteEntry(255), 0u);

    CTxBitmapStatic control;
    control.SetClientSize(6, 4); // each icon pixel twice in each direction
    // The odd background colour tells a pixel that was never painted from one painted black or
    // white.
    TxPixels shown(6, 4, RGB(9, 9, 9));
    control.Paint(&shown);
    EXPECT_EQ(shown.At(5, 3), RGB(9, 9, 9)) << "no icon, nothing painted";
    // The control is handed the address of the local icon, which is declared before it and so
    // outlives it.
    control.m_hIcon = &icon;
    control.Paint(&shown);
    // Point (1, 1) falls on icon pixel (0, 0) at two to one. An enabled control shows the true
    // white of 255, where the grey copy would give 254.
    EXPECT_EQ(shown.At(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(control.GrayIcon(), nullptr) << "the grey copy is made only when needed";
    control.EnableWindow(FALSE);
    control.Paint(&shown);
    EXPECT_EQ(shown.At(0, 0), 0xFEFEFEu);
    // Point (4, 0) is icon pixel (2, 0), the mid grey. It looks the same in both copies, so the
    // check at (0, 0) is the one that proves the grey copy is in use.
    EXPECT_EQ(shown.At(4, 0), 0x808080u);
    EXPECT_EQ(shown.At(5, 3), RGB(9, 9, 9)) << "masked: the background shows";
    ASSERT_NE(control.GrayIcon(), nullptr);
}

// The frame is two rectangles, a shadow and a highlight shifted by one pixel right and down, which
// gives the etched look. Its top edge lies at half the line height so that it runs through the
// middle of the caption. The caption is then painted over it with the stored background colour.
TEST(GroupboxStatic, TheFrameSitsAtHalfTheCaptionHeightAndTheCaptionCoversIt)
{
    CTxGroupboxStatic box;
    box.SetClientSize(120, 60);
    const COLORREF parent = RGB(240, 240, 240);
    const int half = CStatic::kLineHeight / 2;

    TxPixels empty(120, 60, parent);
    TxDrawnText caption;
    box.Paint(&empty, parent, &caption);
    EXPECT_TRUE(caption.text.empty()) << "an empty caption draws only the frame";
    EXPECT_EQ(empty.At(20, half), CTxGroupboxStatic::kButtonShadow) << "the frame's top";
    EXPECT_EQ(empty.At(20, half + 1), CTxGroupboxStatic::kButtonHighlight) << "etched below it";
    EXPECT_EQ(empty.At(20, half - 1), parent);
    // The shadow rectangle ends at (118, 58) to leave the last column and row for the highlight at
    // (119, 59).
    EXPECT_EQ(empty.At(118, 58), CTxGroupboxStatic::kButtonShadow) << "the frame's corner, one in from the edge";
    EXPECT_EQ(empty.At(119, 59), CTxGroupboxStatic::kButtonHighlight);
    EXPECT_EQ(empty.At(60, 30), parent) << "the inside is left alone";
    EXPECT_EQ(box.m_crBack, parent) << "the parent's colour, taken at the first paint";

    box.SetWindowText(L"Stock");
    const auto layout = box.LayoutFor(box.TextExtent(L"Stock"));
    // The caption's background reaches one pixel past the text on both sides: 8 against 9 on the
    // left, and 10 against 9 plus the text width on the right.
    EXPECT_EQ(layout.caption, (TxRect{8, 0, 10 + 5 * CStatic::kCharWidth, CStatic::kLineHeight}));
    EXPECT_EQ(layout.text, (TxRect{9, 0, 9 + 5 * CStatic::kCharWidth, CStatic::kLineHeight}));
    TxPixels titled(120, 60, parent);
    box.Paint(&titled, RGB(1, 1, 1), &caption); // the stored background colour stays
    // Points 20 and 60 depend on the title's length. With a character width of 7, for example, the
    // caption would end at 10 + 35 = 45, between the two.
    EXPECT_EQ(titled.At(20, half), parent) << "the caption covers the frame";
    EXPECT_EQ(titled.At(60, half), CTxGroupboxStatic::kButtonShadow) << "beyond the caption the frame shows";
    EXPECT_EQ(caption.text, L"Stock");
    // A COLORREF holds blue in the high byte, so this is red 0, green 70, blue 213.
    EXPECT_EQ(caption.colour, 0xD54600u);
    box.EnableWindow(FALSE);
    box.Paint(&titled, parent, &caption);
    EXPECT_EQ(caption.colour, CTxGroupboxStatic::kGrayText);
}

// Notes what the label's text is at the moment this window paints, then lets the base class handle
// the message. That makes the order of repaint and text change visible to the test.
class CBackWindow : public TxDynamic<CBackWindow, CWnd, "CLabelBackWindow"> {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT && label)
            textsAtPaint.push_back(label->GetWindowText());
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Stays null until the handle exists, so a paint during creation is not recorded.
    const CWnd* label = nullptr;
    std::vector<std::wstring> textsAtPaint;
};

TEST(TransparentStatic, TheWindowBehindRepaintsBeforeTheTextChanges)
{
    CTxTransparentStatic label;
    label.SetText(L"first"); // nothing behind: only the text
    EXPECT_EQ(label.GetWindowText(), L"first");
    CBackWindow back;
    ASSERT_TRUE(back.CreateHandle());
    back.label = &label;
    label.m_pBackWnd = &back;
    label.SetText(L"second");
    // Exactly one entry, with the old text: the repaint has finished inside SetText, before the
    // new text is stored. A repaint that was merely queued would have seen the new text or not run
    // at all by now.
    EXPECT_EQ(back.textsAtPaint, std::vector<std::wstring>{L"first"});
    EXPECT_EQ(label.GetWindowText(), L"second");
    back.DestroyWindow();
}

} // namespace
