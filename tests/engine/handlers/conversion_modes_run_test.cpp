// Polar coordinates, the OSP X-Y to X-C conversion and the SEICOS compensation modes in
// programs run by the run driver.
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "core/modal_state.h"
#include "core/nc_keyword_table.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "handlers/polar_coordinates.h"
#include "handlers/seicos_compensation_modes.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"
#include "tx_math.h"

namespace {

constexpr const char* kBindings = "POLARCOORD_ON     G12.1  XC  F9000  AUTOFEED\n"
                                  "POLARCOORD_ON     G12.2\n"
                                  "POLARCOORD_ON     G12.3  XC\n"
                                  "POLARCOORD_CANCEL G13.1\n"
                                  "CONV_COODINATE_ON_OSP   G137\n"
                                  "CONV_COODINATE_OFF_OSP  G136\n"
                                  "AUTO_RCOMP_MODE   G146\n"
                                  "DIA_COMP_MODE     G147\n"
                                  "COMP_MODE_CANCEL_SEICOS  G148\n"
                                  "NOSE_R_COMP_LEFT_SEICOS  G141\n"
                                  "NOSE_R_COMP_RIGHT_SEICOS G142\n";

class ConversionModes : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine(kBindings);
    }
    // The radius-and-C records of one block run under polar coordinates from (40, 0).
    std::vector<MofRecord> polarRecordsOf(const char* block)
    {
        runLastBlock("G90G00X40.Y0.Z5.C0.\nG12.1\n", block);
        return recordsWithCode(motRecordCode(MotionRecordKind::MultiAxisMove));
    }
};

TEST_F(ConversionModes, PolarCoordinatesSwitchOnAndBack)
{
    open("G90G00X40.Y3.Z5.C30.\nG18\nG12.1\nG01X20.C10.F100\nG13.1\nM30\n");
    step(3);
    const ModalState& m = ncModal();
    const PolarState& p = ncPolarState();
    EXPECT_EQ(m.axisConvMode, kAxisConvPolar);
    EXPECT_EQ(m.planeCode, kPlaneXY);
    EXPECT_EQ(p.savedPlane, kPlaneZX);
    EXPECT_DOUBLE_EQ(p.angleOffset, 30.0);
    EXPECT_DOUBLE_EQ(p.fixedY, 3.0);
    EXPECT_DOUBLE_EQ(m.programRotary.z, 0.0) << "C counts from the switch-on angle";
    EXPECT_DOUBLE_EQ(p.speedLimit, 9000.0);
    EXPECT_EQ(p.autoFeed, 1);
    mofClearRecordedMotions();
    step(); // X20. C10.: C is the second coordinate of the face
    EXPECT_DOUBLE_EQ(ncBlockWords().at(kPolarSpareC).value, 10.0);
    EXPECT_DOUBLE_EQ(m.programPos.y, 10.0);
    // from (40, 0) to (20, 10), 22.36 long at F100: 13.4 s, one frame a second, so 13 equal
    // pieces of the line on the face, each end as radius, the fixed Y, Z and the turn of C,
    // which reaches the polar angle counted from the switch-on angle
    const auto points = recordsWithCode(motRecordCode(MotionRecordKind::MultiAxisMove));
    ASSERT_EQ(points.size(), 13u);
    double c = 30.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double f = static_cast<double>(i + 1) / 13.0;
        const double x = 40.0 - 20.0 * f, y = 10.0 * f;
        EXPECT_NEAR(points[i].values[0], std::hypot(x, y), 1e-9) << i;
        EXPECT_DOUBLE_EQ(points[i].values[1], 3.0) << i;
        EXPECT_DOUBLE_EQ(points[i].values[2], 5.0) << i;
        c += points[i].values[5];
        EXPECT_NEAR(c, 30.0 + std::atan2(y, x) * 180.0 / kPi, 1e-9) << i;
    }
    EXPECT_TRUE(recordsWithCode(motRecordCode(MotionRecordKind::Line)).empty()) << "no Cartesian line besides";
    EXPECT_NEAR(p.lastRadius, std::hypot(20.0, 10.0), 1e-12);
    EXPECT_EQ(timesReported(kEngOperationFailed), 0);
    step(); // cancel
    EXPECT_EQ(m.axisConvMode, kAxisConvNone);
    EXPECT_EQ(m.planeCode, kPlaneZX);
    EXPECT_DOUBLE_EQ(m.programPos.y, 3.0);
    EXPECT_DOUBLE_EQ(m.machineRotary.z, p.lastAngle);
    EXPECT_EQ(timesReported(kMsgPolarBadAxes), 0);
}

