/*
 * Checks a window's message queue: posts wait on the queue of the thread that made the window
 * until that thread takes them, while a send calls the handler directly. RecordingWindow notes
 * what reaches its handler and drain shows what was left untaken, so a test can tell delivered,
 * waiting and dropped messages apart. The tests cover order and filters, the end of a window, the
 * quit request, and waking a waiting thread from another.
 */
#include "plat_window.h"

#include "plat_clock.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

// A window whose handler records what reaches it, on the thread that made it.
struct RecordingWindow {
    // Declared before hwnd so that it exists before the handler can run. The handler captures
    // this, so the object must stay where it was made.
    std::vector<MSG> received;
    HWND hwnd = platCreateWindow([this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        received.push_back({h, m, w, l, 0, {0, 0}});
        // The message number plus one lets a caller see that the result came from this handler and
        // belongs to this message.
        return static_cast<LRESULT>(m) + 1;
    });
    // The vector is still alive here, so the handler can record WM_DESTROY.
    ~RecordingWindow() { DestroyWindow(hwnd); }
};

// Takes every message left on the calling thread's queue.
std::vector<MSG> drain(HWND window)
{
    // A null window takes the messages of all the thread's windows, and quit too. They are taken
    // without being dispatched, so no handler sees them.
    std::vector<MSG> left;
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE))
        left.push_back(msg);
    return left;
}

TEST(WindowQueue, EverySendersOrderSurvivesFourConcurrentSenders)
{
    constexpr int kSenders = 4;
    constexpr int kPosts = 10000;
    RecordingWindow window;
    std::vector<std::thread> senders;
    // s is captured by value because the loop changes it while the threads run.
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([&, s] {
            for (int i = 0; i < kPosts; ++i)
                ASSERT_TRUE(PostMessageW(window.hwnd, WM_USER + 1, static_cast<WPARAM>(s), i));
        });
    // The next number expected from each sender. Senders may interleave freely, but each one's own
    // numbers must come as 0, 1, 2 and so on.
    std::vector<LPARAM> nextOf(kSenders, 0);
    MSG msg;
    // Runs while the senders still post. The count of 40000 ends the loop, so a lost message would
    // leave GetMessageW waiting.
    for (int n = 0; n < kSenders * kPosts; ++n) {
        ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
        ASSERT_EQ(msg.hwnd, window.hwnd);
        ASSERT_LT(msg.wParam, static_cast<WPARAM>(kSenders));
        ASSERT_EQ(msg.lParam, nextOf[msg.wParam]++) << "sender " << msg.wParam;
    }
    for (auto& sender : senders)
        sender.join();
    EXPECT_TRUE(drain(nullptr).empty());
}

