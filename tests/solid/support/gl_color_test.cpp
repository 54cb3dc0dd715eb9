/*
 * Checks colours through real drawing: they are set from the map, drawn, and read back as pixels
 * or as OpenGL state. Depth test, blending and light switches change what the colour calls do, so
 * each test sets the ones it depends on. The fixture adds a current colour map on top of the
 * drawing surface.
 */
#include "sl_area.h"
#include "sl_box.h"
#include "sl_color.h"
#include "solid/support/gl_surface_fixture.h"

namespace {

class GlColor : public GlSurfaceTest {
protected:
    void SetUp() override
    {
        GlSurfaceTest::SetUp();
        // A skip in the base class only returns from the base SetUp, so it has to be tested here
        // before going on. Teardown then runs with a null map.
        if (IsSkipped())
            return;
        map_ = slCreateColorMap();
        slColorMap(map_);
    }
    void TearDown() override
    {
        // The map goes first and the surface last, the reverse of setup.
        slDestroyColorMap(map_);
        GlSurfaceTest::TearDown();
    }
    tagColorMap* map_ = nullptr;
};

using Rgb = std::array<int, 3>;

TEST_F(GlColor, IndexedColourIsDrawnAndReadBack)
{
    glDisable(GL_DEPTH_TEST);
    slSetColor(2); // (30, 128, 244)
    glRectf(0, 0, kWidth, kHeight);
    EXPECT_EQ(pixel(5, 5), (Rgb{30, 128, 244}));
    // The null map stands for the current one, and the change shows up the next time the colour is
    // set.
    slChangeColorMap(nullptr, 2, 10, 20, 30);
    slSetGlWireColor(2);
    glRectf(0, 0, kWidth, kHeight);
    EXPECT_EQ(pixel(5, 5), (Rgb{10, 20, 30}));
}

TEST_F(GlColor, DepthTestSendsMaterialAndBlendingUsesItsOwnAlpha)
{
    glEnable(GL_DEPTH_TEST);
    slSetColor(25);
    float m[4] = {};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, m);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[3], 1.0f);
    glEnable(GL_BLEND);
    slSetColor(25);
    glGetMaterialfv(GL_BACK, GL_AMBIENT, m);
    // With blending on, an alpha of 0.52 is sent in place of the entry's own. The entry itself
    // keeps 1.0, as the lookup below shows.
    EXPECT_FLOAT_EQ(m[3], 0.52f);
    float stored[4];
    slGetColor(25, stored);
    EXPECT_FLOAT_EQ(stored[3], 1.0f);
    slSetGlShadeColor(3, 40);
    float shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(shininess, 40);
    glDisable(GL_BLEND);
}

TEST_F(GlColor, NoCurrentMapDrawsBlack)
{
    slColorMap(nullptr);
    glDisable(GL_DEPTH_TEST);
    // The white background makes the black pixel proof that the rectangle was drawn.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    slSetColor(7);
    glRectf(0, 0, kWidth, kHeight);
    EXPECT_EQ(pixel(1, 1), (Rgb{0, 0, 0}));
}

TEST_F(GlColor, LitColourMatchesDefaultGlLighting)
{
    slGlLight();
    const tagfloatpos white{1, 1, 1};
    const txpos up{0, 0, 1};
    // With the lights off only the ambient share is left: 0.2 * 255 = 51 in each channel.
    EXPECT_EQ(slBassCompGlColor(&white, &up), 51u + 256u * 51u + 65536u * 51u);
    // Light 0 on (white diffuse along +z by default): full diffuse for a normal facing it.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The light state has to be taken over again after each change of the switches, before the
    // next colour is computed.
    slGlLight();
    const unsigned long lit = slBassCompGlColor(&white, &up);
    // Ambient 0.2 plus diffuse 1 would give 306, which is held at 255.
    EXPECT_EQ(lit & 0xFF, 255u);
    const txpos away{0, 0, -1};
    EXPECT_EQ(slBassCompGlColor(&white, &away) & 0xFF, 51u);
    EXPECT_EQ(slGlColor(0, &up) & 0xFF, 252u); // 210 * (0.2 ambient + 1 diffuse)
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    slGlLight();
}

TEST_F(GlColor, RectangleOutlineHasAllFourSides)
{
    // The order is both x limits, then both y limits. The halves put the lines on pixel centres,
    // so each side falls on a definite row or column.
    SL2dminmaxDbl box{4.5, 20.5, 6.5, 24.5};
    ASSERT_EQ(slShow2DMinMaxDbl(&box, 25), 0);
    EXPECT_EQ(pixel(12, 6), (Rgb{255, 0, 0}));  // bottom
    EXPECT_EQ(pixel(12, 24), (Rgb{255, 0, 0})); // top
    EXPECT_EQ(pixel(4, 15), (Rgb{255, 0, 0}));  // left
    EXPECT_EQ(pixel(20, 15), (Rgb{255, 0, 0})); // right
    EXPECT_EQ(pixel(12, 15), (Rgb{0, 0, 0}));   // inside stays clear
    EXPECT_EQ(slShow2DMinMaxDbl(nullptr, 1), -1);
}

TEST_F(GlColor, AreaIsDrawnInOrangeAndLineWidthRestored)
{
    tagArea* area = slCreateArea();
    area->plane = 0;
    slPutAreaPrim(area, kSlPrimFeed, {2, 10.5}, {30, 10.5}, {0, 0}, 0);
    // A width other than the default of 1 shows that drawing puts back the caller's value.
    glLineWidth(2);
    slDrawArea(area, false);
    float width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(pixel(15, 10), (Rgb{255, 165, 0}));
    slDestroyArea(area);
}

} // namespace