// A polar move without a C word keeps the angle reached, or turns by nothing when its words
// are increments: the mode its words are read in decides, so that a cycle's absolute move
// in a G91 program keeps the angle.
TEST_F(ConversionModes, PolarMoveWithoutCReadsTheModeOfItsWords)
{
    struct Case {
        std::optional<bool> wordsIncremental;
        int modeInForce;
        double y;
    };
    const Case cases[] = {
        {std::nullopt, 1, 0.0}, {std::nullopt, 0, 30.0}, {false, 1, 30.0}, {true, 0, 0.0},
    };
    for (const Case& c : cases) {
        ncClearBlockWords();
        ncModal().incrementalMode = c.modeInForce;
        ncModal().programRotary.z = 30.0;
        BlockWord* x = ncRewriteWord(L'X');
        x->present = 1;
        x->value = 20.0;
        WordOverlay mode;
        mode.incremental = c.wordsIncremental;
        ncPolarConvertWords(BlockWords(ncBlockWords(), &mode));
        EXPECT_TRUE(ncBlockWords().at(L'Y').present) << c.modeInForce;
        EXPECT_DOUBLE_EQ(ncBlockWords().at(L'Y').value, c.y) << c.modeInForce;
    }
}

// A polar line goes out at the ends of its frames, one a second, whichever way it turns about
// the pole, and in one record where the machine's even radius-and-C motion is the line
// itself (a radial line): each record's end on the line as radius and the turn of C.
TEST_F(ConversionModes, PolarLineGoesOutAtItsFramesWhereTheMachineWouldLeaveIt)
{
    const struct {
        const char* name;
        const char* block;
        double endX, endY;
        size_t records;
    } cases[] = {
        // 22.36 long at F100: 13.4 s, 13 frames
        {"clockwise about the pole", "G01X20.C-10.F100", 20.0, -10.0, 13},
        {"counter-clockwise", "G01X20.C10.F100", 20.0, 10.0, 13},
        {"radial", "G01X10.C0.F100", 10.0, 0.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = polarRecordsOf(c.block);
        ASSERT_EQ(points.size(), c.records);
        double turned = 0.0;
        for (size_t i = 0; i < points.size(); ++i) {
            const double f = static_cast<double>(i + 1) / static_cast<double>(c.records);
            const double x = 40.0 + (c.endX - 40.0) * f, y = c.endY * f;
            EXPECT_NEAR(points[i].values[0], std::hypot(x, y), 1e-9) << i;
            turned += points[i].values[5];
            EXPECT_NEAR(turned, std::atan2(y, x) * 180.0 / kPi, 1e-9) << i;
        }
    }
}

// A polar arc about the pole goes out on its circle, none of its records turning C more than
// 15 degrees, the last at its end: at F100 in records of whole frames (75 of 2.4 degrees in
// its 75 s, six to a record); with no feed, which would give it one frame (its chord), in
// thirteen equal steps.
TEST_F(ConversionModes, PolarArcGoesOutInPiecesOnItsCircle)
{
    const struct {
        const char* block;
        double firstTurn;
    } cases[] = {{"G03X-40.C0.I-40.J0.", 180.0 / 13}, {"G03X-40.C0.I-40.J0.F100", 14.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        const auto points = polarRecordsOf(c.block);
        ASSERT_EQ(points.size(), 13u);
        EXPECT_NEAR(points[0].values[5], c.firstTurn, 1e-9);
        double turned = 0.0;
        for (const MofRecord& r : points) {
            EXPECT_NEAR(r.values[0], 40.0, 1e-9);
            EXPECT_GT(r.values[5], 0.0);
            EXPECT_LE(r.values[5], 15.0 + 1e-9);
            turned += r.values[5];
        }
        EXPECT_NEAR(turned, 180.0, 1e-9);
        EXPECT_NEAR(ncPolarState().lastPoint.x, -40.0, 1e-9);
    }
}

// A move near the pole that turns C faster than the speed limit allows is reported once,
// unless the binding lets the feed follow (AUTOFEED).
TEST_F(ConversionModes, PolarMovePastThePoleWarnsOncePerMove)
{
    const struct {
        const char* binding;
        long warnings;
    } cases[] = {{"G12.3", 1}, {"G12.1", 0}};
    for (const auto& c : cases) {
        runLastBlock(std::string("G90G00X40.Y0.Z0.C0.\n") + c.binding + "\n", "G01X-40.C1.F1000");
        EXPECT_EQ(timesReported(kMsgPolarFeedNearPole), c.warnings) << c.binding;
        EXPECT_GT(recordsWithCode(motRecordCode(MotionRecordKind::MultiAxisMove)).size(), 10u) << c.binding;
    }
}

TEST_F(ConversionModes, PolarBindingWithoutAxisPairIsRefused)
{
    open("G90G00X40.Z5.\nG12.2\nG01X20.F100\nM30\n");
    step(2);
    EXPECT_EQ(ncModal().axisConvMode, kAxisConvNone);
    EXPECT_EQ(timesReported(kMsgPolarBadAxes), 1);
    step();
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, 20.0) << "moves stay Cartesian";
}

TEST_F(ConversionModes, OspConversionTurnsXYRapidsIntoXC)
{
    open("G90G00X0Y0Z5.C0\nG137C10.\nG00X30.Y40.\nG00X-30.Y0\nG136\nG00X5.\nM30\n");
    step(2);
    EXPECT_EQ(ncOspConvState().active, 1);
    EXPECT_DOUBLE_EQ(ncOspConvState().angleBase, 10.0);
    step();
    const ModalState& m = ncModal();
    EXPECT_NEAR(m.programPos.x, 50.0, 1e-9);
    EXPECT_NEAR(m.programRotary.z, std::atan2(40.0, 30.0) * 180.0 / kPi + 10.0, 1e-9);
    EXPECT_EQ(m.axisConvMode, kAxisConvNone) << "each rapid leaves the polar mode behind it";
    EXPECT_EQ(m.incrementalMode, 0);
    step();
    EXPECT_NEAR(m.programPos.x, 30.0, 1e-9);
    EXPECT_NEAR(m.programRotary.z, 190.0, 1e-9);
    step(); // off: the rapid handler is the normal one again
    EXPECT_EQ(ncOspConvState().active, 0);
    EXPECT_EQ(ncOspConvState().savedRapidHandler, nullptr);
    EXPECT_EQ(ncParserDefinitions().rapidMove->handler, &kwRapidMove);
    step();
    EXPECT_NEAR(m.programPos.x, 5.0, 1e-9);
    EXPECT_EQ(timesReported(kMsgOspConvIncremental) + timesReported(kMsgOspConvNeedsXY), 0);
}

TEST_F(ConversionModes, OspConversionRefusesIncrementalAndAHalfFirstMove)
{
    open("G91\nG137C0\nG90\nG137C0\nG00X30.\nG00X30.Y40.\nM30\n");
    step(2);
    EXPECT_EQ(timesReported(kMsgOspConvIncremental), 1);
    EXPECT_EQ(ncOspConvState().active, 0);
    step(3);
    EXPECT_EQ(timesReported(kMsgOspConvNeedsXY), 1);
    EXPECT_NEAR(ncModal().programPos.x, 30.0, 1e-9) << "the refused move runs unconverted";
    step();
    EXPECT_NEAR(ncModal().programPos.x, 50.0, 1e-9) << "the check runs once";
}

TEST_F(ConversionModes, ARunStartPutsTheRapidHandlerBack)
{
    open("G137C0\nM30\n");
    step(2);
    ASSERT_NE(ncParserDefinitions().rapidMove->handler, &kwRapidMove);
    treset_sw(0);
    EXPECT_EQ(ncParserDefinitions().rapidMove->handler, &kwRapidMove);
    EXPECT_EQ(ncOspConvState().active, 0);
}

TEST_F(ConversionModes, SeicosModesAndSides)
{
    open("G146\nG141\nG147\nG148\nG142\nM30\n");
    const SeicosCompState& s = ncSeicosComp();
    step();
    EXPECT_EQ(s.seicosCompMode, kSeicosCompAuto);
    EXPECT_EQ(s.seicosCompSide, kSeicosAutoFirstMovePending);
    EXPECT_EQ(s.seicosAutoFlag, 1);
    step();
    EXPECT_EQ(s.seicosCompSide, kSeicosSideLeftRequested);
    step();
    EXPECT_EQ(s.seicosCompMode, kSeicosCompDiameter);
    EXPECT_EQ(s.seicosCompSide, 0);
    EXPECT_EQ(s.seicosAutoFlag, 0);
    step();
    EXPECT_EQ(s.seicosCompMode, kRadiusCompCancelled);
    EXPECT_EQ(s.seicosCompSide, kRadiusCompCancelled);
    EXPECT_EQ(ncModal().radiusCompMode, kRadiusCompCancelled) << "nothing was compensating";
    step();
    EXPECT_EQ(s.seicosCompSide, kSeicosSideRightRequested);
    EXPECT_EQ(timesReported(kMsgSeicosAutoComp), 1);
    EXPECT_EQ(timesReported(kMsgSeicosDiameterComp), 1);
    EXPECT_EQ(timesReported(kMsgSeicosCompCancelled), 1);
    treset_sw(0);
    EXPECT_EQ(s.seicosCompSide, 0);
    EXPECT_EQ(s.seicosCompMode, kRadiusCompCancelled) << "the mode lasts until the next definition load";
}

TEST_F(ConversionModes, SeicosModesNeedTheCompensationOption)
{
    ncLengthComp().simOptToolComp = 0;
    open("G146\nG141\nM30\n");
    step(2);
    ncLengthComp().simOptToolComp = 1;
    EXPECT_EQ(ncSeicosComp().seicosCompMode, kSeicosCompNone);
    EXPECT_EQ(ncSeicosComp().seicosCompSide, kSeicosCompNone);
    EXPECT_EQ(timesReported(kMsgSeicosAutoComp), 0);
}

} // namespace
