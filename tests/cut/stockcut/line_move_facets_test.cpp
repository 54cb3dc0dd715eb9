// Swept volumes of straight moves: every volume is closed and outward-wound for every
// tool kind and move direction; sizes, placement, zero-length moves and concurrency.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <cstring>
#include <thread>
#include <vector>

#include "cut/fixtures/mesh_checks.h"
#include "cut/fixtures/tool_fixtures.h"
#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "txl_formulas.h"
#include "txl_sweep.h"

namespace {

// Checks the meshes swept by a tool on a straight move, in the two forms the library offers: a
// triangle set that is returned and a polygon mesh that the caller passes in. Built makes the
// solid of a tool, Sweep runs it along a move with fixed defaults, and the tests judge the result
// by open edges, signed volume, bounding box or sorted vertices. The solid stays attached to its
// tool, so the tool has to outlive the shape pointer taken from it. A returned set belongs to the
// test, which destroys it even when it is empty.
tagToolList Tool(int kind, double dia, double length, double edge)
{
    return MillingTool(kind, dia, length, edge);
}

// The tool is taken by reference because the solid is built into it and the returned pointer is
// merely its millShape. The 36 is the number of sides round the axis, which the exact volumes
// below rely on.
tagToolShape* Built(tagToolList& tool)
{
    EXPECT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    return tool.millShape;
}

tagSLm4x4s Identity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

// A missing posture means an upright tool. With a placement the mesh stays in the frame of the
// move and the matrix leading to the stock is written there; without one the mesh comes out
// already placed.
tagfacets* Sweep(const tagToolShape* shape, txpos start, txpos end, long* override = nullptr,
                 tagSLm4x4s* placement = nullptr, wchar_t invert = 0, const tagSLm4x4s* posture = nullptr)
{
    const tagSLm4x4s identity = Identity();
    return txlMakeLineMvFacets(shape, 0, 0, start, end, posture ? posture : &identity, &identity, invert, 6, 1,
                               override, placement);
}

// The solids are not built yet. Callers loop over the vector by reference, so that Built attaches
// the solid to the stored tool and not to a passing copy.
std::vector<tagToolList> Tools()
{
    std::vector<tagToolList> tools;
    tools.push_back(Tool(kToolFlat, 10, 50, 20));
    tools.push_back(Tool(kToolBall, 10, 50, 20));
    tagToolList bull = Tool(kToolBullnose, 10, 50, 20);
    bull.param3 = 2;
    tools.push_back(bull);
    tools.push_back(Tool(kToolDrill, 8, 60, 30));
    tagToolList taper = Tool(kToolTapered, 10, 50, 20);
    taper.param1 = 30;
    taper.param2 = 15;
    taper.param3 = 2;
    tools.push_back(taper);
    tagToolList slot = Tool(kToolTSlot, 20, 50, 10);
    slot.param3 = 8;
    slot.param4 = 2;
    tools.push_back(slot);
    return tools;
}

TEST(LineMoveFacets, EveryVolumeIsClosedAndOutwardWound)
{
    struct Move {
        const char* name;
        txpos start, end;
        // An override of 0 and no override at all are different inputs, so a separate flag tells
        // whether the pointer is passed. The last row hands over a 0, the vertical rows without
        // the flag hand over null.
        long override;
        bool useOverride;
    };
    const Move moves[] = {
        {"level +x", {0, 0, 0}, {30, 0, 0}, 0, false},
        {"level diagonal", {5, 5, 0}, {-20, 12, 0}, 0, false},
        {"long sideways", {0, 0, 0}, {0, 5000, 0}, 0, false},
        {"nearly level", {0, 0, 0}, {30, 0, 0.0009}, 0, false},
        {"rising 30 degrees", {0, 0, 0}, {30, 0, 30 * std::tan(kPi / 6)}, 0, false},
        {"rising steeply", {0, 0, 0}, {1, 2, 40}, 0, false},
        {"falling", {0, 0, 10}, {-20, 5, 0}, 0, false},
        {"plunge", {0, 0, 10}, {0, 0, -5}, 0, false},
        {"vertical up", {0, 0, 0}, {0, 0, 15}, 0, false},
        {"axial plunge", {0, 0, 10}, {0, 0, -5}, 1, true},
        {"axial retract", {0, 0, 0}, {0, 0, 15}, -1, true},
        {"no plunge given", {0, 0, 0}, {3, 0, 15}, 0, true},
    };
    for (tagToolList& tool : Tools()) {
        const tagToolShape* shape = Built(tool);
        for (const Move& move : moves) {
            SCOPED_TRACE(testing::Message() << "kind " << tool.kind << ", " << move.name);
            long override = move.override;
            tagfacets* mesh = Sweep(shape, move.start, move.end, move.useOverride ? &override : nullptr);
            ASSERT_NE(mesh, nullptr);
            EXPECT_GT(slGetFacetsCount(mesh), 0);
            // The two checks belong together: a mesh without open edges encloses a volume, and a
            // positive sign then means that its triangles are wound outward.
            EXPECT_EQ(meshcheck::OpenEdges(mesh), 0);
            EXPECT_GT(meshcheck::SignedVolume(mesh), 0);
            slDestroyFacets(mesh);
        }
    }
}

TEST(LineMoveFacets, LevelMoveOfAFlatToolHasTheStadiumVolume)
{
    tagToolList tool = Tool(kToolFlat, 10, 50, 20);
    const tagToolShape* shape = Built(tool);
    const double R = 5, C = 20, L = 30;
    tagfacets* mesh = Sweep(shape, {1, 2, 3}, {1 + L, 2, 3});
    // The round tool is a 36-sided polygon with the area 36 / 2 * R * R * sin(10 degrees) = 78.14,
    // against 78.54 for the circle. The level move then gives 78.14 * 20 + 2 * 5 * 20 * 30, about
    // 7562.8. The exact check uses the polygon; the one with pi allows one percent.
    const double polygonArea = 18 * R * R * std::sin(10 * kPi / 180);
    const double volume = meshcheck::SignedVolume(mesh);
    EXPECT_NEAR(volume, polygonArea * C + 2 * R * C * L, 1e-6);
    EXPECT_NEAR(volume, kPi * R * R * C + 2 * R * C * L, 0.01 * volume);
    txpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, mesh);
    EXPECT_NEAR(lo.x, 1 - R, 1e-9);
    EXPECT_NEAR(hi.x, 1 + L + R, 1e-9);
    EXPECT_NEAR(lo.z, 3, 1e-9);
    EXPECT_NEAR(hi.z, 3 + C, 1e-9);
    slDestroyFacets(mesh);

