// The progress dialog over a job on a worker thread, the colour-band slider and the
// toolbar slider button with its copies.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "string_table.h"
#include "tx_progress.h"
#include "tx_slider.h"

namespace {

// A job whose worker posts its end to the dialog; it notes what the dialog did with it.
class TestJob : public CTxProgressJob {
public:
    struct Log {
        int starts = 0, ends = 0, deleted = 0;
    };
    TestJob(Log& log, CWnd& dialog, bool starts) : m_log(log), m_dialog(dialog), m_bStarts(starts) {}
    ~TestJob() override
    {
        if (m_worker.joinable())
            m_worker.join();
        ++m_log.deleted;
    }
    BOOL Start() override
    {
        ++m_log.starts;
        if (!m_bStarts)
            return FALSE;
        TxSendTo(&m_dialog, UM_THREAD_STATUS, kStatusText, 0);
        const HWND window = m_dialog.GetSafeHwnd();
        m_worker = std::thread([window] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            PostMessageW(window, UM_THREAD_BUSY, 1, 0);
            PostMessageW(window, UM_THREAD_PROGRESS, 50, 0);
            PostMessageW(window, UM_THREAD_FINISHED, 0, 0);
        });
        return TRUE;
    }
    BOOL End() override
    {
        ++m_log.ends;
        return TRUE;
    }
    static constexpr UINT kStatusText = 20179;

private:
    Log& m_log;
    CWnd& m_dialog;
    bool m_bStarts;
    std::thread m_worker;
};

class CCountingProgress : public TxDynamic<CCountingProgress, CTxProgress, "CCountingProgress"> {
public:
    int OnCancelRequest() override
    {
        ++cancelRequests;
        return CTxProgress::OnCancelRequest();
    }
    int cancelRequests = 0;
};

class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const TxStringEntry strings[] = {{IDS_TX_CANCEL, L"Cancel"}, {TestJob::kStatusText, L"Building"}};
        AfxAddStrings(strings);
        AfxSetBackend(&backend);
    }
    void TearDown() override { AfxSetBackend(nullptr); }
    HeadlessBackend backend{TxModalPolicy::Strict};
};

TEST_F(Progress, TheDialogStartsTheJobAndClosesWhenItIsDone)
{
    struct Case {
        bool starts;
        int determinate;
        INT_PTR result;
        int ends;
        const wchar_t* title;
    } cases[] = {{true, 0, IDOK, 1, L"Building"}, {true, 1, IDOK, 1, L"Building"}, {false, 0, IDCANCEL, 0, L""}};
    for (const Case& c : cases) {
        TestJob::Log log;
        {
            CCountingProgress dialog;
            dialog.m_bDeterminate = c.determinate;
            EXPECT_EQ(dialog.DoModal(new TestJob(log, dialog, c.starts)), c.result);
            EXPECT_EQ(log.starts, 1);
            EXPECT_EQ(log.ends, c.ends);
            EXPECT_EQ(log.deleted, c.starts ? 0 : 1) << "a job that did not start is deleted at once";
            EXPECT_EQ(dialog.GetWindowText(), c.title) << "the status text is the title";
            EXPECT_FALSE(dialog.OkShown());
            EXPECT_FALSE(dialog.CancelShown());
            EXPECT_EQ(dialog.CancelText(), L"Cancel");
            if (c.starts) {
                const TxProgressBar& bar = dialog.Bar();
                EXPECT_EQ(bar.marquee, !c.determinate);
                EXPECT_EQ(bar.marqueeMs, 50);
                if (c.determinate) {
                    EXPECT_EQ((std::vector{bar.lower, bar.upper, bar.step, bar.position}),
                              (std::vector{0, 100, 10, 0}));
                }
            }
        }
        EXPECT_EQ(log.deleted, 1) << "the dialog deletes the job";
    }
    EXPECT_EQ(backend.UnusedScripts(), 0u);
}

