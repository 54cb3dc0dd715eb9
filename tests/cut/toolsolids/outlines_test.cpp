// The editable profile outline: arc geometry, fillets, radius edits, piece round trips,
// transforms, and requests with indices out of range.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <string>

#include "plat_draw_surface.h"
#include "txl_outlines.h"
#include "tx_math.h"

namespace {

// EXPECT checks, not ASSERT, so one wrong coordinate doesn't hide the other two.
void ExpectAt(const txpos& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

// Vertex 0 is only the start point. Edge 1 runs 10 along x and edge 2 runs 10 along z, so the
// right angle sits at vertex 1.
CTxOutlines Corner()
{
    CTxOutlines o;
    o.PushEdge({0, 0, 0}, 0);
    o.PushEdge({10, 0, 0}, 0);
    o.PushEdge({10, 0, 10}, 0);
    return o;
}

TEST(Outlines, FilletReplacesTheCornerByATangentArc)
{
    CTxOutlines o = Corner();
    // At a right angle the tangent points lie one radius from the corner: 20 is longer than either
    // leg of 10. The refusal must leave the outline whole, because the next call fillets the same
    // corner.
    EXPECT_FALSE(o.SetFillet(1, 20)) << "tangent points beyond the neighbours";
    EXPECT_EQ(o.GetCount(), 3u);
    ASSERT_TRUE(o.SetFillet(1, 2));
    ASSERT_EQ(o.GetCount(), 4u);
    // With radius 2, vertex 1 moves back to (8, 0, 0), a new vertex 2 appears at (10, 0, 2), and
    // the old end becomes vertex 3. Edge 2 is therefore the arc.
    txpos v{};
    o.GetVertex(1, v);
    ExpectAt(v, 8, 0, 0);
    o.GetVertex(2, v);
    ExpectAt(v, 10, 0, 2);
    double r = 0;
    ASSERT_TRUE(o.GetArcRadius(2, r));
    EXPECT_DOUBLE_EQ(r, 2);
    std::vector<udefparam> pieces;
    o.GetUdefParamLine(pieces);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_TRUE(pieces[2].arc);
}

TEST(Outlines, ArcGeometryPointsAndBox)
{
    CTxOutlines o;
    o.PushEdge({10, 0, 0}, 0);
    // The chord is 14.14, so radius 10 is above its half, 7.07, and gives a quarter circle. A
    // quarter circle between these ends stays inside the box of its end points.
    o.PushEdge({0, 0, 10}, 10);
    std::vector<udefparam> pieces;
    o.GetUdefParamLine(pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[1].arc);
    EXPECT_NEAR(o.GetMax().x, 10, 1e-12);
    EXPECT_NEAR(o.GetMax().z, 10, 1e-12);
    EXPECT_NEAR(o.GetMin().x, 0, 1e-12);
    EXPECT_NEAR(o.GetMin().z, 0, 1e-12);

    // a radius below half the chord makes a half circle; one above stays
    CTxOutlines half;
    half.PushEdge({0, 0, 0}, 0);
    half.PushArc({10, 0, 0}, 2);
    double r = 0;
    ASSERT_TRUE(half.GetArcRadius(1, r));
    EXPECT_DOUBLE_EQ(r, 5);
    half.SetArcRadius(1, r = 5.000001);
    half.GetArcRadius(1, r);
    EXPECT_DOUBLE_EQ(r, 5.000001);
}

TEST(Outlines, ArcKeepsItsFiveDegreePoints)
{
    // The edges are built by hand here, so the test owns both and deletes the arc before the start
    // edge it was given.
    CTxEdge* start = new CTxLine({10, 0, 0}, nullptr, nullptr);
    start->Link();
    CTxArc* arc = new CTxArc({0, 0, 10}, start, start, 10);
    arc->Link();
    ExpectAt(arc->GetCenter(), 0, 0, 0);
    EXPECT_NEAR(arc->GetStartAngle(), 0, 1e-12);
    EXPECT_NEAR(arc->GetEndAngle(), kPi / 2, 1e-12);
    // 90 degrees in steps of 5 make 18 steps. The 18 points end with the arc's end; a list that
    // held the start as well would have 19.
    ASSERT_EQ(arc->GetPoints().size(), 18u);
    ExpectAt(arc->GetPoints().back(), 0, 0, 10);
    delete arc;
    delete start;
}

TEST(Outlines, RadiusEditsTurnEdgesIntoEachOther)
{
    CTxOutlines o = Corner();
    double r = -3;
    EXPECT_TRUE(o.SetArcRadius(1, r));
    double got = 0;
    ASSERT_TRUE(o.GetArcRadius(1, got));
    EXPECT_DOUBLE_EQ(got, 5) << "3 is below half the chord of 10: a half circle";
    EXPECT_TRUE(o.SetArc(1, 7));
    o.GetArcRadius(1, got);
    EXPECT_DOUBLE_EQ(got, 5) << "an arc keeps its radius";
    // Radius 0 turns the arc back into a line. Asking for 0 again below returns false, as nothing
    // is left to change.
    r = 0;
    EXPECT_TRUE(o.SetArcRadius(1, r));
    got = -1;
    EXPECT_FALSE(o.GetArcRadius(1, got));
    EXPECT_DOUBLE_EQ(got, -1) << "a line leaves the output alone";
    EXPECT_FALSE(o.SetArcRadius(1, r));
    EXPECT_FALSE(o.SetChamfer());
    EXPECT_EQ(o.GetCount(), 3u);
}

TEST(Outlines, PiecesRoundTripAndPointsAreProjected)
{
    // The last piece has a chord of 10 and radius 5, exactly the half-circle limit, so the radius
    // must come back unchanged.
    const std::vector<udefparam> pieces = {{0, 0, 0, false}, {10, 0, 0, false}, {10, 10, 5, true}};
    CTxOutlines o;
    o.Set(pieces);
    std::vector<udefparam> back;
    o.GetUdefParamLine(back);
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(back[i].x, pieces[i].x);
        EXPECT_DOUBLE_EQ(back[i].y, pieces[i].y);
        EXPECT_DOUBLE_EQ(back[i].radius, pieces[i].radius);
        EXPECT_EQ(back[i].arc, pieces[i].arc);
    }
    struct Case {
        int plane;
        txpos expected;
    };
    for (const Case c : {Case{CTxOutlines::PLANE_XZ, {5, 0, 3}}, Case{CTxOutlines::PLANE_YZ, {0, 7, 3}},
                         Case{CTxOutlines::PLANE_XY, {5, 7, 0}}}) {
        CTxOutlines p(c.plane);
        p.PushEdge({5, 7, 3}, 0);
        txpos v{};
        p.GetVertex(0, v);
        ExpectAt(v, c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST(Outlines, RotationAboutACentreAndCopies)
{
    CTxOutlines o;
    o.PushEdge({10, 0, 0}, 0);
    o.PushEdge({20, 0, 0}, 0);
    CTxOutlines copy = o;
    o.Rotate(90);
    txpos v{};
    o.GetVertex(0, v);
    EXPECT_NEAR(v.x, 0, 1e-12);
    // Only the distance is pinned; the sign of z, and so the sense of rotation, is left open.
    EXPECT_NEAR(std::fabs(v.z), 10, 1e-12);
    // The centre is vertex 0 itself, which must stay put, while vertex 1 swings round it at
    // distance 10.
    copy.Rotate(90, {10, 0, 0});
    copy.GetVertex(0, v);
    ExpectAt(v, 10, 0, 0);
    copy.GetVertex(1, v);
    EXPECT_NEAR(std::fabs(v.z), 10, 1e-12);
    o.GetVertex(1, v);
    EXPECT_NEAR(std::fabs(v.z), 20, 1e-12) << "the copy has edges of its own";
}

TEST(Outlines, IndicesOutOfRangeChangeNothing)
{
    CTxOutlines o = Corner();
    txpos v{1, 2, 3};
    double r = 2;
    std::wstring text = L"x";
    EXPECT_FALSE(o.GetVertex(3, v));
    EXPECT_FALSE(o.SetVertex(3, {0, 0, 0}));
    EXPECT_FALSE(o.SetArcRadius(7, r));
    EXPECT_FALSE(o.SetFillet(3, 1));
    EXPECT_FALSE(o.SetLine(9));
    EXPECT_FALSE(o.GetPropertyString(text, 5, 0));
    o.DeleteEdge(10);
    EXPECT_EQ(o.GetCount(), 3u);
    ASSERT_TRUE(o.GetPropertyString(text, 1, 0));
    EXPECT_EQ(text.rfind(L"線分\n", 0), 0u);

    CTxOutlines empty;
    ExpectAt(empty.GetMin(), 0, 0, 0);
    ExpectAt(empty.GetMax(), 0, 0, 0);
    // The text still holds the description of edge 1 from above, so an empty result shows that the
    // call cleared it.
    empty.PushEdge({1, 0, 1}, 0);
    ASSERT_TRUE(empty.GetPropertyString(text, 0, 0));
    EXPECT_TRUE(text.empty()) << "the first edge of a one-edge outline has no start";
}

TEST(Outlines, SelectionAtTheMiddleOfAnEdgeNamesTheEdgeAndItsCurve)
{
    std::string error;
    std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(64, 64, &error);
    if (!surface || !surface->MakeCurrent())
        GTEST_SKIP() << "no headless GL context here: " << error;
    const CTxOutlines o = Corner();
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // a window of 0.2 about (10, 0, 5), the middle of edge 2, looking down y
    glOrtho(9.9, 10.1, 4.9, 5.1, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // This turn maps world z to the vertical axis of the view, which is why the window spans 4.9
    // to 5.1 there.
    glRotated(-90, 1, 0, 0);
    GLuint buffer[64] = {};
    glSelectBuffer(64, buffer);
    glRenderMode(GL_SELECT);
    // OpenGL ignores name stack calls outside select mode, so these follow the switch to
    // GL_SELECT.
    glInitNames();
    glPushName(0);
    o.DrawSelection(CTxEdge::DRAW_ALL);
    const GLint hits = glRenderMode(GL_RENDER);
    // Released before the assertions, since a failing ASSERT returns from the test at once.
    surface->Done();
    ASSERT_EQ(hits, 1);
    // A hit record holds the name count, the minimum and maximum depth, then the names from the
    // bottom of the stack up; the names start at index 3.
    ASSERT_EQ(buffer[0], 2u) << "two names";
    EXPECT_EQ(buffer[3], 2u) << "edge 2";
    EXPECT_EQ(buffer[4], 1u) << "its curve, not its vertex";
}

} // namespace
