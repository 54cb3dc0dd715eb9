// The section-based tool solid: vertex arrays and components of a profile, the tool mesh,
// the four swept-volume constructions (closed, outward, and equal to the faceted closed
// forms), zero-length moves, bad profiles, sections, copies and the parameter dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cut/fixtures/mesh_checks.h"
#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "support/scratch_folder.h"
#include "toolsolids/sectioned/tool_vertex_array.h"
#include "txl_toolshape_ex.h"

namespace {

// Checks the tool solid by building it from small profiles and comparing its meshes with volumes
// worked out by hand. The tool's round is a 36-sided polygon, whose area is 36 triangles of R * R
// * sin(10 degrees) / 2, hence the 18 * kSin10 * R * R used below. Meshes are judged in the move
// frame, where the move runs along +Y. The split counts, the plane-normal switch and the dump
// folder are static, so a test that changes one puts it back for the tests after it.
const double kSin10 = std::sin(kPi / 18);

tagSLm4x4s Identity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

// Each entry is a point as radius and height. The first and last lie on the axis, so the revolved
// solid has no bore.
std::vector<udefparam> Flat(double r, double h)
{
    return {{0, 0, 0, false}, {r, 0, 0, false}, {r, h, 0, false}, {0, h, 0, false}};
}

// An arc entry holds the arc's end point and its radius; the arc starts at the entry before it.
// Ball(5, 20) goes from (0, 0) to (5, 5) on radius 5, a quarter circle.
std::vector<udefparam> Ball(double r, double h)
{
    return {{0, 0, 0, false}, {r, r, r, true}, {r, h, 0, false}, {0, h, 0, false}};
}

// With r 5, corner 2 and h 20 the floor ends at (3, 0) and the arc climbs to (5, 2). The corner
// must stay below r to leave a flat floor.
std::vector<udefparam> BullNose(double r, double corner, double h)
{
    return {{0, 0, 0, false}, {r - corner, 0, 0, false}, {r, corner, corner, true}, {r, h, 0, false}, {0, h, 0, false}};
}

// Volume of a closed mesh plus move length times its area seen along the move.
double SweptClosedForm(const tagfacets* mesh, const txpos& move)
{
    // The move must have a length, because the unit direction divides by it.
    const double length = slvec::Length(move);
    const txpos u{move.x / length, move.y / length, move.z / length};
    double projected = 0;
    for (long t = 0; t < slGetFacetsCount(mesh); ++t) {
        txpos a, b, c;
        slGetFposVertexFacets(&a, &b, &c, mesh, t);
        const txpos n = slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a)); // twice the area
        // Only triangles facing along the move count. On a closed convex mesh they cover its
        // shadow exactly once; a hollow shape would have inner walls counted as well.
        projected += std::fmax(0.0, slvec::Dot(n, u)) / 2;
    }
    return meshcheck::SignedVolume(mesh) + length * projected;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, not the
// test that called it.
void ExpectClosedOutward(const tagfacets* mesh)
{
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(meshcheck::OpenEdges(mesh), 0);
    EXPECT_GT(meshcheck::SignedVolume(mesh), 0);
}

