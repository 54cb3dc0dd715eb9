// Drawing B-rep solids on a headless surface: what each drawing mode puts out (counted
// through GL feedback and selection), and the characteristic angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sl_brep.h"
#include "sl_color.h"
#include "sl_view.h"
#include "solid/support/gl_surface_fixture.h"

namespace {

class BrepDraw : public GlSceneTest {
protected:
    void SetUp() override
    {
        GlSurfaceTest::SetUp();
        if (IsSkipped())
            return;
        StartScene(16);
        // turned so that no face of the box is seen edge-on
        glRotatef(30, 1, 0, 0);
        glRotatef(20, 0, 1, 0);
        box_ = slCreateBrep();
        slBuildBrepBox(box_, 10, 10, 10, 2, txpos{0, 0, 0});
    }
    void TearDown() override
    {
        slDestroyBrep(box_);
        GlSceneTest::TearDown();
    }
    // Points, lines and polygons the drawing puts out.
    struct Counts {
        int points = 0, lines = 0, polygons = 0;
    };
    Counts Feedback(long flags)
    {
        std::vector<GLfloat> buffer(1 << 16);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        EXPECT_EQ(slShowBrep(flags, box_), 0);
        const GLint used = glRenderMode(GL_RENDER);
        Counts c;
        for (GLint i = 0; i < used;) {
            const auto token = static_cast<GLint>(buffer[static_cast<size_t>(i)]);
            if (token == GL_POINT_TOKEN) {
                ++c.points;
                i += 4;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                ++c.lines;
                i += 7;
            } else if (token == GL_POLYGON_TOKEN) {
                ++c.polygons;
                i += 2 + 3 * static_cast<GLint>(buffer[static_cast<size_t>(i) + 1]);
            } else {
                ++i;
            }
        }
        return c;
    }
    // The names the selection pass hits.
    std::vector<GLuint> Names(long flags)
    {
        std::vector<GLuint> buffer(4096);
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(0);
        EXPECT_EQ(slShowBrep(flags | 0x10000000, box_), 0);
        const GLint hits = glRenderMode(GL_RENDER);
        std::vector<GLuint> names;
        for (GLint h = 0, at = 0; h < hits; ++h) {
            const GLuint depth = buffer[static_cast<size_t>(at)];
            names.push_back(buffer[static_cast<size_t>(at) + 2 + depth]);
            at += 3 + static_cast<GLint>(depth);
        }
        return names;
    }
    tagBreps* box_ = nullptr;
};

TEST_F(BrepDraw, EachModeDrawsItsElements)
{
    struct Case {
        const char* what;
        long flags;
        int points, lines, polygons;
    };
    // the box: 10 vertices (top and bottom with a centre each), 24 wels, 16 facets
    const Case cases[] = {
        {"points", 0x100, 10, 0, 0},
        {"points before shading", 0x101, 10, 0, 0},
        {"shaded", 0x1, 0, 0, 16},
        {"shaded flat in facet colours", 0x19, 0, 0, 16},
        {"all edges", 0x0, 0, 24, 0},
        {"edges, hidden ones removed", 0x20, 0, 24, 16},
        {"edges, hidden ones dashed", 0x80, 0, 48, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Counts got = Feedback(c.flags);
        EXPECT_EQ(got.points, c.points);
        EXPECT_EQ(got.lines, c.lines);
        EXPECT_EQ(got.polygons, c.polygons);
    }
    EXPECT_EQ(slShowBrep(1, nullptr), -1);
}

TEST_F(BrepDraw, SharpEdgesLeaveTheFaceDiagonalsOut)
{
    // the 12 edges are sharp, the 12 inside faces flat; seen at a slant the outline's 6
    // edges are drawn again as silhouette edges
    EXPECT_EQ(Feedback(0x40).lines, 12 + 6);
    ASSERT_EQ(slSetCharAngleBrep(95), 0);
    EXPECT_EQ(Feedback(0x40).lines, 6);
    EXPECT_EQ(slSetCharAngleBrep(-1), -1);
    double angle = 0;
    ASSERT_EQ(slGetCharAngleBrep(&angle), 0);
    EXPECT_EQ(angle, 95);
    EXPECT_EQ(slGetCharAngleBrep(nullptr), -1);
    slSetCharAngleBrep(30);
}

TEST_F(BrepDraw, SelectionNamesFacetsOrWelsByIndex)
{
    std::vector<GLuint> facets = Names(0x1), wels = Names(0x0);
    ASSERT_EQ(facets.size(), 16u);
    ASSERT_EQ(wels.size(), 24u);
    for (GLuint i = 0; i < 16; ++i)
        EXPECT_EQ(facets[i], i);
    for (GLuint i = 0; i < 24; ++i)
        EXPECT_EQ(wels[i], i);
}

// Cut open by the plane x = 0 (the +x half cut away): nothing drawn lies beyond the plane,
// and only a colour of 0 or more fills the cut face (what feedback gives in the plane).
TEST_F(BrepDraw, SectionKeepsTheNearSideAndFillsTheCutFace)
{
    glLoadIdentity(); // window x = world x + 16
    struct Drawn {
        int inPlane = 0;      // polygons with every corner on the cutting plane
        float largestX = -1e9f;
    };
    const auto section = [this](long colour) {
        std::vector<GLfloat> buffer(1 << 16);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        EXPECT_EQ(slShowBrepSection(box_, colour, {0, 0, 0}, {1, 0, 0}), 0);
        const GLint used = glRenderMode(GL_RENDER);
        Drawn d;
        for (GLint i = 0; i < used;) {
            if (static_cast<GLint>(buffer[static_cast<size_t>(i)]) != GL_POLYGON_TOKEN) {
                ++i;
                continue;
            }
            const auto n = static_cast<GLint>(buffer[static_cast<size_t>(i) + 1]);
            bool flat = true;
            for (GLint k = 0; k < n; ++k) {
                const float x = buffer[static_cast<size_t>(i + 2 + 3 * k)];
                d.largestX = std::max(d.largestX, x);
                flat = flat && std::fabs(x - 16.0f) < 1e-3f;
            }
            d.inPlane += flat ? 1 : 0;
            i += 2 + 3 * n;
        }
        return d;
    };
    const Drawn capped = section(0), open = section(-1);
    EXPECT_GT(capped.inPlane, 0);
    EXPECT_EQ(open.inPlane, 0);
    EXPECT_LE(open.largestX, 16.0f + 1e-3f);
    EXPECT_LE(capped.largestX, 16.0f + 1e-3f);
    EXPECT_GT(open.largestX, 15.0f) << "the solid is drawn up to the plane";
    EXPECT_EQ(slShowBrepSection(nullptr, 0, {0, 0, 0}, {1, 0, 0}), -1);
}

// Looking down -z at the middle of the view: the top face's facet gives the point on it and
// its outward normal; the bottom face, seen from behind, gives nothing.
TEST_F(BrepDraw, PickOnAFacetFacingTheViewerGivesThePointUnderTheCursor)
{
    glLoadIdentity();
    const tagBrepFacets* top = nullptr;
    const tagBrepFacets* bottom = nullptr;
    for (int32_t i = 0; i < box_->fcnt; ++i) {
        if (box_->ftbl[i].pnrm.z > 0.9)
            top = &box_->ftbl[i];
        if (box_->ftbl[i].pnrm.z < -0.9)
            bottom = &box_->ftbl[i];
    }
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    txpos point{}, normal{};
    ASSERT_EQ(slGetBrepPickResult(box_, top, tagSLintpos{16, 16}, &point, &normal), 1);
    EXPECT_NEAR(point.x, 0, 1e-6);
    EXPECT_NEAR(point.y, 0, 1e-6);
    EXPECT_NEAR(point.z, 5, 1e-6);
    EXPECT_GT(normal.z, 0);
    EXPECT_NEAR(normal.x, 0, 1e-9);
    txpos untouched{7, 7, 7};
    EXPECT_EQ(slGetBrepPickResult(box_, bottom, tagSLintpos{16, 16}, &untouched, nullptr), 0);
    EXPECT_EQ(untouched.x, 7);
}

} // namespace
