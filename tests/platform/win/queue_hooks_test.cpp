// The hooks a GUI back-end sets on its thread's queue: wakes from posting threads, the
// timers it is told to start and stop, and a timer it makes due.
#include "plat_clock.h"
#include "plat_window_gui.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// Puts a hand-moved clock and recording hooks on the test's own thread. The window is made by its
// member initialiser, before the constructor body sets the hooks, so making it is not counted.
// wakes_ is atomic because posting threads raise it.
class QueueHooks : public ::testing::Test {
protected:
    QueueHooks()
    {
        platSetClock(&clock_);
        PlatQueueHooks hooks{[this] { ++wakes_; },
                             [this](HWND window, UINT_PTR id, UINT period) {
                                 std::lock_guard lock(mutex_);
                                 timers_.emplace_back(window, id, period);
                             }};
        platSetQueueHooks(&hooks);
    }
    ~QueueHooks() override
    {
        // Hooks go first, so that ending the window records nothing more, and the clock is handed
        // back while clock_ still exists.
        platSetQueueHooks(nullptr);
        DestroyWindow(window_);
        platSetClock(nullptr);
    }

    ManualClock clock_;
    std::atomic<int> wakes_{0};
    std::mutex mutex_;
    std::vector<std::tuple<HWND, UINT_PTR, UINT>> timers_;
    HWND window_ = platCreateWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
};

TEST_F(QueueHooks, EveryPostFromAnyThreadAndTheQuitRequestWake)
{
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            PostMessageW(window_, WM_APP, i, 0);
    });
    worker.join();
    // After the join the count is final: 100 posts, then 101 with the quit request and 102 with
    // the clock change.
    EXPECT_EQ(wakes_, 100);
    PostQuitMessage(3);
    EXPECT_EQ(wakes_, 101);
    clock_.Advance(5);
    EXPECT_EQ(wakes_, 102) << "a clock change";
    // The pump delivers the 100 posts but leaves the quit message for the peek below.
    EXPECT_EQ(platPumpMessages(window_), 100);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(QueueHooks, TimersReportStartRestartStopAndTheirWindowsEnd)
{
    SetTimer(window_, 1, 100, nullptr);
    SetTimer(window_, 1, 3, nullptr); // below the shortest period
    SetTimer(window_, 2, 50, nullptr);
    KillTimer(window_, 1);
    EXPECT_FALSE(KillTimer(window_, 1)) << "a stopped timer is reported once";
    DestroyWindow(window_);
    // The period of 3 is raised to 10, and a period of 0 reports a stop. Timer 1 was already
    // stopped, so the window's end reports timer 2 only.
    const std::vector<std::tuple<HWND, UINT_PTR, UINT>> expected{
        {window_, 1, 100}, {window_, 1, 10}, {window_, 2, 50}, {window_, 1, 0}, {window_, 2, 0}};
    EXPECT_EQ(timers_, expected);
}

TEST_F(QueueHooks, AMarkedTimerIsDueButWaitsForThePostedMessages)
{
    SetTimer(window_, 7, 1000, nullptr);
    PostMessageW(window_, WM_APP, 0, 0);
    // The clock never moves here, so the mark alone makes the 1000 ms timer due.
    platMarkTimerDue(window_, 7);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, window_, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP)) << "posted first";
    ASSERT_TRUE(PeekMessageW(&msg, window_, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&msg, window_, 0, 0, PM_REMOVE)) << "once, then its period again";
    platMarkTimerDue(window_, 99); // no such timer: nothing happens
    EXPECT_FALSE(PeekMessageW(&msg, window_, 0, 0, PM_REMOVE));
}

} // namespace
