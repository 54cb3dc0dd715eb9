// The T word that carries tool, offset, station and angle in one value, on the turret lathe
// fixture in programs run by the run driver.
#include <string>

#include "core/modal_state.h"
#include "core/tool_state.h"
#include "engine/handlers/lathe_run_fixture.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/radius_comp.h"
#include "handlers/turret_formats.h"
#include "ncdata/nc_status_items.h"
#include "support/record_codes.h"
#include "tx_math.h"

namespace {

class ToolOffsetChange : public LatheRun {};

TEST_F(ToolOffsetChange, FormatsSplitTheTValue)
{
    struct Case {
        const char* options;
        const char* block;
        int32_t tool, offset;
    };
    const Case cases[] = {
        {"tthh", "T1203", 12, 3},         {"th", "T12", 1, 2},           {"TTHH", "T0001", 0, 1},
        {"nntthh", "T051203", 12, 3},     {"tthhnn", "T120305", 12, 3},  {"ttthhh", "T012003", 12, 3},
        {"nntt00", "T051200", 12, 0},     {"tthhB", "T0101.11", 1, 1},   {"t=1-2  h=3-4", "T1203", 12, 3},
        {"t=1  h=2", "T12", 1, 2},        {"n=1-2  t=3-4  h=5-6", "T051203", 12, 3},
    };
    for (const Case& c : cases) {
        load(std::string("CHANGE_TOOL_OFFSET  T  ") + c.options);
        runLastBlock("G00X10.Z5.\n", std::string(c.block));
        EXPECT_EQ(ncToolState().currentToolNumber, c.tool) << c.options << " " << c.block;
        EXPECT_EQ(ncRadiusComp().radiusOffsetNumber, c.offset) << c.options << " " << c.block;
        EXPECT_EQ(recordsWithCode(kMultiAxisRecord).size(), 1u) << c.options;
    }
}

TEST_F(ToolOffsetChange, ToolChangeRecordAndStatus)
{
    load("CHANGE_TOOL_OFFSET  T  tthhB");
    runLastBlock("G00X10.Z5.\n", "T0103.11");
    const auto records = recordsWithCode(kMultiAxisRecord);
    ASSERT_EQ(records.size(), 1u);
    const std::vector<double>& v = records[0].values;
    EXPECT_DOUBLE_EQ(v[6], 12.0);
    EXPECT_DOUBLE_EQ(v[10], ncModal().lengthCompMode);
    EXPECT_EQ(ncStatusInputs().tool, L"T0001");
    EXPECT_EQ(ncStatusInputs().lengthComp, L"P0003");
    EXPECT_DOUBLE_EQ(ncToolState().tWordValue, 1.0);
}

// A T value no tool number can hold changes nothing (the keyword refuses such a value too,
// with -2004, for a caller that passes the parser's digit check).
TEST_F(ToolOffsetChange, TValueBeyondAnIntegerIsRefused)
{
    load("CHANGE_TOOL_OFFSET  T  tthh");
    runLastBlock("G00X10.Z5.\nT0102\n#1=99999999999.\n", "T#1");
    EXPECT_FALSE(reported().empty()) << "the parser refuses the value before the keyword sees it";
    EXPECT_EQ(ncToolState().currentToolNumber, 1);
    EXPECT_EQ(ncRadiusComp().radiusOffsetNumber, 2);
    EXPECT_TRUE(recordsWithCode(kMultiAxisRecord).empty());
}

} // namespace

