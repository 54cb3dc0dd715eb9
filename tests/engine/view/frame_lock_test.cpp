// A run's redraw renders the stock's image with the engine lock free: another thread gets
// the lock meanwhile, what it does to the stock or the view waits for the image or the
// frame, and neither the cut nor the pixels change.
#include "engine/view/view_fixture.h"

#include "core/engine_lock.h"
#include "core/program_text.h"
#include "session/run_driver.h"
#include "drawing/frame_outside_lock.h"
#include "view/view_draw.h"

#include <atomic>
#include <thread>

namespace {

TEST_F(ViewJobTest, TheRunRendersTheStockImageWithTheLockFreeAndWhatNeedsItWaits)
{
    std::atomic<bool> done{false};
    std::thread run;
    const double alone = startExampleRunWithView(run, done);
    const long view = 0;
    // Each kind of operation once while the run's image is being rendered.
    enum { kStock, kDraw, kResize, kKinds };
    int duringImage = 0;
    bool waited[kKinds] = {};
    while (!done) {
        CEngineLockGuard lock;
        if (!viewStockImageElsewhere())
            continue;
        const int kind = duringImage++ % kKinds;
        if (kind == kStock)
            EXPECT_GT(jobStockVolume(), 0);
        else if (kind == kDraw)
            EXPECT_EQ(guiDrawTxView(view), 0) << "the view's context waits for the run's frame";
        else
            EXPECT_EQ(guiSetSizeTxView(view, kWidth, kHeight), 0) << "the images go after the frame";
        waited[kind] = !viewStockImageElsewhere();
    }
    run.join();
    EXPECT_GE(duringImage, kKinds) << "the lock came while the run rendered the stock";
    for (int kind = 0; kind < std::min(duringImage, int{kKinds}); ++kind)
        EXPECT_TRUE(waited[kind]) << "operation " << kind << " ran beside the image";
    EXPECT_DOUBLE_EQ(jobStockVolume(), alone);
}

TEST_F(ViewJobTest, AFrameRenderedWithTheLockFreeHasTheSamePixels)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0); // an isometric view: walls and the floor
    const Picture direct = surfacePixels();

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
