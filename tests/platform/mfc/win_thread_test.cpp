/*
 * Starts workers through AfxBeginThread and checks the live count and what joining reports. Short
 * workers are left to end first; a blocked one is still running when the join begins.
 */
#include "win_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

UINT addOne(void* param)
{
    static_cast<std::atomic<int>*>(param)->fetch_add(1);
    return 7;
}

UINT waitForRelease(void* param)
{
    auto* release = static_cast<std::atomic<bool>*>(param);
    while (!release->load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

TEST(WinThread, WorkersAreCountedWhileTheyRunAndJoinedAtExit)
{
    std::atomic<int> runs{0};
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(AfxBeginThread(addOne, &runs), nullptr);
    // Waiting for zero first makes the join below find no running worker, hence its result of 0.
    while (AfxLiveThreadCount() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(AfxJoinAllThreads(), 0); // ended workers are joined quietly
    EXPECT_EQ(runs.load(), 20);
    EXPECT_EQ(AfxLiveThreadCount(), 0);

    std::atomic<bool> release{false};
    ASSERT_NE(AfxBeginThread(waitForRelease, &release), nullptr);
    EXPECT_EQ(AfxLiveThreadCount(), 1);
    // The join blocks this thread, so the flag must be set from another one. The delay gives the
    // join time to find the worker still running.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.store(true);
    });
    EXPECT_EQ(AfxJoinAllThreads(), 1); // still running at exit: reported, then waited for
    releaser.join();
    EXPECT_EQ(AfxLiveThreadCount(), 0);
    EXPECT_EQ(AfxBeginThread(nullptr, nullptr), nullptr);
}

} // namespace
