// A headless GL surface current for one test, with pixel coordinates as the projection.
// Tests skip (never fail) where the environment offers no GL context.
#pragma once
#include "plat_draw_surface.h"
#include "sl_color.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

class GlSurfaceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 32, kHeight = 32;

    void SetUp() override
    {
        std::string error;
        surface_ = platCreatePbufferSurface(kWidth, kHeight, &error);
        if (!surface_ || !surface_->MakeCurrent())
            GTEST_SKIP() << "no headless GL context here: " << error;
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void TearDown() override
    {
        if (surface_)
            surface_->Done();
    }

    static std::array<int, 3> pixel(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    std::unique_ptr<PlatDrawSurface> surface_;
};

// The surface with a fresh colour map made current and a square orthographic projection of
// half-width `half` about the origin (model-view reset), for drawing solids.
class GlSceneTest : public GlSurfaceTest {
protected:
    void StartScene(double half)
    {
        map_ = slCreateColorMap();
        slColorMap(map_);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-half, half, -half, half, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        slDestroyColorMap(map_);
        GlSurfaceTest::TearDown();
    }
    tagColorMap* map_ = nullptr;
};