namespace {

// A station lathe (control point at the machine zero) with the computed offset bound.
class ComputedLatheOffset : public LatheRun {
protected:
    void SetUp() override
    {
        LatheRun::SetUp();
        // the fixture's address line gains B
        load("TURRET_Ttthh      T", "T6.2B5.3", "CTRL_POINT  MACHINE_ZEROPT\nCUTCOMP_T  G43.8\nCUTCOMP_T_CANCEL  G49.8\n");
        ToolOffsetTable::set(1, TurningColumn::X, 10.0); // a diameter
        ToolOffsetTable::set(1, TurningColumn::Z, -5.0);
        ToolOffsetTable::set(1, TurningColumn::NoseRadius, 0.4);
    }
    // The nose-centre vector row 1 gives for a tip direction.
    static txpos noseVectorOfTip(int tip)
    {
        const double kept = ToolOffsetTable::get(1, TurningColumn::NoseDirection);
        ToolOffsetTable::set(1, TurningColumn::NoseDirection, tip);
        toolNoseCentreVector(true, -1);
        ToolOffsetTable::set(1, TurningColumn::NoseDirection, kept);
        return ncTurretOffsets().noseCentreVector;
    }
};

TEST_F(ComputedLatheOffset, TheTipTurnsWithTheAngle)
{
    struct Case {
        int tip;
        const char* angle;
        int turned;
    };
    const Case cases[] = {{2, "B-90.", 1}, {5, "B-90.", 8}, {8, "B90.", 5}, {3, "B90.", 4},
                          {2, "B30.", 2},  {9, "B-90.", 9}, {0, "B90.", 0}, {4, "B-120.", 3}};
    for (const Case& c : cases) {
        ToolOffsetTable::set(1, TurningColumn::NoseDirection, c.tip);
        runLastBlock("G00X20.Z10.\nT0101\n", std::string("G43.8H1") + c.angle);
        const txpos got = ncTurretOffsets().noseCentreVector;
        const txpos want = noseVectorOfTip(c.turned);
        EXPECT_NEAR(got.x, want.x, 1e-12) << c.tip << " " << c.angle;
        EXPECT_NEAR(got.z, want.z, 1e-12) << c.tip << " " << c.angle;
        EXPECT_EQ(ncModal().lengthCompMode, kLengthCompLathe);
        EXPECT_DOUBLE_EQ(ToolOffsetTable::get(1, TurningColumn::NoseDirection), c.tip) << "the entry is put back";
    }
}

TEST_F(ComputedLatheOffset, OffsetTurnsAboutYAndCancels)
{
    ToolOffsetTable::set(1, TurningColumn::NoseDirection, 3);
    runLastBlock("G00X20.Z10.\nT0101\n", "G43.8H1B-90.");
    const txpos v = ncTurretOffsets().toolOffsetVector;
    EXPECT_NEAR(v.x, 5.0, 1e-12) << "(5, -5) in radius turned by 90 degrees";
    EXPECT_NEAR(v.z, 5.0, 1e-12);
    EXPECT_DOUBLE_EQ(ToolOffsetTable::get(1, TurningColumn::X), 10.0) << "the table keeps the user's entry";
    EXPECT_DOUBLE_EQ(ToolOffsetTable::get(1, TurningColumn::Z), -5.0);
    runLastBlock("G00X20.Z10.\nT0101\nG43.8H1B-90.\n", "G49.8");
    EXPECT_EQ(ncModal().lengthCompMode, kLengthCancelled);
    const txpos cleared = ncTurretOffsets().toolOffsetVector;
    EXPECT_EQ(cleared.x + cleared.z, 0.0);
}

TEST_F(ComputedLatheOffset, RefusedBlocks)
{
    ToolOffsetTable::set(1, TurningColumn::NoseDirection, 2);
    runLastBlock("G00X20.Z10.\nT0101\n", "G43.8H1B150.");
    EXPECT_EQ(timesReported(-2100), 1);
    EXPECT_DOUBLE_EQ(ToolOffsetTable::get(1, TurningColumn::NoseDirection), 2.0);
    EXPECT_DOUBLE_EQ(ToolOffsetTable::get(1, TurningColumn::X), 10.0) << "no half-computed entry";
    EXPECT_EQ(ncModal().lengthCompMode, kLengthCompLathe);
    for (const char* block : {"G43.8H0B-90.", "G43.8H241B-90.", "G43.8B-90."}) {
        const txpos before = ncTurretOffsets().toolOffsetVector;
        runLastBlock("G00X20.Z10.\nT0101\n", block);
        EXPECT_EQ(ncModal().lengthCompMode, kLengthCompLathe) << block;
        EXPECT_DOUBLE_EQ(ncTurretOffsets().toolOffsetVector.z, before.z) << "no offset computed: " << block;
    }
}

} // namespace

