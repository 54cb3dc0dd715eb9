// Tools in the machine model during a run: the example mill with its machine model; a T
// load hangs the holder and tool into the head's tool set point, an unload takes them out,
// and the tool driven into the table is reported by the run.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/tool_state.h"
#include "core/run_options.h"
#include "engine/core/engine_fixture.h"
#include "engine/handlers/lathe_run_fixture.h"
#include "plat_text.h"
#include "support/machine_collision_switch.h"
#include "gui_files.h"
#include "gui_tools.h"
#include "handlers/index_heads.h"
#include "motion/vm_link.h"
#include "sl_color.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "tools/tool_vm_components.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "vml_machine.h"

namespace {

constexpr long kToolId = 0x08000000;   // channel 0, set index 0
constexpr long kHolderId = 0x04000000;

std::string exampleBytes(const char* name)
{
    std::ifstream in(std::string(TX_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::wstring> collisionDetails()
{
    std::vector<std::wstring> found;
    for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
        if (m->msg.code == kMsgMachineCollision)
            found.push_back(m->msg.detail);
    return found;
}

tagVmComponents component(long specialId)
{
    tagVmComponents out{};
    const long id = vmlGetSpecCompID(vmModelNumber(), specialId);
    if (id > 0)
        vmlGetVmComp(vmModelNumber(), id, &out);
    return out;
}

class ToolVmComponents : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(guiFileOpenMch(writeFile(exampleBytes("mill3.mch"), L"mch-").c_str()), 0);
        ASSERT_EQ(setMachineCollisionSwitch(true), 0);
        ASSERT_GE(vmLoadModel(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
        // Holder 60 long, tool 60 long: at Z0 the tip stands 130 above the floor, 80 above
        // the table's top.
        const std::string tools = "/3 STD_HOLDER 40 60\nT1 FLAT 10 60 25 1 /3\n";
        ASSERT_EQ(toolLoadTolFile(0, writeFile(tools, L"tol-").c_str(), 0), 0);
    }
    void TearDown() override
    {
        vmUnloadModel();
        EngineTest::TearDown();
    }
    void run(const char* program, int blocks)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        takePosted();
        msgRebuildFilteredList(0);
        for (int block = 0; block < blocks; ++block)
            blockexec();
    }
};

TEST_F(ToolVmComponents, LoadHangsToolUnderHolderAtTheToolSetPointAndUnloadTakesThemOut)
{
    run("G90 G00 X0 Y0 Z0\nT1 M06\n", 2);
    const long model = vmModelNumber();
    const long holder = vmlGetSpecCompID(model, kHolderId);
    const long tool = vmlGetSpecCompID(model, kToolId);
    ASSERT_GT(holder, 0);
    ASSERT_GT(tool, 0);
    EXPECT_STREQ(component(kToolId).name, L"TOOL-1");
    EXPECT_STREQ(component(kHolderId).name, L"HOLDER-3");
    EXPECT_EQ(vmlGetChildCompID(model, holder, 0), tool);
    const long head = vmlGetVmSetSpecCompID(model, kToolSetType, 0);
    ASSERT_GT(head, 0);
    EXPECT_EQ(vmlGetSpecChildCompID(model, head, 0, 0), holder);
    EXPECT_EQ(toolChannelRecord(0).station.componentSet, 1);
    // Colours come from the tool's cut colour and the holder index; the show word decides
    // which of the two are drawn.
    float rgba[4];
    slGetColor(toolChannelRecord(0).station.tool->cutColor, rgba);
    EXPECT_FLOAT_EQ(component(kToolId).colour[0], rgba[0]);
    EXPECT_FLOAT_EQ(component(kToolId).colour[2], rgba[2]);
    EXPECT_EQ(component(kToolId).show, 0);
    runOptions().draw.toolShow = 1;
    toolSetVmCompShow();
    EXPECT_EQ(component(kToolId).show, 1);
    EXPECT_EQ(component(kHolderId).show, 0);

    // A second load replaces the set's components instead of adding another pair.
    ASSERT_EQ(prgOpenProgram(writeFile("T1 M06\nT0 M06\n").c_str()), 0);
    blockexec();
    EXPECT_EQ(vmlGetSpecChildCompID(model, head, 0, 1), 0);
    blockexec();
    EXPECT_EQ(vmlGetSpecCompID(model, kToolId), kVmlErrNoComp);
    EXPECT_EQ(vmlGetSpecCompID(model, kHolderId), kVmlErrNoComp);
    EXPECT_EQ(toolChannelRecord(0).station.componentSet, 0);
}

// A right-angle head spun a quarter turn by its phase: its body hangs in the tool set, the
// holder under it, so the 60 + 60 of holder and tool run out from the head's mount (100
// from the spindle axis, 50 below the nose) along the spun direction: the tip 220 from the
// axis along Y, the holder's origin (the tip) turned with it.
TEST_F(ToolVmComponents, AHeadsBodyCarriesTheHolderAtItsToolMountTurnedWithTheHead)
{
    ASSERT_EQ(guiLoadIdxFile(writeFile("IDX7 IDX_STDTYPE_1 100 0 50 20 40 10 30 90 right\n", L"idx-").c_str()), 0);
    const std::string tools = "/3 STD_HOLDER 40 60\nT1 FLAT 10 60 25 1 /3\n<    WITH_IDX_NO 7\n";
    ASSERT_EQ(toolLoadTolFile(0, writeFile(tools, L"tol-").c_str(), 0), 0);
    run("G90 G00 X0 Y0 Z0\nT1 M06\n", 2);
    constexpr long kBodyId = 0x02000000; // attachment part 1
    const long model = vmModelNumber();
    const long body = vmlGetSpecCompID(model, kBodyId);
    const long holder = vmlGetSpecCompID(model, kHolderId);
    ASSERT_GT(body, 0);
    ASSERT_GT(holder, 0);
    EXPECT_STREQ(component(kBodyId).name, L"ATTACHMENT-7-1");
    EXPECT_EQ(vmlGetSpecChildCompID(model, vmlGetVmSetSpecCompID(model, kToolSetType, 0), 0, 0), body);
    EXPECT_EQ(vmlGetChildCompID(model, body, 0), holder);
    tagSLm4x4s atBody{}, atHolder{}, atTool{};
    ASSERT_EQ(vmlGetVmCompWmc(model, body, &atBody), 0);
    ASSERT_EQ(vmlGetVmCompWmc(model, holder, &atHolder), 0);
    ASSERT_EQ(vmlGetVmCompWmc(model, vmlGetSpecCompID(model, kToolId), &atTool), 0);
    const txpos nose = slMultiM4x4(txpos{0, 0, 0}, &atBody);
    const txpos tip = slMultiM4x4(txpos{0, 0, 0}, &atHolder) - nose;
    EXPECT_NEAR(tip.x, 0.0, 1e-6);
    EXPECT_NEAR(std::fabs(tip.y), 220.0, 1e-6);
    EXPECT_NEAR(tip.z, -50.0, 1e-6);
    // the tool's axis (its +Z, from the tip to the holder) points back to the spindle axis
    const txpos up = slMultiM4x4(txpos{0, 0, 1}, &atHolder) - slMultiM4x4(txpos{0, 0, 0}, &atHolder);
    EXPECT_NEAR(up.y * tip.y, -220.0, 1e-6);
    EXPECT_NEAR(up.z, 0.0, 1e-9);
    const txpos toolTip = slMultiM4x4(txpos{0, 0, 0}, &atTool) - nose;
    EXPECT_NEAR(toolTip.y, tip.y, 1e-6) << "the tool sits in its holder";

    // an unload takes the head's body out with the tool
    ASSERT_EQ(prgOpenProgram(writeFile("T0 M06\n").c_str()), 0);
    blockexec();
    EXPECT_EQ(vmlGetSpecCompID(model, kBodyId), kVmlErrNoComp);
}

TEST_F(ToolVmComponents, ToolDrivenIntoTheTableIsReportedAndMarked)
{
    run("G90 G00 X0 Y0 Z0\nT1 M06\nG00 Z-60.\nG00 Z-100.\n", 4);
    const auto details = collisionDetails();
    ASSERT_EQ(details.size(), 1u);
    EXPECT_NE(details[0].find(L"G00 Z-100."), std::wstring::npos);
    EXPECT_TRUE(details[0].find(L"TOOL-1 / table") != std::wstring::npos ||
                details[0].find(L"table / TOOL-1") != std::wstring::npos)
        << std::string(details[0].begin(), details[0].end());
    EXPECT_EQ(toolSetVmCompError(0, kToolPartTool | kToolPartHolder), 0);
    EXPECT_EQ(component(kHolderId).statusBits & kVmStatusCollision, kVmStatusCollision);
}

TEST_F(ToolVmComponents, ThePostureKeepsTheMachineTipOffsetOnlyWhileAModelIsLoaded)
{
    EXPECT_EQ(engState().machineModelHandle, vmModelNumber());
    toolPosture() = ToolPosture{};
    run("G90 G00 X0 Y0 Z0\nT1 M06\n", 2);
    const txpos loaded = toolPosture().machineTipOffset[0];
    EXPECT_NEAR(loaded.z, -120.0, 1e-9) << "tool 60 in holder 60";
    vmUnloadModel();
    EXPECT_EQ(engState().machineModelHandle, -1);
    toolPosture() = ToolPosture{};
    run("G90 G00 X0 Y0 Z0\nT1 M06\n", 2);
    EXPECT_EQ(toolPosture().machineTipOffset[0].z, 0.0);
}

TEST(ToolVmCompId, ChannelKindSetIndexAndSubSetMakeTheIdentifier)
{
    struct Case {
        long channel, setIndex, kind, setType, expected;
    };
    const Case cases[] = {
        {0, 0, kToolCompTool, kToolSetType, 0x08000000},
        {0, 0, kToolCompHolder, kToolSetType, 0x04000000},
        {0, 0, kToolCompBase, kToolSetType, 0x01000000},
        {0, 0, kToolCompAttachment + 0x20, kToolSetType, 0x02020000},
        {11, 4095, kToolCompTool, kToolSetType, 0x0800BFFF},
        {1, 5, kToolCompHolder, kToolSetType | kToolSubSetBit, 0x04101005},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolVmCompId(c.channel, c.setIndex, c.kind, c.setType), c.expected) << std::hex << c.expected;
}

TEST_F(ToolVmComponents, WithoutAModelOrCurrentSetNothingHappens)
{
    EXPECT_EQ(toolSetVmCompError(0, kToolPartTool), -1);
    vmUnloadModel();
    StationState station{};
    station.tool = toolChannelRecord(0).magazine->toolList;
    EXPECT_EQ(toolAttachVmComponents(0, 0, &station, 0, kToolSetType), 0);
    EXPECT_EQ(toolDetachSpecComps(0, 0, 0, kToolSetType), 0);
    EXPECT_EQ(toolSetVmCompColors(0), 0);
    toolSetVmCompShow();
}

// A turret lathe's model: a bed and a turret carrying the tool set point.
const char* const kLatheModel = "MSFVER 2.0\n"
                                "VM_MACHINENAME \"LATHE\"\n"
                                "COMP_START\n COMP_ID 1\n COMP_NAME bed\n PARENT_ID ROOT\n"
                                " COMP_PRIMTYPE BOX 600 200 100\n COMP_OFFSET 0 0 -300\nCOMP_END\n"
                                "COMP_START\n COMP_ID 2\n COMP_NAME turret\n PARENT_ID ROOT\n"
                                " COMP_PRIMTYPE BOX 100 100 100\n COMP_OFFSET 0 0 300\n"
                                " COMP_SETPOINT TOOL 0 0 0 -50\nCOMP_END\n";

class TurningToolVmComponents : public LatheRun {
protected:
    void SetUp() override
    {
        LatheRun::SetUp();
        load("TURRET_Ttthh      T");
        const std::wstring tools = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/lathe_inserts.tol");
        ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), kToolOk);
        ASSERT_GE(vmLoadModel(writeFile(kLatheModel, L"msf-").c_str()), 0);
    }
    void TearDown() override
    {
        vmUnloadModel();
        LatheRun::TearDown();
    }
};

TEST_F(TurningToolVmComponents, AnInsertHangsUnderItsHolderOnABaseCarryingTheCAxis)
{
    constexpr long kBaseId = 0x01000000;
    runWhole("G00 X100. Z50.\nT0101\nG00 X80. Z20.\n");
    const long model = vmModelNumber();
    const long base = vmlGetSpecCompID(model, kBaseId);
    const long holder = vmlGetSpecCompID(model, kHolderId);
    const long tool = vmlGetSpecCompID(model, kToolId);
    ASSERT_GT(base, 0);
    ASSERT_GT(holder, 0);
    ASSERT_GT(tool, 0);
    const long set = vmlGetVmSetSpecCompID(model, kToolSetType, 0);
    ASSERT_GT(set, 0);
    EXPECT_EQ(vmlGetSpecChildCompID(model, set, 0, 0), base);
    EXPECT_EQ(vmlGetChildCompID(model, base, 0), holder);
    EXPECT_EQ(vmlGetChildCompID(model, holder, 0), tool);
    EXPECT_STREQ(component(kToolId).name, L"TOOL-1");
    EXPECT_STREQ(component(kHolderId).name, L"HOLDER-1");
    EXPECT_EQ(component(kBaseId).checkEnabled, 0);
    // The insert's and the holder's solids of the bite are the components' shapes.
    EXPECT_EQ(component(kToolId).shapeKind, 1);
    EXPECT_EQ(component(kHolderId).shapeKind, 1);
    long direction = 0;
    ASSERT_EQ(vmlGetSpecAxisDir(model, 3, &direction), 0);
    EXPECT_EQ(direction, 11) << "the tool set's C axis on the base";

    // Unloading takes all three out.
    runWhole("T0000\n");
    for (long id : {kBaseId, kHolderId, kToolId})
        EXPECT_EQ(vmlGetSpecCompID(model, id), kVmlErrNoComp) << std::hex << id;
}

// A turret of three stations turning about Z (station 1 at 0, 2 at 30, 3 at 60 degrees).
// With the guard, a block standing beside the turret, a turn of 30 degrees either way
// sweeps a corner of the turret through it; at 0 they stand clear.
std::string turretModel(bool guard)
{
    return std::string("MSFVER 2.0\n"
                       "COMP_START\n COMP_ID 1\n COMP_NAME bed\n PARENT_ID ROOT\n"
                       " COMP_PRIMTYPE BOX 600 200 100\n COMP_OFFSET 0 0 -300\nCOMP_END\n") +
           (guard ? "COMP_START\n COMP_ID 3\n COMP_NAME guard\n PARENT_ID ROOT\n"
                    " COMP_PRIMTYPE BOX 10 40 100\n COMP_OFFSET 60 0 300\n COLLISION_CHECK YES\nCOMP_END\n"
                  : "") +
           "COMP_START\n COMP_ID 2\n COMP_NAME turret\n PARENT_ID ROOT\n"
           " COMP_PRIMTYPE BOX 100 100 100\n COMP_OFFSET 0 0 300\n"
           " COMP_ROTSTATION 0 0 300 +C_AXIS\n COMP_SETPOINT TOOL 0 0 0 -50\n"
           " COMP_STATION 1 30\n COMP_STATION 2 60\n COLLISION_CHECK YES\nCOMP_END\n";
}

class TurretStations : public LatheRun {
protected:
    void SetUp() override
    {
        LatheRun::SetUp();
        prepare("TURRET_Ttthh      T", false);
    }
    // The fixture with the T binding, the turret's tools and the model.
    void prepare(const std::string& binding, bool guard)
    {
        vmUnloadModel();
        load(binding);
        const std::wstring tools = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/lathe_inserts.tol");
        ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), kToolOk);
        loadTurret(guard);
    }
    void TearDown() override
    {
        vmUnloadModel();
        LatheRun::TearDown();
    }
    void loadTurret(bool guard)
    {
        ASSERT_EQ(setMachineCollisionSwitch(true), 0);
        ASSERT_GE(vmLoadModel(writeFile(turretModel(guard), L"msf-").c_str()), 0);
        guiInitStationVm(0, 0); // the set-up hangs every station's tool on the turret
    }
    static long activeStationSet()
    {
        long slot = -2;
        vmlGetCompPropN(vmModelNumber(), vmlGetVmSetSpecCompID(vmModelNumber(), kToolSetType, 0), &slot, 19);
        return slot;
    }
    static std::vector<std::wstring> turnCollisions()
    {
        std::vector<std::wstring> found;
        for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
            if (m->msg.code == kMsgMachineCollision && m->msg.location == msgLocation(42, 3))
                found.push_back(m->msg.detail);
        return found;
    }
};

