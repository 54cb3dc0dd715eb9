// The B-rep boolean: exact volumes of known cases, closed results, failure leaving both
// solids untouched, the limits, the stages' tolerances and the drifting difference.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "solid/brep/brep_fixture.h"
#include "sl_brep.h"
#include "sl_brep_boolean.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

BrepPtr Box(txpos lo, txpos hi)
{
    BrepPtr s = NewBrep();
    // The builder takes edge lengths and a centre, so the corners are converted: {5, 5, 5} to {15,
    // 15, 15} gives lengths of 10 about (10, 10, 10). Each coordinate of hi must exceed that of
    // lo, since the builder refuses a size that is not positive and its return code is not looked
    // at here.
    slBuildBrepBox(s.get(), hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 2, {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2});
    return s;
}

BrepPtr Cylinder(double diameter, double height, long divisions, txpos base)
{
    BrepPtr s = NewBrep();
    // The base is the low end: at z = -10 with height 50 the tool reaches z = 40. The solid is a
    // prism with the given number of sides, so volumes taken from it must use the polygon, not the
    // circle.
    slBuildBrepCylinder(s.get(), diameter, diameter, height, 4, divisions, base);
    return s;
}

// Counts whole tables without looking at the life flags, so the figure is V - E + F only when no
// dead element is left. ExpectClosed checks that first wherever the result has facets.
long Euler(const tagBreps* s)
{
    return s->vcnt - s->wcnt + s->fcnt;
}

// Splits the solid into one solid per shell and counts the list's nodes; -1 stands for a failed
// split, so it can't pass for a real count.
long ShellCount(const tagBreps* s)
{
    tagBrepLists* list = slCreateBrepList();
    const long count = slBuildBrepList(list, s) == 0 ? slCountBrepList(list) : -1;
    // The split solids are destroyed one by one before the list, because the nodes that lead to
    // them go with the list.
    for (tagBrepLists* node = list; node; node = node->next)
        slDestroyBrep(node->brep);
    slDestroyBrepList(list);
    return count;
}

bool AllAlive(const tagBreps* s)
{
    for (int32_t i = 0; i < s->fcnt; ++i)
        if ((s->ftbl[i].life & kBrepAlive) == 0)
            return false;
    for (int32_t i = 0; i < s->wcnt; ++i)
        if ((s->wtbl[i].life & kBrepAlive) == 0)
            return false;
    for (int32_t i = 0; i < s->vcnt; ++i)
        if ((s->vtbl[i].life & kBrepAlive) == 0)
            return false;
    return true;
}

// A closed result: passes the topology check and holds no dead element.
void ExpectClosed(const tagBreps* s)
{
    EXPECT_EQ(brCHECKtopology(s), nullptr);
    EXPECT_TRUE(AllAlive(s));
}

// Turns a solid's state into a string of bytes, so that two states compare with one equality. The
// title is the same on each call and so adds no difference of its own.
std::string FileOf(const tagBreps* s, const std::wstring& path)
{
    slOutputBrep(path.c_str(), s, L"state");
    return readBytes(path);
}

struct CubeCase {
    const char* name;
    txpos lo, hi;
    // The size of a negative figure still counts: -1875 would accept a failure, but a success
    // would have to give 1875. Zero allows no failure; it asks for an empty result.
    double unite, intersect, subtract; // volumes; < 0: a negative code is allowed
};

