// The frame over the example job cut in the engine, with an engine view from above on an
// off-screen surface: the view tools are opened through the frame and picks are made in
// that view. Skips itself where no headless GL context can be made.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "gui_engine.h"
#include "gui_view.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "plat_draw_surface.h"
#include "shell/app/interactive_frame.h"

class CutExampleFrame : public InteractiveFrame {
protected:
    static constexpr int kWidth = 400, kHeight = 300;

    void SetUp() override
    {
        std::string error;
        surface_ = platCreatePbufferSurface(kWidth, kHeight, &error);
        if (!surface_)
            GTEST_SKIP() << "no headless GL context here: " << error;
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobTestFineness()), 0);
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        view_ = guiInitTxView(nullptr, surface_.get(), kWidth, kHeight, nullptr);
        ASSERT_EQ(view_, 0);
        ASSERT_EQ(guiSetPlaneTxView(view_, 0), 0); // from above
        ASSERT_EQ(guiDrawTxView(view_), 0);
        InteractiveFrame::SetUp();
    }
    void TearDown() override
    {
        if (!surface_)
            return;
        InteractiveFrame::TearDown();
        guiTermDll();
    }
    // The window point (y from the top) of a world point in the view.
    std::array<int, 2> shownAt(const txpos& world)
    {
        double window[3] = {};
        EXPECT_EQ(viewProjectPoint(view_, world, window), 0);
        return {static_cast<int>(window[0]), kHeight - 1 - static_cast<int>(window[1])};
    }

    std::unique_ptr<PlatDrawSurface> surface_;
    const TempFolder scratch_{"view-tool-"};
    const ExampleJob job_{};
    long view_ = -1;
};