TEST_F(TurretStations, AStationChangeTurnsTheTurretAndActivatesTheStationsSet)
{
    struct Case {
        const char* program;
        double angle, previous;
        int16_t rotated;
        long set;
        int tool;
    };
    const Case cases[] = {
        {"T0202\nM30\n", -30.0, 0.0, 1, 1, 2},
        {"T0202\nT0303\nM30\n", -60.0, -30.0, 1, 2, 3},
        {"T0303\nT0303\nM30\n", -60.0, -60.0, 0, 2, 3},
        {"T0202\nT0101\nM30\n", 0.0, -30.0, 1, 0, 1},
        // An offset alone leaves the turret where it is.
        {"T0202\nT0003\nM30\n", -30.0, 0.0, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        runWhole(c.program);
        const HeadAxisSlot& turret = ncIndexHeadState().turrets[0];
        EXPECT_DOUBLE_EQ(turret.current, c.angle);
        EXPECT_DOUBLE_EQ(turret.previous, c.previous);
        EXPECT_EQ(turret.moved, c.rotated);
        EXPECT_EQ(activeStationSet(), c.set);
        EXPECT_EQ(ncToolState().currentToolNumber, c.tool);
        EXPECT_TRUE(turnCollisions().empty());
    }
}

TEST_F(TurretStations, TheToolOffsetChangeTurnsTheTurretToo)
{
    prepare("CHANGE_TOOL_OFFSET  T  tthh", false);
    runWhole("T0303\nM30\n");
    EXPECT_DOUBLE_EQ(ncIndexHeadState().turrets[0].current, -60.0);
    EXPECT_EQ(activeStationSet(), 2);
}

// The type word of a channel's tool set decides whether a station change turns a carrier
// (the turret) or hangs the tool anew: a failure must never pass for a type.
TEST_F(TurretStations, TheToolSetTypeTellsACarrierAndFailsWithoutASet)
{
    const long type = wrkGetStationSpecType(0);
    EXPECT_GT(type, 0);
    EXPECT_NE(type & kVmTypeStationBits, 0) << "the turret carries every station";
    EXPECT_EQ(wrkGetStationSpecType(5), kVmlErrNoParent) << "no tool set for that channel";
    vmUnloadModel();
    EXPECT_EQ(wrkGetStationSpecType(0), kEngFailed) << "no model";
}

TEST_F(TurretStations, ATurnThroughAComponentIsReportedAndTheChangeGoesOn)
{
    prepare("TURRET_Ttthh      T", true);
    runWhole("T0202\nM30\n");
    const std::vector<std::wstring> found = turnCollisions();
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found[0].find(L"guard"), std::wstring::npos) << found[0];
    EXPECT_EQ(ncToolState().currentToolNumber, 2);
    EXPECT_EQ(activeStationSet(), 1);
}

} // namespace
