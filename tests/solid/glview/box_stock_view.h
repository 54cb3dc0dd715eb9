// A 100 x 60 x 40 box stock centred on the origin, with a drawing view of its own whose
// range of +-100 makes 2.4 world units one pixel, and the view's first image set.
#pragma once
#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_view_bass.h"
#include "solid/glview/view_fixture.h"
#include "solid/tilestock/bass_test_util.h"

class BoxStockViewTest : public DrawingViewTest {
protected:
    void SetUp() override
    {
        DrawingViewTest::SetUp();
        if (IsSkipped())
            return;
        stock_.reset(slCreateBass());
        ASSERT_EQ(slBuildBassBox(stock_.get(), 100, 60, 40, 3, txpos{-50, -30, -20}), 0);
        slBassThreadPoolWait();
        ASSERT_EQ(slBuildBassViewBuf(view_, 1), 0);
    }

    BassPtr stock_;
};
