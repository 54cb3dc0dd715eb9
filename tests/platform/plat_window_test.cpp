/*
 * Checks the message queue behind the window handles: posted messages wait until they are pumped,
 * sent ones reach the handler at once. A recording window keeps what arrives, so order and number
 * can be compared.
 */
#include "plat_window.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The handler captures this object's address, so the object must not be copied or moved. The list
// is declared before the handle and so exists before any message can arrive.
struct RecordingWindow {
    std::vector<Received> received;
    HWND hwnd = platCreateWindow([this](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        received.push_back({m, w, l});
        return static_cast<LRESULT>(m) + 1;
    });
    ~RecordingWindow() { DestroyWindow(hwnd); }
};

TEST(PlatWindow, PostedMessagesArriveInOrderOnlyWhenPumped)
{
    RecordingWindow window;
    EXPECT_TRUE(PostMessageW(window.hwnd, 1524, 0, 0));
    EXPECT_TRUE(PostMessageW(window.hwnd, 1527, 25, 0));
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(platPendingMessageCount(window.hwnd), 2);
    EXPECT_EQ(platPumpMessages(window.hwnd), 2);
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].message, 1524u);
    EXPECT_EQ(window.received[1].wParam, 25u);
    EXPECT_EQ(platPendingMessageCount(window.hwnd), 0);
}

TEST(PlatWindow, SendDeliversAtOnceAndReturnsTheHandlersResult)
{
    RecordingWindow window;
    EXPECT_EQ(SendMessageW(window.hwnd, 41, 0, 0), 42);
    EXPECT_EQ(window.received.size(), 1u);
}

TEST(PlatWindow, UnknownOrDestroyedHandlesAreRefused)
{
    HWND stale;
    {
        RecordingWindow window;
        stale = window.hwnd;
        // Left unpumped on purpose: the window is destroyed with a message still waiting.
        PostMessageW(stale, 7, 0, 0);
    }
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_FALSE(PostMessageW(stale, 1, 0, 0));
    EXPECT_EQ(SendMessageW(stale, 1, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(nullptr, 1, 0, 0));
    EXPECT_EQ(platCreateWindow(nullptr), nullptr);
}

TEST(PlatWindow, PostingFromOtherThreadsLosesNothing)
{
    RecordingWindow window;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                PostMessageW(window.hwnd, 1525, 0, 0);
        });
    for (auto& thread : threads)
        thread.join();
    // Pumping starts after all threads have joined, so 4 * 500 messages are already queued. A null
    // handle pumps for every window, hence the lower limit here and the exact count on the window
    // itself.
    EXPECT_EQ(platPumpMessages(nullptr) >= 2000, true);
    EXPECT_EQ(window.received.size(), 2000u);
}

} // namespace