TEST(ToolVertexArray, DefaultRingMergesIntoFiveVerticesWithCornerNormals)
{
    CTxlToolShapeEx shape;
    // The ring's section has four corners, and the fifth vertex repeats the first to close the
    // loop.
    EXPECT_EQ(shape.GetToolVertexCount(), 5u);
    const auto& line = shape.GetToolLine();
    EXPECT_DOUBLE_EQ(line.front().pos.x, 20);
    EXPECT_DOUBLE_EQ(line.back().pos.x, 20);
    // The two normals of a corner belong to the edges meeting there. At a right angle two unit
    // normals lie about 1.41 apart, while a smoothed corner would give 0. The closing vertex is
    // left out.
    for (size_t i = 0; i + 1 < line.size(); ++i)
        EXPECT_GT(slvec::Distance(line[i].nrm[0], line[i].nrm[1]), 0.5) << i;
    // The convex outline fills the bore: it starts on the axis, passes both radii at the bottom
    // and the top, and returns to its start.
    const std::vector<std::array<double, 2>> convex = {{0, 0}, {20, 0}, {50, 0}, {50, 30}, {20, 30}, {0, 30}, {0, 0}};
    const auto& c = shape.GetConvexToolVertexArray(0);
    ASSERT_EQ(c.size(), convex.size());
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_NEAR(c[i].pos.x, convex[i][0], 1e-12) << i;
        EXPECT_NEAR(c[i].pos.z, convex[i][1], 1e-12) << i;
    }
    EXPECT_DOUBLE_EQ(shape.GetConvexLength(), 40);
    ASSERT_NE(shape.GetFacet(), nullptr);
    // Four profile edges times 36 divisions, with two triangles for each quad, give 288.
    EXPECT_EQ(slGetFacetsCount(shape.GetFacet()), 288);
    const txpos lo = shape.GetMin(), hi = shape.GetMax();
    // The box reaches the full 50 in x and y because 36 divisions put a vertex on each axis
    // direction.
    EXPECT_NEAR(lo.x, -50, 1e-9);
    EXPECT_NEAR(lo.y, -50, 1e-9);
    EXPECT_NEAR(lo.z, 0, 1e-9);
    EXPECT_NEAR(hi.x, 50, 1e-9);
    EXPECT_NEAR(hi.y, 50, 1e-9);
    EXPECT_NEAR(hi.z, 30, 1e-9);
    EXPECT_EQ(shape.GetVolumeCount(), 0);
    EXPECT_EQ(meshcheck::OpenEdges(shape.GetFacet()), 0);
    // Division numbers wrap round the circle, so 37 is the same place as 1.
    EXPECT_EQ(shape.GetToolVertexPos(0, 37).y, shape.GetToolVertexPos(0, 1).y);
}

struct ArcCase {
    const char* name;
    std::vector<udefparam> profile;
    unsigned long split;
    size_t arcVertices; // vertices of the arc piece, ends included
};

TEST(ToolVertexArray, ArcsGiveTheirDivisionsAndAlwaysTheirEnds)
{
    // At 36 per circle a division is 10 degrees. The quarter arc has 9 divisions and so 10
    // vertices. The narrow arc spans about 1.3 degrees and keeps just its two ends. The half
    // circle has 18 divisions and 19 vertices.
    const std::vector<ArcCase> cases = {
        {"quarter arc R5, 36 per circle", Ball(5, 20), 36, 10},
        {"arc narrower than one division", {{0, 0, 0, false}, {1, 0, 0, false}, {1.05, 0.1, 5, true}, {0, 1, 0, false}},
         36, 2},
        // A radius shorter than half the chord becomes the half circle over the chord.
        {"radius too short for the chord", {{0, 0, 0, false}, {4, 0, 0, false}, {4, 4, 0.5, true}, {0, 4, 0, false}},
         36, 19},
    };
    for (const ArcCase& c : cases) {
        BuildToolVertexArray builder(BuildToolVertexArray::ARCSPLIT_FIXED, c.split);
        std::vector<ToolVertex> line;
        builder.Build(c.profile, line);
        for (const ToolVertex& v : line)
            EXPECT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.z)) << c.name;
        // The arc runs from its start point to its end point in profile order.
        size_t arc = 0;
        // The search needs an arc in the profile that is not its first entry, since the entry
        // before it supplies the start point.
        while (!c.profile[arc].arc)
            ++arc;
        const udefparam& from = c.profile[arc - 1];
        const udefparam& to = c.profile[arc];
        // The line's size stands for "not found". If the start is missing, first keeps that value
        // and the ASSERT_LT below fails, whatever last holds.
        size_t first = line.size(), last = line.size();
        for (size_t i = 0; i < line.size(); ++i) {
            if (first == line.size() && std::hypot(line[i].pos.x - from.x, line[i].pos.z - from.y) < 1e-9)
                first = i;
            if (last == line.size() && std::hypot(line[i].pos.x - to.x, line[i].pos.z - to.y) < 1e-9)
                last = i;
        }
        ASSERT_LT(first, last) << c.name;
        EXPECT_EQ(last - first + 1, c.arcVertices) << c.name;
    }
}

