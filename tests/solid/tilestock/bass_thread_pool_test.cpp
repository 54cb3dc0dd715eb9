// Worker pool: hand-off and priorities, serial ticket order, stop draining, failure handling,
// and a stress run (scaled up by TX_POOL_STRESS_SCALE for the ThreadSanitizer run).
#include "tilestock/bass_thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Order in which tasks ran, shared by the tasks of one test.
class RunLog {
public:
    void Add(int v)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        order_.push_back(v);
    }
    // Returns a copy made under the lock, so a test can compare it while workers may still be
    // appending.
    std::vector<int> Order()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return order_;
    }

private:
    std::mutex mutex_;
    std::vector<int> order_;
};

// Occupies one worker until Open() so that later pushes have to queue.
class Gate {
public:
    // The task holds a pointer to this gate, so the gate must outlive the run. It signals entry
    // first and then blocks its worker until Open().
    BassTask Blocker()
    {
        return [this](int32_t) {
            entered_.release();
            open_.acquire();
        };
    }
    // Returns once a worker is inside the blocker. Without this step, tasks pushed next could
    // start before the blocker and would not queue behind it.
    void WaitEntered() { entered_.acquire(); }
    void Open() { open_.release(); }

private:
    // Both semaphores start empty and keep a release that comes early, so it does not matter
    // whether the worker or the test arrives first.
    std::binary_semaphore entered_{0};
    std::binary_semaphore open_{0};
};

class PoolTest : public ::testing::Test {
protected:
    // Runs after the test body has returned and its locals are gone, so tests whose tasks capture
    // locals drain or stop the pool themselves. Stopping here leaves the shared instance without
    // workers for the next test.
    void TearDown() override { slBassThreadPoolTerm(); }
    BassThreadPool& pool = BassThreadPool::Instance();
};

TEST_F(PoolTest, InitStartsRequestedWorkersAndAtLeastOne)
{
    struct Case {
        int32_t requested;
        uint32_t expected;
    };
    // Requests of 0 and -4 must both come out as one worker.
    for (Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-4, 1}}) {
        slBassThreadPoolInit(c.requested);
        EXPECT_EQ(slBassThreadPoolGetSize(), c.expected) << c.requested;
        slBassThreadPoolWait(); // every worker registered as idle
        slBassThreadPoolTerm();
        EXPECT_EQ(slBassThreadPoolGetSize(), 0u);
    }
    slBassThreadPoolTerm(); // stopping an empty pool returns at once
}

// A reset restarts the same number of workers, which take tasks again.
TEST_F(PoolTest, ResetKeepsTheSizeAndRunsTasksAfterwards)
{
    slBassThreadPoolInit(2);
    slBassThreadPoolReset();
    EXPECT_EQ(slBassThreadPoolGetSize(), 2u);
    std::atomic<int> ran{0};
    for (int i = 0; i < 5; ++i)
        slBassThreadPoolPush(BassTask([&ran](int32_t) { ++ran; }));
    slBassThreadPoolWait();
    EXPECT_EQ(ran.load(), 5);
}

TEST_F(PoolTest, QueuedTasksStartByPriorityThenPushOrder)
{
    slBassThreadPoolInit(1);
    Gate gate;
    RunLog log;
    pool.Push(0, gate.Blocker());
    gate.WaitEntered();
    // The single worker is held by the gate, so all four tasks are queued before one can start.
    // Smaller numbers run first: pushes 2, 0, 1, 0 come out as 0, 0, 1, 2.
    for (int priority : {2, 0, 1, 0})
        pool.Push(priority, [&log, priority](int32_t) { log.Add(priority); });
    gate.Open();
    slBassThreadPoolWait();
    EXPECT_EQ(log.Order(), (std::vector<int>{0, 0, 1, 2}));
}

// With every worker idle a batch wakes them all, more than a handful at once on a large
// pool: a worker handed a task and never woken would hang the wait.
TEST_F(PoolTest, BatchRunsEveryTaskOnce)
{
    for (int workers : {3, 24}) {
        slBassThreadPoolInit(workers);
        // Waits until the new workers are idle, so that the batch has to wake them rather than
        // find them still starting.
        slBassThreadPoolWait();
        std::atomic<int> sum{0};
        std::vector<BassTask> batch;
        // Each task adds its own number, so the total is 100 * 101 / 2 = 5050, and one lost or
        // repeated task would change it.
        for (int i = 1; i <= 100; ++i)
            batch.push_back([&sum, i](int32_t) { sum += i; });
        pool.PushBatch(std::move(batch), 1);
        // An empty batch must be accepted and must not leave the following wait hanging.
        pool.PushBatch({}, 0);
        slBassThreadPoolWait();
        EXPECT_EQ(sum.load(), 5050) << workers;
        slBassThreadPoolTerm();
    }
}

