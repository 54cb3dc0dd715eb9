// The cutting-load analysis on the 3-axis grid: programs run through the run driver on a
// box of the grid, each cutting step measured as the grid cuts it, and the load file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "analysis/cut_graph.h"
#include "analysis/load_analysis.h"
#include "core/message_list.h"
#include "engine/session/grid_session_fixture.h"
#include "gridstock/grid_cut3.h"
#include "gui_load.h"
#include "motion/motion_sinks.h"
#include "stockengine/cut_observers.h"
#include "view/tool_path.h"
#include "view/view_draw.h"

namespace {

class LoadGrid : public GridSession {
protected:
    void SetUp() override
    {
        GridSession::SetUp();
        loadTools("T1 FLAT 10 50 20 3\nT2 BALL 6 50 15\n");
        buildBox(0.2);
        switchAnalysis(true);
    }
    void TearDown() override
    {
        switchAnalysis(false);
        loadState() = LoadState{};
        GridSession::TearDown();
    }
    static void switchAnalysis(bool on)
    {
        tagGUIPackParams block{};
        block.ints[0] = on ? kLoadAnalysisOn : 0;
        ASSERT_EQ(guiSetLoadSetting(&block), 0);
    }
    void run(const std::string& program)
    {
        program_ = openProgram(L"load.nc", program);
        treset_sw(0);
        contexec();
    }
    long messagesWith(long code)
    {
        long n = 0;
        for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
            n += m->msg.code == code;
        return n;
    }
    std::wstring program_;
};

// Full width, half immersion and a plunge outside the stock, each block one step.
constexpr const char* kSlotProgram = "G90 G17 G54 T1 M06\nN10 G00 X-10. Y25. Z5. S1000 M03\nN20 G01 Z-2. F300.\n"
                                     "N30 X20.\nN40 G00 Z5.\nN50 X30. Y50.\nN60 G01 Z-2.\nN70 X45.\nN80 G00 Z50.\nM30\n";

TEST_F(LoadGrid, EachCuttingStepGivesItsDepthAndWidth)
{
    run(kSlotProgram);
    const std::vector<LoadRecord>& r = loadState().records;
    const struct {
        double n, depth, width;
    } expected[] = {
        {20, 0, 0},  // the plunge beside the stock cuts nothing
        {30, 2, 10}, // a slot at full width
        {60, 2, 10}, // the plunge on the edge lowers half a disc: its larger span is the diameter
        {70, 2, 5},  // along the edge: half immersion
    };
    ASSERT_EQ(r.size(), std::size(expected));
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].sequence, expected[i].n) << i;
        EXPECT_EQ(r[i].tool, 1);
        EXPECT_EQ(r[i].feed, 300);
        EXPECT_EQ(r[i].speed, 1000);
        EXPECT_NEAR(r[i].depth, expected[i].depth, 1e-3) << i;
        EXPECT_NEAR(r[i].width, expected[i].width, 1e-9) << i;
    }
    // the slot removes 2 mm of 20 x 10 plus the half disc ahead of the tool in 30 / 300 min;
    // the grid's lattice takes a little more
    const double slotRate = 2 * (200 + 0.5 * 3.14159265 * 25) / (30.0 / 300);
    EXPECT_NEAR(r[1].load, slotRate, 0.02 * slotRate);

    ASSERT_EQ(guiSaveCuttingLoad(nullptr), 0);
    const std::wstring loadFile = tempFolder_ + L"load_load.txt";
    std::istringstream lines(readBytes(loadFile));
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].substr(0, rows[1].find('\t', rows[1].find('\t', 3) + 1)), "30\t1\t300.000");
    EXPECT_NE(rows[3].find("\t2.000\t5.000\t"), std::string::npos) << rows[3];
    EXPECT_EQ(rows[3].back(), '\r') << "CR LF line ends";
    EXPECT_EQ(guiGetCuttingLoadCount(), 0) << "a written file forgets its steps";
}

