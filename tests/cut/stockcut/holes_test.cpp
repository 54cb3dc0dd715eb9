// The hole list: grouping, merging, the cells of the grid, and the checks of each pass.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "sl_matrix.h"
#include "txl_holes.h"

namespace {

// Checks the hole list that collects drilling passes: which hole a pass joins, how holes are
// grouped by direction and sorted into grid cells, and which check flags a pass returns. The tests
// take a fresh list from NewList and feed it through Pass, which returns the flags and can hand
// back the hole the pass went into. A result depends on the passes already in the same list, so
// the order of the Pass calls is part of a test.
struct HoleListDeleter {
    void operator()(tagHoleList* l) const { txlFreeHoleList(l); }
};
using HoleList = std::unique_ptr<tagHoleList, HoleListDeleter>;

// The grid gets its box before a pass is added; x and y run from 0 to 200, and the tests on the
// edge cells count on those limits. The caller owns the returned list.
HoleList NewList(long n = 4)
{
    HoleList list(txlCreateHoleList(n));
    txlBuildHoleList(list.get(), {0, 0, -100}, {200, 200, 100});
    return list;
}

tagSLm4x4s Identity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

tagToolList Tool(int32_t number, int32_t kind, double dia = 10, double edge = 3)
{
    tagToolList t;
    t.number = number;
    t.kind = kind;
    t.dia = dia;
    t.edgeLength = edge;
    return t;
}

// Arguments that the tests do not vary are fixed here, among them the identity matrix and the
// cycle name. The depth is passed apart from the end point, so a caller has to give the same z
// twice for a vertical pass. A result of 0 means that no check objected.
long Pass(tagHoleList* list, const tagToolList& tool, txpos start, txpos end, double zLevel, tagHole** hole = nullptr,
          int16_t backBoring = 0, double rLevel = 5)
{
    return txlAddHoleList(list, start, end, &tool, Identity(), 1, 0, 0, L"G81", rLevel, zLevel, 0, 0, hole, 0, 0, 0, 0,
                          0, backBoring, 0);
}

TEST(HoleList, DrillPassesMergeWithinFiveHundredthsAndWidenTheDepth)
{
    HoleList list = NewList();
    const tagToolList drill = Tool(1, kToolDrill);
    tagHole* first = nullptr;
    EXPECT_EQ(Pass(list.get(), drill, {10, 20, 0}, {10, 20, -15}, -15, &first), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->group, 0);
    const tagHolePos* p = txlGetHolePos(first);
    // Positions are stored as integers in units of 1 / 10000, so 10 becomes 100000 and a depth of
    // -15 becomes -150000.
    EXPECT_EQ(p->x, 100000);
    EXPECT_EQ(p->y, 200000);
    EXPECT_EQ(p->zMin, -150000);
    EXPECT_EQ(p->zMax, 0);
    tagHole* second = nullptr;
    // An offset of 0.03 is within the 0.05 tolerance, so the pass joins the first hole even though
    // another tool makes it. The hole's range grows to the deeper end, which is read through the
    // pointer taken before.
    Pass(list.get(), Tool(2, kToolDrill), {10.03, 20, 0}, {10.03, 20, -20}, -20, &second);
    EXPECT_EQ(second, first);
    EXPECT_EQ(p->zMin, -200000);
    tagHole* third = nullptr;
    // This pass is only 0.03 from the second one but 0.06 from the first. It opens a new hole, so
    // joining passes do not shift the position a hole is compared by.
    Pass(list.get(), drill, {10.06, 20, 0}, {10.06, 20, -20}, -20, &third);
    EXPECT_NE(third, first);
    EXPECT_EQ(third->id, 2);
    txlResetHoleList(list.get());
    Pass(list.get(), drill, {10, 20, 0}, {10, 20, -15}, -15, &first);
    EXPECT_EQ(first->id, 1);
}

TEST(HoleList, FreeDirectionsHaveTheirOwnFrame)
{
    HoleList list = NewList();
    const tagToolList drill = Tool(1, kToolDrill);
    tagHole *a = nullptr, *b = nullptr, *c = nullptr;
    Pass(list.get(), drill, {10, 10, 10}, {9, 9, 9}, 0, &a);
    ASSERT_EQ(a->group, kHoleGroupFree);
    // The end point differs, but start and direction are those of the first pass, so both belong
    // to one hole.
    Pass(list.get(), drill, {10, 10, 10}, {8, 8, 8}, 0, &b);
    EXPECT_EQ(b, a);
    // The frame carries the pass direction onto +Z.
    const txpos along = txlGetPointHole(list.get(), a, {1, 1, 1});
    // The point (1, 1, 1) lies on the line of the hole through the origin, so its whole distance
    // sqrt(3) must show up in z and nothing in x.
    EXPECT_NEAR(along.z, std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(along.x, 0, 1e-12);
    Pass(list.get(), drill, {50, 50, 0}, {50, 50, -5}, -5, &c); // -Z pass: group 0 (points up)
    std::vector<tagHoleDir> dirs;
    // Three passes give two directions, because the two slanted ones share theirs.
    EXPECT_EQ(txlBuildHoleDirArray(&dirs, list.get()), 0);
    EXPECT_EQ(dirs.size(), 2u);
    EXPECT_EQ(txlBuildHoleDirArray(&dirs, nullptr), kTxlErrArgument);
    EXPECT_EQ(txlCompareDirHole(a, c), 1);
    EXPECT_EQ(txlCompareDirHole(a, b), 0);
}

// The box ends at 0 and 200, so -80 and 900 lie outside on either side. Such holes are clamped
// into the first and the last cell instead of being dropped or indexing past the array.
TEST(HoleList, PointsOutsideTheBoxFallIntoTheEdgeCells)
{
    HoleList list = NewList();
    const tagToolList drill = Tool(1, kToolDrill);
    tagHole *low = nullptr, *high = nullptr, *huge = nullptr;
    Pass(list.get(), drill, {-80, -80, 0}, {-80, -80, -5}, -5, &low);
    Pass(list.get(), drill, {900, 900, 0}, {900, 900, -5}, -5, &high);
    const tagHoleGroup& g = list->groups[0];
    EXPECT_EQ(g.cells[0], low);
    EXPECT_EQ(g.cells[g.cellCount - 1], high);
    // In units of 1 / 10000 this coordinate is 1e16, far beyond a 32-bit integer, so the stored
    // value stops at INT32_MAX.
    Pass(list.get(), drill, {1e12, -1e12, 0}, {1e12, -1e12, -5}, -5, &huge); // kept inside 32 bits
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(txlGetHolePos(huge)->x, INT32_MAX);
}

TEST(HoleList, IndexLookupAndQueries)
{
    HoleList list = NewList();
    const tagToolList drill = Tool(1, kToolDrill);
    for (double x : {10.0, 60.0, 110.0})
        Pass(list.get(), drill, {x, 20, 0}, {x, 20, -10}, -10);
    // Numbers are handed out by this call, so it has to come before a lookup. They start at 1;
    // with three holes, 4 finds nothing and returns null.
    txlSetIndexHoleList(list.get());
    tagHole* second = txlGetIndexHoleList(list.get(), 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index, 2);
    EXPECT_EQ(txlGetIndexHoleList(list.get(), 4), nullptr);
    EXPECT_EQ(txlGetIndexHoleList(nullptr, 1), nullptr);
    tagHole* hole = txlGetIndexHoleList(list.get(), 1);
    const txpos axis = hole->firstPoint;
    // Offsets of 0.04 and 0.06 straddle the 0.05 tolerance. The depth of -3 differs from the first
    // point's and does not prevent the match.
    EXPECT_EQ(txlCompareHolePos(list.get(), hole, {axis.x + 0.04, axis.y, -3}, nullptr), 0);
    EXPECT_EQ(txlCompareHolePos(list.get(), hole, {axis.x + 0.06, axis.y, -3}, nullptr), 1);
    EXPECT_EQ(txlCompareHolePos(list.get(), nullptr, axis, nullptr), kTxlErrArgument);
    // The shown point is the top of the hole, z = 0, and the direction points up out of it
    // although the drill moved down to -10.
    const txpos show = txlGetShowPointHole(hole);
    EXPECT_DOUBLE_EQ(show.z, 0);
    EXPECT_EQ(txlGetDirectionHole(hole).z, 1);
    EXPECT_EQ(txlCompareProcessHole(hole, second), 0);
}

// Two holes have the same process when the same tools made them in the same order.
TEST(HoleList, HolesCompareByTheToolsOfTheirProcesses)
{
    const tagToolList drill = Tool(1, kToolDrill), other = Tool(2, kToolDrill), tap = Tool(3, kToolTap);
    struct Case {
        const char* name;
        std::vector<const tagToolList*> second; // the tools of the second hole, in order
        long same;
    };
    const Case cases[] = {
        {"same tools", {&drill, &tap}, 0},
        {"other tool", {&other, &tap}, 1},
        {"order swapped", {&tap, &drill}, 1},
        {"one process fewer", {&drill}, 1},
        {"one process more", {&drill, &tap, &tap}, 1},
    };
    for (const Case& c : cases) {
        HoleList list = NewList();
        tagHole *a = nullptr, *b = nullptr;
        Pass(list.get(), drill, {10, 20, 0}, {10, 20, -10}, -10, &a);
        Pass(list.get(), tap, {10, 20, 0}, {10, 20, -8}, -8);
        for (const tagToolList* t : c.second)
            Pass(list.get(), *t, {60, 20, 0}, {60, 20, -10}, -10, &b);
        ASSERT_NE(b, nullptr) << c.name;
        // The comparison is made both ways, so a hole whose processes are merely the beginning of
        // the other's must count as different from either side. A null hole gives -1, which stays
        // apart from the 1 for a difference.
        EXPECT_EQ(txlCompareProcessHole(a, b), c.same) << c.name;
        EXPECT_EQ(txlCompareProcessHole(b, a), c.same) << c.name;
    }
    HoleList list = NewList();
    tagHole* a = nullptr;
    Pass(list.get(), drill, {10, 20, 0}, {10, 20, -10}, -10, &a);
    EXPECT_EQ(txlCompareProcessHole(a, nullptr), -1);
    EXPECT_EQ(txlCompareProcessHole(nullptr, a), -1);
}

TEST(HoleChecks, TapThreadAllowanceAfterADrill)
{
    struct Case {
        double tapZ;
        long flags;
    };
    // The drill goes to -30, so the three taps stop 6, 4 and 10 above its end. Six is accepted,
    // four leaves too little room below the thread and ten leaves the thread too far from the
    // bottom.
    for (const Case c : {Case{-24, 0}, Case{-26, kHoleChkThreadShort}, Case{-20, kHoleChkThreadDeep}}) {
        HoleList list = NewList();
        tagToolList drill = Tool(1, kToolDrill, 8.5, 3);
        tagToolList tap = Tool(2, kToolTap, 10);
        tap.param3 = 1.5; // hole condition: pitch first, factor third
        tap.param5 = 2;
        EXPECT_EQ(Pass(list.get(), drill, {10, 10, 2}, {10, 10, -30}, -30), 0);
        EXPECT_EQ(Pass(list.get(), tap, {10, 10, 2}, {10, 10, c.tapZ}, c.tapZ), c.flags) << c.tapZ;
    }
}

TEST(HoleChecks, RequiredToolsAndTheTapAlone)
{
    const tagToolList drill5 = Tool(5, kToolDrill), drill6 = Tool(6, kToolDrill);
    tagToolList tap = Tool(2, kToolTap);
    {
        HoleList list = NewList();
        EXPECT_EQ(Pass(list.get(), tap, {0, 0, 0}, {0, 0, -5}, -5), kHoleChkTapFirst);
    }
    {
        HoleList list = NewList();
        Pass(list.get(), drill5, {0, 0, 0}, {0, 0, -5}, -5);
        EXPECT_EQ(Pass(list.get(), tap, {0, 0, 0}, {0, 0, -5}, -5), 0);
    }
    // From here on the tap asks for tool number 5. Without such a number any drill before it was
    // enough; now drill 6 raises the required-tool flag under rule 0, and so does an empty hole,
    // in place of the tap-first flag.
    tap.cutConditionNos[0] = 5;
    struct Case {
        const tagToolList* before;
        int16_t rule;
        long flags;
    };
    for (const Case c : {Case{&drill5, 0, 0}, Case{&drill6, 0, kHoleChkRequiredTool},
                         Case{nullptr, 0, kHoleChkRequiredTool}, Case{&drill5, 1, 0}, Case{&drill6, 2, 1}}) {
        HoleList list = NewList();
        tap.cutConditionFlag1 = c.rule;
        if (c.before)
            Pass(list.get(), *c.before, {0, 0, 0}, {0, 0, -5}, -5);
        EXPECT_EQ(Pass(list.get(), tap, {0, 0, 0}, {0, 0, -5}, -5), c.flags);
    }
}

TEST(HoleChecks, SameToolDirectionAndBackBoring)
{
    HoleList list = NewList();
    tagToolList drill = Tool(1, kToolDrill);
    Pass(list.get(), drill, {0, 0, 0}, {0, 0, -5}, -5);
    EXPECT_EQ(Pass(list.get(), drill, {0, 0, 0}, {0, 0, -5}, -5), kHoleChkSameTool);
    // With this mark a tool may return to its own hole, but only to go deeper: -8 after -5 passes,
    // while -2 is flagged like a plain repetition.
    drill.sameHole = 1;
    EXPECT_EQ(Pass(list.get(), drill, {0, 0, 0}, {0, 0, -8}, -8), 0);
    EXPECT_EQ(Pass(list.get(), drill, {0, 0, 0}, {0, 0, -2}, -2), kHoleChkSameTool);

    HoleList sideways = NewList();
    EXPECT_EQ(Pass(sideways.get(), drill, {0, 0, 0}, {5, 0, 0}, 0), kHoleChkDirection);

    HoleList back = NewList();
    const tagToolList bore = Tool(3, kToolBackBore, 12, 2);
    // Only the one flag is masked out, so further flags on the same pass do not disturb the check.
    EXPECT_EQ(Pass(back.get(), bore, {0, 0, -10}, {0, 0, -4}, -4, nullptr, 1) & kHoleChkBackNoHole,
              kHoleChkBackNoHole);
    EXPECT_EQ(Pass(nullptr, bore, {0, 0, 0}, {0, 0, -1}, -1), -1);
    EXPECT_EQ(txlAddHoleList(back.get(), {}, {}, nullptr, Identity(), 0, 0, 0, nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0,
                             0, 0, 0, 0),
              -1);
}

// Equal start and end points give no direction, so the tool axis of the identity matrix stands in.
// The hole lands in group 0, like that of an ordinary pass down Z, and no direction flag is
// raised.
TEST(HoleChecks, APassOfNoLengthGoesAlongTheTool)
{
    HoleList list = NewList();
    tagHole* hole = nullptr;
    EXPECT_EQ(Pass(list.get(), Tool(1, kToolDrill), {3, 4, 0}, {3, 4, 0}, 0, &hole), 0);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->group, 0);
}

} // namespace