TEST_F(Progress, EscapeLeavesTheDialogOpenUntilTheJobEnds)
{
    TestJob::Log log;
    CCountingProgress dialog;
    dialog.m_bShowCancel = 1;
    backend.AddResponder(IDD_TX_PROGRESS, [](CDialogEx& shown) {
        shown.OnCancel(); // Esc
        shown.OnCancel(); // the Cancel button
        EXPECT_FALSE(shown.IsEnded());
        return INT_PTR(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(new TestJob(log, dialog, true)), IDOK);
    EXPECT_EQ(dialog.cancelRequests, 2);
    EXPECT_TRUE(dialog.CancelShown());
    EXPECT_EQ(log.ends, 1);
}

TEST_F(Progress, AQuitRequestWaitsForTheJobAndStaysForTheOuterLoop)
{
    TestJob::Log log;
    CCountingProgress dialog;
    PostQuitMessage(5);
    EXPECT_EQ(dialog.DoModal(new TestJob(log, dialog, true)), IDOK) << "the job ran to its end";
    EXPECT_EQ(log.ends, 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
}

TEST(TxSlider, MarksAreOrderedBetweenTheFirstAndTheLast)
{
    struct Case {
        std::array<int, 5> marks, ordered;
    } cases[] = {
        {{10, 5, 40, 90, 60}, {10, 10, 40, 60, 60}},
        {{0, 25, 50, 75, 100}, {0, 25, 50, 75, 100}},
        {{50, 0, 0, 0, 20}, {50, 20, 20, 20, 20}},
    };
    for (const Case& c : cases) {
        CTxSliderCtrl slider;
        slider.m_nMarks = c.marks;
        slider.OrderMarks();
        EXPECT_EQ(slider.m_nMarks, c.ordered);
    }
}

TxImage filled(int width, int height, COLORREF colour)
{
    return {width, height, std::vector<COLORREF>(static_cast<size_t>(width * height), colour)};
}

TEST(TxSlider, TheBandRunsThroughTheMarkColoursAndGreysWhenDisabled)
{
    CTxSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, {0, 0, 118, 30}, nullptr, 3000));
    slider.SetRange(0, 100);
    slider.m_nMarks = {0, 25, 50, 75, 100};
    const TxImage parent = filled(118, 30, RGB(1, 2, 3)), control = filled(118, 30, RGB(240, 240, 240));
    EXPECT_EQ(slider.OnCustomDraw(CDDS_PREPAINT, 0, parent, control, nullptr), CDRF_DODEFAULT) << "band off";
    slider.m_bColorBand = 1;
    EXPECT_EQ(slider.OnCustomDraw(CDDS_PREPAINT, 0, parent, control, nullptr), CDRF_NOTIFYITEMDRAW);
    TxImage drawn;
    EXPECT_EQ(slider.OnCustomDraw(CDDS_ITEMPREPAINT, TBCD_CHANNEL, parent, control, &drawn), CDRF_DODEFAULT);
    EXPECT_TRUE(drawn.pixels.empty()) << "the channel draws as usual";
    EXPECT_FALSE(slider.CacheValid());
    slider.OnCustomDraw(CDDS_ITEMPREPAINT, TBCD_THUMB, parent, control, &drawn);
    ASSERT_TRUE(slider.CacheValid());
    // 100 values over 100 pixels (channel 108 less the thumb), starting half a thumb in
    const int x0 = slider.GetChannelRect().left + CTxSliderCtrl::kThumbWidth / 2;
    const int y = slider.GetChannelRect().bottom + 2;
    const struct {
        int x;
        COLORREF colour;
    } columns[] = {{x0, RGB(255, 0, 0)},         {x0 + 25, RGB(255, 255, 0)},  {x0 + 50, RGB(0, 255, 0)},
                   {x0 + 75, RGB(255, 255, 0)},  {x0 + 99, RGB(255, 10, 0)},   {x0 + 12, RGB(255, 122, 0)}};
    for (const auto& c : columns)
        EXPECT_EQ(drawn.At(c.x, y), c.colour) << c.x - x0;
    EXPECT_EQ(drawn.At(x0, 0), parent.At(0, 0)) << "above the band, where the control drew nothing of its own";
    EXPECT_EQ(drawn.At(x0 - 3, y), parent.At(0, 0)) << "left of the band the parent shows through";

    slider.EnableWindow(FALSE);
    EXPECT_EQ(slider.m_bEnabled, 0);
    EXPECT_FALSE(slider.CacheValid()) << "an enable change makes it stale";
    slider.OnCustomDraw(CDDS_ITEMPREPAINT, TBCD_THUMB, parent, control, &drawn);
    for (const auto& c : columns) {
        const int grey = static_cast<int>(0.3 * GetRValue(c.colour) + 0.59 * GetGValue(c.colour) +
                                          0.11 * GetBValue(c.colour));
        EXPECT_EQ(drawn.At(c.x, y), RGB(grey, grey, grey)) << c.x - x0;
    }
    slider.ResetMarks();
    EXPECT_EQ(slider.m_bColorBand, 0);
    EXPECT_FALSE(slider.CacheValid());
}

TEST(TxSlider, TheTooltipNamesTheBandOfThePosition)
{
    CTxSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, {0, 0, 118, 30}, nullptr, 3001));
    slider.SetRange(0, 100);
    slider.m_nTipBounds = {10, 30, 60, 90, 95};
    slider.m_strTips = {L"A", L"B", L"C", L"D", L"E"};
    const struct {
        int value;
        bool handled;
        const wchar_t* text;
    } cases[] = {{95, true, L"E"}, {100, true, L"E"}, {59, true, L"B"}, {5, true, L""},
                 {10, true, L"A"}, {94, true, L"D"},  {101, false, L""}, {-1, false, L""}};
    for (const auto& c : cases) {
        std::wstring text = L"?";
        EXPECT_EQ(slider.OnNeedText(c.value, &text), c.handled) << c.value;
        EXPECT_EQ(text, c.text) << c.value;
    }
    slider.m_strTips[1] = std::wstring(100, L'\u00e9');
    std::string narrow;
    EXPECT_TRUE(slider.OnNeedTextA(40, &narrow));
    EXPECT_LE(narrow.size(), 79u);

    // the tool is the thumb, and only strictly inside it
    slider.SetPos(50);
    const CRect thumb = slider.GetThumbRect();
    EXPECT_EQ(slider.OnToolHitTest(thumb.left + 1), 50);
    EXPECT_EQ(slider.OnToolHitTest(thumb.left), -1);
    EXPECT_EQ(slider.OnToolHitTest(thumb.right), -1);
}