#include <cmath>

#include "gui_tools.h"
#include "handlers/pos_math.h"
#include "plat_text.h"
#include "sl_matrix.h"
#include "tools/tool_posture.h"
#include "tools/channel_tools.h"
#include "tools/cut_tool_setup.h"
#include "tools/tool_files.h"
#include "txl_biteshape.h"
#include "txl_tool.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"

namespace {

// The T word on a station lathe (control point at the machine zero): the station's tool
// offset goes into force as the length offset and the turret moves the tool onto it.
class StationToolOffset : public LatheRun {
protected:
    void loadStation(const std::string& options)
    {
        load("CHANGE_TOOL_OFFSET  T  " + options, "T6.2", "CTRL_POINT  MACHINE_ZEROPT\n");
        const std::pair<int, txpos> rows[] = {{1, {10, 0, -5}}, {99, {4, 0, -2}}, {5, {0, 0, 0}}};
        for (const auto& [row, v] : rows) {
            ToolOffsetTable::set(row, TurningColumn::X, v.x); // a diameter
            ToolOffsetTable::set(row, TurningColumn::Z, v.z);
        }
        ToolOffsetTable::set(5, TurningColumn::NoseRadius, 0.8);
    }
    void TearDown() override
    {
        mchDef().machine.pivots[0] = {0, 0, 0};
        LatheRun::TearDown();
    }
};

TEST_F(StationToolOffset, OptionsChooseTheOffsetAndItsTurn)
{
    struct Case {
        const char* options;
        const char* block;
        txpos pivot;
        txpos offset;
        int32_t mode;
    };
    const Case cases[] = {
        {"tthh", "T0101", {0, 0, 0}, {5, 0, -5}, kLengthCompAxis},
        {"tthh  TOOL_AXIS", "T0101", {0, 0, 0}, {5, 0, -5}, kLengthCompToolAxis},
        {"tthh  +PIVOT", "T0101", {1, 0, 2}, {7, 0, -3}, kLengthCompAxis},
        {"tthhB  ROT", "T0101.11", {0, 0, 0}, {-5, 0, 5}, kLengthCompAxis},
        {"tthhB  ROT", "T0101.11", {1, 0, 2}, {-7, 0, 1}, kLengthCompAxis},
        {"tthhB", "T0101.11", {0, 0, 0}, {5, 0, -5}, kLengthCompAxis},
        {"tthh  OMIT", "T0101", {0, 0, 0}, {2, 0, -2}, kLengthCompAxis},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.options) + " " + c.block;
        loadStation(c.options);
        mchDef().machine.pivots[0] = c.pivot;
        runLastBlock("G00X40.Z10.\n", c.block);
        const txpos v = ncModal().toolLengthOffset;
        EXPECT_NEAR(v.x, c.offset.x, 1e-12) << what;
        EXPECT_NEAR(v.z, c.offset.z, 1e-12) << what;
        EXPECT_EQ(ncModal().lengthCompMode, c.mode) << what;
        // The turret moves by the new offset, so the tip stays on the programmed point.
        const txpos tip = motPathMotion().lastPosition, p = ncModal().programPos;
        EXPECT_NEAR(tip.x, 20.0, 1e-9) << what;
        EXPECT_NEAR(tip.z, 10.0, 1e-9) << what;
        EXPECT_NEAR(p.x, 20.0, 1e-9) << what;
        EXPECT_NEAR(p.z, 10.0, 1e-9) << what;
    }
}

