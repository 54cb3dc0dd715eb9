// A view built on a headless surface, for tests that draw and read pixels back.
// Tests skip (never fail) where the environment offers no GL context.
#pragma once
#include "plat_draw_surface.h"
#include "sl_view.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

class GlViewTest : public ::testing::Test {
protected:
    static constexpr int kSurfaceSide = 256;

    void SetUp() override
    {
        std::string error;
        surface_ = platCreatePbufferSurface(kSurfaceSide, kSurfaceSide, &error);
        if (!surface_)
            GTEST_SKIP() << "no headless GL context here: " << error;
        view_ = slCreateView();
        ASSERT_NE(view_, nullptr);
        ASSERT_EQ(slBuildView(view_, surface_.get(), "test"), 0);
    }

    void TearDown() override
    {
        view_ = slDestroyView(view_);
        surface_.reset();
    }

    static std::array<int, 3> pixel(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    static float depthAt(int x, int y)
    {
        float depth = -1;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

public:
    // An axis-aligned quad at world height z in the view's XY plane.
    static void quad(double x0, double y0, double x1, double y1, double z)
    {
        glBegin(GL_QUADS);
        glVertex3d(x0, y0, z);
        glVertex3d(x1, y0, z);
        glVertex3d(x1, y1, z);
        glVertex3d(x0, y1, z);
        glEnd();
    }

protected:

    std::unique_ptr<PlatDrawSurface> surface_;
    SLview* view_ = nullptr;
};

// The view current and its frame cleared for the whole test.
class DrawingViewTest : public GlViewTest {
protected:
    void SetUp() override
    {
        GlViewTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(slBeginDraw(view_, 1), 1);
    }
    void TearDown() override
    {
        if (view_)
            slEndDraw(view_, 0);
        GlViewTest::TearDown();
    }
};

// Rolls the whole picture by degrees about the viewing axis: the roll goes before the
// current model-view matrix.
inline void RollPicture(double degrees)
{
    GLdouble modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glLoadIdentity();
    glRotated(degrees, 0, 0, 1);
    glMultMatrixd(modelview);
}
