/*
 * Checks a status bar whose panes are addressed by index but report clicks by command id. Pane
 * widths and the client width give each pane its span, HitTest turns an x into a pane, and a
 * button release on a chosen pane posts UM_STATUSBAR_CLICK to the frame, or to the owner if one is
 * set. The click tests therefore need real windows and a laid-out bar before the first click, and
 * they read the results from the message queue. The last test saves the bar's visibility to a
 * settings store and loads it into a second bar.
 */
#include "status_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings_store.h"
#include "win_app.h"
#include "plat_window_gui.h"
#include "support/scratch_fixture.h"

namespace {

TEST(StatusBar, PanesKeepTextAndProgressByIndex)
{
    const UINT indicators[] = {0, 106, 102, 107};
    CMFCStatusBar bar;
    bar.SetIndicators(indicators);
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(102), 2);
    EXPECT_EQ(bar.CommandToIndex(999), -1);

    EXPECT_TRUE(bar.SetPaneText(1, L"Cutting"));
    EXPECT_FALSE(bar.SetPaneText(4, L"past the end"));
    EXPECT_FALSE(bar.SetPaneText(-1, L"before the start"));
    EXPECT_EQ(bar.GetPaneText(1), L"Cutting");
    EXPECT_EQ(bar.GetPaneText(9), L"");

    // Progress exists only while enabled and stays within its total.
    EXPECT_EQ(bar.GetPaneProgress(2), -1);
    // Without EnablePaneProgressBar this value is dropped, not kept for later: enabling the pane
    // afterwards starts it at 0, not 50. A reading of -1 means no progress bar, which is different
    // from 0.
    bar.SetPaneProgress(2, 50);
    EXPECT_EQ(bar.GetPaneProgress(2), -1);
    bar.EnablePaneProgressBar(2, 100);
    EXPECT_EQ(bar.GetPaneProgress(2), 0);
    bar.SetPaneProgress(2, 40);
    EXPECT_EQ(bar.GetPaneProgress(2), 40);
    bar.SetPaneProgress(2, 140);
    EXPECT_EQ(bar.GetPaneProgress(2), 100);
    bar.SetPaneProgress(2, -5);
    EXPECT_EQ(bar.GetPaneProgress(2), 0);
    bar.DisablePaneProgressBar(2);
    EXPECT_EQ(bar.GetPaneProgress(2), -1);

    bar.SetIndicators(std::span<const UINT>(indicators, 2)); // a new layout starts empty
    EXPECT_EQ(bar.GetPaneText(1), L"");
    EXPECT_EQ(bar.GetCount(), 2);
}

// The frame's panes: a stretching message pane, the job text, the 80-pixel progress pane,
// then 40-pixel panes.
constexpr UINT kIndicators[] = {0, 106, 102, 107, 103, 59141, 104};

class StatusBarClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame_.CreateHandle());
        ASSERT_TRUE(bar_.Create(&frame_, 59393));
        bar_.SetIndicators(kIndicators);
        // Widths are set by pane index, so the indicators have to be in place first.
        bar_.SetPaneWidth(1, 0);
        bar_.SetPaneWidth(2, 80);
        bar_.SetClientWidth(600);
    }
    void TearDown() override
    {
        bar_.DestroyWindow();
        frame_.DestroyWindow();
    }
    // What a release of the left button at x posts to the frame.
    std::vector<WPARAM> clickAt(int x)
    {
        bar_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
        std::vector<WPARAM> posted;
        MSG msg;
        // Removes what it reads, so each call returns just the clicks it caused. The filter leaves
        // other messages in the queue.
        while (PeekMessageW(&msg, frame_.GetSafeHwnd(), UM_STATUSBAR_CLICK, UM_STATUSBAR_CLICK, PM_REMOVE))
            posted.push_back(msg.wParam);
        return posted;
    }
    CFrameWnd frame_;
    CTxStatusBarEx bar_;
};

TEST_F(StatusBarClicks, PanesLieLeftToRightAndTheStretchingOneTakesTheRest)
{
    // 600 - 80 - 4 x 40 = 360 for the message pane; pane 1 is empty
    const struct {
        int pane, left, width;
    } cases[] = {{0, 0, 360}, {1, 360, 0}, {2, 360, 80}, {3, 440, 40}, {6, 560, 40}};
    for (const auto& c : cases) {
        int left = -1, width = -1;
        ASSERT_TRUE(bar_.GetItemSpan(c.pane, &left, &width));
        EXPECT_EQ(left, c.left) << c.pane;
        EXPECT_EQ(width, c.width) << c.pane;
    }
    EXPECT_EQ(bar_.HitTest(359), 0);
    // A pane's right edge belongs to the next one. Pane 1 also starts at 360 but has no width, so
    // the hit goes to pane 2.
    EXPECT_EQ(bar_.HitTest(360), 2) << "an empty pane is never hit";
    EXPECT_EQ(bar_.HitTest(600), -1);
}