// The tool path keeps with each cutting step the load that step's own cut measured, not the
// one before it: the slot program's four cutting steps carry the four records in order.
TEST_F(LoadGrid, EachKeptStepCarriesTheLoadOfItsOwnCut)
{
    const MotionSinks before = motSinks();
    viewConnectMotion();
    run(kSlotProgram);
    std::vector<float> kept;
    viewForEachToolPathBlock([&kept](const ToolPathBlock& block) {
        for (const ToolPathPoint& p : block.points)
            if (p.stepType == 3)
                kept.push_back(p.load);
    });
    const std::vector<LoadRecord>& r = loadState().records;
    ASSERT_EQ(r.size(), 4u);
    ASSERT_EQ(kept.size(), r.size());
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_FLOAT_EQ(kept[i], static_cast<float>(r[i].load)) << i;
    EXPECT_GT(kept[1], 0) << "the slot measures a load";
    viewResetToolPath();
    motSinks() = before;
}

TEST_F(LoadGrid, StepsWithoutSpindleSpeedGiveNoLineAndOneMessage)
{
    run("G90 G17 G54 T1 M06\nN10 G00 X-10. Y25. Z5. S0\nN20 G01 Z-2. F300.\nN30 X20.\nN40 Y30.\nM30\n");
    EXPECT_TRUE(loadState().records.empty());
    EXPECT_EQ(messagesWith(kMsgLoadWithoutSpindleSpeed), 1);
    EXPECT_EQ(guiSaveCuttingLoad(nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(tempFolder_ + L"load_load.txt"))) << "nothing to write, no file";
}

TEST_F(LoadGrid, ToolsLeftOutAndTheAnalysisOffAddNothing)
{
    ASSERT_EQ(guiSetLoadTool(0, 1, 0), 0);
    EXPECT_EQ(guiSetLoadTool(0, 9, 0), -1);
    run(kSlotProgram);
    EXPECT_TRUE(loadState().records.empty());
    ASSERT_EQ(guiSetLoadTool(0, 1, 1), 0);
    switchAnalysis(false);
    run(kSlotProgram);
    EXPECT_TRUE(loadState().records.empty());
    EXPECT_EQ(stkCutObserver().cell, nullptr);
}

TEST_F(LoadGrid, OnlyTheMaximumKeepsOneLinePerBlock)
{
    guiSetLoadOnlyMax(1);
    // the arc block arrives as many straight steps
    run("G90 G17 G54 T1 M06\nN10 G00 X10. Y25. Z5. S1000 M03\nN20 G01 Z-1. F300.\nN30 G02 X30. I10. J0.\nM30\n");
    ASSERT_EQ(loadState().records.size(), 2u);
    EXPECT_EQ(loadState().records[1].sequence, 30);
}

// Per spindle revolution with only the maximum kept, each cutting move of the grid gives one
// cutting-graph record: its largest revolution's volume (here 0.3 mm of a 10-wide slot 2 deep).
TEST_F(LoadGrid, PerRevolutionTheMaximumOnlyGivesEachMoveItsLargestStep)
{
    tagGUIPackParams block{};
    block.ints[0] = kLoadAnalysisOn | kLoadPerSpindleTurn | kLoadOnlyMaximum;
    ASSERT_EQ(guiSetLoadSetting(&block), 0);
    ASSERT_EQ(guiBatchSetCutVolume(1), 0);
    graphFreeData();
    run(kSlotProgram);
    guiBatchSetCutVolume(0);
    const auto& records = graphRecords();
    ASSERT_EQ(records.size(), 4u) << "the four cutting moves";
    EXPECT_NEAR(records[0].volume, 0, 1e-9) << "the plunge beside the stock";
    const double step = 0.3 * 10 * 2;
    EXPECT_NEAR(records[1].volume, step, step * 0.5);
    EXPECT_NEAR(records[1].length, 30, 1e-3) << "the whole move's length";
    EXPECT_EQ(loadState().maxStepVolume, 0) << "each move starts its own maximum";
    graphFreeData();
}

