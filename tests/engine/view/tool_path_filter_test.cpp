// The tool-path display filter of a view through runs of the example job: what each step
// of the run's path is told apart by, the filter's lists and flags as the tool-path pane
// sets and reads them, and the steps the view then leaves undrawn.
#include "engine/view/view_fixture.h"

#include "view/tool_path.h"
#include "view/tool_path_filter.h"

#include <set>

namespace {

const Rgb kCuttingColour{0, 255, 255};
const Rgb kRapidColour{255, 255, 0};
const txpos kFacingPoint{50, 40, 29};
const txpos kRapidPoint{40, 40, 35};

struct Filter {
    std::vector<int32_t> lists[6];
    long flags = 0, state = 0;
};

Filter readFilter()
{
    Filter f;
    EXPECT_EQ(guiGetPostureValue(f.lists, &f.flags, &f.state), 0);
    return f;
}

TEST_F(ViewJobTest, TheRunsStepsCarryToolPlaneAndMotionKind)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    std::set<int32_t> tools;
    std::set<uint16_t> arcBits, rapidBits, feedBits;
    for (const ToolPathBlock& block : viewPathDisplayChain())
        for (const ToolPathPoint& p : block.points) {
            tools.insert(p.tool);
            if (p.arc >= 0) {
                EXPECT_EQ(p.plane, 0) << "the pocket's G03 corners turn in XY";
                arcBits.insert(p.motionBits);
            } else {
                EXPECT_EQ(p.plane, -1);
                (p.stepType == 5 ? rapidBits : feedBits).insert(p.motionBits);
            }
        }
    EXPECT_EQ(tools, (std::set<int32_t>{1, 3}));
    EXPECT_EQ(arcBits, (std::set<uint16_t>{1u << kPathArcCcw}));
    EXPECT_EQ(rapidBits, (std::set<uint16_t>{1u << kPathRapid}));
    EXPECT_EQ(feedBits, (std::set<uint16_t>{1u << kPathFeed}));
}

TEST_F(ViewJobTest, ThePostureValueCallsSetAndReadTheCurrentViewsFilter)
{
    std::vector<int32_t> lists[6];
    long flags = -7, state = -7;
    const std::vector<int32_t> one{1};
    EXPECT_EQ(guiGetPostureValue(lists, &flags, &state), -1) << "no view yet";
    EXPECT_EQ(guiSetPostureValue(0, &one, 1), -1);
    EXPECT_EQ(flags, -7);

    ASSERT_EQ(openView(), 0);
    Filter initial = readFilter();
    EXPECT_EQ(initial.flags, 0x60) << "path and rapids drawn";
    for (const auto& list : initial.lists)
        EXPECT_TRUE(list.empty());

    struct Case {
        long show;
        std::vector<int32_t> values;
        long category;
        int list;                    // the list that changes
        std::vector<int32_t> stored; // what it then holds
        bool rapidsDrawn;
    };
    const Case cases[] = {
        {0, {3, 7}, 1, 0, {3, 7}, true},       // tool numbers as given
        {0, {2}, 2, 1, {2}, true},             // work-coordinate numbers as given
        {0, {0, 2}, 4, 2, {1, 4}, true},       // planes as bits
        {0, {5}, 16, 4, {32}, true},           // attribute group 2's second leaf
        {0, {6, 9}, 32, 5, {64, 512}, true},   // attribute group 3
        {0, {0, 3}, 8, 3, {1, 8}, false},      // the rapid leaf hidden
        {0, {2}, 8, 3, {4}, true},             // rapids shown again
        {0, {}, 1, 0, {}, true},               // an empty list shows the category again
    };
    for (const Case& c : cases) {
        ASSERT_EQ(guiSetPostureValue(c.show, &c.values, c.category), 0) << c.category;
        const Filter f = readFilter();
        EXPECT_EQ(f.lists[c.list], c.stored) << c.category;
        EXPECT_EQ((f.flags & 0x20) != 0, c.rapidsDrawn) << c.category;
    }
    const std::vector<int32_t> none;
    ASSERT_EQ(guiSetPostureValue(1, &none, 127), 0);
    const Filter shown = readFilter();
    for (const auto& list : shown.lists)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(shown.flags, 0x60);

    const std::vector<int32_t> rapid{0};
    ASSERT_EQ(guiSetPostureValue(0, &rapid, 8), 0);
    guiClearPostureValue(-1);
    EXPECT_TRUE(readFilter().lists[3].empty());
    EXPECT_EQ(readFilter().flags, 0x60);
}

TEST_F(ViewJobTest, TheViewLeavesTheFilteredStepsUndrawn)
{
    const long view = openView();
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const auto facing = shownAt(view, kFacingPoint);
    const auto rapid = shownAt(view, kRapidPoint);
    auto drawn = [&](const std::array<int, 2>& at, const Rgb& colour) {
        EXPECT_EQ(guiDrawTxView(view), 0);
        return surfacePixels().near(at[0], at[1], colour);
    };
    ASSERT_TRUE(drawn(facing, kCuttingColour));
    ASSERT_TRUE(drawn(rapid, kRapidColour));

    const std::vector<int32_t> rapidKind{kPathRapid};
    ASSERT_EQ(guiSetPostureValue(0, &rapidKind, 8), 0);
    EXPECT_FALSE(drawn(rapid, kRapidColour));
    EXPECT_TRUE(drawn(facing, kCuttingColour));

    const std::vector<int32_t> facingTool{1};
    ASSERT_EQ(guiSetPostureValue(0, &facingTool, 1), 0);
    EXPECT_FALSE(drawn(facing, kCuttingColour));

    guiClearPostureValue(view);
    EXPECT_TRUE(drawn(facing, kCuttingColour));
    EXPECT_TRUE(drawn(rapid, kRapidColour));
}

} // namespace