TEST(ToolVertexArray, SplitSettingsAndCircleNormals)
{
    // A count below the minimum is raised to 4. The count goes back to 36 straight afterwards,
    // because the closed forms in the other tests assume it.
    CTxlToolShapeEx::SetFixSplitCount(2);
    EXPECT_EQ(CTxlToolShapeEx::GetFixSplitCount(), 4u);
    CTxlToolShapeEx::SetFixSplitCount(36);
    CTxlToolShapeEx::SetArcSplit(7);
    EXPECT_EQ(CTxlToolShapeEx::GetArcSplit(), 1u);
    CTxlToolShapeEx::SetArcSplit(0);
    EXPECT_EQ(BuildArcSplitAngles().size(), 52u);
    // Entry 9 lies at 90 degrees, so its normal points along +Y.
    EXPECT_NEAR(ToolCircleNormals().nrm[9].y, 1, 1e-15);
    EXPECT_EQ(ToolCircleNormals().invnrm[0].x, -1);

    BuildToolVertexArray variable(BuildToolVertexArray::ARCSPLIT_VARIABLE);
    std::vector<ToolVertex> line;
    variable.Build(Ball(5, 20), line);
    // The loop stops at the first vertex above the arc's end at z 5, so the wall and the top are
    // not compared.
    for (size_t i = 1; i < line.size() && line[i].pos.z <= 5 + 1e-9; ++i)
        EXPECT_LT(line[i - 1].pos.z, line[i].pos.z) << "the arc climbs in order";
}

TEST(ToolShapeEx, MoveFrameChoosesTheCase)
{
    CTxlToolShapeEx ring;
    const tagSLm4x4s id = Identity();
    // The ring's bore is 40 wide. A level move of 30 leaves part of it unswept and gives two
    // meshes, while 60 passes right over it and gives one. A straight plunge also gives one, and a
    // move with both run and drop gives two.
    EXPECT_EQ(ring.BuildVolumeFacet({0, 0, 0}, {30, 0, 0}, id, 3, false), 2);
    EXPECT_EQ(ring.BuildVolumeFacet({0, 0, 0}, {60, 0, 0}, id, 3, false), 1);
    EXPECT_EQ(ring.BuildVolumeFacet({0, 0, 0}, {0, 0, -15}, id, 3, false), 1);
    EXPECT_EQ(ring.BuildVolumeFacet({0, 0, 0}, {0, 30, -10}, id, 3, false), 2);
    // The run in XY is the square root of 2 and so is the rise, so the heading and the climb are
    // both 45 degrees.
    ring.BuildVolumeFacet({0, 0, 0}, {1, 1, std::sqrt(2.0)}, id, 3, false);
    EXPECT_NEAR(ring.GetWorldMoveAngle().x, 45, 1e-12);
    EXPECT_NEAR(ring.GetWorldMoveAngle().y, 0, 1e-12);
    EXPECT_NEAR(ring.GetWorldMoveAngle().z, 45, 1e-12);
    // A move along world -X: the move frame's +Y becomes -X.
    ring.BuildVolumeFacet({5, 0, 0}, {-25, 0, 0}, id, 3, false);
    // The matrix carries the start point as well as the turn: 30 along the frame's +Y from x 5
    // ends at x -25.
    const txpos end = slMultiM4x4({0, ring.GetDiffMove(), 0}, &ring.GetMatrixToWCS());
    EXPECT_NEAR(end.x, -25, 1e-9);
    EXPECT_NEAR(end.y, 0, 1e-9);
}

struct VolumeCase {
    const char* name;
    std::vector<udefparam> profile;
    txpos move;
    double front; // expected volume of each mesh (0: the tool's own closed form)
    // A negative value means that one mesh is expected and no back volume is measured.
    double back;
};

