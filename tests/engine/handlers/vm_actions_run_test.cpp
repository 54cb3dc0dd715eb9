// Machine-model actions of a program on the example mill with its machine model: M codes
// bound to the attach, detach and stroke-check keywords hang a station's tool and holder into
// a tool set, take them out and switch the model's stroke check.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/modal_state.h"
#include "engine/core/engine_fixture.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_tools.h"
#include "handlers/machine_functions.h"
#include "motion/axis_values.h"
#include "motion/motion_sinks.h"
#include "motion/vm_link.h"
#include "core/run_state.h"
#include "plat_text.h"
#include "tools/tool_files.h"
#include "tools/tool_vm_components.h"
#include "vml_machine.h"

namespace {

std::string exampleBytes(const char* name)
{
    std::ifstream in(std::string(TX_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

constexpr long kSubSet = kToolSetType | kToolSubSetBit;

bool hasComponent(long channel, long setIndex, long kind, long setType)
{
    return vmlGetSpecCompID(vmModelNumber(), toolVmCompId(channel, setIndex, kind, setType)) > 0;
}

class VmActionRun : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        std::string mch = exampleBytes("mill3.mch");
        const std::string address = "K5.3";
        mch.replace(mch.find(address), address.size(), "K5.3B5.3C5.3");
        mch += "\nVMACT_ATTACH M50\nVMACT_DETACH M51\nVMACT_LIMITCHK_ON M52\nVMACT_LIMITCHK_OFF M53\n";
        ASSERT_EQ(guiFileOpenMch(writeFile(mch, L"mch-").c_str()), 0);
        ASSERT_GE(vmLoadModel(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
        const std::string tools = "/3 STD_HOLDER 40 60\nT1 FLAT 10 60 25 1 /3\n";
        ASSERT_EQ(toolLoadTolFile(0, writeFile(tools, L"tol-").c_str(), 0), 0);
    }
    void TearDown() override
    {
        vmUnloadModel();
        ncStrokeCheckOn() = 0;
        EngineTest::TearDown();
    }
    // A machine-model axis of its own (U, axis 4, carrying the given component along X; the
    // fixture unless the model's added lines give another).
    void loadExtraAxisU(const std::string& addedComponents = {}, int component = 4)
    {
        vmUnloadModel();
        std::string mch = exampleBytes("mill3.mch");
        const std::string address = "K5.3";
        mch.replace(mch.find(address), address.size(), "K5.3U5.3");
        mch += "\nVMACT_AXIS U 4\n";
        ASSERT_EQ(guiFileOpenMch(writeFile(mch, L"mch-").c_str()), 0);
        const std::string msf = exampleBytes("mill3.msf") + addedComponents +
                                "\n#\nAXIS_START 4\n   AXIS_NAME \"U\"\n   AXIS_MOVE +X_AXIS\n   AXIS_COMP " +
                                std::to_string(component) + "\nAXIS_END\n";
        ASSERT_GE(vmLoadModel(writeFile(msf, L"msf-").c_str()), 0);
    }
    // Whether channel 0's tool and holder hang in set index 0 of the model's tool set.
    static void expectToolAndHolderHung(bool hung)
    {
        EXPECT_EQ(hasComponent(0, 0, kToolCompTool, kToolSetType), hung);
        EXPECT_EQ(hasComponent(0, 0, kToolCompHolder, kToolSetType), hung);
    }
    static double modelU()
    {
        double value = -1.0;
        EXPECT_EQ(vmlGetAxisValue(vmModelNumber(), 3, &value), 0);
        return value;
    }
    void run(const std::string& program)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        for (size_t at = program.find('\n'); at != std::string::npos; at = program.find('\n', at + 1))
            blockexec();
    }
};

TEST_F(VmActionRun, AttachHangsTheStationIntoTheNamedSetAndDetachTakesItOut)
{
    run("M50 X0 Y1 A0\n");
    expectToolAndHolderHung(true);
    run("M50 X0 Y1 A0\nM51 A0\n");
    expectToolAndHolderHung(false);

    // The example's tool set has one slot: a sub-index beyond it attaches nothing.
    run("M50 X0 Y1 A0 C1\n");
    EXPECT_FALSE(hasComponent(0, 1, kToolCompTool, kToolSetType));

    run("M50 X0 Y1 A2\n");
    EXPECT_TRUE(hasComponent(0, 0, kToolCompTool, kSubSet));
    EXPECT_FALSE(hasComponent(0, 0, kToolCompTool, kToolSetType)) << "A2 names the sub set";
    run("M50 X0 Y1 A2\nM51 A0\nM51 A2 C1\n");
    EXPECT_TRUE(hasComponent(0, 0, kToolCompTool, kSubSet)) << "another group or sub-index stays";
    run("M50 X0 Y1 A2\nM51 A2\n");
    EXPECT_FALSE(hasComponent(0, 0, kToolCompTool, kSubSet));
}

// Blocks that name no station, group or set attach nothing; a block the group test passes
// moves no axis even when its X word names no attach.
TEST_F(VmActionRun, AttachWithoutStationGroupOrSetAttachesNothing)
{
    struct Case {
        const char* block;
        bool holdsPosition;
    } cases[] = {
        {"M50 X1. Y1 A0", true},  // X other than 0: the block's motion is taken as done
        {"M50 X0 Y7 A0", true},   // no such station
        {"M50 X0 Y1 A1", false},  // no such group
        {"M50 X0 Y1", false},     // no group at all
        {"M50 X0 Y1 A0 B12", true}, // no such channel
        {"M50 X0 Y1 A0 C5000", true},
        {"M50 Y1 A0", false},     // no X word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        run(std::string("G01 X5. F1000.\n") + c.block + "\n");
        EXPECT_FALSE(hasComponent(0, 0, kToolCompTool, kToolSetType));
        if (c.holdsPosition) {
            EXPECT_DOUBLE_EQ(ncModal().programPos.x, 5.0);
        }
    }
}

// A head change takes the model's tool set along: the tool is hung again under a mounted
// head and taken off with the head, which leaves the station without a tool.
TEST_F(VmActionRun, HeadChangeTakesTheModelsToolSetAlong)
{
    std::string mch = exampleBytes("mill3.mch");
    mch += "\nCHANGE_INDEXHEAD M60 IDX0\nCANCEL_INDEXHEAD M62\n";
    ASSERT_EQ(guiFileOpenMch(writeFile(mch, L"mch-").c_str()), 0);
    ASSERT_EQ(guiLoadIdxFile(writeFile("IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n", L"idx-").c_str()), 0);
    run("T1 M06\nM60\n");
    expectToolAndHolderHung(true);
    run("T1 M06\nM60\nM62\n");
    expectToolAndHolderHung(false);
}

TEST_F(VmActionRun, StrokeCheckFollowsTheProgram)
{
    tagVmOptions options{};
    run("M52\n");
    ASSERT_EQ(vmlGetVmOption(vmModelNumber(), &options), 0);
    EXPECT_EQ(options.strokeCheckOn, 1);
    EXPECT_EQ(ncStrokeCheckOn(), 1);
    run("M52\nM53\n");
    ASSERT_EQ(vmlGetVmOption(vmModelNumber(), &options), 0);
    EXPECT_EQ(options.strokeCheckOn, 0);
    EXPECT_EQ(ncStrokeCheckOn(), 0);

    vmUnloadModel();
    run("M52\n");
    EXPECT_EQ(ncStrokeCheckOn(), 1) << "the setting is kept without a model";
}

// The extra axis follows the program's U words: absolute, incremental, without a point in
// least increments, and back to its reference point on a return; the XYZ axes are not
// disturbed.
TEST_F(VmActionRun, ExtraAxisFollowsItsWords)
{
    loadExtraAxisU();
    run("G00 U25.\n");
    EXPECT_DOUBLE_EQ(modelU(), 25.0);
    run("G00 U25.\nG91 G01 U5. F100.\n");
    EXPECT_DOUBLE_EQ(modelU(), 30.0);
    run("G00 U25.\nU10\n");
    EXPECT_DOUBLE_EQ(modelU(), 0.01) << "a word without a point counts least increments";
    run("G00 X10. U25.\nG01 X20. U10. F100.\n");
    EXPECT_DOUBLE_EQ(modelU(), 10.0);
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, 20.0);
    run("G00 U25.\nG28 U0\n");
    EXPECT_DOUBLE_EQ(modelU(), 0.0) << "the reference point of the first set";
}

// The model draws an extra axis's move in ten sub-steps from where it stood, the views
// following each; a run asked to stop ends them at once and the axis still takes its value.
TEST_F(VmActionRun, ExtraAxisMoveIsDrawnInSubSteps)
{
    loadExtraAxisU();
    static std::vector<double> drawn;
    static bool stopAtFirst = false;
    const auto keptView = motSinks().toolView;
    motSinks().toolView = [](const txpos&, int) {
        drawn.push_back(modelU());
        if (stopAtFirst)
            engRunState().engStopFlag = 1;
    };
    run("G00 U10.\n");
    std::vector<double> expected;
    for (int i = 1; i <= 10; ++i)
        expected.push_back(i * 1.0);
    ASSERT_GE(drawn.size(), expected.size());
    EXPECT_EQ(std::vector<double>(drawn.begin(), drawn.begin() + 10), expected);

    drawn.clear();
    stopAtFirst = true;
    run("G00 U20.\n");
    stopAtFirst = false;
    engRunState().engStopFlag = 0;
    motSinks().toolView = keptView;
    ASSERT_FALSE(drawn.empty());
    EXPECT_DOUBLE_EQ(drawn[0], 2.0);
    EXPECT_DOUBLE_EQ(modelU(), 20.0);
}

// With the model loaded the tool-direction orientation's turn is the model's further
// value 3; the model stands at the programmed angle after the turn.
TEST_F(VmActionRun, ToolOrientationTurnsTheModelsOrientationValue)
{
    std::string mch = exampleBytes("mill3.mch");
    mch += "\nTOOL_ORIENTATION M19 r\n";
    ASSERT_EQ(guiFileOpenMch(writeFile(mch, L"mch-").c_str()), 0);
    run("M19R60.\n");
    EXPECT_DOUBLE_EQ(axisValues().furtherCurrent[3], 60.0);
    run("M19R60.\nM19R15.\n");
    EXPECT_DOUBLE_EQ(axisValues().furtherCurrent[3], 15.0);
}

// A slide of its own (axis U) that runs into the column: while the machine-model collision
// check is on, the move of the extra axis is checked where it ends; off, it is not.
TEST_F(VmActionRun, ExtraAxisMoveIsCheckedForCollisionsWhileTheModelCheckIsOn)
{
    loadExtraAxisU("\n#\nCOMP_START\n   COMP_ID 6\n   COMP_NAME slide\n   PARENT_ID ROOT\n"
                   "   COMP_PRIMTYPE BOX 50.0 50.0 50.0\n   COMP_OFFSET -400.0 300.0 350.0\n"
                   "   COLLISION_CHECK YES\n   COMP_SHOW YES\nCOMP_END\n",
                   6);
    for (const bool on : {true, false}) {
        tagGUIPackParams p{};
        p.ints[0] = on ? static_cast<int32_t>(kSimMachineCollision) : 0;
        p.ints[1] = static_cast<int32_t>(kSimMachineCollision);
        guiSetSimSetting(1, &p, false);
        msgRebuildFilteredList(0);
        run("G00 U400.\n");
        EXPECT_DOUBLE_EQ(modelU(), 400.0);
        const std::vector<long> codes = allMessageCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgMachineCollision) > 0, on) << on;
    }
}

} // namespace