TEST_F(PoolTest, MostRecentlyIdleWorkerTakesTheNextTask)
{
    slBassThreadPoolInit(2);
    for (int round = 0; round < 5; ++round) {
        std::atomic<int32_t> first{-1}, second{-1};
        slBassThreadPoolPush([&](int32_t w) { first = w; });
        // The worker has to be idle again before the second push, otherwise the other worker could
        // rightly take it.
        slBassThreadPoolWait();
        slBassThreadPoolPush([&](int32_t w) { second = w; });
        slBassThreadPoolWait();
        EXPECT_EQ(first.load(), second.load());
    }
}

TEST_F(PoolTest, WorkerIndexIsWithinThePool)
{
    slBassThreadPoolInit(4);
    std::atomic<int> bad{0};
    for (int i = 0; i < 1000; ++i)
        slBassThreadPoolPush([&](int32_t w) { bad += (w < 0 || w >= 4); });
    slBassThreadPoolWait();
    EXPECT_EQ(bad.load(), 0);
}

TEST_F(PoolTest, SerialTasksWaitForEarlierTickets)
{
    slBassThreadPoolInit(2);
    RunLog log;
    BassTicket t0 = slBassThreadPoolPushSerialTarget();
    BassTicket t1 = slBassThreadPoolPushSerialTarget();
    BassTicket t2 = slBassThreadPoolPushSerialTarget();
    // The steps below rely on these exact numbers, so a mismatch ends the test here.
    ASSERT_EQ((std::vector<BassTicket>{t0, t1, t2}), (std::vector<BassTicket>{0, 1, 2}));
    // Pushed in reverse: tickets 2 and 1 are parked because ticket 0 is still open, and only the
    // task of t0 can run.
    slBassThreadPoolPushSerial(t2, [&](int32_t) { log.Add(2); });
    slBassThreadPoolPushSerial(t1, [&](int32_t) { log.Add(1); });
    slBassThreadPoolPushSerial(t0, [&](int32_t) { log.Add(0); });
    // The wait returns although two tasks are still parked, so it covers only work that has been
    // released.
    slBassThreadPoolWait();
    EXPECT_EQ(log.Order(), (std::vector<int>{0}));
    // Closing ticket 0 makes ticket 1 current and releases its task. A task pushed with an
    // explicit ticket does not close it by itself.
    slBassThreadPoolAdvanceSerial();
    slBassThreadPoolWait();
    EXPECT_EQ(log.Order(), (std::vector<int>{0, 1}));
    slBassThreadPoolAdvanceSerial();
    slBassThreadPoolWait();
    EXPECT_EQ(log.Order(), (std::vector<int>{0, 1, 2}));
    slBassThreadPoolAdvanceSerial();
}

TEST_F(PoolTest, TasksOfOneLaterTicketAreReleasedNewestFirst)
{
    slBassThreadPoolInit(1);
    RunLog log;
    slBassThreadPoolPushSerialTarget();
    BassTicket later = slBassThreadPoolPushSerialTarget();
    // All three tasks park under ticket 1 while ticket 0 is open. One advance releases them
    // together, and the single worker makes their order visible: 2, 1, 0.
    for (int i = 0; i < 3; ++i)
        slBassThreadPoolPushSerial(later, [&log, i](int32_t) { log.Add(i); });
    slBassThreadPoolAdvanceSerial();
    slBassThreadPoolWait();
    EXPECT_EQ(log.Order(), (std::vector<int>{2, 1, 0}));
    slBassThreadPoolAdvanceSerial();
}

// Two workers leave sixteen tickets open; a taker held up by them goes on only once a
// quarter have closed, so that it wakes once for several moves.
TEST_F(PoolTest, TicketTakingBlocksAtEightPerWorkerAndResumesAQuarterLater)
{
    slBassThreadPoolInit(2);
    for (int k = 0; k < 16; ++k)
        slBassThreadPoolPushSerialTarget();
    // Taken on another thread because this call blocks: two workers times eight gives sixteen, and
    // all of those are open.
    auto next = std::async(std::launch::async, [] { return slBassThreadPoolPushSerialTarget(); });
    // The taker must still be blocked with 0, 1, 2 and 3 tickets closed. The fourth close reaches
    // a quarter of sixteen and lets it go on.
    for (int closed = 0; closed < 4; ++closed) {
        EXPECT_EQ(next.wait_for(100ms), std::future_status::timeout) << closed << " closed";
        slBassThreadPoolAdvanceSerial();
    }
    EXPECT_EQ(next.get(), 16u);
    // Seventeen tickets were taken and four closed, which leaves thirteen to close.
    for (int k = 0; k < 13; ++k)
        slBassThreadPoolAdvanceSerial();
}

