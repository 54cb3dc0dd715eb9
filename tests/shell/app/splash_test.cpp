// The start-up window headless: what it would show (texts, their places and sizes), when it
// is visible and in front, and what a missing picture leaves.
#include "app/splash_wnd.h"
#include "app/txshell_app.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One test puts an empty bitmap over a registered picture, and the picture table outlives the test
// object. The pictures are therefore added again both before and after each test, so that the
// order of tests does not matter.
class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        TxshellAddStrings();
        TxSplashAddPictures();
    }
    void TearDown() override { TxSplashAddPictures(); }
    // Call this only after Create has succeeded: the peer is dereferenced unchecked and is null
    // when no window was made. The cast to a reference throws std::bad_cast if the peer is not the
    // recording one.
    static TxRecordedPopup& recorded(const CTxSplashWnd& splash) { return dynamic_cast<TxRecordedPopup&>(*splash.Peer()); }
};

TEST(SplashTexts, EditionTextAndPictureFollowTheEditionAndBatch)
{
    // Either batch bit alone is enough for the word Batch. The separator appears only when an
    // edition text stands before it, and Qor and Rx5 have a picture but no text.
    const struct {
        DWORD edition, batch;
        const wchar_t* text;
        UINT picture;
    } cases[] = {
        {kEditionBrenmo, kBatchFileNamed | kBatchModeOn, L"Brenmo / Batch", kSplashBitmap},
        {kEditionQor, kBatchFileNamed, L"Batch", kSplashBitmapQor},
        {kEditionQor, 0, L"", kSplashBitmapQor},
        {kEditionRx5, 0, L"", kSplashBitmapRx5},
        {kEditionKestal, 0, L"Kestal", kSplashBitmap},
        {kEditionPelmor, 0, L"Pelmor", kSplashBitmap},
        // several bits: the first of Dravik, Pelmor, Brenmo, Kestal
        {kEditionDravik | kEditionBrenmo, 0, L"Dravik", kSplashBitmap},
        {kEditionBrenmo | kEditionKestal, 0, L"Brenmo", kSplashBitmap},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTxSplashWnd::EditionTextFor(c.edition, c.batch), c.text) << c.edition << " " << c.batch;
        EXPECT_EQ(CTxSplashWnd::PictureFor(c.edition), c.picture) << c.edition;
    }
}

TEST(SplashTexts, TheFontGrowsUntilALineNoLongerFits)
{
    // headless a size of p points is (4p + 2) / 3 pixels high, half that wide a character
    TxRecordedPopup peer(576, 192, 255);
    const std::wstring lines[2] = {L"R0.6", L"Brenmo / Batch"};
    // LineLimit is 12 pixels times the scale, and 544 is the width of 576 less margins of 12 and
    // 20. At scale 2.0 and width 100, 10 points are 14 high and 7 wide, so 14 characters take 98
    // and fit; 12 points are 16 high and 8 wide, take 112 and do not. In the last row even 8
    // points need at least 70 of the 40 pixels, so the height is the limit of 12, not the font's
    // 11.
    const struct {
        double scale;
        int widthLimit;
        int points, lineHeight;
    } cases[] = {
        {1.0, 544, 8, 11},  // 10 points are 14 pixels high, above the limit of 12
        {1.5, 544, 12, 16}, // a high-DPI screen allows 18 pixels a line
        {2.0, 544, 18, 24},
        {2.0, 100, 10, 14}, // the 14 characters at 12 points are 112 wide
        {1.0, 40, 8, 12},   // not even 8 points fit: 8 points in the line the limit gives
    };
    for (const auto& c : cases) {
        int points = 0, height = 0;
        CTxSplashWnd::FitFont(peer, lines, c.widthLimit, CTxSplashWnd::LineLimit(c.scale), &points, &height);
        EXPECT_EQ(points, c.points) << c.scale << " " << c.widthLimit;
        EXPECT_EQ(height, c.lineHeight) << c.scale << " " << c.widthLimit;
    }
    EXPECT_EQ(CTxSplashWnd::LineLimit(1.5), 18);
}

