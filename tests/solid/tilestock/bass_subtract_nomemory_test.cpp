// Tile stock subtraction when memory runs out: one allocation made anywhere while moves are
// in flight (the caller's thread or any worker) fails, for each allocation in turn. Every
// wait must come back, the failure must reach the caller unless the stock came out exactly
// as without it, and the stock and pool must go on cutting afterwards.
//
// The failure is injected by this program's own operator new, so the file is built as a
// test program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <iterator>
#include <mutex>
#include <new>
#include <thread>

#include "solid/tilestock/subtract_test_util.h"
#include "support/sanitizer_build.h"
#include "tilestock/bass_subtract.h"

#if !defined(TX_ADDRESS_SANITIZED)

namespace {

// The allocation that fails: counted from the arming, 0 when none is to fail.
std::atomic<long> allocationsLeft{0};
std::atomic<bool> failureMade{false};
// Where it failed, for the message of a hang.
struct {
    void* frames[40];
    int depth = 0;
} failedAt;

void* Allocate(std::size_t size)
{
    if (allocationsLeft.load(std::memory_order_relaxed) > 0 && allocationsLeft.fetch_sub(1) == 1) {
        failureMade = true;
        failedAt.depth = backtrace(failedAt.frames, std::size(failedAt.frames));
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Ends the program when a wait has not come back in time: a hang is a failure that says
// which allocation caused it, not a test run that never ends.
class Watchdog {
public:
    explicit Watchdog(long allocation) : watcher_([this, allocation] { Watch(allocation); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        signal_.notify_all();
        watcher_.join();
    }

private:
    void Watch(long allocation)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (signal_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; }))
            return;
        std::fprintf(stderr, "the moves never finished after allocation %ld failed, here:\n", allocation);
        backtrace_symbols_fd(failedAt.frames, failedAt.depth, 2);
        std::_Exit(1);
    }

    std::mutex mutex_;
    std::condition_variable signal_;
    bool done_ = false;
    std::thread watcher_;
};

constexpr double kStockSide = 40;

BassPtr NewStock()
{
    BassPtr stock = MakeBlockStock(kStockSide, kStockSide, 20, 1, 10);
    slBassSubtractInit(stock.get());
    return stock;
}

// Moves across the whole stock, so that they reach several lanes and hand fixes between
// them, each overlapping the one before.
std::vector<FacetsPtr> Tools()
{
    std::vector<FacetsPtr> tools;
    for (int k = 0; k < 8; ++k) {
        const double y = 3 + 4.5 * k, z = 6 + (k % 3);
        tools.push_back(SweptTool(k % 2 == 0, 1.5, {-2, y, z}, {kStockSide + 2, y + 2, z}));
    }
    return tools;
}

// The moves pushed and waited for with the `allocation`-th allocation from now failing;
// true when the caller was told of a failure.
bool CutWithOneFailure(SLbass* stock, const std::vector<const tagfacets*>& tools, long allocation)
{
    BassSubtractResult* result = slBassSubtractCreateResult();
    bool told = false;
    {
        failureMade = false;
        allocationsLeft = allocation;
        try {
            for (const tagfacets* t : tools)
                slBassSubtractPush(stock, t, nullptr, result);
        } catch (const std::bad_alloc&) {
            told = true;
        }
        long code = 0;
        for (;;) {
            try {
                code = slBassSubtractGetResult(*result);
                break;
            } catch (const std::bad_alloc&) {
                told = true; // the wait itself could not be queued: wait again
            }
        }
        allocationsLeft = 0;
        slBassThreadPoolWait();
        told = told || code == kSlErrNoMemory || slBassThreadPoolTakeFailure() == kSlErrNoMemory;
    }
    slBassSubtractDestroyResult(result);
    return told;
}

TEST(BassSubtractNoMemory, AFailedAllocationIsReportedOrCostsNothingAndNeverHangs)
{
    const std::vector<FacetsPtr> all = Tools();
    failedAt.depth = backtrace(failedAt.frames, 1); // loads what backtrace needs before any failure
    FacetsPtr after = ToolAt(false, 2, 20, 20, 3);
    // Without room for tool bars in flight every move waits for the one before to shade:
    // a few moves make as many allocations as all of them otherwise.
    const struct {
        int workers;
        bool roomToShade;
        size_t moves;
    } cases[] = {{1, true, all.size()}, {4, true, all.size()}, {4, false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers" << (c.roomToShade ? "" : ", no room to shade"));
        slBassThreadPoolInit(c.workers);
        std::vector<const tagfacets*> tools;
        for (size_t k = 0; k < c.moves; ++k)
            tools.push_back(all[k].get());
        BassPtr reference = NewStock();
        for (const tagfacets* t : tools)
            slBassSubtractSync(reference.get(), t, nullptr);
        const std::vector<uint8_t> expected = StockImage(reference.get());

        // Once the moves make fewer allocations than the one to fail, every one has failed once.
        for (long allocation = 1;; ++allocation) {
            BassPtr stock = NewStock();
            if (!c.roomToShade)
                BassEngineOf(stock.get())->SetBarBudget(0);
            Watchdog watchdog(allocation);
            const bool told = CutWithOneFailure(stock.get(), tools, allocation);
            if (!failureMade)
                break;
            if (!told && StockImage(stock.get()) != expected) {
                std::fprintf(stderr, "allocation %ld failed unreported, here:\n", allocation);
                backtrace_symbols_fd(failedAt.frames, failedAt.depth, 2);
                FAIL() << "allocation " << allocation << " failed unreported";
            }
            ASSERT_EQ(slBassSubtractSync(stock.get(), after.get(), nullptr), 1) << "allocation " << allocation;
        }
    }
    slBassThreadPoolInit(4);
}

} // namespace

#endif
