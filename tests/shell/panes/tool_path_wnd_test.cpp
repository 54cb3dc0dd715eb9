// The tool-path pane over the example job's run in a headless view: the tree it builds from
// the engine's tools and work coordinates, what a click on each kind of box writes into the
// view's filter, and the boxes it reads back from a filter set elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui_engine.h"
#include "gui_view.h"
#include "gui_work.h"
#include "integration/job_session.h"
#include "drawing/tool_path_records.h"
#include "panes/tool_path_wnd.h"
#include "plat_draw_surface.h"
#include "support/scratch_folder.h"
#include "view/tool_path.h"

namespace {

// Stands in for the main window: keeps what the pane told it of rapid moves.
class RapidListener : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_RAPID_DISPLAY && wParam == 2)
            rapids.push_back(static_cast<int>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> rapids;
};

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

class ToolPathPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        surface_ = platCreatePbufferSurface(320, 240, &error);
        if (!surface_)
            GTEST_SKIP() << "no headless GL context here: " << error;
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        ASSERT_GE(guiInitTxView(nullptr, surface_.get(), 320, 240, nullptr), 0);
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        ASSERT_TRUE(main_.CreateHandle());
        ASSERT_TRUE(pane_.Create(L"", &main_, ID_VIEW_TOOL_PATH_PANE));
        pane_.m_redrawViews = [this] { ++redraws_; };
        pane_.UpdatePosture(-1);
    }
    void TearDown() override
    {
        if (surface_)
            guiTermDll();
    }
    CTxTreeCtrlEx& tree() { return pane_.Tree(); }
    std::vector<std::wstring> leaves(UINT groupLabel)
    {
        std::vector<std::wstring> texts;
        for (HTREEITEM leaf = tree().GetChildItem(pane_.Group(0, groupLabel)); leaf; leaf = tree().GetNextSiblingItem(leaf))
            texts.push_back(tree().GetItemText(leaf));
        return texts;
    }
    HTREEITEM leaf(UINT groupLabel, size_t index)
    {
        HTREEITEM item = tree().GetChildItem(pane_.Group(0, groupLabel));
        for (size_t i = 0; item && i < index; ++i)
            item = tree().GetNextSiblingItem(item);
        return item;
    }

    const TempFolder scratch_{"tool-path-pane-"};
    const ExampleJob job_{};
    std::unique_ptr<PlatDrawSurface> surface_;
    RapidListener main_;
    CToolPathWnd pane_;
    int redraws_ = 0;
};

constexpr UINT kTools = 20117, kWorkCoords = 333, kArcPlanes = 20295, kMoves = 20690;

TEST_F(ToolPathPane, EachChannelListsItsToolsCoordinatesAndMoveKindsAllShownInAFreshView)
{
    HTREEITEM root = pane_.ChannelRoot(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree().GetItemText(root), L"TUD 1");
    const std::vector<std::wstring> tools = leaves(kTools);
    ASSERT_EQ(tools.size(), 4u) << "the moves without a tool and T1, T2, T3 of the tool file";
    EXPECT_EQ(tools[1].rfind(L"1 Flat end mill (", 0), 0u) << "the number, the kind, then the tool's comment";
    EXPECT_EQ(tools[3].rfind(L"3 Drill (", 0), 0u);
    EXPECT_EQ(tools[3].back(), L')');
    EXPECT_FALSE(leaves(kWorkCoords).empty());
    EXPECT_EQ(leaves(kArcPlanes).size(), 3u);
    EXPECT_EQ(leaves(kMoves).size(), 4u);
    for (HTREEITEM item : {root, pane_.Group(0, kTools), leaf(kTools, 2), leaf(kMoves, 0)})
        EXPECT_TRUE(tree().GetCheck(item)) << tree().GetItemText(item);
    EXPECT_TRUE(tree().IsWindowEnabled()) << "the view draws its tool path";
    EXPECT_EQ(pane_.GetWindowText(), L"Tool path  View: 1");
}

