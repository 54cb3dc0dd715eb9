// The interference check of the 5-axis grid: the stages a move is checked in, and what a
// run with the check on reports and marks.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/gridstock/five_axis_run_fixture.h"
#include "gui_tools.h"
#include "gridstock/five_axis_interference.h"
#include "gridstock/sweep_exact.h"
#include "tools/cut_profile.h"
#include "txl_types.h"
#include "tools/cut_warnings.h"

namespace {

TEST(FiveAxisInterferenceStages, EachMoveIsCheckedInTheStagesOfItsKind)
{
    CutToolProfile p{};
    p.levelCount = 7, p.edgeLevel = 2, p.tipEnd = 1, p.holderStart = 4;
    const InterferenceStage holder{kStageHolder, 4, 6};
    struct Case {
        const char* name;
        int16_t motion, axial;
        int32_t kind;
        bool generated;
        std::vector<InterferenceStage> stages;
    };
    const Case cases[] = {
        {"flat rapid: the whole tool, then the holder", 5, 0, kToolFlat, false, {{kStageTool, 0, 4}, holder}},
        {"flat rapid of a cycle: from the edge", 5, 0, kToolFlat, true, {{kStageTool, 2, 4}, holder}},
        {"flat feed: above the edge", 3, 0, kToolFlat, false, {{kStageTool, 2, 4}, holder}},
        {"flat plunge in feed: the holder only", 3, 1, kToolFlat, false, {holder}},
        {"flat plunge as a rapid", 5, 1, kToolFlat, false, {{kStageTool, 0, 4}, holder}},
        {"flat retract: the holder only", 5, -1, kToolFlat, false, {holder}},
        {"T-slot rapid retract: two stages", 5, -1, kToolTSlot, false, {{kStageTool, 0, 1}, {kStageTool, 0, 4}, holder}},
        {"T-slot retract in feed: none", 3, -1, kToolTSlot, false, {holder}},
        {"T-slot rapid: two stages", 5, 0, kToolTSlot, false, {{kStageTool, 0, 1}, {kStageTool, 0, 4}, holder}},
        {"bull nose rapid: one stage", 5, 0, kToolBullnose, false, {{kStageTool, 0, 4}, holder}},
        {"bull nose rapid retract: two", 5, -1, kToolBullnose, false, {{kStageTool, 0, 1}, {kStageTool, 0, 4}, holder}},
        {"user-defined: its part above the edge", 3, 1, kToolUserDef, false, {{kStageUserTool, 2, 4}, holder}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grdPlanInterferenceStages(c.motion, c.axial, c.kind, p, c.generated), c.stages) << c.name;
    p.levelCount = p.holderStart;
    EXPECT_EQ(grdPlanInterferenceStages(3, 0, kToolFlat, p), (std::vector<InterferenceStage>{{kStageTool, 2, 4}}))
        << "no holder levels: no holder stage";
}

class FiveAxisInterferenceRun : public FiveAxisRunFixture {
protected:
    // the run starts with the tool at the program's zero: the box keeps clear of it
    static constexpr txpos kAway{20, 20, 0};
    void SetUp() override
    {
        FiveAxisRunFixture::SetUp();
        runOptions().simSwitches |= 0x40; // the stock collision check
        loadTools("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n");
    }
    static bool isMark(uint16_t attr) { return attr != 0 && attr == sweepInterferenceColour(attr); }
    // The spans marked as passed through by a non-cutting part: (column, row, bottom).
    static std::set<std::tuple<int32_t, int32_t, int32_t>> markedSpans()
    {
        const GridStock& g = grdModel();
        std::set<std::tuple<int32_t, int32_t, int32_t>> marked;
        for (int32_t iy = 0; iy <= g.ny; ++iy)
            for (int32_t ix = 0; ix <= g.nx; ++ix)
                for (const CellSpan& s : cellStack(ix, iy))
                    if (isMark(s.sideAttr) || isMark(s.topAttr) || isMark(s.bottomAttr))
                        marked.emplace(ix, iy, s.bottom);
        return marked;
    }
    // Runs the program on a fresh 100 x 100 box of the height with the check off, then on
    // a fresh one with the check on: the volume the unchecked run left.
    double runUncheckedThenChecked(const std::string& program, double b, double height)
    {
        runOptions().simSwitches &= ~0x40u;
        buildBox(100, 100, height, 1.0, kAway);
        run(program, b);
        const double unchecked = gridVolume5();
        runOptions().simSwitches |= 0x40;
        buildBox(100, 100, height, 1.0, kAway);
        run(program, b);
        return unchecked;
    }
    static std::vector<CellSpan> cellStack(int32_t ix, int32_t iy)
    {
        std::vector<CellSpan> spans(kMaxCellSpans);
        CellRecord hit{};
        spans.resize(static_cast<size_t>(std::max(gridGetCellStack(ix, iy, spans.data(), &hit), 0)));
        return spans;
    }
};

TEST_F(FiveAxisInterferenceRun, ARapidThroughTheStockIsReportedAndTwoRunsMarkTheSameCells)
{
    constexpr const char* kRapid = "T1M6\nG90G00X0.Y30.Z30.\nZ-10.\nX140.Y110.\nM30\n";
    std::set<std::tuple<int32_t, int32_t, int32_t>> first;
    for (int pass = 0; pass < 2; ++pass) {
        buildBox(100, 100, 50, 1.0, kAway);
        run(kRapid, 30);
        const std::vector<long> codes = failures();
        EXPECT_NE(std::find(codes.begin(), codes.end(), kMsgRapidCollision), codes.end()) << pass;
        const auto marked = markedSpans();
        EXPECT_GT(marked.size(), 10u);
        if (pass == 0)
            first = marked;
        else
            EXPECT_EQ(marked, first);
    }
}

TEST_F(FiveAxisInterferenceRun, AHolderDippedIntoTheStockIsReported)
{
    buildBox(100, 100, 50, 1.0, kAway);
    // tilted 30 degrees, the holder starts 50 up the axis: 43.3 above the tip, below the top
    run("T1M6\nG90G00X-40.Y70.Z30.\nZ-45.\nG01X140.F500\nM30\n", 30);
    const std::vector<long> codes = failures();
    EXPECT_NE(std::find(codes.begin(), codes.end(), kMsgHolderCollision), codes.end());
    // the same pass 20 higher: the holder stays clear
    buildBox(100, 100, 50, 1.0, kAway);
    run("T1M6\nG90G00X-40.Y70.Z30.\nZ-25.\nG01X140.F500\nM30\n", 30);
    const std::vector<long> clear = failures();
    EXPECT_EQ(std::find(clear.begin(), clear.end(), kMsgHolderCollision), clear.end());
}

// The tool (cutting portion 20 long, holder at 50) deeper in the stock than its cutting
// portion meets it with its shank, on a plunge and on a lateral feed, upright and tilted:
// reported once, on that move; a move within the cutting portion is not, nor a tilted one
// whose shank trails in the slot its cutting portion cleared. What is cut is the same with
// the check off.
TEST_F(FiveAxisInterferenceRun, AShankInTheStockOnAFeedMoveIsReportedOnce)
{
    const struct {
        const char* name;
        double b;
        const char* program;
        int shank;
    } cases[] = {
        {"plunge 25 deep", 0, "T1M6\nG90G00X70.Y70.Z10.\nG01Z-25.F500\nG00Z30.\nM30\n", 1},
        {"plunge 15 deep", 0, "T1M6\nG90G00X70.Y70.Z10.\nG01Z-15.F500\nG00Z30.\nM30\n", 0},
        {"lateral 25 deep", 0, "T1M6\nG90G00X0.Y70.Z10.\nZ-25.\nG01X80.F500\nG00Z30.\nM30\n", 1},
        {"lateral 15 deep", 0, "T1M6\nG90G00X0.Y70.Z10.\nZ-15.\nG01X80.F500\nG00Z30.\nM30\n", 0},
        // tilted 30 degrees the cutting portion's top reaches 14.8 up at its lowest point,
        // 19.8 at its highest
        {"tilted 12 deep", 30, "T1M6\nG90G00X0.Y70.Z10.\nZ-12.\nG01X80.F500\nG00Z30.\nM30\n", 0},
        {"tilted 16 deep, shank leading", 30, "T1M6\nG90G00X0.Y70.Z10.\nZ-16.\nG01X80.F500\nG00Z30.\nM30\n", 1},
        {"tilted 16 deep, shank trailing", 30, "T1M6\nG90G00Z30.\nX140.Y70.\nZ-16.\nG01X60.F500\nG00Z30.\nM30\n", 0},
        {"tilted 22 deep, shank trailing", 30, "T1M6\nG90G00Z30.\nX140.Y70.\nZ-22.\nG01X60.F500\nG00Z30.\nM30\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double unchecked = runUncheckedThenChecked(c.program, c.b, 50);
        const std::vector<long> codes = failures();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgFeedShankCollision), c.shank);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgEdgeNear), 0);
        EXPECT_NEAR(gridVolume5(), unchecked, 1e-6 * unchecked);
    }
}

