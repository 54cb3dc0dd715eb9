// Rotation, mirror and scaling of the program coordinates in programs run by the run
// driver: the records the keywords queue, the handlers' state, and where the tool ends.
#include <algorithm>
#include <cmath>

#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/axis_paths.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/handler_support.h"
#include "handlers/radius_comp.h"
#include "kinematics/kin_path_record.h"
#include "kinematics/kin_work_frame.h"
#include "motion/motion_state.h"
#include "tools/offset_memory.h"
#include "support/record_codes.h"
#include "tx_math.h"

namespace {

constexpr const char* kBindings = "ROTATE_ON       G68\n"
                                  "ROTATE_ON       G68.1  spatial\n"
                                  "ROTATE_ON       G68.2  feature\n"
                                  "ROTTOOL_FEATURE G53.1\n"
                                  "ROTATE_CANCEL   G69\n"
                                  "MIRROR_ON       G51.1\n"
                                  "MIRROR_ON       G51.2  X0\n"
                                  "MIRROR_CANCEL   G50.1\n"
                                  "MIRROR_CANCEL   G50.2  XYZCANCEL\n"
                                  "SCALE_ON        G51\n"
                                  "SCALE_CANCEL    G50\n";

constexpr double kTol = 1e-9;

class ProgramTransforms : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine(kBindings, {{"ADDRESS     GM/", "ADDRESS     GM/E5.3A5.3B5.3"}});
    }
    static txpos tool() { return motPathMotion().lastPosition; }
    static void expectAt(const txpos& p, double x, double y, double z, const char* what)
    {
        EXPECT_NEAR(p.x, x, kTol) << what;
        EXPECT_NEAR(p.y, y, kTol) << what;
        EXPECT_NEAR(p.z, z, kTol) << what;
    }
};

TEST_F(ProgramTransforms, PlaneRotationTurnsTheFollowingMovesAboutTheCentre)
{
    open("G90G00X0Y0Z-2.\nG68X10.Y5.R30.\nG01X20.Y5.F100\nG91X0Y10.\nG90G69\nG01X0Y0\nM30\n");
    step();
    mofClearRecordedMotions();
    step(); // G68
    const auto rotation = recordsWithCode(4314);
    ASSERT_EQ(rotation.size(), 1u);
    const std::vector<double>& v = rotation[0].values;
    EXPECT_DOUBLE_EQ(v[0], -30.0);
    EXPECT_DOUBLE_EQ(v[1], 10.0);
    EXPECT_DOUBLE_EQ(v[2], 5.0);
    EXPECT_DOUBLE_EQ(v[3], -2.0) << "the centre keeps the current Z";
    EXPECT_DOUBLE_EQ(v[7], kPlaneXY);
    EXPECT_DOUBLE_EQ(v[8], 1.0);
    EXPECT_DOUBLE_EQ(v[9], 4314.0);
    EXPECT_EQ(ncCoordTransforms().ncTransformFlags, 0xa0);
    expectAt(tool(), 0, 0, -2, "the rotation does not move the tool");
    // (0, 0) seen in the rotated system: the origin turned back by 30 degrees about (10, 5)
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    expectAt(ncModal().programPos, 10 + (-10 * c + -5 * s), 5 + (10 * s - 5 * c), -2, "program position");
    step(); // X20 Y5: (10, 0) from the centre turned by 30 degrees
    expectAt(tool(), 10 + 10 * c, 5 + 10 * s, -2, "rotated line end");
    step(); // incremental Y10 runs along the rotated Y axis
    expectAt(tool(), 10 + 10 * c - 10 * s, 5 + 10 * s + 10 * c, -2, "rotated incremental move");
    step(); // G69
    EXPECT_DOUBLE_EQ(recordsWithCode(4314).back().values[8], 0.0);
    expectAt(ncModal().programPos, 10 + 10 * c - 10 * s, 5 + 10 * s + 10 * c, -2, "back in the base system");
    step();
    expectAt(tool(), 0, 0, -2, "moves are plain again");
}