TEST_F(StationToolOffset, AStationNumberNamesTheNoseRow)
{
    loadStation("nntthh");
    runLastBlock("G00X40.Z10.\n", "T050101");
    EXPECT_EQ(ncStatusInputs().lengthComp, L"P001/R005");
    EXPECT_DOUBLE_EQ(ncModal().radiusCompRadius, 0.8);
    loadStation("tthh");
    runLastBlock("G00X40.Z10.\n", "T0101");
    EXPECT_EQ(ncStatusInputs().lengthComp, L"P0001") << "no station digits, no nose row";
}

// "AUTO" fills the row from the mounted tool: a turning insert's tip lies off its shank
// reference point (X a diameter on this lathe) and the turret's nose direction, the
// station's nose row the insert's nose radius; that row then goes into force.
TEST_F(StationToolOffset, AutoFillsTheRowFromTheTurningInsert)
{
    loadStation("nntthh  AUTO");
    ToolOffsetTable::set(5, TurningColumn::NoseRadius, 0.0);
    const std::wstring tools = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/lathe_inserts.tol");
    ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), kToolOk);
    runLastBlock("G00X40.Z10.\n", "T050101");
    tagToolList* tool = toolGetCurrentToolList(0);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->biteShape, nullptr) << "built for the offset";
    const tagBiteShape& insert = *tool->biteShape;
    ASSERT_GT(std::fabs(insert.shankRefX) + std::fabs(insert.shankRefZ), 1.0);
    EXPECT_NEAR(ToolOffsetTable::get(1, TurningColumn::X), 2.0 * insert.shankRefX, 1e-9);
    EXPECT_NEAR(ToolOffsetTable::get(1, TurningColumn::Z), insert.shankRefZ, 1e-9);
    EXPECT_NEAR(ToolOffsetTable::get(5, TurningColumn::NoseRadius), 0.8, 1e-9) << "the station's nose row";
    EXPECT_EQ(ToolOffsetTable::get(1, TurningColumn::NoseDirection), guiGetToolSettingCoordNose(0, tool->biteSub));
    const txpos v = ncModal().toolLengthOffset;
    EXPECT_NEAR(v.x, insert.shankRefX, 1e-9);
    EXPECT_NEAR(v.z, insert.shankRefZ, 1e-9);
    EXPECT_EQ(reported(), std::vector<long>{kMsgToolChangeInsert}) << "only the insert's change notice";

    // the station's tool setting turns the insert's point: half a turn about Z
    mchDef().machine.toolAngles[0].set = 1;
    slM4x4pRotZ(&mchDef().machine.toolAngles[0].matrix, kPi);
    runLastBlock("G00X40.Z10.\n", "T050101");
    mchDef().machine.toolAngles[0] = ToolAngleEntry{};
    EXPECT_NEAR(ToolOffsetTable::get(1, TurningColumn::X), -2.0 * insert.shankRefX, 1e-9);
    EXPECT_NEAR(ToolOffsetTable::get(1, TurningColumn::Z), insert.shankRefZ, 1e-9);
}

// A milling tool in an angle head: the head turns the 110 of tool and holder onto +X and
// carries its tool point 100 out and 50 down.
TEST_F(StationToolOffset, AutoPlacesAMillingToolByItsHead)
{
    load("CHANGE_TOOL_OFFSET  T  tthh  AUTO", "T6.2", "CTRL_POINT  MACHINE_ZEROPT\nCHANGE_INDEXHEAD  M60  IDX0\n");
    ASSERT_EQ(guiLoadIdxFile(writeFile("IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n", L"idx-").c_str()), 0);
    ASSERT_EQ(toolLoadTolFile(0, writeFile("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n", L"tol-").c_str(), 0), kToolOk);
    for (const bool head : {false, true}) {
        SCOPED_TRACE(head ? "in the head" : "on its own");
        // a T word that changes the tool takes the head off: the head goes on after the tool
        runLastBlock(head ? "T0100\nM60\nG00X40.Z10.\n" : "T0100\nG00X40.Z10.\n", "T0001");
        EXPECT_NEAR(ToolOffsetTable::get(1, TurningColumn::X), head ? -420.0 : 0.0, 1e-9);
        EXPECT_NEAR(ToolOffsetTable::get(1, TurningColumn::Z), head ? 50.0 : 110.0, 1e-9);
    }
}

