// The T32T32 and NOMURA T-word formats in programs run by the run driver: which tool a T word
// asks for, and the gang lathe's tool that is put on at once.
#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/machine_functions.h"
#include "handlers/tool_change.h"

namespace {

class ToolNumberFormats : public ProgramRun {
protected:
    void bindTWord(const std::string& binding)
    {
        loadMachine("", {{"TOOL_NUMBER       T", binding}, {"T4D3", "T4.2D3"}});
    }
};

TEST_F(ToolNumberFormats, SuffixFormCarriesTheOffsetBehindThePoint)
{
    bindTWord("TOOL_NUMBER_T32T32  T  suffix");
    open("T1.23\nM06\nT1.2\nM06\nT7.\nM30\n");
    struct Step {
        int blocks;
        int current;
        int next;
    };
    const Step steps[] = {{1, 0, 123}, {1, 123, -1}, {2, 102, -1}, {1, 102, 700}};
    for (const Step& s : steps) {
        step(s.blocks);
        EXPECT_EQ(ncToolState().currentToolNumber, s.current);
        EXPECT_EQ(ncToolState().nextToolNumber, s.next);
    }
}

TEST_F(ToolNumberFormats, WithoutSuffixTheValueIsTheTool)
{
    bindTWord("TOOL_NUMBER_T32T32  T");
    open("T12\nT13\nM06\nM30\n");
    step(2);
    EXPECT_EQ(ncToolState().nextToolNumber, 13);
    EXPECT_EQ(ncToolState().standbyToolNumber, 12);
    step();
    EXPECT_EQ(ncToolState().currentToolNumber, 13);
}

TEST_F(ToolNumberFormats, GangToolIsPutOnAtOnce)
{
    bindTWord("TOOL_NUMBER_NOMURA  T  10.  20.");
    open("M05\nT0512\nG00X0\nT77\nM30\n");
    step(2);
    const ToolState& t = ncToolState();
    EXPECT_EQ(t.currentToolNumber, 12);
    EXPECT_EQ(ncMachineFunctions().ncSpindleState, 1);
    EXPECT_EQ(ncModal().forceIncrementalRapid, 1);
    step(2); // tool 77 belongs to no gang: asked for, not put on
    EXPECT_EQ(t.nextToolNumber, 77);
    EXPECT_EQ(t.currentToolNumber, 12);
}

} // namespace

#include "handlers/tool_tip_offset.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_tool.h"

namespace {

// The tip offset and radius of the milling tool a program put on: below the spindle nose by
// the holder (60) and the tool (50), radius half the diameter 10.
TEST_F(ToolNumberFormats, TipOffsetAndRadiusOfTheMountedMillingTool)
{
    loadMachine("");
    const std::wstring path = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol");
    ASSERT_EQ(toolLoadTolFile(0, path.c_str(), 0), kToolOk);
    open("T1M06\nM30\n");
    step();
    tagToolList* tool = toolGetCurrentToolList(0);
    ASSERT_NE(tool, nullptr);
    txpos tip{1, 1, 1};
    double radius = 0.0;
    int nose = -1;
    ASSERT_EQ(toolTipOffsetAndRadius(tool, &tip, &radius, &nose), 0);
    EXPECT_DOUBLE_EQ(tip.x, 0.0);
    EXPECT_DOUBLE_EQ(tip.y, 0.0);
    EXPECT_NEAR(tip.z, -110.0, 1e-9);
    EXPECT_NEAR(radius, 5.0, 1e-9);
    EXPECT_EQ(nose, 0);
    EXPECT_EQ(toolTipOffsetAndRadius(nullptr, &tip, &radius, &nose), -1);
}

} // namespace