// A centre written without a decimal point counts in the least input increment, once: the
// axis words already hold millimetres when the rotation reads them.
TEST_F(ProgramTransforms, ACentreWithoutAPointIsScaledOnce)
{
    struct Case {
        const char* binding;
        const char* block;
    };
    for (const Case& c : {Case{"ROTATE_ON G68\n", "G68X10000Y5000R30."}, Case{"ROTATE_ON G68\n", "G68X10.Y5.R30."},
                          Case{"ROTATE_ON G11 osp 1 replace\n", "G11X10000Y5000Z-2000P30."},
                          Case{"ROTATE_ON G11 osp 1 replace\n", "G11X10.Y5.Z-2.P30."}}) {
        SCOPED_TRACE(c.block);
        loadMachine(std::string(c.binding) + "ROTATE_CANCEL G69\n");
        runWhole(std::string("G90G00X0Y0Z-2.\n") + c.block + "\nM30\n");
        const auto rotations = recordsWithCode(4314);
        ASSERT_EQ(rotations.size(), 1u);
        EXPECT_DOUBLE_EQ(rotations[0].values[1], 10.0);
        EXPECT_DOUBLE_EQ(rotations[0].values[2], 5.0);
        EXPECT_DOUBLE_EQ(rotations[0].values[3], -2.0);
    }
}

TEST_F(ProgramTransforms, IncrementalAngleAddsWithRinAndIsReplacedWithRAbs)
{
    struct Case {
        const char* binding;
        double angleAfterSecond;
    };
    for (const Case& c : {Case{"ROTATE_ON       G68\n", -50.0}, Case{"ROTATE_ON       G68  R_ABS\n", -20.0}}) {
        loadMachine(std::string(c.binding) + "ROTATE_CANCEL   G69\n"); // the RIN parameter is on by default
        runWhole("G90G68X0Y0R30.\nG91G68R20.\nM30\n");
        const auto rotations = recordsWithCode(4314);
        ASSERT_EQ(rotations.size(), 2u) << c.binding;
        EXPECT_DOUBLE_EQ(rotations[1].values[0], c.angleAfterSecond) << c.binding;
        EXPECT_DOUBLE_EQ(ncCoordTransforms().planeRotationAngle, c.angleAfterSecond);
    }
}

TEST_F(ProgramTransforms, SecondSpatialRotationIsRefusedAndKeepsTheFirst)
{
    runWhole("G90G00X0Y0Z0\nG68.1A0B0C90.\nG68.1A0B0C45.\nG01X10.F100\nG69\nM30\n");
    EXPECT_EQ(timesReported(kMsgRotationAlreadyActive), 1);
    const auto rotations = recordsWithCode(4314);
    ASSERT_EQ(rotations.size(), 2u) << "the refused block queues nothing";
    EXPECT_DOUBLE_EQ(rotations[0].values[6], -90.0);
    EXPECT_DOUBLE_EQ(rotations[0].values[8], 17.0);
    EXPECT_DOUBLE_EQ(rotations[0].values[0], 112.0);
    EXPECT_DOUBLE_EQ(rotations[1].values[8], 0.0) << "G69 cancels";
    EXPECT_EQ(ncCoordTransforms().spatialRotationActive, 0);
}

TEST_F(ProgramTransforms, RefusedRotationWords)
{
    struct Case {
        const char* block;
        long message;
    };
    const Case cases[] = {
        {"G68.2X0Y0Z0I0J0K0", kMsgFeatureVectorZero},
        {"G68.2X0Y0Z0I0J0K1.P1.Q999.", kMsgEulerOrder},
        {"G53.1", kMsgToolFeatureWithoutRotation},
    };
    for (const Case& c : cases) {
        runLastBlock("G90G00X0Y0Z0\n", c.block);
        EXPECT_EQ(timesReported(c.message), 1) << c.block;
    }
}