    // A rising move of the prism: its volume plus the segment times the prism's shadow.
    const double run = 30, rise = 10;
    mesh = Sweep(shape, {0, 0, 0}, {run, 0, rise});
    // Rising by 10 adds the polygon's area times 10, and the sideways part stays 2 * 5 * 20 * 30 =
    // 6000, so the total is 78.14 * 30 + 6000, about 8344.
    EXPECT_NEAR(meshcheck::SignedVolume(mesh), polygonArea * (C + rise) + 2 * R * C * run, 1e-6);
    slDestroyFacets(mesh);
}

// A move without length is not an error: the result is a real but empty set, not null.
TEST(LineMoveFacets, ZeroLengthMoveSweepsNothing)
{
    tagToolList tool = Tool(kToolBall, 10, 50, 20);
    tagfacets* mesh = Sweep(Built(tool), {4, 5, 6}, {4, 5, 6});
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(slGetFacetsCount(mesh), 0);
    slDestroyFacets(mesh);
}

TEST(LineMoveFacets, DownwardMoveEqualsTheReversedUpwardMove)
{
    tagToolList tool = Tool(kToolBall, 10, 50, 20);
    const tagToolShape* shape = Built(tool);
    const txpos a{0, 0, 0}, b{20, -10, -8};
    tagfacets* down = Sweep(shape, a, b);
    tagfacets* up = Sweep(shape, b, a);
    EXPECT_NEAR(meshcheck::SignedVolume(down), meshcheck::SignedVolume(up), 1e-6);
    txpos lo1, hi1, lo2, hi2;
    slGetMinMaxFacets(&lo1, &hi1, down);
    slGetMinMaxFacets(&lo2, &hi2, up);
    // Equal volumes alone would not notice a mesh put in the wrong place, so the corners of the
    // two boxes are compared as well.
    for (auto [p, q] : {std::pair{lo1, lo2}, std::pair{hi1, hi2}}) {
        EXPECT_NEAR(p.x, q.x, 1e-9);
        EXPECT_NEAR(p.y, q.y, 1e-9);
        EXPECT_NEAR(p.z, q.z, 1e-9);
    }
    slDestroyFacets(down);
    slDestroyFacets(up);
}