// A turning tool that gives its own point turns with the machine's tool-direction
// orientation: a quarter turn about Z carries its tip from -X onto -Y, and back.
TEST_F(StationToolOffset, ATurningToolsOwnPointTurnsWithTheOrientation)
{
    load("CHANGE_TOOL_OFFSET  T  nntthh", "T6.2", "CTRL_POINT  MACHINE_ZEROPT\nTOOL_ORIENTATION  M19  r\n");
    const std::wstring tools = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/lathe_inserts.tol");
    ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), kToolOk);
    runLastBlock("G00X40.Z10.\n", "T050101");
    tagToolList* tool = toolGetCurrentToolList(0);
    ASSERT_NE(tool, nullptr);
    tool->hasCutterXyz = 1;
    tool->cutterXyz[0] = 10.0, tool->cutterXyz[1] = 0.0, tool->cutterXyz[2] = 5.0;
    struct Case {
        const char* block;
        txpos tip;
    };
    const Case cases[] = {{"M19R90.", {0, -10, -5}}, {"M19R0", {-10, 0, -5}}};
    for (const Case& c : cases) {
        runLastBlock("G00X40.Z10.\nT050101\nM19R90.\n", c.block);
        const txpos v = toolPosture().toolTipOffsetMachine;
        EXPECT_NEAR(v.x, c.tip.x, 1e-9) << c.block;
        EXPECT_NEAR(v.y, c.tip.y, 1e-9) << c.block;
        EXPECT_NEAR(v.z, c.tip.z, 1e-9) << c.block;
    }
}

// The channel's control-point difference comes off the point in the head, and the channel's
// tool setting turns it after the head: the entry is the tip the tool posture places.
TEST_F(StationToolOffset, TheHeadsPointTakesTheChannelsSettingAndControlPointDifference)
{
    struct Case {
        const char* lines;
        double x, z; // the entry's X (a diameter) and Z; NAN: only as the posture has it
    };
    const Case cases[] = {
        {"", -420.0, 50.0},
        {"CTRL_POINT_DIFF  5  0  7\n", -410.0, 57.0},
        {"TOOLANGLE  1  -X\n", NAN, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        load("CHANGE_TOOL_OFFSET  T  tthh  AUTO", "T6.2",
             std::string("CTRL_POINT  MACHINE_ZEROPT\nCHANGE_INDEXHEAD  M60  IDX0\n") + c.lines);
        ASSERT_EQ(guiLoadIdxFile(writeFile("IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n", L"idx-").c_str()), 0);
        ASSERT_EQ(toolLoadTolFile(0, writeFile("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n", L"tol-").c_str(), 0),
                  kToolOk);
        runLastBlock("T0100\nM60\nG00X40.Z10.\n", "T0001");
        const txpos placed = toolPosture().toolTipOffsetMachine;
        EXPECT_NEAR(ToolOffsetTable::get(1, TurningColumn::X), -2.0 * placed.x, 1e-9);
        EXPECT_NEAR(ToolOffsetTable::get(1, TurningColumn::Z), -placed.z, 1e-9);
        if (!std::isnan(c.x)) {
            EXPECT_NEAR(ToolOffsetTable::get(1, TurningColumn::X), c.x, 1e-9);
            EXPECT_NEAR(ToolOffsetTable::get(1, TurningColumn::Z), c.z, 1e-9);
        }
    }
}

// Before the change the length offset goes out without a move.
TEST_F(StationToolOffset, TheOldOffsetIsTakenOutFirst)
{
    loadStation("tthh");
    runLastBlock("G00X40.Z10.\nT0101\n", "T0199");
    const txpos v = ncModal().toolLengthOffset;
    EXPECT_NEAR(v.x, 2.0, 1e-12) << "row 99 alone, not added to row 1";
    EXPECT_NEAR(v.z, -2.0, 1e-12);
}

} // namespace