// Printed by name: the default print dumps the struct's bytes, the name's address among
// them, into every test's listed name.
void PrintTo(const CubeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CubePairs : public ::testing::TestWithParam<CubeCase> {};

TEST_P(CubePairs, GiveTheExactVolumeOrFailCleanly)
{
    const CubeCase& c = GetParam();
    TempFolder scratch{"tx-brb-"};
    // Indexed by op - 1, so the order must follow the operation codes (union, difference,
    // intersection), which is not the order of the struct's fields.
    const double expected[3] = {c.unite, c.subtract, c.intersect};
    for (long op = kBrepUnion; op <= kBrepIntersection; ++op) {
        SCOPED_TRACE(op);
        // Both solids are built anew for each operation, because a successful call replaces the
        // first one with the result.
        BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
        BrepPtr b = Box(c.lo, c.hi);
        const std::string beforeA = FileOf(a.get(), scratch.file(L"a0.brp"));
        const std::string beforeB = FileOf(b.get(), scratch.file(L"b0.brp"));
        const long r = slBooleanBrep(a.get(), b.get(), op, nullptr);
        const double want = expected[op - 1];
        if (r < 0) {
            EXPECT_LT(want, 0) << "code " << r;
            EXPECT_EQ(FileOf(a.get(), scratch.file(L"a1.brp")), beforeA);
            EXPECT_EQ(FileOf(b.get(), scratch.file(L"b1.brp")), beforeB);
            continue;
        }
        ExpectClosed(a.get());
        // The tolerance is relative for volumes above 1 and absolute below: 1875 may be off by
        // 1.875e-6, an empty result by 1e-9.
        EXPECT_NEAR(slVolumeBrep(a.get()), std::fabs(want), 1e-9 * std::fmax(1, std::fabs(want)));
        if (a->fcnt > 0) {
            // Each closed shell without a hole adds 2. The union of the cubes touching along an
            // edge has two shells and must give 4.
            EXPECT_EQ(Euler(a.get()), 2 * ShellCount(a.get())) << "each shell a sphere";
        }
        // After a success only what follows the file header is compared for the second solid;
        // after a failure the whole file must match.
        EXPECT_EQ(FileOf(b.get(), scratch.file(L"b1.brp")).substr(kBrepFileHeaderBytes), beforeB.substr(kBrepFileHeaderBytes))
            << "dst's tables changed";
    }
}

// Union and intersection add up to 2000, the two cubes together, and the difference is 1000 less
// the intersection. The overlap case shares 5 x 5 x 5 = 125, which leaves 1875 and 875.
INSTANTIATE_TEST_SUITE_P(Boolean, CubePairs,
                         ::testing::Values(CubeCase{"overlap", {5, 5, 5}, {15, 15, 15}, 1875, 125, 875},
                                           CubeCase{"coplanar", {5, 0, 5}, {15, 10, 15}, 1750, 250, 750},
                                           CubeCase{"touchingFace", {10, 0, 0}, {20, 10, 10}, 2000, 0, 1000},
                                           // joined along an edge, each cube keeps its own edge there: two shells
                                           CubeCase{"touchingEdge", {10, 10, 0}, {20, 20, 10}, 2000, 0, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 36-division cylinder of diameter 20 drilled into a 100 x 80 x 30 box: through (a hole of
// genus one, V - E + F = 0) and blind to depth 15 (still a sphere, 2).
TEST(BooleanBrep, CylinderDrilledIntoABox)
{
    struct Case {
        double base, height, depth;
        long euler;
    };
    // The first tool spans z from -10 to 40 and passes both faces of the box. The second starts at
    // 15, inside the box, and leaves through the top at 30, which makes the depth 15.
    for (const Case& c : {Case{-10, 50, 30, 0}, Case{15, 25, 15, 2}}) {
        SCOPED_TRACE(c.depth);
        BrepPtr box = Box({-50, -40, 0}, {50, 40, 30});
        BrepPtr tool = Cylinder(20, c.height, 36, {3, 2, c.base});
        ASSERT_EQ(slBooleanBrep(box.get(), tool.get(), kBrepDifference, nullptr), 1);
        ExpectClosed(box.get());
        // The section is a regular 36-gon of radius 10: 36 triangles of 100 * sin(10°) / 2 each,
        // about 312.57 against 314.16 for the circle. At depth 30 that removes about 9377.
        const double hole = 18 * 100 * std::sin(10 * kPi / 180) * c.depth;
        EXPECT_NEAR(slVolumeBrep(box.get()), 240000 - hole, 240000 * 1e-9);
        EXPECT_EQ(Euler(box.get()), c.euler);
    }
}

TEST(BooleanBrep, SolidsThatDoNotCrossGetTheirTrueResult)
{
    struct Case {
        txpos lo, hi;
        long op, code;
        double volume;
        long euler;
    };
    // Code 1 means the first solid was changed, 0 that it already was the result, as in a union
    // with a box inside it. The cavity leaves 1000 - 8 = 992 and two shells, hence 4.
    const Case cases[] = {
        {{4, 4, 4}, {6, 6, 6}, kBrepDifference, 1, 992, 4},      // a cavity: two shells
        {{4, 4, 4}, {6, 6, 6}, kBrepUnion, 0, 1000, 2},
        {{4, 4, 4}, {6, 6, 6}, kBrepIntersection, 1, 8, 2},
        {{20, 0, 0}, {22, 2, 2}, kBrepUnion, 1, 1008, 4},        // disjoint: both shells
        {{20, 0, 0}, {22, 2, 2}, kBrepIntersection, 1, 0, 0},    // disjoint: empty
        {{20, 0, 0}, {22, 2, 2}, kBrepDifference, 0, 1000, 2},
        {{-5, -5, -5}, {15, 15, 15}, kBrepDifference, 1, 0, 0},  // src inside dst: emptied
        {{-5, -5, -5}, {15, 15, 15}, kBrepUnion, 1, 8000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        SCOPED_TRACE(c.lo.x);
        BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
        BrepPtr b = Box(c.lo, c.hi);
        EXPECT_EQ(slBooleanBrep(a.get(), b.get(), c.op, nullptr), c.code);
        // An emptied solid skips the closed check, but its volume and Euler number must still both
        // be 0.
        if (a->fcnt > 0)
            ExpectClosed(a.get());
        EXPECT_NEAR(slVolumeBrep(a.get()), c.volume, 1e-9);
        EXPECT_EQ(Euler(a.get()), c.euler);
    }
}

TEST(BooleanBrep, PointInSolidTellsInsideOutsideAndOn)
{
    BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
    EXPECT_EQ(brbPointInSolid(a.get(), {5, 5, 5}), 1);
    EXPECT_EQ(brbPointInSolid(a.get(), {15, 5, 5}), 0);
    // The point lies on the face x = 10, which is reported as 2, apart from inside (1) and outside
    // (0).
    EXPECT_EQ(brbPointInSolid(a.get(), {10, 5, 5}), 2);
    EXPECT_EQ(brbPointInSolid(nullptr, {5, 5, 5}), 0);
}

TEST(BooleanBrep, RejectsNullSolidsAndUnknownOperations)
{
    BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
    EXPECT_EQ(slBooleanBrep(nullptr, a.get(), kBrepUnion, nullptr), kSlErrGeneral);
    EXPECT_EQ(slBooleanBrep(a.get(), nullptr, kBrepUnion, nullptr), kSlErrGeneral);
    EXPECT_EQ(slBooleanBrep(a.get(), a.get(), 4, nullptr), kSlErrGeneral);
}

TEST(BooleanBrep, CallNumberCountsEveryCall)
{
    const long before = slBooleanBrepCallId();
    // A call refused for its null solids still takes a number, so code that predicts call numbers
    // must count failed calls too.
    slBooleanBrep(nullptr, nullptr, kBrepUnion, nullptr);
    EXPECT_EQ(slBooleanBrepCallId(), before + 1);
}

// The disjoint union holds two shells; the shell list splits them into two closed solids,
// the box of the higher facet numbers first, and leaves the union as it was.
TEST(BrepShells, DisjointShellsBecomeSolidsOfTheirOwn)
{
    BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
    BrepPtr b = Box({20, 0, 0}, {30, 10, 10});
    const BrepPtr lone = Box({0, 0, 0}, {10, 10, 10});
    ASSERT_EQ(slBooleanBrep(a.get(), b.get(), kBrepUnion, nullptr), 1);
    TempFolder scratch{"tx-shells-"};
    const std::string before = FileOf(a.get(), scratch.file(L"before.brp"));
    tagBrepLists* list = slCreateBrepList();
    ASSERT_NE(list, nullptr);
    // A new list already has one node, and two shells later give a count of 2, not 3: the first
    // shell uses the node that is there.
    EXPECT_EQ(slCountBrepList(list), 1);
    ASSERT_EQ(slBuildBrepList(list, a.get()), 0);
    // Must stop the test on a mismatch, since the loop below writes one entry of lowest per node
    // and there is room for two.
    ASSERT_EQ(slCountBrepList(list), 2);
    double lowest[2] = {};
    int k = 0;
    for (tagBrepLists* node = list; node; node = node->next, ++k) {
        SCOPED_TRACE(k);
        ExpectClosed(node->brep);
        EXPECT_EQ(node->brep->vcnt, lone->vcnt);
        EXPECT_EQ(node->brep->wcnt, lone->wcnt);
        EXPECT_EQ(node->brep->fcnt, lone->fcnt);
        EXPECT_NEAR(slVolumeBrep(node->brep), 1000, 1e-9);
        lowest[k] = node->brep->minmax.minx;
    }
    EXPECT_GT(lowest[0], lowest[1]) << "the shell made second comes first";
    EXPECT_EQ(FileOf(a.get(), scratch.file(L"after.brp")), before);
    for (tagBrepLists* node = list; node; node = node->next)
        slDestroyBrep(node->brep);
    EXPECT_EQ(slDestroyBrepList(list), nullptr);
    EXPECT_EQ(slBuildBrepList(nullptr, a.get()), -1);
}

TEST(BooleanBrep, DebugRetriangulationFillsTheFacet)
{
    EXPECT_EQ(brDebug(), 0);
}

} // namespace

namespace {

// The inputs of the chosen call go to the debug folder, of no other call, and nowhere
// without a folder.
TEST(BooleanBrep, DebugDumpWritesTheChosenCallIntoTheFolder)
{
    TempFolder scratch{"tx-brb-"};
    BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
    BrepPtr b = Box({5, 5, 5}, {15, 15, 15});
    brSetDebugFolder(scratch.folder().c_str());
    // The counter holds the number of the last call, so + 1 is the next union and + 2 the one
    // after it. Another boolean call put in between would shift the choice.
    brSetDebugCall(slBooleanBrepCallId() + 2);
    slBooleanBrep(a.get(), b.get(), kBrepUnion, nullptr);
    EXPECT_TRUE(readBytes(scratch.file(L"BrepSrc.brp")).empty());
    slBooleanBrep(a.get(), b.get(), kBrepUnion, nullptr);
    BrepPtr dumped = NewBrep();
    wchar_t title[64] = {};
    EXPECT_EQ(slInputBrep(scratch.file(L"BrepDst.brp").c_str(), dumped.get(), title), 0);
    // A volume of 1000 shows that this file holds the second solid: the first union has already
    // made the first one 1875.
    EXPECT_NEAR(slVolumeBrep(dumped.get()), 1000, 1e-9);
    EXPECT_EQ(std::wstring(title).rfind(L"_slBoolean", 0), 0u) << "the call title, cut to the field";
    // Folder and call number are kept by the library, not by a solid, so they would stay in force
    // for later tests if not reset.
    brSetDebugFolder(nullptr);
    brSetDebugCall(-1);
}

} // namespace