TEST(LineMoveFacets, PlacementKeepsTheMeshInTheMoveFrame)
{
    tagToolList tool = Tool(kToolFlat, 10, 50, 20);
    const tagToolShape* shape = Built(tool);
    tagSLm4x4s placement;
    tagfacets* local = Sweep(shape, {10, 0, 0}, {10, 0, 0} /* zero */, nullptr, &placement);
    EXPECT_EQ(slGetFacetsCount(local), 0);
    slDestroyFacets(local);

    local = Sweep(shape, {10, 20, 5}, {40, 20, 5}, nullptr, &placement);
    tagfacets* placed = Sweep(shape, {10, 20, 5}, {40, 20, 5});
    txpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, local);
    // The move is 30 long and the radius 5, so along local y the mesh reaches from -5 to 35,
    // whatever direction the move has in the stock.
    EXPECT_NEAR(lo.y, -5, 1e-9); // the move runs along local +y from the origin
    EXPECT_NEAR(hi.y, 35, 1e-9);
    ASSERT_EQ(slGetFacetsCount(local), slGetFacetsCount(placed));
    txpos l[3], p[3];
    // Comparing one triangle by its number works because both builds give their triangles in the
    // same order; only the coordinates differ, by the placement matrix.
    slGetFposVertexFacets(&l[0], &l[1], &l[2], local, 7);
    slGetFposVertexFacets(&p[0], &p[1], &p[2], placed, 7);
    for (int j = 0; j < 3; ++j) {
        const txpos moved = slMultiM4x4(l[j], &placement);
        EXPECT_NEAR(moved.x, p[j].x, 1e-9);
        EXPECT_NEAR(moved.y, p[j].y, 1e-9);
        EXPECT_NEAR(moved.z, p[j].z, 1e-9);
    }
    slDestroyFacets(local);
    slDestroyFacets(placed);
}

