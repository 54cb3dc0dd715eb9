#include "core/engine_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(EngineLock, IsRecursiveForItsOwner)
{
    for (int i = 0; i < 3; ++i)
        CEngineLock::Lock();
    CEngineLock::Unlock(false);
    CEngineLock::Unlock(false);
    EXPECT_TRUE(CEngineLock::IsHeldByCaller());
    auto other = std::async(std::launch::async, [] {
        CEngineLock::Lock();
        CEngineLock::Unlock(false);
    });
    EXPECT_EQ(other.wait_for(50ms), std::future_status::timeout);
    CEngineLock::Unlock(false);
    EXPECT_FALSE(CEngineLock::IsHeldByCaller());
    EXPECT_EQ(other.wait_for(5s), std::future_status::ready);
}

TEST(EngineLock, ReleasingAFreeLockOrHandingOverToNobodyReturnsAtOnce)
{
    CEngineLock::Unlock(false); // free: nothing happens
    CEngineLock::Lock();
    const auto start = std::chrono::steady_clock::now();
    CEngineLock::Unlock(true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_FALSE(CEngineLock::IsHeldByCaller());
}

TEST(EngineLockDeathTest, UnlockByANonOwnerAborts)
{
    EXPECT_DEATH(
        {
            CEngineLock::Lock();
            std::thread([] { CEngineLock::Unlock(false); }).join();
        },
        "does not hold the lock");
}

// A loop that takes the lock per step and hands it over between steps must let a thread
// that waits for the lock in between, and must not start its next step before that
// thread has released the lock again.
TEST(EngineLock, HandOverLetsAWaiterRunBetweenTwoSteps)
{
    std::atomic<bool> waiterHolds{false};
    std::atomic<bool> overlap{false};
    std::atomic<bool> waiterDone{false};
    std::atomic<int> steps{0};
    std::thread loop([&] {
        while (!waiterDone && steps < 100000) {
            CEngineLock::Lock();
            if (waiterHolds)
                overlap = true;
            ++steps;
            std::this_thread::sleep_for(100us);
            CEngineLock::Unlock(true);
        }
    });
    while (steps < 10)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    CEngineLock::Lock();
    waiterHolds = true;
    const int stepsWhileHeld = steps;
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(steps, stepsWhileHeld);
    waiterHolds = false;
    CEngineLock::Unlock(false);
    waiterDone = true;
    loop.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_FALSE(overlap);
}

// A thread that releases and asks again at once queues behind the thread already waiting,
// whatever the scheduler does: without this a GUI redrawing in a loop starves the run.
TEST(EngineLock, ARelockingThreadQueuesBehindAWaiter)
{
    std::vector<char> order;
    CEngineLock::Lock();
    std::thread waiter([&] {
        CEngineLock::Lock();
        order.push_back('w');
        CEngineLock::Unlock(false);
    });
    while (CEngineLock::WaitingThreads() < 1)
        std::this_thread::yield();
    CEngineLock::Unlock(false);
    CEngineLock::Lock();
    order.push_back('m');
    CEngineLock::Unlock(false);
    waiter.join();
    EXPECT_EQ(order, (std::vector<char>{'w', 'm'}));
    EXPECT_EQ(CEngineLock::WaitingThreads(), 0);
}

// An owner deep inside nested stretches hands the lock to a waiting thread and goes on at
// the same depth: after the hand-over it still takes as many releases as before to let
// another thread in.
TEST(EngineLock, HandingOverWithinLetsTheWaiterInAndKeepsTheOwnersDepth)
{
    EXPECT_FALSE(CEngineLock::HandOverWithin()) << "not held";
    CEngineLock::Lock();
    CEngineLock::Lock();
    EXPECT_FALSE(CEngineLock::HandOverWithin()) << "nobody waits";
    std::atomic<bool> waiterRan{false};
    auto waiter = std::async(std::launch::async, [&] {
        CEngineLock::Lock();
        waiterRan = true;
        CEngineLock::Unlock(false);
    });
    while (CEngineLock::WaitingThreads() < 1)
        std::this_thread::yield();
    EXPECT_TRUE(CEngineLock::HandOverWithin());
    EXPECT_TRUE(waiterRan) << "the waiter had the lock before the owner went on";
    EXPECT_TRUE(CEngineLock::IsHeldByCaller());
    waiter.wait();

    auto late = std::async(std::launch::async, [] {
        CEngineLock::Lock();
        CEngineLock::Unlock(false);
    });
    CEngineLock::Unlock(false);
    EXPECT_EQ(late.wait_for(50ms), std::future_status::timeout) << "one level is still held";
    CEngineLock::Unlock(false);
    EXPECT_EQ(late.wait_for(5s), std::future_status::ready);
}

// What the owner waits for without the lock may itself be held up by a thread that needs
// the lock: the owner's levels are all released meanwhile and come back afterwards.
TEST(EngineLock, ReleaseWhileFreesEveryLevelForTheWait)
{
    CEngineLock::Lock();
    CEngineLock::Lock();
    bool otherTookIt = false;
    CEngineLock::ReleaseWhile([&] {
        EXPECT_FALSE(CEngineLock::IsHeldByCaller());
        std::async(std::launch::async, [&] {
            CEngineLock::Lock();
            otherTookIt = true;
            CEngineLock::Unlock(false);
        }).wait();
    });
    EXPECT_TRUE(otherTookIt);
    EXPECT_TRUE(CEngineLock::IsHeldByCaller());
    CEngineLock::Unlock(false);
    EXPECT_TRUE(CEngineLock::IsHeldByCaller());
    CEngineLock::Unlock(false);
    EXPECT_FALSE(CEngineLock::IsHeldByCaller());

    bool waited = false;
    CEngineLock::ReleaseWhile([&] { waited = true; }); // not held: the wait alone
    EXPECT_TRUE(waited);
    EXPECT_FALSE(CEngineLock::IsHeldByCaller());
}

} // namespace