TEST(ToolShapeEx, SweptVolumesAreClosedOutwardAndMatchTheClosedForms)
{
    const double R = 5, h = 20;
    const double A = 18 * kSin10 * R * R;
    // ringA is the ring's own area. ringA1 is the full disc, needed for the 60 move, which sweeps
    // the bore shut.
    const double ringA = 18 * kSin10 * (50.0 * 50 - 20.0 * 20), ringA1 = 18 * kSin10 * 50.0 * 50;
    // In the oblique cases each mesh is half the footprint, taller by the height change, plus a
    // slab as wide as the tool. For the flat tool that is 39.07 * 30 + 10 * 20 * 30, about 7172. A
    // plunge just lengthens the prism: 20 + 15 for the flat tool, 30 + 15 for the ring.
    const std::vector<VolumeCase> cases = {
        {"flat oblique", Flat(R, h), {0, 30, -10}, A / 2 * (h + 10) + 2 * R * h * 30, A / 2 * (h + 10) + 2 * R * h * 30},
        {"flat oblique up", Flat(R, h), {0, 30, 10}, A / 2 * (h + 10) + 2 * R * h * 30, A / 2 * (h + 10) + 2 * R * h * 30},
        {"flat plunge", Flat(R, h), {0, 0, -15}, A * (h + 15), -1},
        {"flat retract", Flat(R, h), {0, 0, 15}, A * (h + 15), -1},
        {"flat long sideways", Flat(R, h), {60, 0, 0}, A * h + 2 * R * h * 60, -1},
        {"ring short sideways", {}, {30, 0, 0}, ringA / 2 * 30 + 2 * 50 * 30 * 30.0, ringA / 2 * 30 + 2 * 50 * 30 * 30.0},
        {"ring long sideways", {}, {0, 60, 0}, ringA1 * 30 + 2 * 50 * 30 * 60.0, -1},
        {"ring plunge", {}, {0, 0, -15}, ringA * 45, -1},
        {"ball plunge", Ball(R, h), {0, 0, -15}, 0, -1},
        {"ball long sideways", Ball(R, h), {0, 60, 0}, 0, -1},
        {"bull-nose plunge", BullNose(R, 2, h), {0, 0, -15}, 0, -1},
        {"bull-nose long sideways", BullNose(R, 2, h), {-40, 30, 0}, 0, -1},
    };
    const tagSLm4x4s id = Identity();
    for (const VolumeCase& c : cases) {
        CTxlToolShapeEx shape;
        // An empty profile leaves the default ring in place.
        if (!c.profile.empty())
            shape.Set(c.profile);
        const long count = shape.BuildVolumeFacet({0, 0, 0}, c.move, id, 3, false);
        // The count is asserted first, so the back mesh is read only when two were built.
        ASSERT_EQ(count, c.back < 0 ? 1 : 2) << c.name;
        ExpectClosedOutward(shape.GetFrontVolume());
        // The tool's own closed form is taken in the move frame, where the move runs along +Y.
        const double front =
            c.front > 0 ? c.front : SweptClosedForm(shape.GetFacet(), {0, shape.GetDiffMove(), shape.GetDiffHeight()});
        // The tolerance is a thousandth of the expected volume, so it scales with the size of the
        // case.
        EXPECT_NEAR(meshcheck::SignedVolume(shape.GetFrontVolume()), front, front * 1e-3) << c.name;
        if (c.back > 0) {
            ExpectClosedOutward(shape.GetBackVolume());
            EXPECT_NEAR(meshcheck::SignedVolume(shape.GetBackVolume()), c.back, c.back * 1e-3) << c.name;
        }
    }
}

