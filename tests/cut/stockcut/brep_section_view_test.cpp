// The cut-away view of a B-rep stock on a headless surface: a cylinder seen from the middle
// of the removed wedge shows both caps in colour 0 where the whole stock shows its outside.
#include <gtest/gtest.h>

#include "sl_brep.h"
#include "sl_color.h"
#include "solid/support/gl_surface_fixture.h"
#include "txl_stock_brep.h"

namespace {

using Rgb = std::array<int, 3>;

class BrepSectionView : public GlSceneTest {
protected:
    void SetUp() override
    {
        GlSurfaceTest::SetUp();
        if (IsSkipped())
            return;
        StartScene(16);
        slChangeColorMap(map_, 0, 255, 0, 0); // caps
        slChangeColorMap(map_, 2, 0, 0, 255); // the stock
        // z upward, seen horizontally from the direction (1, 1, 0): the middle of the wedge 0..90
        glRotatef(-90, 1, 0, 0);
        glRotatef(-135, 0, 0, 1);
        stock_ = slCreateBrep();
        slBuildBrepCylinder(stock_, 20, 20, 20, 2, 36, txpos{0, 0, -10});
        stock_->color = 2; // the edges' colour
    }
    void TearDown() override
    {
        slDestroyBrep(stock_);
        GlSceneTest::TearDown();
    }
    // Draws and reads the pixels left and right of the axis, half the radius out.
    // Mode 9, as the engine draws the stock: shaded, each facet in its own colour.
    std::array<Rgb, 2> Draw(int section, double a1, double a2, int mode = 9)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        const txpos centre{0, 0, 0};
        EXPECT_EQ(txlShowBrepRvl(mode, stock_, section, a1, a2, 0, &centre), 0);
        glFinish();
        return {pixel(16 - 5, 16), pixel(16 + 5, 16)};
    }
    static bool Cap(const Rgb& c) { return c[0] > 2 * c[1] + 20 && c[0] > 2 * c[2] + 20; }
    static bool Outside(const Rgb& c) { return c[2] > 2 * c[0] + 20; }
    tagBreps* stock_ = nullptr;
};

TEST_F(BrepSectionView, TheRemovedWedgeShowsBothCaps)
{
    struct Case {
        const char* what;
        int section;
        double a1, a2;
        bool caps;
    };
    const Case cases[] = {
        {"wedge 0..90", 1, 0, 90, true},
        {"wedge 350..100 across 0", 1, 350, 100, true},
        {"wedge of 210 (one stencil pass)", 1, 300, 150, true},
        {"30/390: a whole turn", 1, 30, 390, false},
        {"no section", 0, 0, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::array<Rgb, 2> seen = Draw(c.section, c.a1, c.a2);
        for (const Rgb& p : seen)
            EXPECT_TRUE(c.caps ? Cap(p) : Outside(p)) << p[0] << " " << p[1] << " " << p[2];
    }
    // a wide wedge whose cap at 315 faces the viewer and whose cap at 225 is seen edge-on:
    // the cap on one side, nothing on the other
    const std::array<Rgb, 2> wide = Draw(1, 315, 225);
    EXPECT_NE(Cap(wide[0]), Cap(wide[1]));
    // points and edges are never cut open
    const std::array<Rgb, 2> edges = Draw(1, 0, 90, 0);
    EXPECT_FALSE(Cap(edges[0]) || Cap(edges[1]));
}

} // namespace