TEST_F(ProgramTransforms, MirrorToggleAndWordCentres)
{
    open("G90G00X5.Y0Z0\nG51.2\nG51.2\nG91G51.1X10.\nG90G01X20.F100\nG50.1X0\nG01X0\nM30\n");
    step();
    mofClearRecordedMotions();
    step(2);
    const auto toggles = recordsWithCode(4503);
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0].values, (std::vector<double>{56, 0, 10}));
    EXPECT_EQ(toggles[1].values, (std::vector<double>{-56, 0, 10}));
    EXPECT_EQ(ncCoordTransforms().ncTransformFlags, 0);
    step(); // G91 G51.1 X10. at X5: the mirror line is X15
    EXPECT_DOUBLE_EQ(recordsWithCode(4503).back().values[1], 15.0);
    EXPECT_EQ(ncCoordTransforms().ncTransformFlags, kTransformMirrorX);
    expectAt(tool(), 5, 0, 0, "switching the mirror on does not move the tool");
    EXPECT_NEAR(ncModal().programPos.x, 25.0, kTol) << "X5 seen in the mirrored system";
    step();
    expectAt(tool(), 10, 0, 0, "X20 mirrored about 15");
    step(); // G50.1 X0
    EXPECT_DOUBLE_EQ(recordsWithCode(4503).back().values[0], -56.0);
    EXPECT_NEAR(ncModal().programPos.x, 10.0, kTol);
    step();
    expectAt(tool(), 0, 0, 0, "plain again");
}