// A frame that counts the slider's commands.
class CCommandCounter : public TxDynamic<CCommandCounter, CWnd, "CCommandCounter"> {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(static_cast<UINT>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

constexpr UINT kAnimSpeed = 32927;

TEST(ToolBarSlider, EveryCopyFollowsAndTheFrameHearsEachMoveAndTheRelease)
{
    CCommandCounter frame;
    CWnd toolbar, otherBar;
    toolbar.SetParent(&frame);
    otherBar.SetParent(&frame);
    CToolBarSliderButton first(kAnimSpeed, 0, 4, 2), second(kAnimSpeed, 0, 4, 2), other(kAnimSpeed + 1, 0, 10, 5);
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(kAnimSpeed), -1) << "no slider yet";
    first.OnChangeParentWnd(&toolbar);
    second.OnChangeParentWnd(&otherBar);
    other.OnChangeParentWnd(&toolbar);
    ASSERT_NE(first.Slider(), nullptr);
    EXPECT_EQ(first.Slider()->GetOwner(), &frame) << "the top-level frame owns it";
    EXPECT_EQ(first.Slider()->GetDlgCtrlID(), kAnimSpeed);
    EXPECT_EQ(first.Slider()->GetStyle(), 0x50000010u);

    // a drag over three positions, then the release
    for (int position : {3, 3, 4, 1})
        second.Slider()->UserMoves(position);
    second.Slider()->UserReleases();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{kAnimSpeed, kAnimSpeed, kAnimSpeed, kAnimSpeed}))
        << "three changes and the release";
    EXPECT_EQ(first.Slider()->GetPos(), 1);
    EXPECT_EQ(first.Position(), 1);
    EXPECT_EQ(other.Slider()->GetPos(), 5) << "another command's slider stays";
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(kAnimSpeed), 1);

    frame.commands.clear();
    first.Slider()->UserKey(VK_RIGHT);
    first.Slider()->UserKey(VK_RETURN); // no move, no command
    EXPECT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(second.Slider()->GetPos(), 2);

    first.SetRange(0, 8);
    EXPECT_EQ(second.Slider()->GetRangeMax(), 8);
    frame.commands.clear();
    first.SetValue(6, false);
    EXPECT_EQ(second.Slider()->GetPos(), 6);
    EXPECT_TRUE(frame.commands.empty());

    // a button taken off its toolbar has no slider, and the value comes from the other
    first.OnChangeParentWnd(nullptr);
    EXPECT_EQ(first.Slider(), nullptr);
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(kAnimSpeed), 6);
}