TEST_F(ToolPathPane, ABoxClickedWritesItsCategoryIntoTheViewsFilter)
{
    // a tool's leaf hides that tool alone; the group and the channel are no longer all shown
    tree().ClickCheckBox(leaf(kTools, 3));
    Filter f = readFilter();
    EXPECT_EQ(f.lists[0], (std::vector<int32_t>{3}));
    EXPECT_FALSE(tree().GetCheck(pane_.Group(0, kTools)));
    EXPECT_FALSE(tree().GetCheck(pane_.ChannelRoot(0)));
    EXPECT_EQ(redraws_, 1);

    // the rapid-move leaf tells the main window and clears the view's rapid flag
    tree().ClickCheckBox(leaf(kMoves, 0));
    f = readFilter();
    EXPECT_EQ(f.lists[3], (std::vector<int32_t>{1}));
    EXPECT_EQ(f.flags & 0x20, 0);
    EXPECT_EQ(main_.rapids, (std::vector<int>{0}));

    // a group hides all its leaves' values
    tree().ClickCheckBox(pane_.Group(0, kArcPlanes));
    EXPECT_EQ(readFilter().lists[2], (std::vector<int32_t>{1, 2, 4}));

    // the channel's box shows everything again, then hides every value under it
    tree().ClickCheckBox(pane_.ChannelRoot(0)); // the channel was unchecked: now checked
    f = readFilter();
    for (const auto& list : f.lists)
        EXPECT_TRUE(list.empty());
    EXPECT_NE(f.flags & 0x20, 0);
    EXPECT_TRUE(tree().GetCheck(leaf(kTools, 3)));
    tree().ClickCheckBox(pane_.ChannelRoot(0));
    f = readFilter();
    EXPECT_EQ(f.lists[0], (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(f.lists[3], (std::vector<int32_t>{1, 2, 4, 8}));
    EXPECT_EQ(main_.rapids, (std::vector<int>{0, 1, 0}));
}

TEST_F(ToolPathPane, AFilterSetElsewhereIsReadBackAsBoxes)
{
    const std::vector<int32_t> drill{3}, zxPlane{1};
    ASSERT_EQ(guiSetPostureValue(0, &drill, 1), 0);
    ASSERT_EQ(guiSetPostureValue(0, &zxPlane, 4), 0);
    EXPECT_EQ(pane_.RefreshChecks(-1), 0);
    EXPECT_FALSE(tree().GetCheck(leaf(kTools, 3)));
    EXPECT_TRUE(tree().GetCheck(leaf(kTools, 1)));
    EXPECT_FALSE(tree().GetCheck(pane_.Group(0, kTools)));
    EXPECT_FALSE(tree().GetCheck(leaf(kArcPlanes, 1)));
    EXPECT_TRUE(tree().GetCheck(leaf(kArcPlanes, 0)));
    EXPECT_TRUE(tree().GetCheck(pane_.Group(0, kMoves)));
    EXPECT_FALSE(tree().GetCheck(pane_.ChannelRoot(0)));
}

TEST_F(ToolPathPane, TheSwitchListsOnlyTheToolsAndCoordinatesTheRunUsedAndKeepsOpenBranches)
{
    tree().Expand(pane_.ChannelRoot(0), TVE_EXPAND);
    tree().Expand(pane_.Group(0, kTools), TVE_EXPAND);
    tree().Expand(pane_.Group(0, kMoves), TVE_COLLAPSE);
    pane_.OnSwitchListMode();
    ASSERT_TRUE(pane_.ListsRunOnly());
    const std::vector<std::wstring> tools = leaves(kTools);
    ASSERT_EQ(tools.size(), 3u) << "T2 is in the tool file but job.nc never takes it";
    EXPECT_EQ(tools[1].rfind(L"1 ", 0), 0u);
    EXPECT_EQ(tools[2].rfind(L"3 ", 0), 0u);
    EXPECT_EQ(leaves(kWorkCoords).size(), 1u) << "the program works in G54 alone";
    EXPECT_TRUE(tree().IsExpanded(pane_.ChannelRoot(0)));
    EXPECT_TRUE(tree().IsExpanded(pane_.Group(0, kTools)));
    EXPECT_FALSE(tree().IsExpanded(pane_.Group(0, kMoves)));
    pane_.OnSwitchListMode();
    EXPECT_EQ(leaves(kTools).size(), 4u);
}

// Run data cleared (as a reset leaves it), the run-only list still shows the work coordinate
// the next run starts in, the one the definition selects, not the table's first, and records
// it as used.
TEST_F(ToolPathPane, WithoutRunDataTheRunOnlyListShowsTheDefinitionsInitialWorkCoordinate)
{
    const long initial = guiGetInitialWorkCoord();
    ASSERT_GT(initial, 0) << "the example's definition starts in G54, not in the table's first entry";
    guiClearRunNCData();
    pane_.OnSwitchListMode();
    ASSERT_TRUE(pane_.ListsRunOnly());
    const std::vector<std::wstring> coords = leaves(kWorkCoords);
    ASSERT_EQ(coords.size(), 1u);
    EXPECT_EQ(coords[0], guiGetWorkCoordName(initial));
    std::set<int32_t> used;
    guiGetRunNCData(2, &used);
    EXPECT_EQ(used, std::set<int32_t>{static_cast<int32_t>(initial)});
}

} // namespace

namespace {

// The tool or motion bits of every highlighted step, counted as the tool-path layer does.
std::vector<ToolPathPoint> highlightedSteps()
{
    std::vector<ToolPathPoint> steps;
    const std::vector<std::pair<size_t, size_t>> ranges = viewHighlightedToolPathSteps();
    size_t firstStep = 0;
    viewForEachToolPathBlock([&](const ToolPathBlock& block) {
        for (size_t i = 1; i < block.points.size(); ++i)
            for (const auto& [first, end] : ranges)
                if (firstStep + i >= first && firstStep + i < end)
                    steps.push_back(block.points[i]);
        firstStep += block.points.empty() ? 0 : block.points.size() - 1;
    });
    return steps;
}

TEST_F(ToolPathPane, ALeafsTextClickedHighlightsThePathStepsOfItsValue)
{
    tree().ClickLabel(leaf(kTools, 3));
    std::vector<ToolPathPoint> steps = highlightedSteps();
    ASSERT_FALSE(steps.empty()) << "T3 drilled in the run";
    for (const ToolPathPoint& step : steps)
        EXPECT_EQ(step.tool, 3);
    EXPECT_EQ(redraws_, 1);
    EXPECT_TRUE(tree().GetCheck(leaf(kTools, 3))) << "the box stays as it was";
    EXPECT_TRUE(readFilter().lists[0].empty());

    tree().ClickLabel(leaf(kMoves, 0));
    steps = highlightedSteps();
    ASSERT_FALSE(steps.empty());
    for (const ToolPathPoint& step : steps)
        EXPECT_NE(step.motionBits & 1, 0) << "rapid moves";

    tree().ClickLabel(pane_.Group(0, kTools));
    EXPECT_EQ(highlightedSteps().size(), steps.size()) << "a group's text highlights nothing new";

    tree().ClickLabel(leaf(kTools, 2));
    EXPECT_TRUE(viewHighlightedToolPathSteps().empty()) << "T2 made no step: nothing stays highlighted";
}

} // namespace
