// A run's redraw renders the stock's image with the engine lock free: another thread gets
// the lock meanwhile, what it does to the stock or the view waits for the image or the
// frame, and neither the cut nor the pixels change.
#include "engine/view/view_fixture.h"

#include "core/engine_lock.h"
#include "core/lock_hand_over.h"
#include "core/program_text.h"
#include "session/run_driver.h"
#include "drawing/frame_outside_lock.h"
#include "view/view_draw.h"
#include "sl_bass.h"
#include "work/work_units.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The frame a waiter waited for ends, and the drawer, still holding the lock, begins the next
// one before the waiter has the lock back: the waiter must wait for that frame too, or it
// would use the view beside the image the frame renders without the lock.
std::atomic<bool> g_waiterAsks{false}, g_waiterPassed{false}, g_passedDuringSecondFrame{false};

long firstFrame(long, uint32_t)
{
    runReleaseLockInsideBlock([](void*) {
        g_waiterAsks = true;
        std::this_thread::sleep_for(200ms); // the waiter takes the lock and begins to wait
    }, nullptr);
    return 0;
}

long secondFrame(long, uint32_t)
{
    runReleaseLockInsideBlock([](void*) {
        for (int i = 0; i < 40 && !g_waiterPassed; ++i)
            std::this_thread::sleep_for(10ms);
        g_passedDuringSecondFrame = g_waiterPassed.load();
    }, nullptr);
    return 0;
}

TEST(FrameOutsideLock, AWaiterAlsoWaitsForAFrameBegunBeforeItHasTheLockBack)
{
    std::thread waiter([] {
        while (!g_waiterAsks)
            std::this_thread::yield();
        CEngineLockGuard lock;
        viewAwaitFrameOf(0);
        g_waiterPassed = true;
    });
    {
        CEngineLockGuard lock; // held from one frame to the next
        viewDrawFrameReleasingLock(0, 0, firstFrame);
        std::this_thread::sleep_for(100ms); // the waiter sees no frame and asks for the lock
        viewDrawFrameReleasingLock(0, 0, secondFrame);
    }
    waiter.join();
    EXPECT_TRUE(g_waiterPassed);
    EXPECT_FALSE(g_passedDuringSecondFrame) << "the waiter went on while the second frame was drawn";
}

TEST_F(ViewJobTest, TheRunRendersTheStockImageWithTheLockFreeAndWhatNeedsItWaits)
{
    std::atomic<bool> done{false};
    std::thread run;
    const double alone = startExampleRunWithView(run, done);
    const long view = 0;
    // The kinds of operation in turn while the run's image is being rendered. A run on a quiet
    // machine may render too few images for all of them, so it is run again on a fresh stock
    // until each kind has been tried.
    enum { kStock, kDraw, kResize, kKinds };
    const char* const kWhat[kKinds] = {"reaching the stock", "drawing the view", "resizing the view"};
    constexpr int kMostRuns = 10;
    int duringImage = 0, runs = 0;
    bool ranBeside[kKinds] = {};
    for (;;) {
        ++runs;
        while (!done) {
            CEngineLockGuard lock;
            if (!viewStockImageElsewhere())
                continue;
            const int kind = duringImage++ % kKinds;
            bool beside = false;
            if (kind == kStock) {
                // asked as soon as the stock is reached: a longer use of it could outlast the
                // image and hide a use that did not wait
                const SLbass* stock = wrkTileBassOf(0);
                beside = viewStockImageElsewhere();
                EXPECT_GT(slVolumeBass(stock), 0);
            } else {
                if (kind == kDraw)
                    EXPECT_EQ(guiDrawTxView(view), 0) << "the view's context waits for the run's frame";
                else
                    EXPECT_EQ(guiSetSizeTxView(view, kWidth, kHeight), 0) << "the images go after the frame";
                beside = viewStockImageElsewhere();
            }
            ranBeside[kind] = ranBeside[kind] || beside;
        }
        run.join();
        EXPECT_DOUBLE_EQ(jobStockVolume(), alone) << "run " << runs;
        if (duringImage >= kKinds || runs == kMostRuns)
            break;
        startExampleRunOnFreshStock(run, done);
    }
    EXPECT_GE(duringImage, kKinds) << "the lock came while the run rendered the stock, in " << runs << " runs";
    for (int kind = 0; kind < std::min(duringImage, int{kKinds}); ++kind)
        EXPECT_FALSE(ranBeside[kind]) << kWhat[kind] << " went on beside the image";
}

TEST_F(ViewJobTest, AFrameRenderedWithTheLockFreeHasTheSamePixels)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0); // an isometric view: walls and the floor
    const Picture direct = surfacePixels();

    // a frame of another plane between, and the plane back without a frame: the redraw renders
    // the whole stock, which a view that kept its images of the unchanged stock in this plane
    // would not render again
    ASSERT_EQ(guiSetPlaneTxView(view, 1), 0);
    ++viewRedrawOffCount();
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    --viewRedrawOffCount();
    // a thread keeps asking for the lock, so the image pass really hands it over
    std::atomic<bool> drawn{false};
    std::atomic<int> takes{0};
    std::thread asking([&] {
        while (!drawn) {
            CEngineLockGuard lock;
            takes += viewStockImageElsewhere() ? 1 : 0;
        }
    });
    ASSERT_EQ(viewRedrawReleasingLock(view, 0), 0);
    drawn = true;
    asking.join();
    EXPECT_GT(takes.load(), 0) << "the lock was not free while the image was rendered";
    EXPECT_TRUE(surfacePixels().rgba == direct.rgba);
}

} // namespace