// Triangles lying in a plane parallel to a coordinate plane (caps, flat faces) carry their
// outward plane normal at every corner; with the plane-normal switch every triangle does.
TEST(ToolShapeEx, TrianglesInACoordinatePlaneCarryTheirPlaneNormal)
{
    const struct {
        const char* name;
        std::vector<udefparam> profile;
        txpos move;
    } cases[] = {
        {"flat plunge", Flat(5, 20), {0, 0, -15}},
        {"ball oblique", Ball(5, 20), {0, 30, -10}},
        {"ring short sideways", {}, {30, 0, 0}},
        {"bull-nose long sideways", BullNose(5, 2, 20), {-40, 30, 0}},
    };
    for (bool everyTriangle : {false, true}) {
        // The switch is set before the shape builds its volume, so the normals written into the
        // mesh follow it.
        CTxlToolShapeEx::SetPlaneNrm(everyTriangle);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (everyTriangle ? ", every triangle" : ""));
            CTxlToolShapeEx shape;
            if (!c.profile.empty())
                shape.Set(c.profile);
            ASSERT_GE(shape.BuildVolumeFacet({0, 0, 0}, c.move, Identity(), 3, false), 1);
            const tagfacets* mesh = shape.GetFrontVolume();
            long planar = 0;
            for (long t = 0; t < slGetFacetsCount(mesh); ++t) {
                txpos p[3], n[3];
                slGetFposVertexFacets(&p[0], &p[1], &p[2], mesh, t);
                slGetFposNormalFacets(&n[0], &n[1], &n[2], mesh, t);
                if (!everyTriangle && !CTxlToolShapeEx::JudgePlane(p[0], p[1], p[2]))
                    continue;
                // Counting the checked triangles keeps the test from passing when none qualifies.
                ++planar;
                // The face normal comes from the corner order, so a corner normal pointing inward
                // gives -1 and fails.
                const txpos face = slvec::Unit(slvec::Cross(slvec::Sub(p[1], p[0]), slvec::Sub(p[2], p[0])));
                for (const txpos& corner : n)
                    ASSERT_NEAR(slvec::Dot(corner, face), 1.0, 1e-6) << "triangle " << t;
            }
            EXPECT_GT(planar, 0);
        }
    }
    CTxlToolShapeEx::SetPlaneNrm(false);
}

TEST(ToolShapeEx, JudgePlaneNeedsOneSharedCoordinate)
{
    // Three coincident points count as planar, since they share all their coordinates. In the last
    // case x is 0, 1, 0, y is 0, 0, 1 and z also differs, so no coordinate is common to all three.
    const struct {
        txpos a, b, c;
        bool expected;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, true}, {{0, 0, 5}, {1, 1, 5}, {2, 2, 5}, true},
        {{0, 4, 0}, {1, 4, 1}, {3, 4, 7}, true}, {{2, 0, 0}, {2, 1, 1}, {2, 5, 9}, true},
        {{0, 0, 0}, {1, 0, 1}, {0, 1, 1e-9}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTxlToolShapeEx::JudgePlane(c.a, c.b, c.c), c.expected);
}

TEST(ToolShapeEx, BackVolumeLiesBetweenStartAndEnd)
{
    CTxlToolShapeEx shape;
    shape.Set(Flat(5, 20));
    shape.BuildVolumeFacet({0, 0, 0}, {0, 30, 10}, Identity(), 3, false);
    txpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, shape.GetBackVolume());
    // The back mesh starts at the tool's rear edge, 5 behind the start point, and ends at the
    // tool's centre at y 30, not at its leading edge at 35. In height it spans the tool's 20 plus
    // the rise of 10.
    EXPECT_NEAR(lo.y, -5, 1e-9);
    EXPECT_NEAR(hi.y, 30, 1e-9);
    EXPECT_NEAR(lo.z, 0, 1e-9);
    EXPECT_NEAR(hi.z, 30, 1e-9);
}

TEST(ToolShapeEx, ZeroLengthMoveClearsTheVolume)
{
    CTxlToolShapeEx shape;
    const tagSLm4x4s id = Identity();
    // A real build comes first, so that the next call has meshes to clear; otherwise the null
    // checks would prove nothing.
    ASSERT_EQ(shape.BuildVolumeFacet({0, 0, 0}, {30, 0, 0}, id, 3, false), 2);
    EXPECT_EQ(shape.BuildVolumeFacet({100, 0, 0}, {100, 0, 0}, id, 3, false), 0);
    EXPECT_EQ(shape.GetFrontVolume(), nullptr);
    EXPECT_EQ(shape.GetVolumeFacet(0), nullptr);
    // A move of 1e-11 counts as no move, so rounding noise in the end points builds no sliver.
    EXPECT_EQ(shape.BuildVolumeFacet({0, 0, 0}, {1e-11, 0, 0}, id, 3, false), 0);
    ASSERT_EQ(shape.BuildVolumeFacet({0, 0, 0}, {1e6, 0, 0}, id, 3, false), 1);
    ExpectClosedOutward(shape.GetFrontVolume());
}

