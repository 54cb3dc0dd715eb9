// The current cutting tool end to end: blocks "T<n> M6" through the parser and the FANUC-like
// fixture definition mount the magazine tool, hand its data to the motion state, place
// its tip and emit one tool-change text per change; H offsets come from the tool file, or
// are measured from the tool where the definition says "set_length".
#include <algorithm>

#include "core/program_text.h"
#include "engine/handlers/handler_fixture.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "motion/motion_state.h"
#include "tools/channel_tools.h"
#include "tools/cut_tool_setup.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "txl_toolshape.h"

namespace {

// Sends tool-change blocks through the handlers and checks what each leaves behind: the emitted
// records, the current tool of channel 0, the motion state's cutting data and toolCutState(). The
// magazine is loaded in SetUp, since a T word can mount only what the tool file has put there.
// Tests that need a particular starting tool mount it first with a block of its own. The last two
// tests write the cutting data by hand and call toolSetupCurrentCutTool directly, without a block
// to change the tool.
constexpr int kToolDataCode = 5015;
constexpr int32_t kMachineZeroPoint = 1;

class CutToolSetup : public HandlerBlocks {
protected:
    void SetUp() override
    {
        HandlerBlocks::SetUp();
        loadTools();
        msgRebuildFilteredList(0);
    }
    static void loadTools()
    {
        const std::wstring path = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol");
        ASSERT_EQ(toolLoadTolFile(0, path.c_str(), 0), kToolOk);
    }
    void TearDown() override
    {
        mchDef().rates.controlPoint = 0;
        toolCutState() = CutToolState{};
        HandlerBlocks::TearDown();
    }
    // Counts over everything reported so far in the test, not just the last block, so expected
    // numbers add up across successive run() calls.
    static long count(long code)
    {
        const std::vector<long> codes = reported();
        return std::count(codes.begin(), codes.end(), code);
    }
};

TEST_F(CutToolSetup, ToolChangeBlockMakesTheMagazineToolCurrent)
{
    mchDef().rates.controlPoint = kMachineZeroPoint;
    const auto records = withCode(run(L"T2 M06"), kToolDataCode);
    ASSERT_EQ(records.size(), 1u);
    // The tool value packs kind and number together: kind 90002 (the ball) times the factor, plus
    // 2 for T2.
    EXPECT_DOUBLE_EQ(records[0].values[0], 90002.0 * kToolKindFactor + 2);

    const tagToolList* tool = toolGetCurrentToolList(0);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->number, 2);
    EXPECT_EQ(tool->kind, kToolBall);
    EXPECT_NE(tool->millShape, nullptr) << "the ball end mill's solid is ready for cutting";

    const CuttingData& c = motPathMotion().cutting;
    EXPECT_DOUBLE_EQ(c.diameter, 10.0);
    EXPECT_DOUBLE_EQ(c.toolLength, 50.0);
    EXPECT_DOUBLE_EQ(c.edgeLength, 20.0);
    EXPECT_DOUBLE_EQ(c.toolNumber, 2.0);
    EXPECT_EQ(toolCutState().kind, kToolBall);
    EXPECT_EQ(count(kMsgToolChangeMill), 1);
    EXPECT_NEAR(toolPosture().toolTipOffset.z, -110.0, 1e-9) << "tool 50 in holder 60";
}

TEST_F(CutToolSetup, LengthCompensationReadsTheToolFilesH)
{
    // The fixture's H word measures the entry from the tool ("set_length": tool 50 in
    // holder 60); without that option the tool file's H1 stands.
    const struct {
        int32_t setl;
        double offset;
    } cases[] = {{1, 110.0}, {0, 50.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setl);
        // Each case opens the definition and loads the tools again, so a length measured in the
        // first case cannot stand in for the file's H1 in the second. Measured, the offset is 50 +
        // 60 = 110; read from the file, it is 50.
        ASSERT_EQ(openFixtureDefinition(), 0);
        loadTools();
        mchDef().params.integers[kIntSetlOffset] = c.setl;
        run(L"T1 M06");
        run(L"G43 H1 Z10.");
        EXPECT_DOUBLE_EQ(ncModal().toolLengthOffset.z, c.offset);
    }
}

TEST_F(CutToolSetup, RepeatedChangeToTheSameToolGivesOneText)
{
    run(L"T1 M06");
    run(L"T1 M06");
    EXPECT_EQ(count(kMsgToolChangeMill), 1);
    // T3 and the return to T1 each differ from the tool then mounted, so the total goes from 1 to
    // 3.
    run(L"T3 M06");
    run(L"T1 M06");
    EXPECT_EQ(count(kMsgToolChangeMill), 3);
    EXPECT_EQ(toolGetCurrentToolList(0)->number, 1);
}

TEST_F(CutToolSetup, ToolMissingFromTheMagazineIsAPlainToolAndChecked)
{
    // T1 goes in first so that the null current tool further down shows a removal, not a spindle
    // that was empty all along.
    run(L"T1 M06");
    toolCutState().toolCheck = 1;
    const auto records = withCode(run(L"T9 M06"), kToolDataCode);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_LT(records[0].values[0], 0.0) << "the no-record form";
    EXPECT_EQ(toolGetCurrentToolList(0), nullptr) << "the old tool was taken off";
    EXPECT_EQ(count(kMsgNoCuttingTool), 1);
    EXPECT_EQ(count(kMsgToolChangeMill), 1) << "only T1's change";
}

TEST_F(CutToolSetup, ContinuousRunChangesToolsBetweenMoves)
{
    ASSERT_EQ(prgOpenProgram(writeFile("T2 M06\nG90G00X0Y0Z10.\nG01X10.F100\nT4 M06\nG01Y10.\nM30\n").c_str()), 0);
    treset_sw(0);
    EXPECT_EQ(toolGetCurrentToolList(0), nullptr) << "the run reset takes every tool off";
    contexec();
    const tagToolList* tool = toolGetCurrentToolList(0);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->kind, kToolDrill);
    EXPECT_EQ(count(kMsgToolChangeMill), 2);
    EXPECT_EQ(engRunState().runKind, kRunIdle);
}

TEST_F(CutToolSetup, SearchRunLeavesTheToolAlone)
{
    run(L"T1 M06");
    // The cutting data now names T2 while T1 is mounted, so the call has a real change to ignore
    // during the pre-scan.
    motPathMotion().cutting.toolValue = 90002.0 * kToolKindFactor + 2;
    engRunState().runKind = kRunPreScan;
    toolSetupCurrentCutTool(true);
    engRunState().runKind = kRunContinuous;
    EXPECT_EQ(toolCutState().number, 1);
    EXPECT_EQ(toolGetCurrentToolList(0)->number, 1);
}

TEST_F(CutToolSetup, CutColourOutsideItsRangeIsZero)
{
    struct Case {
        double colour;
        int32_t expected;
    };
    // The accepted range is 136 to 255 with both ends included; the cases take each end and its
    // neighbour just outside.
    for (const Case c : {Case{135, 0}, Case{136, 136}, Case{255, 255}, Case{256, 0}}) {
        CuttingData& data = motPathMotion().cutting;
        // Clearing the whole block leaves the colour as the only input that differs between cases.
        data = CuttingData{};
        data.toolValue = 90001.0 * kToolKindFactor + 1;
        data.cutColour = c.colour;
        toolSetupCurrentCutTool(false);
        EXPECT_EQ(toolCutState().cutColour[0], c.expected) << c.colour;
    }
}

} // namespace
