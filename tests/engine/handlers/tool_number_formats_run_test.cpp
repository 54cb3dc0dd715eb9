// The T32T32 and NOMURA T-word formats in programs run by the run driver: which tool a T word
// asks for, and the gang lathe's tool that is put on at once.
#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/machine_functions.h"
#include "handlers/tool_change.h"
#include "tx_math.h"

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

#include <cmath>
#include <vector>

#include "handlers/radius_comp.h"
#include "handlers/turret_formats.h"
#include "mchdef/mch_definition.h"
#include "ncdata/nc_status_items.h"

namespace {

// A milling tool tilted by its comment, on a machine whose control point is the machine
// zero: the offset in force is the tool's tip vector (0, 0, -110: holder 60, tool 50)
// turned about Y, reversed, so the tilted tip lands on the programmed point. Turned by -30
// degrees (right-handed) the tip lies at (55, 0, -95.26); a rotation of the frame by the
// same R turns it back by +30 (-55, 0, -95.26), and its cancel leaves the plain length.
class TiltedToolOffset : public ToolNumberFormats {
protected:
    void SetUp() override
    {
        ToolNumberFormats::SetUp();
        loadMachine("CTRL_POINT  MACHINE_ZEROPT\nROTATE_ON  G68.1  OFFSET_E650\nROTATE_CANCEL  G69.1  OFFSET_E650\n",
                    {{"TOOL_NUMBER       T", "TOOL_NUMBER_T32T32  T  suffix"}, {"T4D3", "T4.2D3"}});
        const std::string tools = "/1 STD_HOLDER 40 60\nT102 FLAT 10 50 20 1 /1 # B30/ tilted\nT5 FLAT 10 50 20 1 /1 # plain\n";
        ASSERT_EQ(toolLoadTolFile(0, writeFile(tools, L"tol-").c_str(), 0), kToolOk);
        ToolOffsetTable::set(99, TurningColumn::Z, 7.0);
    }
    static void expectOffset(const txpos& want, const char* what)
    {
        const txpos v = ncModal().toolLengthOffset;
        EXPECT_NEAR(v.x, want.x, 1e-3) << what;
        EXPECT_NEAR(v.y, want.y, 1e-3) << what;
        EXPECT_NEAR(v.z, want.z, 1e-3) << what;
    }
};

TEST_F(TiltedToolOffset, TheTipTurnsWithTheTiltAndTheRowIsKept)
{
    const double c = 110.0 * std::cos(30.0 * kPi / 180.0);
    open("G90G00X0Y0Z200.\nT1.2\nM06\nT0.05M06\nG68.1X0Y0Z0I0J1K0R30.\nG69.1\nM30\n");
    step(2);
    expectOffset({-55.0, 0.0, c}, "T1.2 tilted by -30");
    EXPECT_EQ(ncStatusInputs().lengthComp, L"P0098");
    EXPECT_DOUBLE_EQ(ToolOffsetTable::get(99, TurningColumn::Z), 7.0) << "the row keeps the user's value";
    step(2);
    step();
    expectOffset({55.0, 0.0, c}, "the rotation by R30 turns the mounted tool back");
    step();
    expectOffset({0.0, 0.0, 110.0}, "the cancel leaves the tool's length");
    EXPECT_DOUBLE_EQ(ToolOffsetTable::get(99, TurningColumn::Z), 7.0);
}

// Where the tool's end is the control point the tilt leaves the offset as it was.
TEST_F(TiltedToolOffset, NothingWithoutTheMachineZeroAsControlPoint)
{
    mchDef().rates.controlPoint = 0;
    open("G90G00X0Y0Z200.\nT1.2\nM30\n");
    step(2);
    expectOffset({0.0, 0.0, 0.0}, "no offset");
}

} // namespace

namespace {

// A gang tool set from the machine zero point: T0512 puts tool 12 of the Y gang on with
// offset row 5, the Y word naming where its gang slide stands; the next tool of the gang
// counts its Y from that word (Y40 after Y30 is 10 further along the slide), and the second
// Y gang (tools 10-19) sits the first option's 10 further along X.
TEST_F(ToolNumberFormats, GangToolTakesItsOffsetAndGangPoint)
{
    loadMachine("CTRL_POINT  MACHINE_ZEROPT\n", {{"TOOL_NUMBER       T", "TOOL_NUMBER_NOMURA  T  10.  20."}, {"T4D3", "T4.2D3"}});
    ToolOffsetTable::set(5, TurningColumn::Z, -4.0);
    ToolOffsetTable::set(3, TurningColumn::Z, -6.0);
    open("G90G00X1.Y2.Z3.\nT0512Y30.\nT0315Y40.\nM30\n");
    step();
    struct Step {
        int tool;
        double offsetZ;
        const wchar_t* status;
        txpos gangPoint; // as the record holds it: the program point with the tool offset
    };
    const Step steps[] = {{12, -4.0, L"P0005", {11, 30, 3}}, {15, -6.0, L"P0003", {11, 12, 3}}};
    for (const Step& s : steps) {
        mofClearRecordedMotions();
        step();
        EXPECT_EQ(ncToolState().currentToolNumber, s.tool);
        EXPECT_NEAR(ncModal().toolLengthOffset.z, s.offsetZ, 1e-12);
        EXPECT_EQ(ncStatusInputs().lengthComp, s.status);
        const std::vector<MofRecord> lines = recordsWithCode(403);
        ASSERT_FALSE(lines.empty()) << s.tool;
        EXPECT_NEAR(lines.back().values[0], s.gangPoint.x, 1e-9) << s.tool;
        EXPECT_NEAR(lines.back().values[1], s.gangPoint.y, 1e-9) << s.tool;
    }
}

} // namespace