TEST(ToolShapeEx, InvertedNormalsAndCopiesAreIndependent)
{
    CTxlToolShapeEx shape;
    shape.Set(Flat(5, 20), Flat(6, 20));
    shape.BuildVolumeFacet({0, 0, 0}, {0, 0, -5}, Identity(), 3, true);
    txpos n[3];
    slGetFposNormalFacets(&n[0], &n[1], &n[2], shape.GetFrontVolume(), 0);
    std::unique_ptr<CTxlToolShapeEx> copy(new CTxlToolShapeEx(shape));
    EXPECT_NE(copy->GetFrontVolume(), shape.GetFrontVolume());
    EXPECT_NE(copy->GetFacet(), shape.GetFacet());
    std::vector<udefparam> defined;
    copy->Get(defined);
    // With two profiles set, Get returns the second one, whose radius is 6.
    EXPECT_DOUBLE_EQ(defined[1].x, 6);
    // Destroying the copy first shows that the original still owns its mesh; shared storage would
    // already be gone.
    copy.reset();
    EXPECT_EQ(slGetFacetsCount(shape.GetFrontVolume()) > 0, true);
    std::vector<udefps> packed;
    CTxlToolShapeEx ball;
    ball.Set(Ball(5, 20));
    ball.Get(packed);
    // Each of the four points packs into two entries and the arc adds one for its radius, giving
    // 9. The radius follows the arc's end point, at index 4.
    EXPECT_EQ(packed.size(), 9u);
    EXPECT_EQ(packed[4].letter, 'R');
}

TEST(ToolShapeEx, BadProfilesBuildNothingAndNeverCrash)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<udefparam>> bad = {
        {},
        {{3, 3, 0, false}},
        {{1, 1, 0, false}, {1, 1, 0, false}, {1, 1, 0, false}},
        {{0, 0, 0, false}, {5, 5, 0, false}, {5, 0, 0, false}, {0, 5, 0, false}}, // crosses itself
        {{0, 0, 0, false}, {nan, 0, 0, false}, {5, 5, 0, false}},
        {{0, 0, 0, false}, {1e300, 0, 0, false}, {5, 5, 0, false}},
        {{0, 0, 0, false}, {std::numeric_limits<double>::infinity(), 0, 0, false}, {5, 5, 0, false}},
    };
    for (const auto& profile : bad) {
        CTxlToolShapeEx shape;
        shape.Set(profile);
        // The size test protects profile[1]. The 1e300 profile is finite, so it is not held to the
        // null facet.
        if (profile.size() > 1 && !std::isfinite(profile[1].x + profile[1].y)) {
            EXPECT_EQ(shape.GetFacet(), nullptr) << "no trace of the default ring";
        }
        // The ends cover a level move, a plunge, an oblique move and a very long one. The returned
        // count is ignored: a bad profile may give a mesh or none, but a mesh that exists must
        // have a finite volume.
        for (const txpos& end : {txpos{30, 0, 0}, txpos{0, 0, -5}, txpos{3, 4, -5}, txpos{1e6, 0, 0}}) {
            shape.BuildVolumeFacet({0, 0, 0}, end, Identity(), 3, false);
            for (const tagfacets* mesh : {shape.GetFrontVolume(), shape.GetBackVolume()})
                if (mesh) {
                    EXPECT_TRUE(std::isfinite(meshcheck::SignedVolume(mesh)));
                }
        }
    }
}

TEST(ToolShapeEx, SectionsRunAcrossTheToolAndStopBeyondIt)
{
    CTxlToolShapeEx shape;
    shape.Set(Flat(5, 20));
    std::vector<ToolVertex> section;
    // Just outside the radius of 5 there is nothing to cut, so the result is empty.
    shape.BuildSectionYZ(5 + 1e-6, section);
    EXPECT_TRUE(section.empty());
    const auto& sections = shape.GetSectionComponents();
    ASSERT_GE(sections.size(), 3u);
    // Sections are ordered from +x to -x. At x 5 the plane meets the tool along a single upright
    // edge, which leaves at most two vertices.
    EXPECT_NEAR(sections.front().front().pos.x, 5, 1e-12);
    EXPECT_NEAR(sections.back().front().pos.x, -5, 1e-12);
    EXPECT_LE(sections.front().size(), 2u);
    shape.BuildSectionYZ(3, section);
    // The conversion works in place and leaves the half of the section with y at or above zero.
    CTxlToolShapeEx::ConvertConvexSectionYZ(section);
    for (const ToolVertex& v : section)
        EXPECT_GE(v.pos.y, -1e-12);
}

