#include "solid/glview/view_fixture.h"

#include <GL/glu.h>

#include <cmath>

namespace {

TEST_F(GlViewTest, FreshViewFramesTheDefaultRange)
{
    EXPECT_DOUBLE_EQ(view_->boxMin.x, -120);
    EXPECT_DOUBLE_EQ(view_->boxMax.y, 120);
    EXPECT_DOUBLE_EQ(view_->boxMin.z, 0);
    EXPECT_DOUBLE_EQ(view_->boxMax.z, 1200);
    EXPECT_DOUBLE_EQ(view_->pixelsPerUnit[0], 100.0 / 240);
    EXPECT_DOUBLE_EQ(view_->pixelsPerUnit[1], 100.0 / 240);
    EXPECT_DOUBLE_EQ(view_->axisLength, 120);
    EXPECT_EQ(view_->depthComposite, 1);
}

TEST_F(GlViewTest, WindowAspectZoomAndScrollRescaleTheBox)
{
    slSetViewSize(view_, 200, 100);
    EXPECT_DOUBLE_EQ(view_->viewWidth, 480);
    EXPECT_DOUBLE_EQ(view_->viewHeight, 240);
    slSetViewSize(view_, 0, 50); // ignored
    EXPECT_EQ(view_->width, 200);

    slSetViewSize(view_, 100, 100);
    slSetViewZoom(view_, 2);
    EXPECT_DOUBLE_EQ(view_->viewWidth, 120);
    slSetViewZoom(view_, 2);
    EXPECT_DOUBLE_EQ(view_->viewWidth, 60);
    for (double bad : {0.0, double(NAN), double(INFINITY)}) {
        slSetViewZoom(view_, bad);
        EXPECT_DOUBLE_EQ(view_->viewWidth, 60) << bad;
    }
    slSetViewScroll(view_, 0.5, 0);
    EXPECT_DOUBLE_EQ(view_->boxMin.x, -60);
    EXPECT_DOUBLE_EQ(view_->boxMax.x, 0);
}

TEST_F(GlViewTest, PlaneIndexOutsideTheTableSelectsTheFirstRowAndResetsTheCentre)
{
    for (long index : {10L, -1L}) {
        slSetViewPlane(view_, 3);
        slSetRotateCenterView(view_, 5, 6, 7);
        slSetViewPlane(view_, index);
        EXPECT_EQ(view_->planeIndex, 0);
        EXPECT_EQ(view_->rotOrder, static_cast<uint32_t>('0'));
        EXPECT_DOUBLE_EQ(view_->angle[0], 0);
        EXPECT_DOUBLE_EQ(view_->rotateCentre.x, 0);
    }
}

TEST_F(GlViewTest, NonFiniteRangeOrAnglesKeepTheView)
{
    slSetViewAngle(view_, 10, NAN, 0);
    EXPECT_DOUBLE_EQ(view_->angle[0], 0);
    slSetViewRange(view_, INFINITY, 1, 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(view_->boxMax.x, 120);
    EXPECT_DOUBLE_EQ(view_->rangeMax.x, 100);
}

TEST_F(GlViewTest, DrawnQuadLandsWhereTheProjectionPutsIt)
{
    slSetBackgroundColor(view_, 0, 0, 255);
    ASSERT_EQ(slBeginDraw(view_, 1), 1);
    glEnable(GL_DEPTH_TEST);
    glColor3ub(255, 0, 0);
    GlViewTest::quad(0, 0, 48, 48, 10); // 48 units = 20 pixels from the window centre
    EXPECT_EQ(pixel(52, 52), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(69, 69), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(71, 71), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(pixel(48, 52), (std::array<int, 3>{0, 0, 255}));

    // The world origin lies at the window centre; top-left and GL y add up to the height.
    const tagSLintpos top = slGetScreenPoint2i({24, 36, 10});
    const tagSLintpos gl = slGetGLScreenPoint2i({24, 36, 10});
    EXPECT_EQ(top.x, 60);
    EXPECT_EQ(gl.x, 60);
    EXPECT_EQ(gl.y, 65);
    EXPECT_EQ(top.y + gl.y, 100);

    // A screen point maps back to its world point, and the depth buffer gives the height.
    const txpos world = {24, 36, 10};
    const txpos screen = slGetScreenPoint3f(world);
    const txpos back = slGetWorldPoint3f(&screen);
    EXPECT_NEAR(back.x, 24, 1e-6);
    EXPECT_NEAR(back.y, 36, 1e-6);
    EXPECT_NEAR(back.z, 10, 1e-6);
    const txpos picked = slGetWorldPointFromScreenPoint(60, 40);
    EXPECT_NEAR(picked.z, 10, 1200 * std::ldexp(1.0, -24) * 2); // depth 24 quantisation
    slEndDraw(view_, 1);
}

TEST_F(GlViewTest, RotatedViewTurnsTheModelview)
{
    slSetViewPlane(view_, 1); // looking along +Y: world Z points up on the screen
    ASSERT_EQ(slBeginDraw(view_, 1), 1);
    const tagSLintpos up = slGetGLScreenPoint2i({0, 0, 48});
    EXPECT_EQ(up.x, 50);
    EXPECT_EQ(up.y, 70);
    slEndDraw(view_, 0);
}

TEST_F(GlViewTest, OverlayModeNeedsAViewportAndRestoresTheMatrices)
{
    ASSERT_EQ(slBeginDraw(view_, 1), 1);
    GLdouble before[16], after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    ASSERT_EQ(slInit2DGL(), 0);
    const tagSLintpos corner = slGetGLScreenPoint2i({30, 40, 0});
    EXPECT_EQ(corner.x, 30);
    EXPECT_EQ(corner.y, 40);
    slTerm2DGL();
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(after[i], before[i]);

    glViewport(0, 0, 100, 0);
    EXPECT_EQ(slInit2DGL(), -1);
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(after[i], before[i]);
    slTerm2DGL(); // nothing to undo
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    slEndDraw(view_, 0);
}

TEST_F(GlViewTest, GradientBackImageFillsTheClearedFrame)
{
    slSetBackgroundGradColor(view_, 0, 10, 0, 0, 10, 200);
    slSetUseBackImage(view_, 1);
    ASSERT_EQ(slCreateViewBackImage(view_), 0);
    ASSERT_EQ(slBeginDraw(view_, 1), 1);
    EXPECT_EQ(pixel(10, 0), (std::array<int, 3>{0, 10, 0}));
    EXPECT_EQ(pixel(10, 50), (std::array<int, 3>{0, 10, 100}));
    slEndDraw(view_, 1);
    EXPECT_EQ(slInitViewBackImage(view_), 0);
    EXPECT_EQ(view_->backImage, nullptr);
    EXPECT_EQ(slInitViewBackImage(nullptr), -1);
}

// A surface whose context can never be made current.
class DeadSurface : public PlatDrawSurface {
public:
    bool MakeCurrent() override { return false; }
    void Done() override {}
    bool Swap() override { return false; }
    void Size(int* w, int* h) const override { *w = *h = 10; }
};

TEST(GlViewContext, ViewWithoutAContextDrawsNothing)
{
    DeadSurface surface;
    SLview* view = slCreateView();
    EXPECT_EQ(slBuildView(view, &surface, "dead"), kSlViewNoContext);
    EXPECT_EQ(slBuildView(view, nullptr, "none"), kSlViewNoContext);
    EXPECT_EQ(slBeginDraw(view, 1), 0);
    EXPECT_EQ(slBeginPick(view, 1, 1), -1);
    EXPECT_EQ(slBuildView(nullptr, &surface, "x"), -1);
    EXPECT_EQ(slDestroyView(view), nullptr);
    EXPECT_EQ(slDestroyView(nullptr), nullptr);
}

} // namespace
