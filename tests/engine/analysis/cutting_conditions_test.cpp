// The cutting-condition check through runs on the tile stock: a cutting move's feed and
// spindle speed against the tool's cutting conditions (recommended values, ranges, feeds
// per revolution, the finishing values of a plunge), once per block, only when asked for.
#include <algorithm>
#include <string>
#include <vector>

#include "analysis/cutting_conditions.h"
#include "core/run_options.h"
#include "engine/core/fixture_definition.h"
#include "engine/gridstock/grid_run_fixture.h"
#include "engine/tilestock/tile_fixture.h"
#include "gui_files.h"
#include "tools/tool_files.h"

namespace {

constexpr long kMsgMoveNoSequence = -1204;

// CUT_CONDITION: feed, finishing feed, spindle speed, three unused values and three hole
// tools, two flags (the second: feeds per revolution), then the lowest and highest feed,
// finishing feed and spindle speed.
std::string toolFile(const std::string& conditions)
{
    return "/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n< CUT_CONDITION " + conditions + "\n";
}

class CuttingConditionRun : public TileEngineTest {
protected:
    void SetUp() override
    {
        TileEngineTest::SetUp();
        savedSwitches_ = runOptions().simSwitches;
        runOptions().simSwitches |= kSimCutting;
        const std::string definition = fixtureDefinitionWith({}, "SELECT_MPM G94\nSELECT_MPR G95\n");
        ASSERT_EQ(guiFileOpenMch(writeFile(definition, L"mch-").c_str()), 0);
        engStartup().flags[kFlagCuttingConditions] = 1;
    }

    void TearDown() override
    {
        runOptions().simSwitches = savedSwitches_;
        TileEngineTest::TearDown();
    }

    // The check's messages of one run of the program with the tool's conditions.
    std::vector<long> run(const std::string& conditions, const std::string& program)
    {
        const std::wstring tools = writeFile(toolFile(conditions), L"tol-");
        EXPECT_EQ(toolLoadTolFile(0, tools.c_str(), 0), 0);
        buildBox(0, 40, 30, 20, 5);
        EXPECT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        newMessageCodes();
        contexec();
        std::vector<long> codes;
        for (long code : newMessageCodes())
            if (code <= kMsgFeedOffRecommendation && code >= kMsgSpindleWithinRange)
                codes.push_back(code);
        return codes;
    }