TEST_F(Splash, ShownInFrontWithTheEditionReleaseAndProgressLines)
{
    CTxSplashWnd splash(kEditionBrenmo, kBatchModeOn, true);
    ASSERT_TRUE(splash.Create(0));
    TxRecordedPopup& peer = recorded(splash);
    EXPECT_TRUE(peer.visible);
    EXPECT_TRUE(peer.topmost);
    EXPECT_EQ(peer.alpha, 240);
    const TxBitmap* picture = AfxFindBitmap(kSplashBitmap);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(peer.width, picture->pixels.width);
    EXPECT_EQ(peer.height, picture->pixels.height);
    EXPECT_EQ(peer.shown.picture.px, picture->pixels.px);

    // Asserted rather than expected, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(peer.shown.texts.size(), 3u);
    // The lines are stacked upwards from a fixed bottom edge. With a height of 11 the edition text
    // takes 143 to 154 and the release 130 to 141, which leaves a gap of two pixels.
    const int h = splash.LineHeight(), right = picture->pixels.width - 20;
    EXPECT_EQ(h, 11);
    EXPECT_EQ(peer.shown.texts[0].text, L"Brenmo / Batch");
    EXPECT_EQ(peer.shown.texts[0].rect, (TxRect{12, 154 - h, right, 154}));
    EXPECT_EQ(peer.shown.texts[1].text, L"R0.6");
    EXPECT_EQ(peer.shown.texts[1].rect, (TxRect{12, 152 - 2 * h, right, 152 - h}));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(peer.shown.texts[k].colour, RGB(0, 0, 255));
        EXPECT_EQ(peer.shown.texts[k].points, splash.FittedPoints());
    }
    EXPECT_EQ(peer.shown.texts[2].text, TxshellString(IDS_SPLASH_STARTING));
    EXPECT_EQ(peer.shown.texts[2].rect, CTxSplashWnd::kProgressRect);
    EXPECT_EQ(peer.shown.texts[2].colour, RGB(0, 0, 0));

    // The count is compared with its value just before the call, so the test does not depend on
    // how often Create painted.
    const int paints = peer.paints;
    splash.SetProgressText(IDS_SPLASH_SETTINGS);
    EXPECT_EQ(peer.paints, paints + 1) << "a new progress line is shown at once";
    EXPECT_EQ(peer.shown.texts.back().text, TxshellString(IDS_SPLASH_SETTINGS));

    // a box hides it; shown again it comes back
    splash.HideForBox();
    EXPECT_FALSE(peer.visible);
    EXPECT_TRUE(splash.HiddenFlag());
    splash.ShowAgain();
    EXPECT_TRUE(peer.visible);
    // the hiding timer
    splash.SendMessage(WM_TIMER, kSplashHideTimer);
    EXPECT_FALSE(peer.visible);
}

TEST_F(Splash, WithoutAnEditionTextTheReleaseTakesTheLowerLine)
{
    // An empty edition text is left out of the list instead of being drawn empty, so two entries
    // remain and the release moves down to the bottom edge at 154.
    CTxSplashWnd splash(kEditionQor, 0, true);
    ASSERT_TRUE(splash.Create(0));
    const TxRecordedPopup& peer = recorded(splash);
    ASSERT_EQ(peer.shown.texts.size(), 2u);
    EXPECT_EQ(peer.shown.texts[0].text, L"R0.6");
    EXPECT_EQ(peer.shown.texts[0].rect.bottom, 154);
    EXPECT_EQ(peer.shown.picture.px, AfxFindBitmap(kSplashBitmapQor)->pixels.px);
}

TEST_F(Splash, HiddenStartsNeverShowTheWindow)
{
    const struct {
        DWORD startFlags;
        bool topmost;
    } cases[] = {
        {0, false},  // "hidesplash"
        {0x1, true}, // a tool list handed over by another program
    };
    for (const auto& c : cases) {
        CTxSplashWnd splash(kEditionKestal, 0, false);
        ASSERT_TRUE(splash.Create(c.startFlags));
        TxRecordedPopup& peer = recorded(splash);
        EXPECT_EQ(peer.topmost, c.topmost) << c.startFlags;
        // The flag is not a plain visibility test: with start flags 0 the window is unseen and the
        // flag is still false.
        EXPECT_EQ(splash.HiddenFlag(), c.topmost) << c.startFlags;
        splash.SetProgressText(IDS_SPLASH_ENGINE);
        splash.HideForBox();
        splash.ShowAgain(); // after a message box
        // Checking the present visibility would miss a window that came up briefly during one of
        // the three calls above.
        EXPECT_FALSE(peer.everShown) << c.startFlags;
    }
}

TEST_F(Splash, AMissingPictureLeavesNoWindowAndProgressDrawsNothing)
{
    // An empty bitmap replaces the registered picture; TearDown puts the real one back for later
    // tests.
    AfxAddBitmap(kSplashBitmapRx5, TxBitmap{});
    CTxSplashWnd splash(kEditionRx5, 0, true);
    EXPECT_FALSE(splash.Create(0));
    EXPECT_EQ(splash.Peer(), nullptr);
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
    // There is no peer now, so both calls have to cope with that, and the progress text is still
    // kept.
    splash.SetProgressText(IDS_SPLASH_ENGINE);
    splash.ShowAgain();
    EXPECT_EQ(splash.ProgressText(), TxshellString(IDS_SPLASH_ENGINE));
}

} // namespace