namespace {

// The FANUC 15 forms of TOOL_NUMBER: a T of four digits or more asks for that tool, a shorter
// one applies its offset row to the tool in place, T0 takes the offset out; the tool-and-offset
// form puts the tool of the thousands on at once with the offset of the last three digits.
TEST_F(ToolNumberFormats, Fanuc15FormsSplitToolAndOffset)
{
    struct Step {
        const char* block;
        int current;
        int next;
        int32_t offsetNumber;
        double offsetZ;
    };
    struct Case {
        const char* option;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"f15t", {{"T1005", 0, 1005, 0, 0.0}, {"T12", 0, 1005, 12, -3.0}, {"T0", 0, 1005, 0, 0.0}}},
        {"f15ttb_ttthhh", {{"T12", 0, -1, 12, -3.0}}},
        {"f15tb_ttthhh", {{"T012003", 12, -1, 3, -7.0}, {"T000012", 12, -1, 12, -3.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        loadMachine("", {{"TOOL_NUMBER       T", std::string("TOOL_NUMBER  T  ") + c.option}, {"T4D3", "T7D3"}});
        ToolOffsetTable::set(12, TurningColumn::Z, -3.0);
        ToolOffsetTable::set(3, TurningColumn::Z, -7.0);
        std::string program = "G90G00X0Y0Z50.\n";
        for (const Step& s : c.steps)
            program += std::string(s.block) + "\n";
        open(program + "M30\n");
        step();
        for (const Step& s : c.steps) {
            step();
            EXPECT_EQ(ncToolState().currentToolNumber, s.current) << s.block;
            EXPECT_EQ(ncToolState().nextToolNumber, s.next) << s.block;
            EXPECT_EQ(ncRadiusComp().radiusOffsetNumber, s.offsetNumber) << s.block;
            EXPECT_NEAR(ncModal().toolLengthOffset.z, s.offsetZ, 1e-12) << s.block;
        }
    }
}

} // namespace

#include "engine_status_codes.h"

namespace {

// With the check of the D number at a tool change on, changing to a tool whose number is not
// the D number in force under compensation is reported once, and the change goes on.
TEST_F(ToolNumberFormats, ChangeUnderAnotherDNumberIsReported)
{
    loadMachine("");
    const std::wstring path = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol");
    ASSERT_EQ(toolLoadTolFile(0, path.c_str(), 0), kToolOk);
    struct Case {
        const char* change;
        long reports;
    };
    for (const Case& c : {Case{"T1M06", 0}, Case{"T2M06", 1}}) {
        const std::string program = std::string("G90G00X0Y0Z50.\nT1M06\nG01G41D1X10.F100.\nX20.\n") + c.change + "\nG40X30.\nM30\n";
        for (const int16_t check : {0, 1}) {
            ncToolState().checkDiameterAtChange = check; // a user setting: runs keep it
            runWhole(program);
            EXPECT_EQ(timesReported(kMsgRadiusDiffersFromTool), check ? c.reports : 0) << c.change << " check " << check;
            EXPECT_EQ(ncToolState().currentToolNumber, c.change[1] - '0') << c.change;
        }
    }
    ncToolState().checkDiameterAtChange = 0;
}

} // namespace

#include "core/axis_table.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"

namespace {

// A gang lathe's tools on a C-table machine: a live tool put on tells the kinematics its
// gang's tool-axis angle (the Y gangs' cross tools 90 degrees, the X gangs' end tools 0); a
// number the magazine has no milling tool for leaves the angle where it was.
TEST_F(ToolNumberFormats, ALiveToolTakesItsGangsToolAxisAngle)
{
    loadMachine("MULTIAXIS   TABLE_C 0 0 0 1 1 1 0\n",
                {{"TOOL_NUMBER       T", "TOOL_NUMBER_NOMURA  T  10.  20."}, {"T4D3", "T4.2D3"}});
    const std::string tools = "/1 STD_HOLDER 40 60\nT12 FLAT 10 50 20 1 /1\nT25 DRILL 8 60 30 4 /1\n"
                              "T3 FLAT 10 50 20 1 /1\nT33 DRILL 8 60 30 4 /1\n";
    ASSERT_EQ(toolLoadTolFile(0, writeFile(tools, L"tol-").c_str(), 0), kToolOk);
    open("T0012\nT0025\nT0003\nT0014\nT0033\nM30\n");
    struct Step {
        const char* what;
        double angle;
    };
    const Step steps[] = {{"T12, second Y gang", 90.0}, {"T25, first X gang", 0.0}, {"T3, first Y gang", 90.0},
                          {"T14, no tool record", 90.0}, {"T33, second X gang", 0.0}};
    for (const Step& s : steps) {
        step();
        const KinM4 want = kinM4x4RotY(s.angle * kPi / 180.0);
        const KinM4& got = kinCurrentRecord().tiltRotation;
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-12) << s.what << " element " << i;
    }
}

// A reference return keeps a Y gang's tool offset in force (the slide's Y carries the tool's
// position), where an X gang's tool loses the offset along the returned axis like any other.
TEST_F(ToolNumberFormats, AReferenceReturnKeepsAYGangsToolOffset)
{
    loadMachine("CTRL_POINT  MACHINE_ZEROPT\n", {{"TOOL_NUMBER       T", "TOOL_NUMBER_NOMURA  T  10.  20."}, {"T4D3", "T4.2D3"}});
    ToolOffsetTable::set(5, TurningColumn::Z, -4.0);
    const struct {
        const char* tWord;
        double offsetZAfterReturn;
    } cases[] = {{"T0512Y30.", -4.0}, {"T0525X30.", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tWord);
        open(std::string("G90G00X1.Y2.Z3.\n") + c.tWord + "\nG28Z0.\nM30\n");
        step(2);
        ASSERT_NEAR(ncPathToolState().toolOffset.z, -4.0, 1e-12);
        step();
        EXPECT_NEAR(ncPathToolState().toolOffset.z, c.offsetZAfterReturn, 1e-12);
    }
}

} // namespace

#include <fstream>
#include <iterator>

#include "engine/work/turning_bar.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "stockengine/stock_engine.h"

namespace {

// The turning tests' bar (own z 0 to 100) on a gang lathe, grooved from z 40 to 45 down to
// radius 20, so its outer face is two elements and the profile begins on the one nearer the
// spindle end. Putting the cut-off tool (5) on after another tool restarts the bar on the
// radial line just short of the gang value: at Y70 it begins on the outer element from 45 to
// 100, the side a parting cut there keeps. The first tool of a run restarts nothing.
class GangLatheBar : public ToolNumberFormats {
protected:
    void SetUp() override
    {
        ToolNumberFormats::SetUp();
        guiTermDll(); // again as the turning edition, whose stock is the revolved bar
        ASSERT_EQ(startEngineIn(tempFolder_, false, kFlagDravik), 0);
        std::ifstream in(std::string(TX_TEST_DATA_DIR) + "/fanuc_lathe.mch", std::ios::binary);
        std::string mch((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string line = "TURRET_Ttthh      T";
        ASSERT_NE(mch.find(line), std::string::npos);
        mch.replace(mch.find(line), line.size(), "TOOL_NUMBER_NOMURA  T  10.  20.");
        ASSERT_EQ(guiFileOpenMch(writeFile(mch, L"mch-").c_str()), 0);
        ASSERT_EQ(buildTurningBar(), 0);
    }
    static tagRvls* bar()
    {
        const auto stockOf = stkSlots().revolvedStock;
        return stockOf ? stockOf(0) : nullptr;
    }
};

TEST_F(GangLatheBar, TheCutOffToolRestartsTheBarAtTheGangValue)
{
    open("T0505Y70.\nT0101\nT0505Y70.\nM30\n"); // the run's reset builds the bar afresh
    ASSERT_NE(bar(), nullptr);
    tagRvls* groove = slCreateRvl();
    const txpos corners[4] = {{20, 0, 40}, {40, 0, 40}, {40, 0, 45}, {20, 0, 45}};
    for (int i = 0; i < 4; ++i)
        slPutRvlForm(&groove->forms, kRvlLine, corners[i], corners[(i + 1) % 4], txpos{}, 1, 0, tagRvlAux{}, 1);
    ASSERT_EQ(slSubtRvl(bar(), groove), 1);
    slDestroyRvl(groove);
    ASSERT_EQ(slSetRvlBegin(bar(), kRvlBeginRadialMaxX, txpos{0, 0, 10}, nullptr), 0); // the spindle end
    const auto beginsOnOuterFaceAcross = [](double z) {
        const tagRvlForms& f = *bar()->forms;
        return std::fabs(f.start.x - 30) < 1e-9 && std::fabs(f.end.x - 30) < 1e-9 &&
               std::fmin(f.start.z, f.end.z) <= z && std::fmax(f.start.z, f.end.z) >= z;
    };
    ASSERT_TRUE(beginsOnOuterFaceAcross(10));
    step();
    EXPECT_FALSE(beginsOnOuterFaceAcross(70)) << "the first tool of the run restarts nothing";
    step(2);
    EXPECT_TRUE(beginsOnOuterFaceAcross(70 - 0.0001));
}

} // namespace
