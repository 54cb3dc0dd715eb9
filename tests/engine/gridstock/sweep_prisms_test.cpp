// The swept surfaces of the interference check's coarse pass: the faces of a ring stack, the
// prisms swept by the faces looking forward, and the stages screened against the stock.
#include "gridstock/sweep_prisms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gridstock/grid_fixture.h"
#include "gridstock/cell_spans.h"
#include "sl_facets.h"
#include "tools/cut_profile.h"
#include "tx_math.h"

namespace {

constexpr double kIdentity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

struct Element {
    txpos v[3];
    txpos n;
};

std::vector<Element> elements(const SweepBuilder& b)
{
    std::vector<Element> out;
    for (const tagfacetelmlists* l = b.firstList; l; l = l->nextBlock)
        for (int32_t i = 0; i < l->elementCount; ++i) {
            const tagfacetelm& e = l->elements[i];
            Element x{};
            for (int k = 0; k < 3; ++k)
                x.v[k] = {e.vertices[3 * k], e.vertices[3 * k + 1], e.vertices[3 * k + 2]};
            x.n = {e.normals[0], e.normals[1], e.normals[2]};
            out.push_back(x);
        }
    return out;
}

// A column of hexagon rings of radius r, one level per unit of height from the tip (level 0,
// on the axis) up.
CutToolProfile column(int32_t levels, double r)
{
    CutToolProfile p{};
    p.levelCount = levels;
    for (int32_t i = 0; i < levels; ++i) {
        const double radius = i == 0 ? 0 : r;
        for (int k = 0; k < kProfileHex; ++k) {
            p.hexRing[i][k] = radius * std::cos(k * kPi / 3);
            p.hexRing[i][kProfileHex + k] = radius * std::sin(k * kPi / 3);
        }
        p.z[i] = p.hexZ[i] = i;
    }
    p.holderStart = levels;
    return p;
}

// The builder's placed rings as a stack of hexagon rings.
SweepRingStack stackOf(const SweepBuilder& b, bool tipClosure, bool keepStartPose)
{
    SweepRingStack stack;
    for (int32_t n = 0; n < b.ringCount; ++n)
        stack.rings.emplace_back(std::begin(b.rings[n]), std::end(b.rings[n]));
    stack.bottomCentre = b.bottomCentre, stack.topCentre = b.topCentre;
    stack.tipClosure = tipClosure && b.firstLevel == 0;
    stack.keepStartPose = keepStartPose;
    return stack;
}

class SweepPrisms : public GridFixture {
protected:
    void SetUp() override { build(kGridMode5Axis, 1.0, 16 << 20); }
    void TearDown() override
    {
        sweepFreeElementLists(sweepBuilder());
        GridFixture::TearDown();
    }
    // The stage of levels first .. end - 1 placed for a move from start to end.
    SweepBuilder& place(const CutToolProfile& p, int32_t first, int32_t end, const txpos& from, const txpos& to)
    {
        SweepBuilder& b = sweepBuilder();
        sweepSetMove(b, from, to, kIdentity);
        b.firstLevel = first, b.endLevel = end;
        sweepBuildPartRings(b, p);
        sweepInitFacetElmLists(b, sweepStageBox(), p);
        return b;
    }
};

TEST_F(SweepPrisms, AStillPartStoresItsSurfaceOnce)
{
    const CutToolProfile p = column(4, 3);
    struct Case {
        const char* name;
        int32_t first;
        bool tip;
        size_t triangles;
    };
    const Case cases[] = {
        {"from the tip: tip fan, two bands, top fan", 0, true, 6 + 2 * 12 + 6},
        {"above the tip: bottom centre fan, two bands, top fan", 1, true, 6 + 2 * 12 + 6},
    };
    for (const Case& c : cases) {
        SweepBuilder& b = place(p, c.first, 4, {50, 50, 10}, {50, 50, 10});
        sweepAddRingStackFaces(stackOf(b, c.tip, false), b);
        const std::vector<Element> e = elements(b);
        EXPECT_EQ(e.size(), c.triangles) << c.name;
        // every face points out of the part: away from the axis or along it at the caps
        for (const Element& t : e) {
            const txpos mid{(t.v[0].x + t.v[1].x + t.v[2].x) / 3, (t.v[0].y + t.v[1].y + t.v[2].y) / 3,
                            (t.v[0].z + t.v[1].z + t.v[2].z) / 3};
            const double out = t.n.x * (mid.x - 50) + t.n.y * (mid.y - 50) + t.n.z * (mid.z - 10 - 1.5);
            EXPECT_GT(out, 0) << c.name;
        }
    }
}

TEST_F(SweepPrisms, OnlyFacesLookingForwardAreSwept)
{
    // a tool stage moving down its axis, tip first: the tip cone looks forward and each of its
    // six triangles gives its end and start face (the sides stand upright); the bands stand
    // upright along the move and the top fan looks back: they are swept nowhere, and the
    // screening keeps them at the start
    const CutToolProfile p = column(4, 3);
    for (bool keep : {false, true}) {
        SweepBuilder& b = place(p, 0, 4, {50, 50, 10}, {50, 50, 5});
        sweepAddRingStackFaces(stackOf(b, true, keep), b);
        const std::vector<Element> e = elements(b);
        EXPECT_EQ(e.size(), keep ? 12u + 2 * 12 + 6 : 12u) << keep;
        for (const Element& t : e)
            for (const txpos& v : t.v)
                EXPECT_LE(v.z, keep ? 13 + 1e-9 : 11 + 1e-9) << "the cone swept, the rest at its start";
    }
    SweepBuilder& b = sweepBuilder();
    // a triangle in an upright plane moving across it: no end or start face; its flat lower
    // edge and its sloping edge sweep into faces that carry heights, its upright edge into
    // an upright face that is left out
    sweepFreeElementLists(b);
    sweepSetMove(b, {0, 0, 0}, {0, 5, 0}, kIdentity);
    sweepAddTrianglePrism({0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {0, 1, 0}, b);
    const std::vector<Element> side = elements(b);
    EXPECT_EQ(side.size(), 4u);
    for (const Element& t : side)
        EXPECT_GT(std::fabs(t.n.z), 1e-10);
}

TEST_F(SweepPrisms, ThePerpendicularFaceIsSweptOnlyByTheExactPass)
{
    // a square tube moving along x: of its faces only the side looking along +x looks
    // forward; the sides along the move and the caps are perpendicular to it
    const txpos bottom{0.5, 0.5, 0};
    size_t count[2] = {};
    bool capSwept[2] = {};
    for (bool exact : {false, true}) {
        SweepBuilder& b = sweepBuilder();
        sweepFreeElementLists(b);
        sweepSetMove(b, {0, 0, 0}, {4, 0, 0}, kIdentity);
        SweepRingStack stack;
        stack.exact = exact;
        stack.rings = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
        stack.bottomCentre = bottom, stack.topCentre = {0.5, 0.5, 1};
        sweepAddRingStackFaces(stack, b);
        const std::vector<Element> e = elements(b);
        count[exact] = e.size();
        for (const Element& t : e)
            for (const txpos& v : t.v)
                capSwept[exact] = capSwept[exact] || (v.x == bottom.x && v.y == bottom.y && v.z == bottom.z);
    }
    EXPECT_EQ(count[0], 4u) << "the forward side's two horizontal edges, two triangles each";
    EXPECT_GT(count[1], count[0]);
    EXPECT_FALSE(capSwept[0]);
    EXPECT_TRUE(capSwept[1]);
}

TEST_F(SweepPrisms, AFullListGetsASuccessor)
{
    SweepBuilder& b = sweepBuilder();
    for (int32_t i = 0; i < kSlFacetElmCapacity + 5; ++i)
        sweepAddElement({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, b);
    ASSERT_NE(b.firstList, nullptr);
    ASSERT_NE(b.firstList->nextBlock, nullptr);
    EXPECT_EQ(b.currentList, b.firstList->nextBlock);
    EXPECT_EQ(b.currentList->elementCount, 5);
}

TEST_F(SweepPrisms, StagesScreenTheBlocksOfTheirSweptHexagons)
{
    // 89 levels 1 apart: a stage of them all is screened in two parts of at most 48 rings
    const CutToolProfile p = column(kProfileLevels, 3);
    const GridStock& g = grid();
    const txpos from{50, 50, 5}, to{55, 50, 5};
    struct Case {
        const char* name;
        int32_t column;
        double z0, z1;
        bool flagged;
    };
    const Case cases[] = {
        {"material at the top levels, above the 48th ring", 55, 85, 90, true},
        {"material in the middle", 55, 30, 31, true},
        {"material behind the start, in the part as it stands there", 48, 30, 31, true},
        {"material more than a cell above the top", 55, 95, 99, false},
        {"material more than a cell below the tip", 55, 0, 3, false},
    };
    for (const Case& c : cases) {
        grid5AxisResetCells(0);
        const CellSpan s{static_cast<uint16_t>(grdHeight(g, c.z1)), static_cast<uint16_t>(grdHeight(g, c.z0)), 1, 1, 0, 0};
        ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(g, c.column, 50), 1, &s), 0);
        EXPECT_EQ(sweepScreenStage(kSweepTool, 0, kProfileLevels - 1, p, from, to, kIdentity) > 0, c.flagged)
            << c.name;
        EXPECT_EQ(sweepBuilder().firstList, nullptr) << "the coarse surface is freed after the stage";
    }
    // a move past the grid's side: the stage box misses the grid, nothing is laid out
    EXPECT_EQ(sweepScreenStage(kSweepHolder, 0, 10, p, {500, 50, 5}, {600, 50, 5}, kIdentity), 0);
}

} // namespace
