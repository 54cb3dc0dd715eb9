#include "solid/glview/feedback.h"
#include "solid/glview/view_fixture.h"
#include "sl_view_overlay.h"

#include <cmath>
#include <functional>
#include "tx_math.h"

namespace {

// A frame where one world unit is one pixel: the origin at pixel (50, 50), z = 0 at
// window depth 0.5 and window depth = 0.5 - z / 100.
class OverlayTest : public DrawingViewTest {
protected:
    void SetUp() override
    {
        DrawingViewTest::SetUp();
        if (IsSkipped())
            return;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-50, 50, -50, 50, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

TEST_F(OverlayTest, ArrowHeadRingSitsAtThreeQuartersWithAnEighthRadius)
{
    const FeedbackPrimitives along = captureFeedback([] { slDrawArrowGL({0, 0, 0}, {0, 0, 5}, 10, 2); });
    ASSERT_EQ(along.lines.size(), 1u + 24u);
    // Shaft from the start to 10 up; every other line ends on the ring.
    EXPECT_NEAR(along.lines[0][1][2], 0.5 - 10 / 100.0, 1e-6);
    for (size_t i = 1; i < along.lines.size(); ++i)
        for (const auto& v : along.lines[i]) {
            if (std::fabs(v[2] - 0.4f) < 1e-6)
                continue; // the tip
            EXPECT_NEAR(v[2], 0.5 - 7.5 / 100, 1e-6);
            EXPECT_NEAR(std::hypot(v[0] - 50, v[1] - 50), 1.25, 1e-4);
        }

    const FeedbackPrimitives sideways = captureFeedback([] { slDrawArrowGL({0, 0, 0}, {1, 0, 0}, 10, 1); });
    EXPECT_NEAR(sideways.lines[0][1][0], 60, 1e-4);
    EXPECT_NEAR(sideways.lines[0][1][1], 50, 1e-4);
}

TEST_F(OverlayTest, MarkKindsDrawTheirShapes)
{
    float white[3] = {1, 1, 1};
    tagSLintpos at = {50, 50};
    struct Case {
        int kind;
        size_t lines, polygons;
    } cases[] = {{kSlMarkCircle, 36, 0}, {kSlMarkCircle | kSlMarkFilledQuarters, 36, 2 * 9}, {4, 0, 0},
                 {kSlMarkSquare, 0, 2}, {kSlMarkArrowHead, 0, 1}};
    for (const Case& c : cases) {
        const FeedbackPrimitives drawn = captureFeedback([&] { slDrawMarkGL(view_, &at, 0, c.kind, white); });
        EXPECT_EQ(drawn.lines.size(), c.lines) << std::hex << c.kind;
        EXPECT_EQ(drawn.polygons.size(), c.polygons) << std::hex << c.kind;
    }
    EXPECT_EQ(slDrawMarkGL(view_, nullptr, 0, 1, white), -1);
}

TEST_F(OverlayTest, SquareRulerSpacesFineAndCoarseLines)
{
    tagSLm4x4s plane;
    for (int i = 0; i < 16; ++i)
        plane.m[i] = i % 5 == 0;
    int squares[4] = {0, 0, 0, 0};
    float white[3] = {1, 1, 1};
    // Fine pitch 3 and coarse 5 (reach 25) in every quadrant: lines at 0, 3, ..., 24 and
    // 0, 5, ..., 25 both ways, plus the pointer.
    const FeedbackPrimitives drawn =
        captureFeedback([&] { EXPECT_EQ(slDrawRulerGL({0, 0, 0}, &plane, squares, 3, 5, 5, 30, white), 0); });
    EXPECT_EQ(drawn.lines.size(), 1u + 4u * (2 * 9u + 2 * 6u));
    EXPECT_NEAR(drawn.lines[1 + 16][0][1], 50 + 24, 1e-4); // the last fine line of quadrant 0
    EXPECT_EQ(slDrawRulerGL({0, 0, 0}, &plane, squares, 0, 10, 5, 30, white), -1);
    EXPECT_EQ(slDrawRulerGL({0, 0, 0}, &plane, squares, NAN, 10, 5, 30, white), -1);
}

TEST_F(OverlayTest, CirclesNeedARadius)
{
    EXPECT_TRUE(captureFeedback([] { slDrawInstantCircle(0); }).lines.empty());
    EXPECT_EQ(captureFeedback([] { slDrawInstantCircle(10); }).lines.size(), 36u);
    SLcircle* circle = slCreateCircle();
    tagSLm4x4s shift;
    for (int i = 0; i < 16; ++i)
        shift.m[i] = i % 5 == 0;
    shift.m[14] = 3;
    txpos centre = {1, 2, 0};
    ASSERT_EQ(slBuildCircle(circle, 4, &centre, &shift, 0xFF), 0);
    EXPECT_DOUBLE_EQ(circle->points[9].x, 1 + 4 * std::cos(kPi / 2));
    EXPECT_DOUBLE_EQ(circle->points[9].y, 6);
    EXPECT_DOUBLE_EQ(circle->points[9].z, 3);
    EXPECT_DOUBLE_EQ(circle->axisPoint.z, 4);
    EXPECT_EQ(slBuildCircle(circle, 4, nullptr, &shift, 0), -1);
    EXPECT_EQ(slDestroyCircle(circle), nullptr);
}

TEST(GlAxisWidget, SettersKeepTheirOwnBits)
{
    SLglaxis* axis = slCreateGLAxis();
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->size, 150);
    EXPECT_EQ(axis->flags, 0x777ul);
    EXPECT_EQ(axis->lineColor[2][1], 255);
    struct SizeCase {
        int size;
        long expected;
    } sizes[] = {{40, 50}, {50, 50}, {200, 200}};
    for (const SizeCase& c : sizes) {
        slSetSizeGLAxis(axis, c.size);
        EXPECT_EQ(axis->size, c.expected);
    }
    slSetAxisCharGLAxis(axis, L"mchX12345", nullptr, nullptr);
    EXPECT_STREQ(axis->letter[0], L"mchX12");
    EXPECT_STREQ(axis->letter[1], L"Y");
    slSetDrawGLAxis(axis, 5);
    EXPECT_EQ(axis->flags, 0x775ul);
    slSetDrawGLAxis(axis, 0x15);
    EXPECT_EQ(axis->flags, 0x775ul);
    EXPECT_EQ(slSetDrawGLAxis(nullptr, 1), -1);
    EXPECT_EQ(slDestroyGLAxis(axis), nullptr);
}

TEST_F(DrawingViewTest, AxisCrossFollowsTheMatricesAndDrawsOnlyWhenShown)
{
    EXPECT_TRUE(captureFeedback([&] { slDrawAxisGL(view_); }).lines.empty());
    view_->showAxis = 1;
    slEndDraw(view_, 0);
    ASSERT_EQ(slBeginDraw(view_, 1), 1);
    EXPECT_EQ(view_->axisOrigin.x, 50);
    EXPECT_EQ(view_->axisOrigin.y, 50);
    EXPECT_EQ(view_->axisEndX.x, 100); // 50 pixels along +X
    EXPECT_EQ(view_->axisEndY.y, 0);   // window rows count from the top
    const FeedbackPrimitives drawn = captureFeedback([&] { slDrawAxisGL(view_); });
    EXPECT_EQ(drawn.lines.size(), 2u); // Z points at the viewer
    EXPECT_EQ(drawn.polygons.size(), 2u);
}

TEST_F(DrawingViewTest, AxisWidgetProjectsItsAxesAndSkipsOneFacingTheViewer)
{
    SLglaxis* axis = slCreateGLAxis();
    slSetSizeGLAxis(axis, 40); // axes 9 pixels long
    slSetPosWorldGLAxis(axis, view_, {0, 0, 0});
    EXPECT_EQ(axis->window[0].x, 50);
    EXPECT_EQ(axis->window[0].y, 50);
    EXPECT_EQ(axis->window[1].x, 59);
    EXPECT_EQ(axis->window[2].y, 59);
    EXPECT_EQ(axis->window[3].x, axis->window[0].x); // Z points at the viewer
    ASSERT_EQ(slInit2DGL(), 0);
    const FeedbackPrimitives drawn = captureFeedback([&] { slShowGLAxis(axis, view_); });
    slTerm2DGL();
    EXPECT_EQ(drawn.lines.size(), 2u);
    EXPECT_EQ(drawn.polygons.size(), 2u);
    slDestroyGLAxis(axis);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    slShowCustomGLAxis(view_);
    EXPECT_NE(view_->customAxisList, 0u);
    GLint after[4];
    glGetIntegerv(GL_VIEWPORT, after);
    EXPECT_EQ(after[2], viewport[2]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    slDestroyCustomGLAxis(view_);
    EXPECT_EQ(view_->customAxisList, 0u);
}


// The font's lists (1000 + character code) stand in for glyphs that advance 7 pixels: each
// drawn character leaves one bitmap at the raster position it was drawn at.
TEST_F(DrawingViewTest, TextCallsEachCharactersFontListFromItsRasterPosition)
{
    const GLubyte glyph = 0x80;
    for (wchar_t c : {L'A', L'B'}) {
        glNewList(1000 + static_cast<GLuint>(c), GL_COMPILE);
        glBitmap(1, 1, 0, 0, 7, 0, &glyph);
        glEndList();
    }
    ASSERT_EQ(slInit2DGL(), 0);
    auto bitmapsOf = [&](auto draw) { return captureFeedback(draw).bitmaps; };
    EXPECT_TRUE(bitmapsOf([&] { slDrawStringGL(view_, L"AB", 10, 20); }).empty()) << "no font built";
    view_->font.built = 1;
    const struct {
        const char* name;
        std::function<void()> draw;
        std::vector<float> xs;
        float y;
    } cases[] = {
        {"string", [&] { slDrawStringGL(view_, L"AB", 10, 20); }, {10, 17}, 20},
        {"first count characters", [&] { slGlCallCharLists(view_, 30, 40, L"BAB", 2); }, {30, 37}, 40},
        {"string beside a point", [&] {
             tagSLintpos at = {5, 6}, offset = {2, 3};
             slDrawPointStringGL(const_cast<wchar_t*>(L"A"), view_, &at, &offset);
         }, {7}, 9},
        {"no list above 255", [&] { slDrawStringGL(view_, L"A\u0141B", 0, 0); }, {0, 7}, 0},
    };
    for (const auto& c : cases) {
        const auto drawn = bitmapsOf(c.draw);
        ASSERT_EQ(drawn.size(), c.xs.size()) << c.name;
        for (size_t k = 0; k < drawn.size(); ++k) {
            EXPECT_FLOAT_EQ(drawn[k][0], c.xs[k]) << c.name;
            EXPECT_FLOAT_EQ(drawn[k][1], c.y) << c.name;
        }
    }
    slTerm2DGL();
    view_->font.built = 0;
    glDeleteLists(1000 + 'A', 2);
}

} // namespace