// An arc, cut whole as its envelope, is checked as a straight move is: the shank deeper in
// the stock than the cutting portion, and the holder in it, are reported once each; an arc
// within the cutting portion is not. What is cut is the same with the check off.
TEST_F(FiveAxisInterferenceRun, AnArcIsCheckedAsAStraightMoveIs)
{
    const struct {
        const char* name;
        const char* depth;
        int shank, holder;
    } cases[] = {
        {"within the cutting portion", "Z-15.", 0, 0},
        {"shank in the stock", "Z-25.", 1, 0},
        {"holder in the stock", "Z-60.", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // a half circle from south-west of the stock about a centre south of it, through it
        const std::string program =
            std::string("T1M6\nG90G00X-10.Y-30.Z10.\n") + c.depth + "\nG02X150.Y-30.I80.J0.F500\nG00Z90.\nM30\n";
        const double unchecked = runUncheckedThenChecked(program, 0, 80);
        const std::vector<long> codes = failures();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgFeedShankCollision), c.shank);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgHolderCollision), c.holder);
        EXPECT_NEAR(gridVolume5(), unchecked, 1e-6 * unchecked);
    }
}

// A right-angle head mounted by an index-head command is swept with the move: its parts
// that pass through the stock are reported and marked; one passing clear is not.
class FiveAxisAttachmentRun : public FiveAxisInterferenceRun {
protected:
    std::string definitionExtras() const override { return "CHANGE_INDEXHEAD  M60  IDX0\nCANCEL_INDEXHEAD  M62\n"; }
    void SetUp() override
    {
        FiveAxisInterferenceRun::SetUp();
        ASSERT_EQ(guiLoadIdxFile(writeFile("IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n", L"idx-").c_str()), 0);
    }
};

TEST_F(FiveAxisAttachmentRun, AHeadPassingThroughTheStockIsReportedAndMarked)
{
    const struct {
        const char* name;
        const char* program;
        bool collides;
    } cases[] = {
        {"through the stock", "G90G00Z300.\nX-300.Y70.\nZ10.\nM60\nX300.\nM30\n", true},
        {"far above it", "G90G00Z300.\nX-300.Y70.\nM60\nX300.\nM30\n", false},
        {"head taken off first", "G90G00Z300.\nX-300.Y70.\nZ10.\nM60\nM62\nX300.\nM30\n", false},
        {"with a tool mounted", "T1M6\nG90G00Z300.\nX-300.Y70.\nZ10.\nM60\nX300.\nM30\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildBox(100, 100, 50, 1.0, kAway);
        run(c.program, 0);
        const std::vector<long> codes = failures();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgAttachmentCollision), c.collides ? 1 : 0);
        EXPECT_EQ(markedSpans().empty(), !c.collides);
    }
}

} // namespace