TEST_F(LoadGrid, TheLoadFileNeverReplacesTheProgram)
{
    run(kSlotProgram);
    const std::string before = readBytes(program_);
    EXPECT_EQ(guiSaveCuttingLoad(program_.c_str()), kMsgWriteFailed);
    EXPECT_EQ(guiSaveCuttingLoad((tempFolder_ + L"./load.nc").c_str()), kMsgWriteFailed);
    EXPECT_EQ(readBytes(program_), before);
    EXPECT_EQ(messagesWith(kMsgWriteFailed), 2);
    EXPECT_EQ(guiGetCuttingLoadCount(), 4) << "a refused write keeps the steps";
    EXPECT_EQ(guiSaveCuttingLoad((tempFolder_ + L"no-such-folder/x.txt").c_str()), kMsgWriteFailed);
}

TEST_F(LoadGrid, SettingsAndToolWalk)
{
    tagGUIPackParams block{};
    ASSERT_EQ(guiGetLoadSetting(&block), 0);
    EXPECT_EQ(block.ints[0], kLoadAnalysisOn | kLoadOptionsOffered);
    EXPECT_EQ(block.ints[1], 1);
    block.ints[0] = kLoadAnalysisOn;
    ASSERT_EQ(guiSetLoadSetting(&block), 0);
    EXPECT_EQ(block.flags[1], 0) << "nothing changed";
    block.ints[0] = kLoadAnalysisOn | kLoadPerSpindleTurn;
    ASSERT_EQ(guiSetLoadSetting(&block), 0);
    EXPECT_EQ(block.flags[1], 1);

    tagGUIPackParams tool{};
    ASSERT_EQ(guiGetToolInfoLoad(0, 1, 0, &tool), 1);
    EXPECT_EQ(tool.ints[0], 1);
    EXPECT_EQ(tool.ints[2], 90001);
    EXPECT_NE(tool.ints[1], 12);
    ASSERT_EQ(guiGetToolInfoLoad(0, 2, 0, &tool), 1);
    EXPECT_EQ(tool.ints[0], 2);
    EXPECT_EQ(tool.ints[1], 12) << "a tool without a colour";
    EXPECT_EQ(std::wstring(tool.texts[0]).substr(0, 2), L"T2");
    EXPECT_EQ(tool.flags[0], 1);
    EXPECT_EQ(guiGetToolInfoLoad(0, 2, 0, &tool), 0);
    EXPECT_EQ(guiGetToolInfoLoad(0, 3, 2, &tool), 1);
    EXPECT_EQ(guiGetToolInfoLoad(0, 3, 7, &tool), 0);
    EXPECT_EQ(guiGetToolInfoLoad(12, 1, 0, &tool), 0);
    EXPECT_EQ(guiCheckEnableLoad(0, 1, 0), 1);
    EXPECT_EQ(guiCheckEnableLoad(0, 7, 0), 0);

    tagGUIPackParams opt{};
    opt.dbls[0] = 3000;
    opt.dbls[1] = 50;
    opt.dbls[2] = 20;
    opt.dbls[3] = 0.02;
    opt.flags[0] = 1;
    ASSERT_EQ(guiSetLoadOptSetting(&opt), 0);
    guiSetLoadOptFilePath(L"opt.nc");
    tagGUIPackParams back{};
    ASSERT_EQ(guiGetLoadOptSetting(&back), 0);
    EXPECT_EQ(back.dbls[0], 3000);
    EXPECT_EQ(back.dbls[3], 0.02);
    EXPECT_EQ(std::wstring(back.paths[0]), L"opt.nc") << "an empty name keeps the one set";
    EXPECT_EQ(back.flags[0], 1);
    EXPECT_EQ(guiGetLoadSetting(nullptr), -1);
}

} // namespace