TEST(LineMoveFacets, InvertedNormalsPointInward)
{
    tagToolList tool = Tool(kToolBall, 10, 50, 20);
    const tagToolShape* shape = Built(tool);
    for (wchar_t invert : {0, 1}) {
        tagfacets* mesh = Sweep(shape, {0, 0, 0}, {25, 10, 6}, nullptr, nullptr, invert);
        long agreeing = 0;
        const long n = slGetFacetsCount(mesh);
        for (long t = 0; t < n; ++t) {
            txpos v[3], nr[3];
            slGetFposVertexFacets(&v[0], &v[1], &v[2], mesh, t);
            slGetFposNormalFacets(&nr[0], &nr[1], &nr[2], mesh, t);
            const txpos e1{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
            const txpos e2{v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z};
            // This cross product is the normal that follows from the winding. A positive product
            // with the stored normal of the first corner means that both point to the same side.
            const txpos g{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
            agreeing += g.x * nr[0].x + g.y * nr[0].y + g.z * nr[0].z > 0;
        }
        // Inverting turns the stored normals and leaves the winding alone, so the agreement flips
        // from nearly all triangles to nearly none. A tenth is allowed either way.
        if (invert)
            EXPECT_LT(agreeing, n / 10);
        else
            EXPECT_GT(agreeing, n - n / 10);
        slDestroyFacets(mesh);
    }
}

TEST(LineMoveFacets, SteepMovesBecomePlungesOnlyPastTheLimit)
{
    tagToolList tool = Tool(kToolFlat, 10, 50, 20);
    const tagToolShape* shape = Built(tool);
    // The triangle count serves as a fingerprint of the construction used. At 89.95 degrees it
    // equals that of the vertical move, so the move was built as a plunge; at 89.5 it differs, so
    // the limit lies between the two.
    auto countAt = [&](double degrees) {
        const double a = degrees * kPi / 180;
        tagfacets* mesh = Sweep(shape, {0, 0, 0}, {std::cos(a), 0, std::sin(a)});
        const long n = slGetFacetsCount(mesh);
        EXPECT_EQ(meshcheck::OpenEdges(mesh), 0);
        slDestroyFacets(mesh);
        return n;
    };
    const long vertical = countAt(90);
    EXPECT_EQ(countAt(89.95), vertical);
    EXPECT_NE(countAt(89.5), vertical);
}

TEST(LineMoveFacets, ConcurrentBuildsAreBitIdentical)
{
    tagToolList tool = Tool(kToolBall, 10, 50, 20);
    const tagToolShape* shape = Built(tool);
    constexpr int kThreads = 16;
    // The vector has its full size before the threads start, so it never reallocates and a thread
    // writes only its own slot. The index is captured by value because the loop goes on changing
    // it.
    std::vector<tagfacets*> meshes(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            tagToolShape copy;
            copy.Copy(*shape); // each task works on its own copy of the solid
            for (int repeat = 0; repeat < 20; ++repeat) {
                // On the first round the slot still holds null, so this call has to accept it;
                // later it frees the mesh of the round before.
                slDestroyFacets(meshes[i]);
                meshes[i] = Sweep(&copy, {1, 2, 3}, {31, -12, 9});
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    const long n = slGetFacetsCount(meshes[0]);
    ASSERT_GT(n, 0);
    for (int i = 1; i < kThreads; ++i) {
        ASSERT_EQ(slGetFacetsCount(meshes[i]), n);
        for (long t = 0; t < n; ++t) {
            txpos a[3], b[3];
            slGetFposVertexFacets(&a[0], &a[1], &a[2], meshes[0], t);
            slGetFposVertexFacets(&b[0], &b[1], &b[2], meshes[i], t);
            // The bytes are compared, not the values within a tolerance, so a result that depended
            // on another thread's work would show even in the last bit.
            ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << "mesh " << i << " triangle " << t;
        }
    }
    for (tagfacets* mesh : meshes)
        slDestroyFacets(mesh);
}

TEST(LineMoveFacets, TiltedToolSweepsTheSameVolumeTurned)
{
    tagToolList tool = Tool(kToolBall, 10, 50, 20);
    const tagToolShape* shape = Built(tool);
    // The tool axis tilted 30 degrees about x: the stock-frame move turned back into the
    // tool frame must give the volume of the untilted move.
    tagSLm4x4s posture, toTool;
    // The two matrices are inverse turns: one leads from the tool frame to the stock, the other
    // back. The move is given in the stock frame, and a turn keeps volumes, so the result must
    // match the upright sweep.
    slM4x4pRotX(&posture, 30 * kPi / 180);
    slM4x4pRotX(&toTool, -30 * kPi / 180);
    const txpos toolMove{12, -7, 4};
    const txpos stockMove = slMultiM4x4(toolMove, &posture);
    // This sweep asks for inverted normals and the upright one does not. The signed volumes must
    // still agree, since they follow the winding.
    tagfacets* tilted = txlMakeLineMvFacets(shape, 0, 0, {1, 2, 3}, {1 + stockMove.x, 2 + stockMove.y, 3 + stockMove.z},
                                            &posture, &toTool, 1, 6, 1, nullptr, nullptr);
    tagfacets* straight = Sweep(shape, {0, 0, 0}, toolMove);
    EXPECT_EQ(meshcheck::OpenEdges(tilted), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(tilted), meshcheck::SignedVolume(straight), 1e-6);
    slDestroyFacets(tilted);
    slDestroyFacets(straight);
}

TEST(LineMoveFacets, CuttingLimitSelectsTheTopRing)
{
    tagToolList tool = Tool(kToolFlat, 10, 50, 20);
    const tagToolShape* shape = Built(tool);
    const tagSLm4x4s identity = Identity();
    // The height of the mesh shows which ring of the outline closes it. Limit 0 means no limit and
    // gives the full 20. A limit inside a band stops at the ring below, so 10 gives a top of 0. At
    // 19.999995 the limit is only 0.000005 under the ring at 20 and the full height remains.
    auto topOf = [&](double limit) {
        tagfacets* mesh = txlMakeLineMvFacets(shape, limit, 0, {0, 0, 0}, {10, 0, 0}, &identity, &identity, 0, 6, 1,
                                              nullptr, nullptr);
        txpos lo, hi;
        slGetMinMaxFacets(&lo, &hi, mesh);
        EXPECT_EQ(meshcheck::OpenEdges(mesh), 0);
        slDestroyFacets(mesh);
        return hi.z;
    };
    EXPECT_NEAR(topOf(0), 20, 1e-9);
    EXPECT_NEAR(topOf(10), 0, 1e-9) << "a limit between rings 1 and 2 sweeps up to ring 1";
    EXPECT_NEAR(topOf(19.999995), 20, 1e-9) << "within 0.00001 below a ring matches no band";
}

} // namespace

namespace {

// The vertices of a mesh's polygons and of a set's triangles, as sorted lists.
std::vector<std::array<double, 3>> SortedVertices(const SLfacet* mesh)
{
    // Sorting removes the order of the polygons from the comparison. A vertex shared by several
    // polygons is listed once for each of them, so the length of the list also checks how the
    // surface is divided.
    std::vector<std::array<double, 3>> out;
    for (const tagfacetlist* p = mesh->polygons; p; p = p->next)
        for (int i = 0; i < p->count; ++i)
            out.push_back({p->vertices[i].x, p->vertices[i].y, p->vertices[i].z});
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::array<double, 3>> SortedVertices(const tagfacets* set)
{
    std::vector<std::array<double, 3>> out;
    for (long t = 0; t < slGetFacetsCount(set); ++t) {
        txpos v[3];
        slGetFposVertexFacets(&v[0], &v[1], &v[2], set, t);
        for (const txpos& p : v)
            out.push_back({p.x, p.y, p.z});
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(LineMoveMesh, GivesTheTrianglesOfTheSetFormForRandomMoves)
{
    std::vector<tagToolList> tools = Tools();
    // The fixed seed gives the same moves on every run, so the k printed with a failure is enough
    // to find the move again.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> coordinate(-30, 30);
    tagSLm4x4s identity = Identity();
    for (int k = 0; k < 1000; ++k) {
        tagToolList& tool = tools[static_cast<size_t>(k) % tools.size()];
        // A tool comes round every six moves; its solid is built the first time and used again
        // after that.
        tagToolShape* shape = tool.millShape ? tool.millShape : Built(tool);
        txpos start{coordinate(random), coordinate(random), coordinate(random)};
        txpos end{coordinate(random), coordinate(random), coordinate(random)};
        if (k % 7 == 0)
            end = txpos{start.x, start.y, start.z - 10}; // straight down the axis
        // When k is a multiple of both 7 and 11, such as 0 or 77, the plunge is levelled as well
        // and ends at its start. The loop thus covers moves without length too.
        if (k % 11 == 0)
            end = txpos{end.x, end.y, start.z}; // level
        const bool placed = k % 2 == 0;
        tagSLm4x4s setPlace{}, meshPlace{};
        tagfacets* set = Sweep(shape, start, end, nullptr, placed ? &setPlace : nullptr);
        SLfacet* mesh = slCreateFacet();
        // For a sweep with triangles the expected result is 0. For an empty one it is whatever
        // slSetMinMaxFacet returns for this mesh.
        ASSERT_EQ(txlMakeLineMvFacet(mesh, shape, 0, 0, start, end, &identity, &identity, 0, 6, 1, nullptr,
                                     placed ? &meshPlace : nullptr),
                  slGetFacetsCount(set) > 0 ? 0 : slSetMinMaxFacet(mesh))
            << k;
        const auto a = SortedVertices(set), b = SortedVertices(mesh);
        ASSERT_EQ(a.size(), b.size()) << k;
        for (size_t i = 0; i < a.size(); ++i)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(a[i][static_cast<size_t>(c)], b[i][static_cast<size_t>(c)], 1e-9) << k;
        if (placed) {
            // Both matrices start zeroed, so the byte comparison also holds where neither form
            // writes a placement.
            EXPECT_EQ(std::memcmp(&setPlace, &meshPlace, sizeof setPlace), 0) << k;
        }
        slDestroyFacets(set);
        slDestroyFacet(mesh);
    }
}

TEST(LineMoveMesh, OverridesOtherThanOneBuildALevelOrInclinedMove)
{
    tagToolList tool = Tool(kToolFlat, 10, 50, 20);
    tagToolShape* shape = Built(tool);
    tagSLm4x4s identity = Identity();
    const txpos start{0, 0, 0}, up{0, 0, 10};
    // The move goes straight up, yet the mesh form does not build it as an axial retract for -1 or
    // 2. The set form does so for -1, and the differing vertex counts show that the two
    // constructions are not the same.
    for (long flag : {-1L, 2L}) {
        long override = flag;
        SLfacet* mesh = slCreateFacet();
        ASSERT_EQ(txlMakeLineMvFacet(mesh, shape, 0, 0, start, up, &identity, &identity, 0, 6, 1, &override, nullptr),
                  0);
        long retract = -1; // the set form builds the axial retract
        tagfacets* axial = Sweep(shape, start, up, &retract);
        EXPECT_NE(SortedVertices(mesh).size(), SortedVertices(axial).size()) << flag;
        slDestroyFacets(axial);
        slDestroyFacet(mesh);
    }
    EXPECT_EQ(txlMakeLineMvFacet(nullptr, shape, 0, 0, start, up, &identity, &identity, 0, 6, 1, nullptr, nullptr),
              kTxlErrArgument);
}