TEST_F(ProgramTransforms, ScalingDoublesAboutTheCentreAndHalvesTheCompRadius)
{
    toolOffsetMemory() = OffsetMemory{};
    ASSERT_TRUE(toolSetOffset(OffsetTable::Radius, 1, false, 4.0));
    open("G90G00X0Y0Z0D1\nG51X10.Y0P2000\nG01X15.Y5.F100\nG50\nG01X0Y0\nM30\n");
    step();
    EXPECT_DOUBLE_EQ(ncModal().radiusCompRadius, 4.0);
    mofClearRecordedMotions();
    step();
    const auto scaling = recordsWithCode(4206);
    ASSERT_EQ(scaling.size(), 1u);
    EXPECT_EQ(scaling[0].values, (std::vector<double>{2, 2, 2, 10, 0, 0}));
    EXPECT_DOUBLE_EQ(ncModal().radiusCompRadius, 2.0);
    EXPECT_EQ(ncCoordTransforms().ncTransformFlags, kTransformScaling);
    step();
    expectAt(tool(), 20, 10, 0, "(15, 5) twice as far from (10, 0)");
    step();
    EXPECT_EQ(recordsWithCode(4206).back().values, (std::vector<double>{-1, 0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(ncModal().radiusCompRadius, 4.0);
    step();
    expectAt(tool(), 0, 0, 0, "unscaled again");
    toolOffsetMemory() = OffsetMemory{};
}

// The arcs' steps through the program transforms: a mirrored arc turns the other way round,
// a scaled one keeps the height it is cut at.
TEST_F(ProgramTransforms, ArcsThroughMirrorAndScaling)
{
    struct Case {
        const char* name;
        const char* before;
        double endX, lowestY, highestY, z;
    };
    const Case cases[] = {
        {"plain", "", 10, 0, 5, -3},                             // clockwise over (5, 5)
        {"mirrored X", "G51.1X0\n", -10, 0, 5, -3},               // over (-5, 5): counter-clockwise
        {"scaled about Z0", "G51X0Y0Z0P2000\n", 20, 0, 10, -6}, // the arc's height scales once
    };
    for (const Case& c : cases) {
        open(std::string("G90G00X0Y0Z0\n") + c.before + "G01Z-3.F100\nG02X10.Y0I5.J0\nM30\n");
        step(c.before[0] ? 3 : 2);
        step();
        const std::vector<StepEntry>& steps = motStepState().steps;
        ASSERT_FALSE(steps.empty()) << c.name;
        double low = 1e9, high = -1e9;
        for (const StepEntry& e : steps) {
            low = std::min(low, e.point.y);
            high = std::max(high, e.point.y);
            EXPECT_NEAR(e.point.z, c.z, 1e-9) << c.name;
        }
        EXPECT_NEAR(low, c.lowestY, 1e-6) << c.name;
        EXPECT_NEAR(high, c.highestY, 1e-6) << c.name;
        EXPECT_NEAR(tool().x, c.endX, 1e-9) << c.name;
    }
}

// A zero factor would put every point on the centre and divide the compensation radius by
// zero: the block is refused and scaling stays as it was.
TEST_F(ProgramTransforms, ZeroScaleFactorIsRefused)
{
    runWhole("G90G00X0Y0Z0\nG51X0Y0P0\nG01X10.F100\nM30\n");
    EXPECT_EQ(timesReported(kMsgBadWordValue), 1);
    EXPECT_TRUE(recordsWithCode(4206).empty());
    EXPECT_EQ(ncCoordTransforms().ncTransformFlags, 0);
    expectAt(tool(), 10, 0, 0, "unscaled");
}

} // namespace

namespace {

constexpr const char* kSlantBindings = "B_AXIS  B  5  +GB\n"
                                       "MULTIAXIS  TABLE_ConB  0 0 0 1 -1 1 0\n"
                                       "L_SLANT_MODE_ON_OSP       G126\n"
                                       "L_SLANT_MODE_OFF_OSP      G127\n"
                                       "L_SLANT_MODE_ON_OSP       G126.1  multus\n"
                                       "L_SLANT_MODE_OFF_OSP      G127.1  multus\n"
                                       "L_SLANT_SHIFT_OSP         G128\n"
                                       "L_SLANT_SHIFT_CANCEL_OSP  G129\n"
                                       "ROTATE_CANCEL             G69\n";

class SlantMode : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine(kSlantBindings, {{"ADDRESS     GM/", "ADDRESS     GM/B5.3"}});
    }
    static txpos turned(const tagSLm4x4s& m, const txpos& p) { return slMultiM4x4(p, &m); }
};

TEST_F(SlantMode, PlainModeTurnsAndShiftsTheProgrammedPoints)
{
    open("G90G00X0Y0Z0\nG128X10.\nG126B30.\nG01X10.F100\nG127\nG01X0Z0\nM30\n");
    step(2);
    const CoordTransformState& s = ncCoordTransforms();
    const txpos shifted = turned(s.slantShift, {0, 0, 0});
    EXPECT_DOUBLE_EQ(shifted.x, 10.0) << "the shift alone";
    EXPECT_DOUBLE_EQ(motPathMotion().lastPosition.x, 0.0) << "X is the shift's, no move";
    step();
    EXPECT_EQ(s.slantTransformOn, 1);
    const double c = std::cos(kPi / 6), sn = std::sin(kPi / 6);
    const txpos unitX = turned(s.slantRotation, {1, 0, 0});
    EXPECT_NEAR(unitX.x, c, 1e-12) << "parameter 5 of -1 makes B30 a turn by +30 degrees about Y";
    EXPECT_NEAR(unitX.z, sn, 1e-12);
    step();
    const txpos tool = motPathMotion().lastPosition;
    EXPECT_NEAR(tool.x, 10 * c + 10, 1e-9) << "turned, then shifted";
    EXPECT_NEAR(tool.z, 10 * sn, 1e-9);
    step();
    EXPECT_EQ(s.slantTransformOn, 0);
    const txpos same = turned(s.slantRotation, {1, 2, 3});
    EXPECT_EQ(same.x + same.y + same.z, 6.0) << "off leaves the identity";
    step();
    EXPECT_NEAR(motPathMotion().lastPosition.x, 0.0, 1e-9) << "plain moves again";
    EXPECT_NEAR(motPathMotion().lastPosition.z, 0.0, 1e-9);
}

// The shift form sets the program coordinates instead of shifting the points: the tool
// stays, its program X moves by the shift, and the cancel sets it back.
TEST_F(SlantMode, ShiftFormSetsTheCoordinatesAndItsCancelSetsThemBack)
{
    loadMachine(std::string(kSlantBindings) + "L_SLANT_SHIFT_OSP         G128.1  shift\n"
                                              "L_SLANT_SHIFT_CANCEL_OSP  G129.1  shift\n",
                {{"ADDRESS     GM/", "ADDRESS     GM/B5.3"}});
    open("G90G00X5.Y0Z0\nG128.1X10.\nG129.1\nM30\n");
    step(2);
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, -5.0);
    EXPECT_DOUBLE_EQ(motPathMotion().lastPosition.x, 5.0) << "the tool stays";
    step();
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, 5.0);
    EXPECT_DOUBLE_EQ(motPathMotion().lastPosition.x, 5.0);
}