TEST_F(StatusBarClicks, OnlyTheChosenPanesReportAClickToTheParent)
{
    // Panes are added by index and listed by command id: 4 and 6 become 103 and 104.
    bar_.AddClickPane(4);
    bar_.AddClickPane(6);
    bar_.AddClickPane(4); // once is enough
    bar_.AddClickPane(7); // no such pane
    EXPECT_EQ(bar_.GetClickPanes(), (std::vector<UINT>{103, 104}));
    // Pane 4 covers 480 to 519 and pane 6 covers 560 to 599, so 490 and 599 report while 530, in
    // pane 5, does not.
    const struct {
        int x;
        std::vector<WPARAM> posted;
    } cases[] = {
        {10, {}},    // the message pane
        {400, {}},   // the progress pane
        {460, {}},   // pane 3, never added
        {530, {}},   // pane 5, never added
        {490, {103}}, {599, {104}}, {650, {}}, // past the last pane
    };
    for (const auto& c : cases)
        EXPECT_EQ(clickAt(c.x), c.posted) << "x " << c.x;

    // with an owner the owner hears of it instead
    CFrameWnd owner;
    ASSERT_TRUE(owner.CreateHandle());
    bar_.SetOwner(&owner);
    EXPECT_TRUE(clickAt(590).empty());
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, owner.GetSafeHwnd(), UM_STATUSBAR_CLICK, UM_STATUSBAR_CLICK, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 104u);
    EXPECT_EQ(msg.lParam, 0);
    // The bar outlives this local owner, so it has to let go of it before the owner's window is
    // destroyed.
    bar_.SetOwner(nullptr);
    owner.DestroyWindow();
}

TEST_F(StatusBarClicks, TheFirstStretchingPaneAndTheFittedTextPane)
{
    bar_.AddClickPane(255);
    EXPECT_EQ(bar_.GetClickPanes(), (std::vector<UINT>{0})) << "255 names the first stretching pane";

    bar_.SetPaneTextFit(L"Simulating");
    EXPECT_EQ(bar_.GetPaneText(1), L"Simulating");
    EXPECT_EQ(bar_.GetPaneWidth(1), 10 * CMFCStatusBar::kCharWidth);
    // From here the measure replaces the fixed character width: an empty text gives 0 x 3 + 1 = 1.
    bar_.SetTextMeasure([](const std::wstring& text) { return static_cast<int>(text.size()) * 3 + 1; });
    bar_.SetPaneTextFit(L"");
    EXPECT_EQ(bar_.GetPaneWidth(1), 1) << "the back-end's measure";
    EXPECT_EQ(bar_.GetPaneWidth(0), 0) << "other panes keep their width";
}

class StatusBarState : public ScratchFolder {};

TEST_F(StatusBarState, ItsPaneStateIsKeptUnderItsOwnKey)
{
    CWinApp app(L"txshell");
    // Puts the settings into the scratch folder, so the test does not touch the user's own file.
    app.SetSettingsStore(std::make_unique<CTxSettingsStore>(Path("registry.xml")));
    CTxStatusBarEx bar;
    ASSERT_TRUE(bar.Create(nullptr, 59393));
    // With no profile the key starts with the application name, as no registry key is set here. A
    // profile is used as given, and the index follows the id without a separator: 59393 and 3 give
    // 593933.
    EXPECT_EQ(bar.StateKey(nullptr, -1, -1), L"txshell\\TxStatusBars\\TxStatusBar-59393");
    EXPECT_EQ(bar.StateKey(L"P\\", -1, 3), L"P\\TxStatusBar-593933");
    EXPECT_FALSE(bar.LoadState(L"P\\")) << "nothing stored yet";
    bar.ShowPane(FALSE);
    ASSERT_TRUE(bar.SaveState(L"P\\"));
    CTxStatusBarEx next;
    next.Create(nullptr, 59393);
    ASSERT_TRUE(next.LoadState(L"P\\"));
    EXPECT_FALSE(next.IsVisible());
    int visible = 1;
    // The visibility lies in a section of its own, whose name is the bar's key with a backslash at
    // the end.
    EXPECT_TRUE(app.GetSettingsStore().GetInt(L"P\\TxStatusBar-59393\\", L"Visible", &visible));
    bar.DestroyWindow();
    next.DestroyWindow();
}

} // namespace
