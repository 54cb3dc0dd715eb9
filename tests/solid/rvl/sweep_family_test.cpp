// The sweep definition file's grammar, as the handlers see it, and the loop nesting
// families: containment trees, their sibling order and the depth-first walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sl_family.h"
#include "sl_sweep.h"
#include "support/scratch_fixture.h"

namespace {

// Two callback-driven parts of the library are tested through what their callbacks see. For the
// sweep reader, small handlers turn each call into a line of text in a shared list, which is
// compared with the expected calls after a scratch file is read. For the family builder, loops are
// registered one by one, a relation callback says which contains which, and the finished tree is
// walked into a list of names and depths. Both keep their callbacks between calls, so every test
// sets the ones it depends on.
std::vector<std::string> g_calls;

void OnPlane(long plane, double a, double b)
{
    g_calls.push_back("plane " + std::to_string(plane) + " " + std::to_string(int(a)) + " " + std::to_string(int(b)));
}
void OnStart(double x, double y)
{
    g_calls.push_back("start " + std::to_string(int(x)) + " " + std::to_string(int(y)));
}
void OnLine(double x, double y)
{
    g_calls.push_back("line " + std::to_string(int(x)) + " " + std::to_string(int(y)));
}
// Only the kind and the first and fourth values are recorded, enough to show that four numbers
// arrived in order.
void OnArc(long kind, double a1, double, double, double a4)
{
    g_calls.push_back("arc " + std::to_string(kind) + " " + std::to_string(int(a1)) + " " + std::to_string(int(a4)));
}

class SweepFile : public ScratchFolder {
protected:
    // All four handlers are set again for each test, because one test removes the line handler.
    // The casts only fit the common handler type: each function's parameters must match what the
    // reader passes for that handler number.
    void SetUp() override
    {
        ScratchFolder::SetUp();
        slSweepCallBack(kSweepPlaneHandler, reinterpret_cast<SLsweepHandler>(OnPlane));
        slSweepCallBack(kSweepStartHandler, reinterpret_cast<SLsweepHandler>(OnStart));
        slSweepCallBack(kSweepLineHandler, reinterpret_cast<SLsweepHandler>(OnLine));
        slSweepCallBack(kSweepArcHandler, reinterpret_cast<SLsweepHandler>(OnArc));
        g_calls.clear();
    }
    long Read(const std::string& text)
    {
        WriteBytes(Path("outline.swp"), text);
        return slReadSweep(Path("outline.swp").c_str());
    }
};

TEST_F(SweepFile, LinesReachTheirHandlersInOrder)
{
    struct Case {
        std::string text;
        long status;
        std::vector<std::string> calls;
    };
    // A line of bare numbers repeats the previous element: 10 10 after a line is another line, and
    // -1 2 3 4 after ARCCLW another arc. It needs an element before it and the same count of
    // numbers, so 5 5 straight after from, or 2 2 2 after a line, is refused. Keywords pass in all
    // lower or all upper case, but Line does not. Calls made before a bad line are not taken back,
    // so refused files still list them.
    const Case cases[] = {
        {"# comment only\n\n   # another\n", 0, {}},
        {"xyplane 0 20\nfrom 0 0\nline 10 0\n10 10\nARCCLW 0 10 -5 0\n-1 2 3 4\narc3 1 2 3 9\nLINE 0 0\n",
         0,
         {"plane 0 0 20", "start 0 0", "line 10 0", "line 10 10", "arc 102 0 0", "arc 102 -1 4", "arc 104 1 9",
          "line 0 0"}},
        {"line 5 5\n", 0, {"line 5 5"}}, // an element before from is the builders' business
        {"from 0 0\nfrom 1 1\nline 2 2\n", -1, {"start 0 0"}},
        {"from 0 0\narc3 1 2 3\n", -1, {"start 0 0"}},
        {"from 0 0\nLine 1 1\n", -1, {"start 0 0"}},
        {"xzplane\n", -1, {}},
        {"from 0 0\nline 1 1\nxyplane 0 5\n", -1, {"start 0 0", "line 1 1"}},
        {"from 0 0\n5 5\n", -1, {"start 0 0"}},
        {"1 2\n", -1, {}},
        {"from 0 0\nline 1 1\n2 2 2\n", -1, {"start 0 0", "line 1 1"}},
        {"from 0 0\nline nan 1\n", -1, {"start 0 0"}},
        {"from 0 0\nline inf 1\n", -1, {"start 0 0"}},
        {"from 0 0\nline abc 7\n", 0, {"start 0 0", "line 0 7"}}, // no number reads as 0
        {"from 0 0\nline 1 1 " + std::string(260, ' ') + "\n", -1, {"start 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        g_calls.clear();
        EXPECT_EQ(Read(c.text), c.status);
        EXPECT_EQ(g_calls, c.calls);
    }
}

TEST_F(SweepFile, PathsAndHandlerNumbers)
{
    EXPECT_EQ(slReadSweep(nullptr), -5);
    EXPECT_EQ(slReadSweep(L""), -5);
    EXPECT_EQ(slReadSweep(Path("missing.swp").c_str()), -5);
    EXPECT_EQ(slSweepCallBack(5, nullptr), -1);
    EXPECT_EQ(slSweepCallBack(0, nullptr), -1);
    // A missing handler is skipped; the line still counts.
    slSweepCallBack(kSweepLineHandler, nullptr);
    // The bare 2 2 still counts as a continuation although no handler saw the line before it.
    EXPECT_EQ(Read("from 0 0\nline 1 1\n2 2\n"), 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"start 0 0"});
}

// Loops as nested intervals [lo, hi]: containment is interval containment.
struct Loop {
    int lo, hi;
    const char* name;
};

// Writes 1 when a contains b, 2 when b contains a and 3 when neither does. For [0, 10] and [1, 9],
// 0 < 1 and 9 < 10 give 1. The comparisons are strict, so equal intervals, or ones sharing an end,
// count as separate.
void Relation(void* a, void* b, int* result)
{
    const auto* p = static_cast<Loop*>(a);
    const auto* q = static_cast<Loop*>(b);
    if (p->lo < q->lo && q->hi < p->hi)
        *result = 1;
    else if (q->lo < p->lo && p->hi < q->hi)
        *result = 2;
    else
        *result = 3;
}

int g_released = 0;
void Release(void*)
{
    ++g_released;
}

// The walk's position is held by the library, not by the caller, so init, the steps and term must
// run as one sequence. The root is the node without an element and is written as R; other nodes
// get their depth after the name, as in L3:2.
std::vector<std::string> WalkNames(tagfamily* root)
{
    std::vector<std::string> names;
    slInitWalkFamily(root);
    while (tagfamily* n = slWalkFamily())
        names.push_back(n->element ? std::string(static_cast<Loop*>(n->element)->name) + ":" + std::to_string(n->depth)
                                   : "R");
    slTermWalkFamily();
    return names;
}

// Registers the address of each loop, so the vector must stay alive and must not be resized until
// the family is destroyed. The release count is cleared just before the destruction and so covers
// that step alone.
std::vector<std::string> BuildAndWalk(std::vector<Loop>& loops, long* status)
{
    slFamilyCallBack(kFamilyRelationHandler, reinterpret_cast<void (*)()>(Relation));
    slFamilyCallBack(kFamilyReleaseHandler, reinterpret_cast<void (*)()>(Release));
    for (Loop& l : loops)
        slEntryFamilyElm(&l);
    tagfamily* root = slCreateFamily();
    *status = slBuildFamily(root);
    std::vector<std::string> names = WalkNames(root);
    g_released = 0;
    slDestroyFamily(root);
    return names;
}

// The first of several siblings stays in front and later ones go directly behind it: four separate
// loops come out as L1, L4, L3, L2. Nothing stays registered from one case to the next, or earlier
// loops would show up in the next walk.
TEST(LoopFamily, TreesAndWalkOrder)
{
    struct Case {
        std::vector<Loop> loops;
        std::vector<std::string> walk;
    };
    std::vector<Case> cases = {
        {{{0, 10, "L1"}}, {"R", "L1:1"}},
        {{{0, 1, "L1"}, {2, 3, "L2"}}, {"R", "L1:1", "L2:1"}},
        {{{0, 1, "L1"}, {2, 3, "L2"}, {4, 5, "L3"}, {6, 7, "L4"}}, {"R", "L1:1", "L4:1", "L3:1", "L2:1"}},
        {{{0, 10, "L1"}, {1, 9, "L2"}, {2, 8, "L3"}}, {"R", "L1:1", "L2:2", "L3:3"}},
        {{{0, 10, "L1"}, {20, 30, "L2"}, {1, 9, "L3"}}, {"R", "L1:1", "L3:2", "L2:1"}},
    };
    for (Case& c : cases) {
        long status = -99;
        EXPECT_EQ(BuildAndWalk(c.loops, &status), c.walk);
        EXPECT_EQ(status, 0);
        // One release for each node of the walk, the root included, though it holds no element.
        EXPECT_EQ(g_released, static_cast<int>(c.walk.size()));
    }
}

// A negative result from the relation callback stops the build, and the build returns that same
// value.
void Abort(void*, void*, int* result)
{
    *result = -42;
}
// A contains B, B contains C, C contains A: every loop has a container.
void Cycle(void* a, void* b, int* result)
{
    const std::string pair = std::string(static_cast<Loop*>(a)->name) + static_cast<Loop*>(b)->name;
    *result = pair == "AC" ? 2 : 1;
}

TEST(LoopFamily, FailuresKeepTheRegistrations)
{
    tagfamily* root = slCreateFamily();
    EXPECT_EQ(slBuildFamily(nullptr), -1);
    Loop a{0, 1, "A"}, b{2, 3, "B"}, c{4, 5, "C"};
    slEntryFamilyElm(&a);
    slEntryFamilyElm(&b);
    slEntryFamilyElm(&c);
    slFamilyCallBack(kFamilyRelationHandler, reinterpret_cast<void (*)()>(Abort));
    EXPECT_EQ(slBuildFamily(root), -42);
    // Contradictory relations would leave the loops without a node: refused.
    slFamilyCallBack(kFamilyRelationHandler, reinterpret_cast<void (*)()>(Cycle));
    EXPECT_EQ(slBuildFamily(root), -1);
    // The registrations are still there, without the failed builds' relations.
    std::vector<Loop> none;
    long status = 0;
    // No new loops are passed in, so the three names come from the registrations made above. The
    // usual relation callback is back in place and the intervals are disjoint, so all three sit at
    // depth 1.
    EXPECT_EQ(BuildAndWalk(none, &status), (std::vector<std::string>{"R", "A:1", "C:1", "B:1"}));
    EXPECT_EQ(slFamilyCallBack(3, nullptr), -1);
    slFamilyCallBack(kFamilyReleaseHandler, nullptr);
    slDestroyFamily(root);
}

} // namespace