TEST(ToolBarSlider, ASavedButtonLoadsItsRangeAndPositionWithoutACommand)
{
    CCommandCounter frame;
    CWnd toolbar;
    toolbar.SetParent(&frame);
    CToolBarSliderButton saved(kAnimSpeed, 0, 4, 3);
    saved.OnSize(180);
    std::vector<int32_t> stored;
    saved.Store(stored);
    EXPECT_EQ(stored, (std::vector<int32_t>{180, 0x50000010, 0, 4, 3}));

    CToolBarSliderButton loaded(kAnimSpeed, 0, 0, 0);
    loaded.OnChangeParentWnd(&toolbar);
    EXPECT_FALSE(loaded.Load(std::span(stored).first(4))) << "four numbers are not a button";
    ASSERT_TRUE(loaded.Load(stored));
    EXPECT_EQ(loaded.Width(), 180);
    EXPECT_EQ(loaded.Slider()->GetRangeMax(), 4);
    EXPECT_EQ(loaded.Slider()->GetPos(), 3);
    EXPECT_TRUE(frame.commands.empty());

    CToolBarSliderButton copy(kAnimSpeed, 0, 0, 0);
    copy.CopyFrom(loaded);
    EXPECT_EQ((std::vector{copy.Width(), copy.Minimum(), copy.Maximum(), copy.Position()}),
              (std::vector{180, 0, 4, 3}));
}

TEST(ToolBarSlider, TheButtonTakesItsPlaceOnTheToolbar)
{
    CWnd toolbar;
    CToolBarSliderButton button(kAnimSpeed, 0, 4, 2);
    button.OnChangeParentWnd(&toolbar);
    int width = -1, height = -1;
    button.OnCalculateSize(24, 24, true, true, false, &width, &height);
    EXPECT_EQ((std::vector{width, height}), (std::vector{150, 22}));
    button.OnCalculateSize(30, 24, false, true, false, &width, &height);
    EXPECT_EQ((std::vector{width, height}), (std::vector{28, 150}));
    EXPECT_TRUE(button.Slider()->GetStyle() & TBS_VERT);
    button.OnCalculateSize(40, 40, true, true, true, &width, &height);
    EXPECT_EQ(button.Height(), 28) << "while the toolbar has no room it keeps its height";
    button.OnCalculateSize(24, 24, true, false, false, &width, &height);
    EXPECT_EQ((std::vector{width, height}), (std::vector{0, 0}));
    EXPECT_FALSE(button.Slider()->IsWindowVisible());

    button.OnShow(true);
    button.OnMove({100, 2, 250, 24});
    EXPECT_EQ(button.Slider()->GetRect(), (CRect{101, 3, 249, 23}));
    button.OnSize(120);
    EXPECT_EQ(button.Slider()->GetRect(), (CRect{101, 3, 219, 23}));
}

} // namespace
