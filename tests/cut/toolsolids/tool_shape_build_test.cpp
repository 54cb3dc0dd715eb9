// The classic tool solid: ring profiles per kind, holder and bush rings, arc division,
// user-defined profiles with their convex pieces, facet sets and the build's failures.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "cut/fixtures/mesh_checks.h"
#include "cut/fixtures/tool_fixtures.h"
#include "sl_angle.h"
#include "sl_facets.h"
#include "txl_formulas.h"
#include "txl_toolshape.h"

namespace {

tagToolList Tool(int kind, double dia, double length, double edge)
{
    return MillingTool(kind, dia, length, edge);
}

// The values go in by position and valueCount ends as their number, so their meaning depends on
// the kind: {30, 40} is a diameter and a length for kHolderStd, but kHolderUser takes radius and
// height pairs.
tagHolderList Holder(int id, int kind, std::initializer_list<double> values)
{
    tagHolderList h{};
    h.id = id;
    h.kind = kind;
    for (double v : values)
        h.values[h.valueCount++] = v;
    return h;
}

using Rings = std::vector<std::pair<double, double>>; // (radius, height)

// The count is asserted first so that the loop doesn't read rings that were not built. That ASSERT
// leaves only this helper; the calling test goes on.
void ExpectRings(const tagToolShape* s, const Rings& rings, double tolerance = 1e-6)
{
    ASSERT_EQ(s->ringcount, static_cast<int>(rings.size()));
    for (size_t k = 0; k < rings.size(); ++k) {
        EXPECT_NEAR(s->ringpos[k][0], rings[k].first, tolerance) << "ring " << k;
        EXPECT_NEAR(s->ringz[k], rings[k].second, tolerance) << "ring " << k;
    }
}

// A missing set gives -1, which keeps it apart from a set that exists but is empty and gives 0.
long Count(const tagfacets* set)
{
    return set ? slGetFacetsCount(set) : -1;
}

TEST(ToolShapeBuild, FlatToolWithoutHolder)
{
    tagToolList tool = Tool(kToolFlat, 10, 50, 20);
    ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape* s = tool.millShape;
    ExpectRings(s, {{0, 0}, {5, 0}, {5, 20}, {5, 50}});
    EXPECT_EQ(s->edgering, 2);
    EXPECT_EQ(s->tipring, 1);
    EXPECT_EQ(s->toolring, 3);
    ASSERT_EQ(s->outlinecount, 1);
    EXPECT_DOUBLE_EQ(s->outline[0].x, 5);
    EXPECT_DOUBLE_EQ(s->tiptopz, 0);
    EXPECT_EQ(s->color[0], 140);
    EXPECT_EQ(s->color[2], 6);
    EXPECT_EQ(s->undercut, 0);
    // With 36 divisions a band between two rings has 72 triangles and a fan to the axis has 36.
    // The edge is the bottom fan plus one band, 108; the shank is one band plus the top fan, also
    // 108; together they make the tool's 216.
    EXPECT_EQ(Count(s->edgeFacet), 108);
    EXPECT_EQ(Count(s->shankFacet), 108);
    EXPECT_EQ(Count(s->toolFacet), 216);
    EXPECT_EQ(Count(s->holderFacet), 0);
    EXPECT_EQ(Count(s->shankHolderFacet), 108);
    EXPECT_EQ(Count(s->allFacet), 216);
    EXPECT_EQ(meshcheck::OpenEdges(s->toolFacet), 0);
    // The solid is a prism over a regular polygon of 36 corners, not a cylinder: 36 triangles of
    // 25 * sin(10°) / 2 give about 78.14, where the circle has 78.54.
    const double polygonArea = 18 * 25 * std::sin(10 * kPi / 180);
    EXPECT_NEAR(meshcheck::SignedVolume(s->toolFacet), polygonArea * 50, 1e-6);
}

TEST(ToolShapeBuild, RingProfilesOfTheKinds)
{
    struct Case {
        const char* name;
        tagToolList tool;
        Rings rings;
        int edgering, tipring, toolring;
    };
    tagToolList ball = Tool(kToolBall, 10, 50, 20);
    tagToolList bull = Tool(kToolBullnose, 10, 50, 20);
    bull.param3 = 2;
    tagToolList plainTaper = Tool(kToolTapered, 10, 50, 20);
    plainTaper.param3 = 2;
    // The cone up to the edge length of 20 comes in three equal steps: radius 5/3, 10/3 and 5 at
    // heights 20/3, 40/3 and 20.
    tagToolList drill = Tool(kToolDrill, 10, 50, 20);
    // The corner arc of the bull nose has radius 2 and centre (3, 2). Its 90 degrees are cut into
    // six steps of 15, so ring 2 lies at about (3.518, 0.068) and ring 7 ends the arc at (5, 2).
    const double s15 = std::sin(15 * kPi / 180), c15 = std::cos(15 * kPi / 180);
    const Case cases[] = {
        {"ball", ball, {}, 10, 9, 11},
        {"bull nose",
         bull,
         {{0, 0}, {3, 0}, {3 + 2 * s15, 2 - 2 * c15}, {}, {}, {}, {}, {5, 2}, {5, 20}, {4, 20.00001}, {4, 20}, {4, 50}},
         10, 9, 11},
        {"taper without angle", plainTaper, {}, 8, 9, 10},
        {"drill", drill, {{0, 0}, {10.0 / 6, 20.0 / 3}, {10.0 / 3, 40.0 / 3}, {5, 20}, {5, 50}}, 3, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const, while the build writes its solid into the record, so each case is
        // built on a copy.
        tagToolList tool = c.tool;
        ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
        const tagToolShape* s = tool.millShape;
        EXPECT_EQ(s->edgering, c.edgering);
        EXPECT_EQ(s->tipring, c.tipring);
        EXPECT_EQ(s->toolring, c.toolring);
        for (size_t k = 0; k < c.rings.size(); ++k) {
            // An empty entry equals the pair (0, 0), so a ring listed as (0, 0) is passed over as
            // well.
            if (c.rings[k] == std::pair<double, double>{})
                continue; // not pinned by the case
            EXPECT_NEAR(s->ringpos[k][0], c.rings[k].first, 1e-6) << k;
            EXPECT_NEAR(s->ringz[k], c.rings[k].second, 1e-6) << k;
        }
        EXPECT_EQ(meshcheck::OpenEdges(s->toolFacet), 0);
        // The sign depends on the winding of the triangles: a closed mesh turned inside out would
        // pass the check for open edges but give a negative volume.
        EXPECT_GT(meshcheck::SignedVolume(s->toolFacet), 0);
    }
}

TEST(ToolShapeBuild, BallRingsAndShortBall)
{
    tagToolList tool = Tool(kToolBall, 10, 50, 20);
    ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape* s = tool.millShape;
    EXPECT_EQ(s->ringcount, 12);
    // The ball is cut into steps of 10 degrees. Ring 3 is at 30 degrees: radius 5 * sin(30°) = 2.5
    // and height 5 - 5 * cos(30°) = 0.669873. Ring 9 reaches 90 degrees at height 5.
    EXPECT_NEAR(s->ringpos[3][0], 2.5, 1e-9);
    EXPECT_NEAR(s->ringz[3], 0.669873, 1e-6);
    EXPECT_NEAR(s->ringz[9], 5, 1e-9);
    EXPECT_NEAR(s->ringz[10], 20, 1e-9);

    // Length 4 and edge 3 both end below the ball's radius of 5. The build lifts them to 5.25 and
    // 5.125, which keeps the rings in rising order above the ball.
    tagToolList shortBall = Tool(kToolBall, 10, 4, 3);
    ASSERT_EQ(txlBuildToolShape(&shortBall, nullptr, 1, 0, 36), 0);
    EXPECT_NEAR(shortBall.millShape->ringz[shortBall.millShape->toolring], 5.25, 1e-9);
    EXPECT_NEAR(shortBall.millShape->ringz[shortBall.millShape->edgering], 5.125, 1e-9);
}

TEST(ToolShapeBuild, TaperedToolWithBallCorner)
{
    tagToolList tool = Tool(kToolTapered, 10, 50, 20);
    tool.param1 = 30;
    tool.param2 = 15;
    tool.param3 = 2;
    ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape* s = tool.millShape;
    // The wall leans 30 degrees from the axis and would meet height 0 at radius 5. The corner arc
    // of radius 2 touches it after 60 degrees, at height 2 - 2 * cos(60°) = 1 and radius 5 +
    // tan(30°) = 5.5774. The arc's centre is at radius 5.5774 - 2 * sin(60°) = 3.8453, which is
    // ring 1.
    EXPECT_NEAR(s->ringpos[1][0], 3.8453, 1e-4);
    EXPECT_NEAR(s->ringpos[7][0], 5.5774, 1e-4);
    EXPECT_NEAR(s->ringz[7], 1, 1e-9);
    // The wall ends at height 15, where its radius is 5 + 15 * tan(30°) = 13.6603.
    EXPECT_NEAR(s->ringpos[8][0], 13.6603, 1e-4);
    EXPECT_NEAR(s->ringz[8], 15, 1e-9);
    EXPECT_DOUBLE_EQ(s->arcstep, 10);
}

TEST(ToolShapeBuild, UndercutSwitchConvertsUndercutKinds)
{
    tagToolList slot = Tool(kToolTSlot, 10, 50, 20);
    slot.param3 = 6;
    slot.param4 = 1;
    // The third argument is 0 here, which swaps the undercut profile for a plain one. Corner
    // radius 1 leaves a flat bottom of radius 5 - 1 = 4; without a corner the four rings of a flat
    // tool remain.
    ASSERT_EQ(txlBuildToolShape(&slot, nullptr, 0, 0, 36), 0);
    EXPECT_NEAR(slot.millShape->ringpos[1][0], 4, 1e-9); // a bull nose with corner 1
    EXPECT_EQ(slot.millShape->undercut, 1);             // the kind is still an undercut kind
    slot.param4 = 0;
    ASSERT_EQ(txlBuildToolShape(&slot, nullptr, 0, 0, 36), 0);
    EXPECT_EQ(slot.millShape->ringcount, 4); // a flat tool
}

TEST(ToolShapeBuild, HolderAndBushRings)
{
    tagHolderList holder = Holder(1, kHolderStd, {30, 40});
    tagToolList tool = Tool(kToolFlat, 10, 50, 20);
    tool.holderNo = 1;
    ASSERT_EQ(txlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    // Holder rings are drawn around their circle, unlike the tool's, which have their corners on
    // it. With 36 divisions the middle of a side is 5 degrees from a corner, so dividing by
    // cos(5°) puts the sides, not the corners, at radius 15.
    const double widened = 15 / std::cos(5 * kPi / 180);
    ExpectRings(tool.millShape, {{0, 0}, {5, 0}, {5, 20}, {5, 50}, {widened, 50.00001}, {widened, 90}});
    EXPECT_EQ(tool.millShape->toolring, 3);
    // Ring 4 is a sharp edge with two normals: the wall above it is upright, so z is 0, and the
    // face below it looks straight down, so z is -1.
    EXPECT_NEAR(tool.millShape->upnrmz[4], 0, 1e-12);
    EXPECT_NEAR(tool.millShape->downnrmz[4], -1, 1e-12);
    EXPECT_NEAR(tool.millShape->upnrmz[5], 1, 1e-12);
    EXPECT_EQ(Count(tool.millShape->holderFacet), 2 * 36 * 3);
    EXPECT_EQ(meshcheck::OpenEdges(tool.millShape->holderFacet), 0);
    EXPECT_EQ(meshcheck::OpenEdges(tool.millShape->allFacet), 0);

    ASSERT_EQ(txlBuildToolShape(&tool, &holder, 0, 0.5, 36), 0);
    // The fourth argument is added to the holder radius after the widening, not before it.
    EXPECT_NEAR(tool.millShape->ringpos[4][0], widened + 0.5, 1e-9);

    tool.hasBush = 1;
    tool.bushValues[0] = 20;
    tool.bushValues[1] = 8;
    ASSERT_EQ(txlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    // The bush, of diameter 20 and length 8, goes between tool and holder and lifts the holder by
    // its length: it now runs from 58 to 98 instead of 50 to 90. The 0.00001 keeps two rings that
    // meet in one plane in rising order.
    const double bush = 10 / std::cos(5 * kPi / 180);
    ExpectRings(tool.millShape,
                {{0, 0}, {5, 0}, {5, 20}, {5, 50}, {bush, 50.00001}, {bush, 58}, {widened, 58.00001}, {widened, 98}});

    tool.holderNo = 7; // not in the list: no bush and no holder rings
    ASSERT_EQ(txlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    EXPECT_EQ(tool.millShape->ringcount, tool.millShape->toolring + 1);
    EXPECT_EQ(tool.millShape->holdernarrow, 0);
}

TEST(ToolShapeBuild, HolderArcsFollowTheDivisionSwitch)
{
    tagHolderList holder = Holder(1, kHolderUser, {15, 0, 15, 40});
    holder.radii[1] = 30;
    tagToolList tool = Tool(kToolFlat, 10, 50, 20);
    tool.holderNo = 1;
    ASSERT_EQ(txlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    const tagToolShape* s = tool.millShape;
    // Four tool rings, the first holder point, and five steps of the arc. The arc has chord 40 and
    // radius 30, so it spans 83.6 degrees in steps of 16.7. Two steps in, the radius is (15 +
    // 29.68 - 22.36) / cos(5°) = 22.41. Rings 6 and 7 lie evenly about the middle height of 70.
    EXPECT_EQ(s->ringcount, 4 + 1 + 5);
    EXPECT_NEAR(s->ringpos[6][0], 22.41, 0.01);
    EXPECT_NEAR(s->ringz[6], 65.64, 0.01);
    EXPECT_NEAR(s->ringz[7], 74.36, 0.01);
    txlSetDivideToolHolderArc(1);
    ASSERT_EQ(txlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    // The switch isn't part of the tool record and would carry over into later builds, so it is
    // set back to 0 right after the one that needs it.
    txlSetDivideToolHolderArc(0);
    EXPECT_EQ(tool.millShape->ringcount, 4 + 1 + 8);
    EXPECT_EQ(meshcheck::OpenEdges(tool.millShape->allFacet), 0);
}

tagToolList UserTool(std::initializer_list<float> values, double edge)
{
    tagToolList tool = Tool(kToolUserDef, 0, 0, edge);
    udefps items[kTxlProfileItems];
    int n = 0;
    for (float v : values)
        items[n++] = udefps{0, v};
    // Kind 0 marks a coordinate, so unused slots need a kind of -1 or they would read as
    // coordinates of 0.
    for (int i = n; i < kTxlProfileItems; ++i)
        items[i] = udefps{-1, 0};
    txlPackUdefPrm(&tool, items, n);
    // This has to follow the packing, since the record starts with a diameter of 0.
    tool.shankDia = tool.dia;
    return tool;
}

TEST(ToolShapeBuild, UserProfileRingsMarksAndPieces)
{
    tagToolList tool = UserTool({0, 0, 5, 0, 5, 10, 3, 10, 3, 50}, 20);
    ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape* s = tool.millShape;
    // Five profile points give six rings: the edge length of 20 falls inside the last wall, from
    // 10 to 50, and adds a ring at (3, 20).
    ExpectRings(s, {{0, 0}, {5, 0}, {5, 10}, {3, 10}, {3, 20}, {3, 50}});
    const int16_t marks[6] = {10, 0, 10, 0, 10, 10};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(s->ringmark[k], marks[k]) << k;
    EXPECT_EQ(s->edgering, 4);
    EXPECT_EQ(s->inward, 1);
    EXPECT_EQ(s->undercut, 1);
    // Directions of the five segments in the radius and height plane: out along the bottom, up,
    // back in at the step from radius 5 to 3, then up twice because the wall is split at 20.
    const double angles[5] = {0, 90, 180, 90, 90};
    ASSERT_EQ(s->outlinecount, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(s->outline[i].angle, angles[i], 1e-9) << i;
    EXPECT_EQ(s->edgepieces, nullptr); // no holder entry: no pieces

    tagHolderList holder = Holder(0, kHolderStep, {30, 40, 40, 20});
    ASSERT_EQ(txlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    s = tool.millShape;
    // Rounding to three decimals removes the 0.00001 between tool and holder, so the heights can
    // be compared exactly.
    auto pieceHeights = [](const tagToolShape* piece) {
        std::vector<double> z;
        for (int k = 0; k < piece->ringcount; ++k)
            z.push_back(std::round(piece->ringz[k] * 1000) / 1000);
        return z;
    };
    ASSERT_NE(s->edgepieces, nullptr);
    // The radius drops from 5 to 3 at height 10, so the edge is not convex as a whole and is split
    // there, into 0 to 10 and 10 to 20.
    EXPECT_EQ(pieceHeights(s->edgepieces), (std::vector<double>{0, 0, 10}));
    ASSERT_NE(s->edgepieces->nextpiece, nullptr);
    EXPECT_EQ(pieceHeights(s->edgepieces->nextpiece), (std::vector<double>{10, 10, 20}));
    ASSERT_NE(s->shankpieces, nullptr);
    EXPECT_EQ(pieceHeights(s->shankpieces), (std::vector<double>{20, 20, 50}));
    ASSERT_NE(s->holderpieces, nullptr);
    EXPECT_EQ(pieceHeights(s->holderpieces), (std::vector<double>{50, 50, 50, 90}));
    ASSERT_NE(s->holderpieces->nextpiece, nullptr);
    EXPECT_EQ(pieceHeights(s->holderpieces->nextpiece), (std::vector<double>{90, 90, 90, 110}));

    ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 0, 0, 36), 0);
    // With the third argument 0 the neck is filled out: the rings above the step keep radius 5
    // instead of going in to 3.
    ExpectRings(tool.millShape, {{0, 0}, {5, 0}, {5, 10}, {5, 20}, {5, 50}});
}

TEST(ToolShapeBuild, UserProfileArcIsDividedIntoRings)
{
    tagToolList tool = Tool(kToolUserDef, 0, 0, 5);
    udefps items[kTxlProfileItems];
    for (auto& item : items)
        item = udefps{-1, 0};
    // The 'R' item belongs to the point before it: an arc of radius 5 from the axis to (5, 5),
    // then a straight wall to (5, 30).
    const udefps profile[5] = {{0, 5}, {0, 5}, {'R', 5}, {0, 5}, {0, 30}};
    std::copy(profile, profile + 5, items);
    txlPackUdefPrm(&tool, items, 5);
    tool.shankDia = tool.dia;
    ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape* s = tool.millShape;
    EXPECT_EQ(s->ringmark[0], 20);
    // The start, five arc steps of 18 degrees, and the top. The edge length of 5 coincides with
    // the end of the arc, so it adds no ring.
    EXPECT_EQ(s->ringcount, 1 + 5 + 1);
    EXPECT_NEAR(s->ringpos[5][0], 5, 1e-9);
    EXPECT_NEAR(s->ringz[5], 5, 1e-9);
    EXPECT_EQ(s->outline[0].kind, 1);
    EXPECT_DOUBLE_EQ(s->outline[0].radius, 5);
    EXPECT_EQ(meshcheck::OpenEdges(s->toolFacet), 0);
}

TEST(ToolShapeBuild, BullnoseWithStepHolderFacetCounts)
{
    tagToolList tool = Tool(kToolBullnose, 10, 50, 20);
    tool.param3 = 2;
    tool.holderNo = 2;
    tagHolderList holder = Holder(2, kHolderStep, {20, 30, 30, 40});
    ASSERT_EQ(txlBuildToolShape(&tool, &holder, 1, 0, 8), 0);
    const tagToolShape* s = tool.millShape;
    // Eight divisions give 16 triangles per band and 8 per fan. The edge has nine bands and a fan,
    // 152; the shank one band and a fan, 24; the holder four bands and two fans, 80. Their sum is
    // the 256 of the whole.
    EXPECT_EQ(Count(s->edgeFacet), 152);
    EXPECT_EQ(Count(s->shankFacet), 24);
    EXPECT_EQ(Count(s->holderFacet), 80);
    EXPECT_EQ(Count(s->allFacet), 256);
    EXPECT_EQ(s->undercut, 1);
    EXPECT_NE(s->holderpieces, nullptr);
    EXPECT_EQ(meshcheck::OpenEdges(s->holderFacet), 0);
}

TEST(ToolShapeBuild, RefusedBuildsKeepTheToolsSolids)
{
    tagToolList insert = Tool(kBiteOuterCut, 10, 50, 20);
    insert.millShape = txlCreateToolShape();
    tagToolShape* kept = insert.millShape;
    EXPECT_EQ(txlBuildToolShape(&insert, nullptr, 1, 0, 36), kTxlErrArgument);
    EXPECT_EQ(insert.millShape, kept);

    tagToolList faceMill = Tool(kToolFaceMill, 50, 50, 5);
    faceMill.millShape = txlCreateToolShape();
    kept = faceMill.millShape;
    EXPECT_NE(txlBuildToolShape(&faceMill, nullptr, 1, 0, 36), 0);
    EXPECT_EQ(faceMill.millShape, kept);

    tagToolList ballTaper = Tool(kToolBallTaper, 10, 50, 20);
    // A return of 0 doesn't promise a solid: this kind is accepted but yields no rings, so
    // ringcount has to be looked at too.
    EXPECT_EQ(txlBuildToolShape(&ballTaper, nullptr, 1, 0, 36), 0);
    EXPECT_EQ(ballTaper.millShape->ringcount, 0);
}

TEST(ToolShapeRecord, CopyCarriesRingsButNoDerivedData)
{
    tagToolList tool = Tool(kToolFlat, 10, 50, 20);
    ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    tagToolShape copy;
    // The target gets a facet set of its own first, to show that Copy drops derived data already
    // there and doesn't merely skip the source's.
    copy.allFacet = slCreateFacets(1);
    copy.Copy(*tool.millShape);
    EXPECT_EQ(copy.ringcount, 4);
    EXPECT_EQ(copy.allFacet, nullptr);
    EXPECT_EQ(copy.edgeFacet, nullptr);
    // Copying a record onto itself must not clear the rings before they are read.
    copy.Copy(copy);
    EXPECT_EQ(copy.ringcount, 4);
    copy.DeletePointer();
    // The second call finds nothing left to release and must do no harm.
    copy.DeletePointer();
    tagToolShape constructed(*tool.millShape);
    EXPECT_EQ(constructed.toolFacet, nullptr);
    EXPECT_NE(tool.millShape->toolFacet, nullptr);
}

} // namespace