TEST_F(PoolTest, SelfClosingSerialTasksRunOneAtATimeInPushOrder)
{
    slBassThreadPoolInit(4);
    RunLog log;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    for (int i = 0; i < 200; ++i) {
        // This form takes no ticket from the caller: the push takes one and it is closed when the
        // task ends, so no advance is needed here.
        slBassThreadPoolPushSerial([&, i](int32_t) {
            // fetch_add returns the earlier value, so anything but zero means another serial task
            // was inside at the same time.
            overlaps += (running.fetch_add(1) != 0);
            log.Add(i);
            running.fetch_sub(1);
        });
    }
    slBassThreadPoolWait();
    std::vector<int> expected(200);
    for (int i = 0; i < 200; ++i)
        expected[i] = i;
    EXPECT_EQ(log.Order(), expected);
    EXPECT_EQ(overlaps.load(), 0);
}

TEST_F(PoolTest, JobsReturningStatusRunInBothForms)
{
    slBassThreadPoolInit(2);
    std::atomic<int> runs{0};
    slBassThreadPoolPush(BassJob([&]() -> long { ++runs; return -1; }));
    slBassThreadPoolPushSerial([&]() -> long { ++runs; return 0; });
    slBassThreadPoolWait();
    EXPECT_EQ(runs.load(), 2);
}

TEST_F(PoolTest, TicketNumberingRestartsOnlyWhenNoTicketIsOpen)
{
    slBassThreadPoolInit(2);
    slBassThreadPoolPushSerialTarget();
    slBassThreadPoolPushSerialTarget();
    // Going idle is not enough to restart the numbering: tickets 0 and 1 are still open, so the
    // next one must be 2.
    slBassThreadPoolWait();
    EXPECT_EQ(slBassThreadPoolPushSerialTarget(), 2u) << "numbers of open tickets must not be reused";
    for (int i = 0; i < 3; ++i)
        slBassThreadPoolAdvanceSerial();
    slBassThreadPoolWait();
    EXPECT_EQ(slBassThreadPoolPushSerialTarget(), 0u);
    slBassThreadPoolAdvanceSerial();
}