    uint32_t savedSwitches_ = 0;
};

// The check asks every cutting block for its N number, so the programs number theirs.
const std::string kStart = "N1T1M6\nN2G90G00X-10.Y15.Z25.S1000M3\n";

// A slot along X at the block's feed and speed, entered from beside the stock.
std::string slot(const std::string& feedAndSpeed)
{
    return kStart + "N3G01Z15.F500\nN4X50." + feedAndSpeed + "\nN5G00Z50.\nN6M30\n";
}

TEST_F(CuttingConditionRun, FeedAndSpeedAgainstTheToolsConditions)
{
    struct Case {
        const char* name;
        std::string conditions, program;
        std::vector<long> codes;
    };
    const std::string perMinute = "500 0 1000 0 0 0 0 0 0 0 0 ";
    const Case cases[] = {
        {"as recommended", perMinute + "0 0 0 0 0 0", slot(""), {}},
        {"feed off the recommendation", perMinute + "0 0 0 0 0 0", slot("F450"), {kMsgFeedOffRecommendation}},
        {"feed within its range", perMinute + "400 600 0 0 0 0", slot("F450"), {kMsgFeedWithinRange}},
        {"feed beyond its range", perMinute + "400 600 0 0 0 0", slot("F700"), {kMsgFeedOffRecommendation}},
        {"speed within its range", perMinute + "0 0 0 0 900 1100", slot("S950"), {kMsgSpindleWithinRange}},
        {"speed beyond its range", perMinute + "0 0 0 0 900 1100", slot("S1200"),
         {kMsgSpindleOffRecommendation}},
        {"both off", perMinute + "0 0 0 0 0 0", slot("F450S1200"),
         {kMsgFeedOffRecommendation, kMsgSpindleOffRecommendation}},
        {"a range alone, met", "0 0 0 0 0 0 0 0 0 0 0 400 600 0 0 0 0", slot(""), {}},
        {"a range alone, missed", "0 0 0 0 0 0 0 0 0 0 0 400 600 0 0 0 0", slot("F700"),
         {kMsgFeedOffRecommendation}},
        // 0.5 mm per revolution at 1000 per minute is 500 per minute
        {"per revolution, met", "0.5 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0", slot(""), {}},
        {"per revolution, missed", "0.5 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0", slot("F600"),
         {kMsgFeedOffRecommendation}},
        {"per revolution in G95", "0.5 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0",
         kStart + "N3G95G01Z15.F0.5\nN4X50.\nN5G00Z50.\nN6M30\n", {}},
        // the plunge takes the finishing feed, the slot the roughing one
        {"plunge at the finishing feed", "500 100 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
         kStart + "N3G01Z15.F100\nN4G00Z50.\nN5M30\n", {}},
        {"slot at the finishing feed", "500 100 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
         kStart + "N3G01Z15.F100\nN4X50.\nN5G00Z50.\nN6M30\n", {kMsgFeedOffRecommendation}},
        {"rapid moves are not checked", perMinute + "0 0 0 0 0 0",
         "N1T1M6\nN2S1200M3\nN3G90G00X-10.Y15.Z25.F450\nN4X50.\nN5M30\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.conditions, c.program), c.codes);
    }
}

TEST_F(CuttingConditionRun, EachMessageOnceABlockWithTheToolAndValuesInItsDetail)
{
    // a feed within its range is a warning, so the run goes on: the arc cuts in many steps,
    // each block repeats the fault
    const std::string program = kStart + "N3G01Z15.F450\nN4X20.\nN5G02X30.Y15.I5.J0.\nN6G00Z50.\nN7M30\n";
    EXPECT_EQ(run("500 0 1000 0 0 0 0 0 0 0 0 400 600 0 0 0 0", program), std::vector<long>(3, kMsgFeedWithinRange));
    const MessageNode* last = nullptr;
    for (const MessageNode* n = msgList()->first; n; n = n->next)
        if (n->msg.code == kMsgFeedWithinRange)
            last = n;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::wstring(last->msg.detail), L"N5G02X30.Y15.I5.J0. : T1 F = 450.000 S = 1000.000");
}

// The same option asks every cutting move for the block's N number: the number of the last
// block that had one.
TEST_F(CuttingConditionRun, ACuttingMoveBeforeAnyNumberedBlockIsReported)
{
    struct Case {
        const char* name;
        std::string program;
        bool reported;
    };
    const Case cases[] = {
        {"numbered", slot(""), false},
        {"numbered once", "N1T1M6\nG90G00X-10.Y15.Z25.S1000M3\nG01Z15.F500\nX50.\nM30\n", false},
        {"never numbered", "T1M6\nG90G00X-10.Y15.Z25.S1000M3\nG01Z15.F500\nX50.\nM30\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("500 0 1000 0 0 0 0 0 0 0 0 0 0 0 0 0 0", c.program);
        const std::vector<long> codes = allMessageCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgMoveNoSequence) > 0, c.reported);
        msgRebuildFilteredList(0);
    }
}

TEST_F(CuttingConditionRun, NothingIsCheckedUnlessTheRunAsksForIt)
{
    engStartup().flags[kFlagCuttingConditions] = 0;
    EXPECT_EQ(run("500 0 1000 0 0 0 0 0 0 0 0 0 0 0 0 0 0", slot("F450S1200")), std::vector<long>{});
}

class CuttingConditionGrid : public GridRunFixture {};

TEST_F(CuttingConditionGrid, TheHeightGridChecksItsCuttingMovesToo)
{
    loadTools(toolFile("500 0 1000 0 0 0 0 0 0 0 0 400 600 0 0 0 0"));
    buildBox(0.5);
    engStartup().flags[kFlagCuttingConditions] = 1;
    loadProgram(kStart + "N3G00X10.Y25.Z5.\nN4G01Z-2.F450\nN5X40.\nN6G00Z50.\nN7M30\n");
    treset_sw(0);
    contexec();
    const std::vector<long> codes = allMessageCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgFeedWithinRange), 2) << "the plunge and the slot";
}

} // namespace
