// The developer's hand-run collision checks: leaf order of a tree, node boxes copied out,
// and the sweeps that move or turn one model until it meets the other, with their step log
// and the meeting triangles written as STL into the debug folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "collision/aabb_collider.h"
#include "collision/aabb_model.h"
#include "sl_collision_debug.h"
#include "sl_collision_query.h"
#include "sl_facet_io.h"
#include "sl_bass.h"
#include "sl_matrix.h"
#include "solid/collision/query_test_util.h"
#include "solid/tilestock/subtract_test_util.h"
#include "support/scratch_folder.h"

namespace {

// A box mesh moved by the matrix, with its tree built where it now lies.
MeshPtr PlacedBox(double dx, double dy, double dz, const tagSLm4x4s& place)
{
    MeshPtr mesh = TreeMesh(slBoxFacets(dx, dy, dz));
    slMultiM4x4Facet(mesh.get(), &place);
    EXPECT_EQ(slBuildAABBTreeModelFacet(mesh.get()), 0);
    return mesh;
}

class CollisionDebug : public testing::Test {
protected:
    void SetUp() override { slSetCollisionDebugFolder(folder_.folder().c_str()); }
    void TearDown() override { slSetCollisionDebugFolder(nullptr); }
    std::string log(const wchar_t* name) const { return readBytes(folder_.file(name)); }
    std::vector<std::string> lines(const wchar_t* name) const
    {
        std::istringstream in(log(name));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    const TempFolder folder_{"collision-debug-"};
    tagaabbtreecollider collider_{};
    tagdbgtestcount counts_{};
};

TEST_F(CollisionDebug, TheLeafDumpListsEveryTriangleOnce)
{
    MeshPtr sphere = TreeMesh(slSphereFacets(10));
    const long n = sphere->triangleCount;
    std::vector<long> out(n + 1, -1);
    TreeDumpOpt(nullptr, nullptr);
    ASSERT_EQ(TreeDumpOpt(out.data(), sphere->aabbTree->tree->nodes), n);
    out.resize(n);
    std::sort(out.begin(), out.end());
    for (long t = 0; t < n; ++t)
        EXPECT_EQ(out[t], t);
}

TEST_F(CollisionDebug, NodeBoxesAreTheRootsAndItsChildren)
{
    MeshPtr cube = TreeMesh(slBoxFacets(2, 4, 6));
    const tagoptaabbtreenode* root = cube->aabbTree->tree->nodes;
    txpos c{}, e{}, c1{}, e1{}, c2{}, e2{};
    dbgUpdateOptAABB(root, &c, &e, &c1, &e1, &c2, &e2);
    EXPECT_NEAR(c.x, (cube->boxMin.x + cube->boxMax.x) / 2, 0.02);
    EXPECT_NEAR(c.z, (cube->boxMin.z + cube->boxMax.z) / 2, 0.02);
    EXPECT_NEAR(e.x, 1, 0.02);
    EXPECT_NEAR(e.y, 2, 0.02);
    EXPECT_NEAR(e.z, 3, 0.02);
    // the children lie within the root
    for (const auto& [cc, ee] : {std::pair{c1, e1}, std::pair{c2, e2}}) {
        EXPECT_LE(cc.z + ee.z, c.z + e.z + 1e-9);
        EXPECT_GE(cc.z - ee.z, c.z - e.z - 1e-9);
        EXPECT_GT(ee.x + ee.y + ee.z, 0);
    }
    EXPECT_EQ(slDbgShowAABBNode(nullptr, 1, 0, 0), -1);
    EXPECT_EQ(slDbgShowSpecifyAABBNode(nullptr, 0, 0), -1);
}

TEST_F(CollisionDebug, TheLineSweepStopsWhereTheCubesComeWithinTheMargin)
{
    // the moving unit cube starts 3 above the fixed one: its underside comes within 0.5 of
    // the fixed top at z = -1.5, the sixteenth step
    MeshPtr moving = PlacedBox(1, 1, 1, Shift(0, 0, 3));
    MeshPtr fixed = TreeMesh(slBoxFacets(1, 1, 1));
    counts_.pairCount = 1;
    counts_.pairs[0] = 0;
    counts_.pairs[1] = 1;
    txpos start{0, 0, 0};
    ASSERT_EQ(dbgLineMoveColTest(&collider_, moving.get(), fixed.get(), &start, &counts_), 1);
    EXPECT_EQ(counts_.contactStep, 15);
    EXPECT_NEAR(start.z, -1.5, 1e-9);
    const std::vector<std::string> text = lines(L"LineColTestCount_txsolid.txt");
    ASSERT_GE(text.size(), 20u);
    EXPECT_EQ(text[0], " << ColTestCount_txsolid  BVBV-BVPrim-PrimPrim >>");
    EXPECT_EQ(text[1], "[   0]       0,      0,      0");
    EXPECT_EQ(text[16], "[  15]       0,      0,      0");
    EXPECT_EQ(text[18], "(  15)       0,      0,      0");
    EXPECT_EQ(text[20], " << ColPairID >>");
    EXPECT_EQ(text[21], "ID1 :   0, ID2 :   1");
    // the pair's triangles, the moving one placed at the contact step
    for (const wchar_t* name : {L"ColMoveFacet.stl", L"ColStopFacet.stl", L"ColPairFacet.stl"})
        EXPECT_FALSE(log(name).empty()) << platToUtf8(name);
}

TEST_F(CollisionDebug, SweepsThatNeverMeetRunToTheirEnd)
{
    MeshPtr moving = TreeMesh(slBoxFacets(1, 1, 1));
    MeshPtr fixed = PlacedBox(1, 1, 1, Shift(50, 0, 0));
    collider_.pairCount = 4;
    txpos start{0, 0, 0};
    // z accumulates -0.1 in doubles: the step that would reach -1000 lands just below it
    EXPECT_EQ(dbgLineMoveColTest(&collider_, moving.get(), fixed.get(), &start, &counts_), 0);
    EXPECT_EQ(counts_.contactStep, 10000);
    EXPECT_EQ(counts_.pairCount, 4);
    EXPECT_EQ(lines(L"LineColTestCount_txsolid.txt").back(), "(10000)       0,      0,      0");

    SetPtr movingSet = TreeSet(slBoxFacets(1, 1, 1));
    SetPtr fixedSet(slConvFacetToFacets(fixed.get()));
    ASSERT_EQ(slBuildAABBTreeModelFacets(fixedSet.get()), 0);
    counts_ = {};
    EXPECT_EQ(dbgLineMoveColTest_NewFacet(&collider_, movingSet.get(), fixedSet.get(), &start, &counts_), 0);
    EXPECT_EQ(counts_.contactStep, 10000);
}

TEST_F(CollisionDebug, TheTurnSweepStopsWhereTheArmReachesTheBlock)
{
    // an arm of 10 x 0.2 along +x from the axis and a unit block at x 5..6, y 3..4: turned
    // by negative angles the arm swings anticlockwise, and its side y = 0.2 comes within 0.5
    // of the block's corner (6, 3) where 3 cos t - 6 sin t = 0.7, at t = 20.58 degrees
    MeshPtr arm = TreeMesh(slBoxFacets(10, 0.2, 1));
    MeshPtr block = PlacedBox(1, 1, 1, Shift(5, 3, 0));
    txpos result{};
    ASSERT_EQ(dbgRotateMoveColTest(&collider_, arm.get(), block.get(), &result, &counts_), 1);
    EXPECT_NEAR(result.z, 20.58, 0.15);
    EXPECT_EQ(counts_.contactStep, std::lround(result.z * 10));
    // the header, a line per step, the outcome and the (empty) pair list
    EXPECT_EQ(lines(L"RotColTestCount_txsolid.txt").size(), static_cast<size_t>(counts_.contactStep) + 6);
}

TEST_F(CollisionDebug, TheTileStockSweepStopsWhereTheCubeReachesTheMaterial)
{
    // a 20 x 20 block of material 8 high; a 4 x 4 x 4 cube 6 short of its side at y = 0
    BassPtr stock = MakeBlockStock(20, 20, 10, 1, 8);
    ASSERT_EQ(slBuildAABBTreeModelBass(stock.get()), 0);
    const txpos origin = slMultiM4x4(stock->BodyOriginInWorld, &stock->MatPlacement);
    MeshPtr cube = PlacedBox(4, 4, 4, Shift(origin.x + 8, origin.y - 10, origin.z + 2));
    txpos start{0, 0, 0};
    EXPECT_GT(dbgBassXFacetColTest(stock.get(), cube.get(), &start, &counts_), 0);
    EXPECT_NEAR(start.y, 6, 0.15);
    // beside the block and beyond its top, the cube never meets it
    MeshPtr above = PlacedBox(4, 4, 4, Shift(origin.x + 8, origin.y - 10, origin.z + 20));
    EXPECT_EQ(dbgBassXFacetColTest(stock.get(), above.get(), &start, &counts_), 0);
    EXPECT_NEAR(start.y, 1000, 0.2);
}

} // namespace