TEST_F(PoolTest, WaitReleasesEveryWaiter)
{
    slBassThreadPoolInit(1);
    Gate gate;
    slBassThreadPoolPush(gate.Blocker());
    gate.WaitEntered();
    auto a = std::async(std::launch::async, [] { slBassThreadPoolWait(); });
    auto b = std::async(std::launch::async, [] { slBassThreadPoolWait(); });
    // Gives both threads time to block in the wait before the gate opens, so that one wake-up has
    // to reach two waiters.
    std::this_thread::sleep_for(20ms);
    gate.Open();
    EXPECT_EQ(a.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(b.wait_for(5s), std::future_status::ready);
}

TEST_F(PoolTest, TermRunsQueuedAndPendingSerialWork)
{
    slBassThreadPoolInit(1);
    Gate gate;
    RunLog log;
    slBassThreadPoolPush(gate.Blocker());
    gate.WaitEntered();
    for (int i = 0; i < 3; ++i)
        slBassThreadPoolPush([&log, i](int32_t) { log.Add(i); });
    slBassThreadPoolPushSerialTarget(); // a ticket whose holder never closes it
    // Takes ticket 1 and parks behind the open ticket 0, so only the stop itself can release it.
    slBassThreadPoolPushSerial([&](int32_t) { log.Add(10); });
    // Must come before the stop, which runs queued work to its end and would otherwise wait for
    // the blocked worker.
    gate.Open();
    slBassThreadPoolTerm();
    EXPECT_EQ(log.Order(), (std::vector<int>{0, 1, 2, 10}));
    EXPECT_EQ(slBassThreadPoolGetSize(), 0u);
}

TEST_F(PoolTest, TermReleasesBlockedTicketTakers)
{
    slBassThreadPoolInit(1);
    for (int k = 0; k < 8; ++k)
        slBassThreadPoolPushSerialTarget();
    auto taker = std::async(std::launch::async, [] { return slBassThreadPoolPushSerialTarget(); });
    // The timeout shows that the ninth ticket is really blocked, one worker allowing eight, before
    // the stop has to release it.
    EXPECT_EQ(taker.wait_for(50ms), std::future_status::timeout);
    slBassThreadPoolTerm();
    EXPECT_EQ(taker.wait_for(5s), std::future_status::ready);
}

TEST_F(PoolTest, WorkPushedWithoutWorkersRunsOnTheCaller)
{
    // No pool is started here. The pushes run their tasks before returning, with worker index 0,
    // so the count can be read without a wait.
    std::atomic<int> runs{0};
    slBassThreadPoolPush([&](int32_t w) { runs += (w == 0); });
    slBassThreadPoolPushSerial([&](int32_t) { ++runs; });
    slBassThreadPoolAdvanceSerial(); // closing with no open ticket does nothing
    EXPECT_EQ(runs.load(), 2);
}

TEST_F(PoolTest, EscapingExceptionIsCaughtAndCounted)
{
    slBassThreadPoolInit(2);
    // The counter belongs to the shared pool and may hold failures from earlier tests, so only the
    // difference is checked.
    uint64_t before = pool.FailedTaskCount();
    RunLog log;
    slBassThreadPoolPush([](int32_t) { throw std::runtime_error("broken task"); });
    // Throws a plain int, so catching only std::exception would not be enough.
    slBassThreadPoolPushSerial([](int32_t) { throw 7; });
    slBassThreadPoolPushSerial([&](int32_t) { log.Add(1); }); // its predecessor still closed its ticket
    slBassThreadPoolWait();
    EXPECT_EQ(pool.FailedTaskCount() - before, 2u);
    EXPECT_EQ(log.Order(), (std::vector<int>{1}));
    EXPECT_EQ(slBassThreadPoolGetSize(), 2u);
}

int StressScale()
{
    // Unset gives 1. Text that is not a number makes atoi return 0, which is raised to 1 as well.
    const char* s = std::getenv("TX_POOL_STRESS_SCALE");
    return s ? std::max(1, std::atoi(s)) : 1;
}

// Holds shorter than a waiter's spin are taken by retrying, longer ones by sleeping: either
// way no two threads may be inside at once and no increment may be lost.
TEST(BriefMutexTest, ExcludesOtherThreadsWhetherWaitersSpinOrSleep)
{
    for (const auto hold : {0us, 50us}) {
        SCOPED_TRACE(hold.count());
        // A static setting shared by all mutexes of this type, so it is switched off again after
        // the loop.
        BassBriefMutex::SetWaitersSpin(true);
        BassBriefMutex mutex;
        long count = 0;      // guarded by mutex, deliberately not atomic
        std::atomic<int> inside{0};
        std::atomic<bool> overlapped{false};
        // Long holds add up because they cannot overlap: 6 * 200 * 50us is already 60 ms. Holds
        // without a sleep can afford 120000 rounds in total.
        const int threads = 6, rounds = hold.count() ? 200 : 20000;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                for (int k = 0; k < rounds; ++k) {
                    std::lock_guard<BassBriefMutex> lock(mutex);
                    if (inside.fetch_add(1) != 0)
                        overlapped = true;
                    ++count;
                    if (hold.count())
                        std::this_thread::sleep_for(hold);
                    inside.fetch_sub(1);
                }
            });
        for (auto& w : workers)
            w.join();
        EXPECT_FALSE(overlapped.load());
        EXPECT_EQ(count, static_cast<long>(threads) * rounds);
    }
    BassBriefMutex::SetWaitersSpin(false);
}

TEST_F(PoolTest, StressOfTinyTasksAndSerialTickets)
{
    const int tasks = 100000 * StressScale();
    const int serials = 10000 * StressScale();
    // hardware_concurrency may return 0. Raising it to 2 before subtracting keeps at least one
    // worker, and on larger machines leaves one thread free for the pushing side.
    slBassThreadPoolInit(std::max(2u, std::thread::hardware_concurrency()) - 1);
    std::atomic<long> done{0};
    long serial_sum = 0; // touched only by serial tasks, which never overlap
    long expected_next = 0;
    bool in_order = true;
    // This is the only thread that pushes serial tasks, so ticket order equals the order of i
    // while the main thread floods the pool with ordinary tasks.
    std::thread producer([&] {
        for (int i = 0; i < serials; ++i) {
            slBassThreadPoolPushSerial([&, i](int32_t) {
                // Once false it stays false, so a single task out of turn is still seen at the
                // end.
                in_order = in_order && expected_next == i;
                expected_next = i + 1;
                serial_sum += i;
            });
        }
    });
    for (int i = 0; i < tasks; ++i)
        slBassThreadPoolPush([&](int32_t) { done.fetch_add(1, std::memory_order_relaxed); });
    // The producer must finish first, since the wait could otherwise return between two of its
    // pushes.
    producer.join();
    slBassThreadPoolWait();
    EXPECT_EQ(done.load(), tasks);
    EXPECT_TRUE(in_order);
    // The sum of 0 to serials - 1, which is 49995000 for 10000 tasks. The cast comes before the
    // product because a larger scale could overflow int.
    EXPECT_EQ(serial_sum, static_cast<long>(serials) * (serials - 1) / 2);
}

} // namespace
