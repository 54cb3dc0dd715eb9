// The collision preview overlay on a headless GL surface: red only where the tool profile
// (the stencil) lies beyond the limit point, and the limit marker only in the 2D mode.
#include <gtest/gtest.h>

#include <vector>

#include "gridstock/col_preview.h"
#include "solid/glview/view_fixture.h"

namespace {

struct MarkerCall {
    int kind;
    uint32_t colour;
    int x, y;
};
std::vector<MarkerCall>& markers()
{
    static std::vector<MarkerCall> calls;
    return calls;
}
long begin2DFails(void*) { return 1; }
long begin2DOk(void*) { return 0; }
void recordMarker(void*, int kind, uint32_t colour, int x, int y) { markers().push_back({kind, colour, x, y}); }
void noEnd(void*) {}

class ColPreview : public DrawingViewTest {
protected:
    void SetUp() override
    {
        DrawingViewTest::SetUp();
        if (IsSkipped())
            return;
        markers().clear();
        // the XZ plane face on: 2 pixels per unit, world z up the window
        glViewport(0, 0, kSurfaceSide, kSurfaceSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-64, 64, -64, 64, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(-90, 1, 0, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        motColPreviewLimit() = {0, 20};
    }
    void TearDown() override
    {
        motColPreviewLimit() = {};
        DrawingViewTest::TearDown();
    }
    // The profile's stencil pass: a tool 20 wide and 40 high standing on z = 0.
    static void stencilProfile(void*, int stencilPass)
    {
        if (!stencilPass)
            return;
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glBegin(GL_QUADS);
        glVertex3d(-10, 0, 0);
        glVertex3d(10, 0, 0);
        glVertex3d(10, 0, 40);
        glVertex3d(-10, 0, 40);
        glEnd();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    static bool redAt(double x, double z)
    {
        const auto p = pixel(static_cast<int>((x + 64) * 2), static_cast<int>((z + 64) * 2));
        return p[0] > 200 && p[1] < 50 && p[2] < 50;
    }
};

TEST_F(ColPreview, OnlyTheProfileBeyondTheLimitTurnsRed)
{
    ColPreviewServices s = grdGlColPreviewServices(view_);
    s.begin2D = begin2DFails;
    s.drawProfile = stencilProfile;
    grdDrawColPreviewLayer(s);
    struct Case {
        double x, z;
        bool red;
    } cases[] = {
        {5, 10, true},    // in the profile, beyond x0 and below z0
        {8, 3, true},
        {-5, 10, false},  // on the near side of x0
        {5, 30, false},   // above z0
        {20, 10, false},  // beyond the limit but outside the profile
        {-20, 30, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(redAt(c.x, c.z), c.red) << c.x << ", " << c.z;
    EXPECT_TRUE(markers().empty());
}

TEST_F(ColPreview, TheMarkerIsDrawnAtTheLimitOnlyWhenTheTwoDimensionalModeStarts)
{
    ColPreviewServices s = grdGlColPreviewServices(view_);
    s.drawMarker = recordMarker;
    s.end2D = noEnd;
    s.begin2D = begin2DFails;
    EXPECT_EQ(grdDrawColPreviewOverlay(s), 0);
    EXPECT_TRUE(markers().empty());
    s.begin2D = begin2DOk;
    EXPECT_EQ(grdDrawColPreviewOverlay(s), 0);
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers()[0].kind, kColPreviewMarker);
    EXPECT_EQ(markers()[0].colour, 0xFFFFFFu);
    EXPECT_EQ(markers()[0].x, 128);
    EXPECT_EQ(markers()[0].y, 256 - (20 + 64) * 2);
}

} // namespace