TEST(WindowQueue, PeekTakesOnlyTheWindowsMessagesInTheRange)
{
    RecordingWindow frame;
    RecordingWindow other;
    const struct {
        HWND window;
        UINT message;
        WPARAM value;
    } posts[] = {{frame.hwnd, 1524, 1}, {frame.hwnd, 1527, 10}, {other.hwnd, 1527, 99},
                 {frame.hwnd, 1525, 2}, {frame.hwnd, 1527, 20}, {frame.hwnd, 1533, 3}};
    for (const auto& post : posts)
        PostMessageW(post.window, post.message, post.value, 0);

    MSG msg;
    // PM_NOREMOVE only looks, so the loop below must find the value 10 again.
    ASSERT_TRUE(PeekMessageW(&msg, frame.hwnd, 1527, 1527, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 10u);
    std::vector<WPARAM> taken;
    while (PeekMessageW(&msg, frame.hwnd, 1527, 1527, PM_REMOVE))
        taken.push_back(msg.wParam);
    EXPECT_EQ(taken, (std::vector<WPARAM>{10, 20}));

    std::vector<WPARAM> left;
    for (const MSG& m : drain(nullptr))
        left.push_back(m.wParam);
    // What is left keeps its posting order, including the other window's 1527 with the value 99.
    EXPECT_EQ(left, (std::vector<WPARAM>{1, 99, 2, 3}));
}

TEST(WindowQueue, DeadHandlesAreRefusedAndNeverReused)
{
    std::set<HWND> seen;
    HWND dead;
    std::vector<MSG> lastWords;
    {
        RecordingWindow window;
        dead = window.hwnd;
        PostMessageW(dead, 1527, 0, 0);
        SetTimer(dead, 1, 100, nullptr);
        ASSERT_TRUE(DestroyWindow(dead));
        // Copied out while the window object exists. Its destructor calls DestroyWindow again on
        // the dead handle, which is refused.
        lastWords = window.received;
    }
    ASSERT_EQ(lastWords.size(), 1u);
    EXPECT_EQ(lastWords[0].message, WM_DESTROY);
    EXPECT_FALSE(PostMessageW(dead, 1527, 0, 0));
    EXPECT_FALSE(DestroyWindow(dead));
    EXPECT_EQ(SetTimer(dead, 1, 100, nullptr), 0u);
    EXPECT_TRUE(drain(nullptr).empty()) << "the dead window's post and timer went with it";
    // Each window ends with its pass, so a handle given out again would show up as a duplicate in
    // the set.
    for (int i = 0; i < 100; ++i) {
        RecordingWindow window;
        EXPECT_NE(window.hwnd, dead);
        EXPECT_TRUE(seen.insert(window.hwnd).second);
    }
}

TEST(WindowQueue, SendCallsAtOnceAndDispatchHandsOnTakenMessages)
{
    RecordingWindow window;
    EXPECT_EQ(SendMessageW(window.hwnd, WM_COMMAND, 7, 0), static_cast<LRESULT>(WM_COMMAND) + 1);
    ASSERT_EQ(window.received.size(), 1u);
    PostMessageW(window.hwnd, WM_CLOSE, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, window.hwnd, 0, 0));
    EXPECT_EQ(window.received.size(), 1u) << "a posted message waits for its dispatch";
    EXPECT_EQ(DispatchMessageW(&msg), static_cast<LRESULT>(WM_CLOSE) + 1);
    EXPECT_EQ(window.received.back().message, WM_CLOSE);
}

TEST(WindowQueue, QuitComesAfterEarlierPostsWhateverTheFilter)
{
    RecordingWindow window;
    PostMessageW(window.hwnd, 1530, 0, 0);
    PostQuitMessage(4);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, 1530u);
    // WM_QUIT lies outside the range 1524 to 1533 and is returned all the same. The exit code 4
    // arrives in wParam.
    EXPECT_FALSE(GetMessageW(&msg, window.hwnd, 1524, 1533));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "quit is taken once";
    PostMessageW(window.hwnd, 1530, 0, 0);
    // A null message pointer gives -1, not the 0 that stands for quit.
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
    EXPECT_FALSE(PeekMessageW(nullptr, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "nothing was taken";
}

TEST(WindowQueue, AWaitingGetMessageWakesForAPostFromAnotherThread)
{
    RecordingWindow window;
    std::thread poster([&] {
        // Gives the main thread time to be waiting already when the post arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessageW(window.hwnd, 1526, 5, 0);
    });
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    poster.join();
    EXPECT_EQ(msg.message, 1526u);
}

TEST(WindowQueue, PumpDeliversOnlyPostsAndLeavesQuitAndTimers)
{
    ManualClock clock;
    platSetClock(&clock);
    RecordingWindow window;
    SetTimer(window.hwnd, 3, 100, nullptr);
    clock.Advance(100);
    PostMessageW(window.hwnd, 1524, 0, 0);
    PostQuitMessage(0);
    // Only the post counts, although the timer is due and quit is pending. The drain then gets
    // quit ahead of the timer.
    EXPECT_EQ(platPumpMessages(nullptr), 1);
    std::vector<UINT> left;
    for (const MSG& m : drain(nullptr))
        left.push_back(m.message);
    EXPECT_EQ(left, (std::vector<UINT>{WM_QUIT, WM_TIMER}));
    // The clock is a local variable, so the real one must be back before the test ends.
    platSetClock(nullptr);
}

} // namespace