// Each test gets its own fixture object and so a new folder, which the emptiness check further
// down relies on.
class ToolShapeExDump : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(ToolShapeExDump, BuildParametersRoundTripAndBadFilesAreRefused)
{
    CTxlToolShapeEx shape;
    shape.Set(BullNose(5, 2, 20));
    shape.BuildVolumeFacet({10, 20, 30}, {40, 20, 20}, Identity(), 3, false);
    const std::wstring path = folder.file(L"build.txt");
    ASSERT_TRUE(shape.DumpOutBuildVolume(path));
    CTxlToolShapeEx fresh;
    ASSERT_TRUE(fresh.DumpInBuildVolume(path));
    std::vector<udefparam> profile;
    fresh.Get(profile);
    ASSERT_EQ(profile.size(), 5u);
    EXPECT_TRUE(profile[2].arc);
    // The dump keeps the move as well as the profile: x runs from 10 to 40 and z from 30 to 20,
    // giving 30 and -10. Loading also rebuilds the volume, hence the two meshes.
    EXPECT_NEAR(fresh.GetDiffMove(), 30, 1e-12);
    EXPECT_NEAR(fresh.GetDiffHeight(), -10, 1e-12);
    EXPECT_EQ(fresh.GetVolumeCount(), 2);

    // The good text is read before the loop overwrites the file, because it is needed again
    // afterwards.
    const std::string text = readBytes(path);
    // The cases are a keyword in the wrong case, a matrix cut short, a blank matrix, missing
    // parameters, an overlong line, an empty file and a number that is not finite.
    const std::vector<std::string> broken = {
        "start 0 0 0\nEnd 1 2 3\n",
        "start 0 0 0\nend 1 2 3\npst 1 0 0\nparam\n",
        "start 0 0 0\nend 1 2 3\npst" + std::string(16 * 2, ' ') + "\n",
        "start 0 0 0\nend 1 2 3\npst 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\nno parameters\n",
        "start " + std::string(2000, '1') + " 0 0\n",
        "",
        "start nan 0 0\n",
    };
    for (const std::string& bad : broken) {
        writeBytes(path, bad);
        EXPECT_FALSE(fresh.DumpInBuildVolume(path)) << bad.substr(0, 40);
    }
    // A valid dump followed by one overlong line is refused as a whole.
    writeBytes(path, text + std::string(3000, '7') + "\n");
    EXPECT_FALSE(fresh.DumpInBuildVolume(path));
    EXPECT_FALSE(fresh.DumpInBuildVolume(folder.file(L"missing.txt")));
}

TEST_F(ToolShapeExDump, DumpsAreOffUntilAFolderIsSet)
{
    CTxlToolShapeEx shape;
    shape.BuildVolumeFacet({0, 0, 0}, {30, 0, 0}, Identity(), 3, false);
    shape.Dump();
    shape.DumpFacet();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    // The folder applies to the whole class, so the shape built earlier can dump without being
    // rebuilt.
    CTxlToolShapeEx::SetDumpFolder(folder.folder());
    shape.Dump();
    shape.DumpFacet();
    shape.DumpOutBuildVolume();
    CTxlToolShapeEx::SetDumpFolder(L"");
    for (const wchar_t* name : {L"Component.txt", L"ConvexComponent.txt", L"SectionComponent.txt",
                                L"ToolShapeEx-Facet.stl", L"ToolShapeEx-FrontVolumeFacet.stl", L"DumpBuildVolume.txt"})
        EXPECT_FALSE(readBytes(folder.file(name)).empty()) << platToUtf8(name);
    // Components are numbered from 0, so 35 is the last of the 36 divisions.
    EXPECT_NE(readBytes(folder.file(L"Component.txt")).find("##### Component[35] #####"), std::string::npos);
    ToolVertex v;
    v.attr = 0x31;
    EXPECT_NE(CTxlToolShapeEx::ComponentLine(v).find("Attr:SWP, Smooth, "), std::string::npos);
}

} // namespace
