// Meshes, boxes and quads drawn into a headless view: the pixels they fill, the caller's
// colour kept under 0x100, and GL_SELECT names given to polygons in list order.
#include <cmath>
#include <vector>

#include "sl_color.h"
#include "sl_facet_ops.h"
#include "sl_surface_solid.h"
#include "solid/glview/view_fixture.h"

namespace {

// Lighting and depth testing are off, so a face of colour index 1 shows up as plain red on black,
// and pixels can be compared exactly.
class FacetDisplayTest : public DrawingViewTest {
protected:
    void SetUp() override
    {
        DrawingViewTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be tested again
        // here before any GL call. TearDown still runs after a skip, then with map_ null.
        if (IsSkipped())
            return;
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        map_ = slCreateColorMap();
        slChangeColorMap(map_, 1, 255, 0, 0);
        slColorMap(map_);
    }
    void TearDown() override
    {
        // The map is taken out of use before it is destroyed, so the library is not left drawing
        // from a freed one.
        slColorMap(nullptr);
        slDestroyColorMap(map_);
        DrawingViewTest::TearDown();
    }
    tagColorMap* map_ = nullptr;
    // The window pixel at the middle of the view, and one near its corner.
    std::array<int, 3> middle() const { return pixel(view_->width / 2, view_->height / 2); }
    std::array<int, 3> corner() const { return pixel(2, 2); }
    // Any non-zero channel counts against the black clear colour. It serves where the exact shade
    // is not what is tested.
    bool lit(const std::array<int, 3>& p) const { return p[0] + p[1] + p[2] > 0; }
};

TEST_F(FacetDisplayTest, BoxAndAxisAlignedBoxFillTheMiddleOnly)
{
    slShowBox(20, 20, 20, 1, 0);
    glFinish();
    EXPECT_EQ(middle(), (std::array<int, 3>{255, 0, 0}));
    EXPECT_FALSE(lit(corner()));

    glClear(GL_COLOR_BUFFER_BIT);
    const txpos lo{-10, -10, -10}, hi{10, 10, 10};
    slShowAABB(&lo, &hi, 1, 0, nullptr);
    glFinish();
    EXPECT_EQ(middle(), (std::array<int, 3>{255, 0, 0}));
    EXPECT_FALSE(lit(corner()));

    glClear(GL_COLOR_BUFFER_BIT);
    // GL matrices are column-major, so elements 12 and 13 shift the box by 1000 in x and y.
    const double farAway[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1000, 1000, 0, 1};
    slShowAABB(&lo, &hi, 1, 0, farAway);
    glFinish();
    EXPECT_FALSE(lit(middle())) << "the matrix moves the box out of sight";
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    // A depth of 1 means each matrix pushed for the box has been popped again.
    EXPECT_EQ(depth, 1);
}

TEST_F(FacetDisplayTest, KeepColourFlagDrawsInTheCallersColour)
{
    SLfacet* mesh = slCreateFacet();
    const txpos v[3] = {{-30, -30, 0}, {30, -30, 0}, {0, 30, 0}};
    const txpos up{0, 0, 1};
    slAddFacet(mesh, v, &up, 3, 2, 0);
    glColor3ub(0, 255, 0);
    ASSERT_EQ(slShowFacet(mesh, kSlShowKeepColour), 0);
    // The first drawing may have changed the state, so lighting and colour are set again. The
    // clear wipes its pixels, which leaves the second drawing alone to be judged.
    glDisable(GL_LIGHTING);
    glColor3ub(0, 255, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(slShowFacet(mesh, kSlShowKeepColour), 0);
    glFinish();
    EXPECT_EQ(middle(), (std::array<int, 3>{0, 255, 0}));
    slDestroyFacet(mesh);
    SLfacet* empty = slCreateFacet();
    EXPECT_EQ(slShowFacet(empty, 0), 0);
    EXPECT_EQ(slShowFacet(nullptr, 0), -626);
    slDestroyFacet(empty);
}

void DrawTwoQuads(void* arg)
{
    // slPickView hands the mesh through as an untyped pointer, and the flag gives each polygon its
    // name.
    slShowFacet(static_cast<SLfacet*>(arg), kSlShowPickNames);
}

TEST_F(FacetDisplayTest, PickingNamesPolygonsInListOrder)
{
    SLfacet* mesh = slCreateFacet();
    const txpos up{0, 0, 1};
    const txpos right[4] = {{5, -20, 0}, {40, -20, 0}, {40, 20, 0}, {5, 20, 0}};
    const txpos left[4] = {{-40, -20, 0}, {-5, -20, 0}, {-5, 20, 0}, {-40, 20, 0}};
    slAddFacet(mesh, right, &up, 4, 0, 0);
    slAddFacet(mesh, left, &up, 4, 0, 0); // added last: first in the list
    slEndDraw(view_, 0);
    // Window x grows to the right: the left quad is polygon 1.
    const int leftX = view_->width / 2 - 10, rightX = view_->width / 2 + 10, y = view_->height / 2;
    // The quads leave a gap from x -5 to 5, so the picks go 10 pixels to either side of the
    // middle. At 2.4 world units a pixel that is x -24 and 24, well inside both quads.
    const int onLeft = slPickView(view_, leftX, y, DrawTwoQuads, mesh);
    const int onRight = slPickView(view_, rightX, y, DrawTwoQuads, mesh);
    EXPECT_EQ(onLeft, 1);
    EXPECT_EQ(onRight, 2);
    // IDs count from 1 at the head of the list, so ID 2 is the node after the head, the right
    // quad.
    EXPECT_EQ(slGetFacetListFromID(mesh, 2), mesh->polygons->next);
    slDestroyFacet(mesh);
}

TEST_F(FacetDisplayTest, SurfaceSolidAndQuadsDrawTheirFaces)
{
    tagSolid* solid = slCreateSolid();
    slBuildSolidBox(solid, 20, 20, 20, 1, {-10, -10, -10});
    ASSERT_EQ(slShowSolid(solid, 0x120), 0);
    glFinish();
    EXPECT_TRUE(lit(middle()));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    slDestroySolid(solid);

    glClear(GL_COLOR_BUFFER_BIT);
    tagSLpolygon4* quads = slCreatePolygon4();
    ASSERT_EQ(slResetPolygon4(quads, 1), 0);
    tagSLpoly4form form{{{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}}, {}, 0};
    slSetFormPolygon4(quads, 0, &form, 1, 0);
    // Blending is switched on first so that the check after the drawing can tell whether the
    // caller's setting survived.
    glEnable(GL_BLEND);
    ASSERT_EQ(slShowPolygon4(quads, 0), 0);
    glFinish();
    EXPECT_TRUE(lit(middle()));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    // Reset to no quads, the set still draws without an error.
    ASSERT_EQ(slResetPolygon4(quads, 0), 0);
    EXPECT_EQ(slShowPolygon4(quads, 0), 0);
    slDestroyPolygon4(quads);
}

} // namespace
