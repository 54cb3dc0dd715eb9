/*
 * Drives window timers through the message queue, mostly on a clock that moves only when a test
 * advances it, so due times are exact. A test sets timers, moves the clock and takes what the
 * queue then offers. The order between posts, timers and idle calls is checked through
 * GetMessageW, as is waking a thread that already waits. One test runs on real time.
 */
#include "plat_clock.h"
#include "plat_window.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// A window on a hand-moved clock; the clock goes back to the real one afterwards.
class TimerTest : public ::testing::Test {
protected:
    TimerTest() { platSetClock(&clock_); }
    ~TimerTest() override
    {
        // A test's idle handler captures that test's local variables, so it must not outlive the
        // test.
        platSetIdleHandler(nullptr);
        DestroyWindow(window_);
        platSetClock(nullptr);
    }

    // Ids of the WM_TIMER messages due now, in the order the queue hands them out.
    std::vector<UINT_PTR> dueTimers()
    {
        std::vector<UINT_PTR> ids;
        MSG msg;
        // The filter leaves other messages on the queue. The loop ends because a timer once taken
        // is not due again while the clock stands still.
        while (PeekMessageW(&msg, window_, WM_TIMER, WM_TIMER, PM_REMOVE))
            ids.push_back(msg.wParam);
        return ids;
    }

    ManualClock clock_;
    HWND window_ = platCreateWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
};

TEST_F(TimerTest, DueTimersComeInDueOrderOnceEachWithoutCatchingUp)
{
    ASSERT_EQ(SetTimer(window_, 1, 300, nullptr), 1u);
    ASSERT_EQ(SetTimer(window_, 2, 200, nullptr), 2u);
    clock_.Advance(199);
    EXPECT_TRUE(dueTimers().empty());
    // At 600 timer 2 has been due since 200 and timer 1 since 300, hence the order 2, 1. Timer 2
    // then counts from 600, so it is silent at 799 and fires at 800.
    clock_.Advance(401); // timer 2 is three periods late, timer 1 one
    EXPECT_EQ(dueTimers(), (std::vector<UINT_PTR>{2, 1}));
    clock_.Advance(199);
    EXPECT_TRUE(dueTimers().empty()) << "the next period starts when the late timer fired";
    clock_.Advance(1);
    EXPECT_EQ(dueTimers(), (std::vector<UINT_PTR>{2}));
}

TEST_F(TimerTest, KillTimerStopsItAndSetTimerRestartsThePeriod)
{
    SetTimer(window_, 1, 100, nullptr);
    SetTimer(window_, 2, 100, nullptr);
    clock_.Advance(50);
    // Set again at 50, timer 2 is due at 150 and no longer at 100.
    SetTimer(window_, 2, 100, nullptr);
    EXPECT_TRUE(KillTimer(window_, 1));
    EXPECT_FALSE(KillTimer(window_, 1));
    clock_.Advance(50);
    EXPECT_TRUE(dueTimers().empty());
    clock_.Advance(50);
    EXPECT_EQ(dueTimers(), (std::vector<UINT_PTR>{2}));
    // Success returns the id, so 0 means that the timer was refused.
    EXPECT_EQ(SetTimer(window_, 0, 100, nullptr), 0u);
}

TEST_F(TimerTest, GetMessageTakesPostedThenTimerThenIdleThenWaits)
{
    std::vector<std::string> events;
    // TRUE asks for another idle call with the next count. At count 2 the handler posts a message
    // and returns FALSE, which gives the third GetMessageW below something to return.
    platSetIdleHandler([&](LONG count) -> BOOL {
        events.push_back("idle " + std::to_string(count));
        if (count < 2)
            return TRUE;
        PostMessageW(window_, 1531, 0, 0);
        return FALSE;
    });
    SetTimer(window_, 9, 100, nullptr);
    clock_.Advance(100);
    PostMessageW(window_, 1524, 0, 0);
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
        events.push_back(std::to_string(msg.message));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"1524", std::to_string(WM_TIMER), "idle 0",
                                                "idle 1", "idle 2", "1531"}));
}

TEST_F(TimerTest, AWaitingGetMessageWakesWhenTheClockReachesATimer)
{
    SetTimer(window_, 4, 500, nullptr);
    std::thread mover([&] {
        // The pause lets the main thread reach its wait first. The step of 499 stops 1 ms short,
        // so that wait must go on until the last step.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        clock_.Advance(499);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        clock_.Advance(1);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    mover.join();
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_EQ(clock_.NowMs(), 500);
}

TEST(RealClockTimer, FiresAfterItsPeriodOfRealTime)
{
    HWND window = platCreateWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    // Read before the timer is set, so the measured span cannot come out shorter than the period.
    // There is no upper limit, as a busy machine may be late.
    const int64_t start = RealClock().NowMs();
    SetTimer(window, 1, 30, nullptr);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, window, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_GE(RealClock().NowMs() - start, 30);
    DestroyWindow(window);
}

} // namespace