TEST_F(SlantMode, MultusFormIsASpatialRotation)
{
    open("G90G00X0Y0Z0\nG127.1\nG126.1B30.\nG126.1B45.\nG127.1\nM30\n");
    step();
    mofClearRecordedMotions();
    step();
    EXPECT_TRUE(recordsWithCode(4314).empty()) << "off without an active slant does nothing";
    step();
    const auto rotation = recordsWithCode(4314);
    ASSERT_EQ(rotation.size(), 1u);
    EXPECT_EQ(rotation[0].values, (std::vector<double>{112, 0, 0, 0, 0, -30, 0, 15, 15, 4314, 0, 0, 0, 0}));
    EXPECT_EQ(ncCoordTransforms().ncTransformFlags, 0xa0);
    msgRebuildFilteredList(0);
    step();
    EXPECT_EQ(timesReported(kMsgRotationAlreadyActive), 1);
    EXPECT_EQ(recordsWithCode(4314).size(), 1u);
    step();
    EXPECT_EQ(recordsWithCode(4314).back().values[8], 0.0);
    EXPECT_EQ(ncCoordTransforms().spatialRotationActive, 0);
}

// An additional axis named in the mirror block mirrors its later words about the block's
// value; the cancel block with the axis word ends it. X keeps its own mirror.
TEST_F(ProgramTransforms, AdditionalAxisMirrorsAboutTheProgrammedValue)
{
    struct Case {
        const char* program;
        double w;
    } cases[] = {
        {"G51.1 W0\nG01 W5. F100.\nM30\n", -5.0},
        {"G51.1 W10.\nG01 W30. F100.\nM30\n", -10.0},
        {"G51.1 W10.\nG50.1 W0\nG01 W30. F100.\nM30\n", 30.0},
        {"G51.1 X0\nG01 W5. F100.\nM30\n", 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        loadMachine(std::string(kBindings) + "ADD_AXIS_1 W 5 Z_AXIS\n",
                    {{"ADDRESS     GM/", "ADDRESS     GM/E5.3A5.3B5.3"}, {"K5.3", "K5.3W5.3"}});
        runWhole(c.program);
        EXPECT_DOUBLE_EQ(ncAxisValues().program[4], c.w);
    }
}

// A vector rotation bound with "radius_x" reads X and U as radius values until a cancel
// bound with the same option gives the X address its mode back; a plain cancel keeps them.
TEST_F(ProgramTransforms, RadiusXRotationSwitchesXAndUToRadiusUntilItsCancel)
{
    constexpr uint8_t kDiameter = 1, kRadius = 2;
    struct Case {
        const char* program;
        uint8_t x, u;
    } cases[] = {
        {"G07.1\nG68.3 X0 Y0 Z0 I0 J0 K1 R30.\nM30\n", kRadius, kRadius},
        {"G07.1\nG68.3 X0 Y0 Z0 I0 J0 K1 R30.\nG69.3\nM30\n", kDiameter, kDiameter},
        {"G07.1\nG68.3 X0 Y0 Z0 I0 J0 K1 R30.\nG69\nM30\n", kRadius, kRadius},
        {"G07.1\nG68 X0 Y0 Z0 I0 J0 K1 R30.\nM30\n", kDiameter, kDiameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        loadMachine(std::string(kBindings) + "ROTATE_ON G68.3 vector radius_x\nROTATE_CANCEL G69.3 radius_x\nSET_X_AXIS_DIA G07.1\n",
                    {{"ADDRESS     GM/", "ADDRESS     GM/E5.3A5.3B5.3"}});
        runWhole(c.program);
        EXPECT_EQ(ncWord(L'X')->diameterMode, c.x);
        EXPECT_EQ(ncWord(L'U')->diameterMode, c.u);
    }
}

// A spatial rotation bound with "plane_table" and a C word centres on the C table's centre
// turned by C and keeps no turn about Z; without the option the centre stays at zero.
TEST_F(ProgramTransforms, PlaneTableRotationCentresOnTheTurnedTable)
{
    // a path whose C turns negatively (its sixth multi-axis value) turns the centre the other way
    const char* const negativeC = "MULTIAXIS  IGNORE_ABC  0 0 0 0 0 -1 0\n";
    struct Case {
        const char* block;
        const char* structure;
        double cx, cy, k;
    } cases[] = {
        {"G68.5 A0 B0 C90.", "", 0.0, 10.0, 0.0},
        {"G68.5 A0 B0 C180.", "", -10.0, 0.0, 0.0},
        {"G68.1 A0 B0 C90.", "", 0.0, 0.0, -90.0},
        {"G68.5 A0 B0 C90.", negativeC, 0.0, -10.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " " + c.structure);
        loadMachine(std::string(kBindings) + "ROTATE_ON G68.5 spatial plane_table\nC_AXIS_ORIGIN 10. 0.\n" + c.structure,
                    {{"ADDRESS     GM/", "ADDRESS     GM/E5.3A5.3B5.3"}});
        runWhole(std::string(c.block) + "\nM30\n");
        const auto rotation = recordsWithCode(4314);
        ASSERT_EQ(rotation.size(), 1u);
        const std::vector<double>& v = rotation[0].values;
        EXPECT_NEAR(v[1], c.cx, kTol);
        EXPECT_NEAR(v[2], c.cy, kTol);
        EXPECT_NEAR(v[3], 0.0, kTol);
        EXPECT_NEAR(v[6], c.k, kTol);
    }
}

} // namespace

namespace {

// The tool tilted onto the plane of a spatial rotation on a B-on-C spindle head.
class ToolFeatureTilt : public ProgramRun {
protected:
    void loadHead(const std::string& extra)
    {
        loadMachine(std::string(kBindings) + "B_AXIS  B  5  +GB\nMULTIAXIS  SPN_BonC  0 0 0 1 1 1 0\n" + extra,
                    {{"ADDRESS     GM/", "ADDRESS     GM/A5.3B5.3"}});
    }
};

// The head turns by the solved change at the point the tool keeps; a plane that is not
// tilted needs no turn and gets only the tool-feature frame. The definition's refinement
// keeps a change that tilts the head.
TEST_F(ToolFeatureTilt, TheHeadTurnsOntoTheRotatedPlane)
{
    struct Case {
        const char* extra;
        const char* rotation;
        double b;
    };
    const Case cases[] = {{"", "G68.1X0Y0Z0A0B30.C0", 30.0},
                          {"NC_PARAM  TOOLROT_FEATURE_INIT  1\n", "G68.1X0Y0Z0A0B30.C0", 30.0},
                          {"", "G68.1X0Y0Z0A0B0C30.", 0.0}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.extra) + c.rotation;
        loadHead(c.extra);
        runLastBlock(std::string("G90G00X10.Y0Z0\n") + c.rotation + "\n", "G53.1");
        const auto frame = recordsWithCode(4314);
        ASSERT_EQ(frame.size(), 1u) << what;
        EXPECT_EQ(frame[0].values[8], kRotationToolFeature) << what;
        EXPECT_DOUBLE_EQ(frame[0].values[5], c.b) << what;
        EXPECT_DOUBLE_EQ(ncModal().programRotary.y, c.b) << what;
        EXPECT_EQ(ncCoordTransforms().toolFeatureRotationActive, 1) << what;
        const auto turn = recordsWithCode(kMultiAxisRecord);
        if (c.b == 0.0) {
            EXPECT_TRUE(turn.empty()) << what;
            continue;
        }
        ASSERT_EQ(turn.size(), 1u) << what;
        const std::vector<double>& v = turn[0].values;
        EXPECT_NEAR(v[0], 10 * std::cos(kPi / 6), kTol) << what << ": X10 of the rotated frame";
        EXPECT_NEAR(v[2], 10 * std::sin(kPi / 6), kTol) << what;
        EXPECT_DOUBLE_EQ(v[4], c.b) << what;
    }
}

// With "plane_table" the block's C turns the table on top of the solved change.
TEST_F(ToolFeatureTilt, PlaneTableTurnsTheTableByC)
{
    loadHead("ROTTOOL_FEATURE G53.2  plane_table\n");
    runLastBlock("G90G00X10.Y0Z0\nG68.1X0Y0Z0A0B30.C0\n", "G53.2C30.");
    EXPECT_DOUBLE_EQ(ncModal().programRotary.y, 30.0);
    EXPECT_DOUBLE_EQ(ncModal().programRotary.z, 30.0);
    const auto turn = recordsWithCode(kMultiAxisRecord);
    ASSERT_FALSE(turn.empty());
    EXPECT_DOUBLE_EQ(turn.front().values[19], -30.0) << "the table angle, by the C direction parameter";
    EXPECT_DOUBLE_EQ(turn.front().values[5], 30.0) << "C turns with the change";
}

// A tilted feature plane through the run: the tool turned by ROTTOOL_FEATURE stands along the
// plane's normal on the work, whatever carries the turn (a head, tables, or a head a quarter
// turn on its mount over a table).
TEST_F(ProgramTransforms, TheToolTurnedToAFeaturePlaneStandsAlongItsNormalOnTheWork)
{
    for (const char* type : {"SPN_BonC", "TABLE_ConB", "SPN_B90_TBL_C"}) {
        SCOPED_TRACE(type);
        loadMachine(std::string(kBindings) + "B_AXIS  B  5  +GB\nC_AXIS  C  6  +GC\nMULTIAXIS  " + type +
                        "  0 0 0 1 1 1 0\n",
                    {{"ADDRESS     GM/", "ADDRESS     GM/E5.3B5.3C5.3"}});
        runWhole("G90G00X0Y0Z100.B0C0\nG68.2X0Y0Z0I30.J45.K0\nG53.1\nM30\n");
        const auto& v = kinCurrentRecord().toolVector;
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        ASSERT_GT(length, 0.5);
        EXPECT_LT(v[2] / length, 0.8) << "the plane is tilted";
        const txpos onWork = posMultiM4x4({0, 0, 1}, kinToolToWork());
        expectAt(onWork, v[0] / length, v[1] / length, v[2] / length, "tool on the work");
        // the normal of the plane turned by 30 degrees about Z after 45 about X, by hand
        const double s45 = std::sin(kPi / 4);
        expectAt(onWork, s45 * 0.5, -s45 * std::cos(kPi / 6), s45, "the plane's normal");
        // the machine's composite tilts the tool from the upright as far (a table's turn about
        // Z leaves that alone; a mounted head's quarter turn is part of it)
        const KinM4& forward = kinCurrentRecord().forwardMatrix;
        const double tilt = posMultiM4x4({0, 0, 1}, forward).z - posMultiM4x4({0, 0, 0}, forward).z;
        EXPECT_NEAR(tilt, v[2] / length, kTol);
    }
}

} // namespace
