// Rules of the handlers that the fixture definition does not bind: position compensation,
// program/machine transforms, feed per revolution, dwell, plane mappings, 45-degree rapids,
// axis-word conversions and the collision region. Words are put into the block directly.
#include <cmath>
#include <numbers>

#include "core/axis_table.h"
#include "engine/handlers/handler_fixture.h"
#include "handlers/feed_dwell.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/planes.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/work_offsets.h"
#include "support/record_codes.h"

namespace {

// Handlers and position functions are called directly, and their effect is read from the modal
// state, the block words, the message list and the motion records. words() builds the block and
// address() the binding that a handler would get from the parser and the definition; a test sets
// the modes first, then calls the handler. The state behind the nc...() accessors is shared, so
// tests start a new run between cases where old messages or records would count, and put changed
// values back at their end. TearDown resets the path's tool state and the collision region.
class HandlerRules : public HandlerBlocks {
protected:
    void TearDown() override
    {
        ncPathToolState() = PathToolState{};
        ncCollisionRegion() = CollisionRegion{};
        HandlerBlocks::TearDown();
    }

    // A block of words as the parser would leave them.
    static void words(std::initializer_list<std::pair<wchar_t, double>> list, bool withPoint = true)
    {
        // The old words go first, so a letter missing from the list is absent from the block and
        // not left over from the case before.
        ncClearBlockWords();
        for (const auto& [letter, value] : list) {
            BlockWord& w = ncBlockWords().at(letter);
            w.present = 1;
            w.value = w.written = value;
            w.hasPoint = withPoint;
            w.negative = value < 0;
        }
        // Cleared so that a test can tell whether the handler itself consumed the block.
        ncBlockConsumed() = 0;
    }

    static AddressDefinition address(wchar_t letter)
    {
        AddressDefinition a;
        a.letter = letter;
        return a;
    }
};

TEST_F(HandlerRules, PositionCompensationStretchesOrShortensTheTravel)
{
    // With a value of 2 and a target of 10 + 5 = 15, the modes give 15 + 2, 15 - 2, 15 + 4 and 15
    // - 1. The amount follows the direction of travel: a move of -5 stretches to 10 - 5 - 2 = 3. A
    // zero move has no direction; it stays put as an absolute move and goes +2 as an incremental
    // one.
    struct Case {
        int32_t mode;
        int incremental;
        double base, move, expected;
    } cases[] = {
        {kPosCompNone, 0, 10, 5, 15},       {kPosCompStretch, 0, 10, 5, 17},
        {kPosCompStretch, 0, 10, -5, 3},    {kPosCompShorten, 0, 10, 5, 13},
        {kPosCompStretch2, 0, 10, 5, 19},   {kPosCompShortenHalf, 0, 10, 5, 14},
        {kPosCompStretch, 0, 10, 0, 10},    {kPosCompStretch, 1, 10, 0, 12},
    };
    ModalState& m = ncModal();
    m.posCompOffsetNo = 1;
    m.posCompValue = 2.0;
    for (const Case& c : cases) {
        m.posCompMode = c.mode;
        // The modal mode is set to the opposite of the argument, so a function that read the modal
        // one would fail the zero-move cases.
        m.incrementalMode = 1 - c.incremental; // the move's own mode rules, not the modal one
        EXPECT_DOUBLE_EQ(motPositionCompAxis(0, c.base, c.move, c.incremental == 1), c.expected) << c.mode << " " << c.move;
    }
    m.posCompMode = kPosCompNone;
    m.incrementalMode = 0;
}

// A path without a frame skips the frame and kinematic products only where both are the
// identity: there the point must come out with the products' very bits (a zero of either sign
// as +0), and a turn in either of them, or one taken off again, must still be applied.
TEST_F(HandlerRules, AnIdentityFrameGivesWhatItsProductsGive)
{
    const Affine4 turn = {0, -1, 0, 3, 1, 0, 0, 4, 0, 0, 1, 5, 0, 0, 0, 1};
    // The signs are compared apart because -0.0 == 0.0 holds, so an equality check alone cannot
    // tell the two zeros from each other.
    const auto bits = [](double v) { return std::signbit(v) ? -1 : 1; };
    struct Case {
        const char* name;
        const Affine4& frame;
        const Affine4& kinematic;
    } cases[] = {{"identity", kAffineIdentity, kAffineIdentity},
                 {"turned frame", turn, kAffineIdentity},
                 {"turned kinematics", kAffineIdentity, turn},
                 {"turn taken off", kAffineIdentity, kAffineIdentity}};
    // The path state is not replaced between cases: the last one has the same matrices as the
    // first but follows two turns, so a remembered answer about the identity would show up there.
    for (const Case& c : cases) {
        PathToolState& path = ncPathToolState();
        path.frameMatrix = c.frame;
        path.kinematicMatrix = c.kinematic;
        // The offset's own zeros are negative on purpose. A product turns -0.0 into +0, and +0 +
        // -0.0 stays +0; a shortcut that passed the point through would give -0.0 + -0.0 = -0.0.
        path.toolOffset = {-0.0, -0.0, 7};
        for (const txpos p : {txpos{-0.0, 0.0, -0.0}, txpos{1.5, -2.25, 3}}) {
            // The order matters for the turned cases: frame first, then kinematics, then the tool
            // offset.
            const txpos want = affineApply(c.kinematic, affineApply(c.frame, p)) + path.toolOffset;
            const txpos got = motProgramToMachinePoint(p.x, p.y, p.z).work;
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(posAt(got, i), posAt(want, i)) << c.name << " axis " << i;
                EXPECT_EQ(bits(posAt(got, i)), bits(posAt(want, i))) << c.name << " axis " << i;
            }
        }
    }
}

// A program point is turned into a machine position and back, and must return as (1, 2, 3) with
// the shift of 0.5 and the tool offset taken out again on the way.
TEST_F(HandlerRules, MachinePositionConvertsBackToTheProgramPosition)
{
    // a quarter turn about Z with a translation, in each frame configuration
    const Affine4 turn = {0, -1, 0, 3, 1, 0, 0, 4, 0, 0, 1, 5, 0, 0, 0, 1};
    struct Case {
        const char* name;
        int16_t frameOn, pivotOn;
        int32_t lengthMode;
    } cases[] = {{"kinematic", 0, 0, kLengthCancelled},
                 {"frame", 1, 0, kLengthCancelled},
                 {"pivot", 1, 1, kLengthCancelled},
                 {"pivot carrying the tool", 1, 1, kLengthCompToolAxis}};
    for (const Case& c : cases) {
        PathToolState& path = ncPathToolState();
        // A fresh state for each case keeps the flags and matrices of the one before out of it.
        path = PathToolState{};
        path.frameOn = c.frameOn;
        path.pivotOn = c.pivotOn;
        // The turn sits in the kinematic matrix when the frame is off and in the frame when it is
        // on, so the kinematic turn is not added to the frame's own.
        path.kinematicMatrix = c.frameOn ? kAffineIdentity : turn;
        path.frameMatrix = turn;
        // Here the inverse is filled in by hand and must belong to the same frame matrix, or the
        // way back would not undo the way out.
        path.frameMatrixInverse = affineInverse(turn);
        path.pivotMatrix = turn;
        path.toolOffset = {0, 0, 7};
        ncModal().lengthCompMode = c.lengthMode;
        ncModal().moveShift = {0.5, 0, 0};
        ncSetPositionFromProgram(1, 2, 3);
        const txpos machine = ncModal().machinePos;
        // Wiped so that the (1, 2, 3) checked below has to be worked out from the machine position
        // and cannot be a leftover.
        ncModal().programPos = {0, 0, 0};
        ncSetPositionFromMachine();
        EXPECT_NEAR(ncModal().programPos.x, 1, 1e-9) << c.name;
        EXPECT_NEAR(ncModal().programPos.y, 2, 1e-9) << c.name;
        EXPECT_NEAR(ncModal().programPos.z, 3, 1e-9) << c.name;
        EXPECT_NEAR(ncModal().machinePos.x, machine.x, 1e-9) << c.name;
    }
    ncModal().moveShift = {0, 0, 0};
    ncModal().lengthCompMode = kLengthCancelled;
}

// The machine position is 2 + 0.5 + 1 + 10 + 100 = 113.5, while the work position takes the move
// shift alone, 2 + 0.5 = 2.5.
TEST_F(HandlerRules, PlainConfigurationAddsShiftAndOffsets)
{
    ncWorkOffsets().workOffsetXYZ = {100, 0, 0};
    ncCoordinateShift().coordinateShiftXYZ = {10, 0, 0};
    ncWorkOffsets().localShiftXYZ = {1, 0, 0};
    ncModal().moveShift = {0.5, 0, 0};
    ncSetPositionFromProgram(2, 0, 0);
    EXPECT_DOUBLE_EQ(ncModal().machinePos.x, 113.5);
    EXPECT_DOUBLE_EQ(ncModal().workPos.x, 2.5);
    ncModal().moveShift = {0, 0, 0};
}

// The feed per minute is the F word times the speed: 0.2 x 1000 = 200. With S0 in force it falls
// back on the last speed that was not zero, 0.3 x 1000 = 300, and reports the missing speed
// without changing the modal zero.
TEST_F(HandlerRules, FeedPerRevolutionWithoutSpindleSpeedInventsNone)
{
    ModalState& m = ncModal();
    m.feedPerRevMode = 1;
    m.spindleSpeedModal = 1000;
    AddressDefinition f = address(L'F');
    words({{L'F', 0.2}});
    kwFeedrate(ncCurrentBlockWords(), &f, nullptr);
    EXPECT_DOUBLE_EQ(m.feedModal, 200.0);
    EXPECT_DOUBLE_EQ(m.feedPerRev, 0.2);
    EXPECT_TRUE(reported().empty());

    m.spindleSpeedModal = 0; // S0
    words({{L'F', 0.3}});
    kwFeedrate(ncCurrentBlockWords(), &f, nullptr);
    EXPECT_EQ(reported(), std::vector<long>{kMsgNoSpindleSpeed});
    EXPECT_DOUBLE_EQ(m.feedModal, 300.0); // the last real speed, not 3000
    EXPECT_DOUBLE_EQ(m.spindleSpeedModal, 0.0);

    startRun();
    // With no earlier speed to fall back on, a product would be 0; the feed of 50 set below has to
    // survive instead.
    ncFeedSettings().lastSpindleSpeed = 0;
    m.feedPerRevMode = 1;
    m.feedModal = 50;
    words({{L'F', 0.3}});
    kwFeedrate(ncCurrentBlockWords(), &f, nullptr);
    EXPECT_DOUBLE_EQ(m.feedModal, 50.0); // never a speed: the feed stays
}

// F3 finds 1500 in entry 3. F5 has no feed in the table and F30 is no single digit, so both are
// taken as written.
TEST_F(HandlerRules, OneDigitFeedsComeFromTheTableOnlyWhereItHasOne)
{
    ncFeedSettings().f1DigitFeeds[3] = 1500.0;
    AddressDefinition f = address(L'F');
    struct Case {
        double value;
        double feed;
    } cases[] = {{3, 1500}, {3.0, 1500}, {5, 5}, {30, 30}};
    for (const Case& c : cases) {
        words({{L'F', c.value}});
        kwFeedrate(ncCurrentBlockWords(), &f, nullptr);
        EXPECT_DOUBLE_EQ(ncModal().feedModal, c.feed) << c.value;
    }
    ncFeedSettings().f1DigitFeeds[3] = 0.0;
}

// A cycle's feed goes in as a value: the modal feed follows the mode in force, and the
// block's own F word stays as written.
TEST_F(HandlerRules, AFeedValueSetsTheModalFeedWithoutTheBlocksWord)
{
    ModalState& m = ncModal();
    words({{L'F', 100}});
    m.feedPerRevMode = 0;
    ncSetFeedValue(250);
    EXPECT_DOUBLE_EQ(m.feedModal, 250.0);
    m.feedPerRevMode = 1;
    m.spindleSpeedModal = 1000;
    // 0.1 per revolution at 1000 gives a modal feed of 100, and 0.1 itself goes into feedPerRev.
    ncSetFeedValue(0.1);
    EXPECT_DOUBLE_EQ(m.feedModal, 100.0);
    EXPECT_DOUBLE_EQ(m.feedPerRev, 0.1);
    EXPECT_DOUBLE_EQ(ncBlockWords().at(L'F').value, 100.0);
    EXPECT_EQ(ncBlockWords().at(L'F').present, 1);
}

TEST_F(HandlerRules, DwellTimeByWordAndMode)
{
    // A word without a point counts in thousandths of a second, so X2000 and X2.0 both mean 2 s,
    // or 2/60 min. In the per-revolution mode X counts turns: 10 at 600 per minute take 10/600 =
    // 1/60 min.
    struct Case {
        int16_t perRevolution;
        double speed;
        bool point;
        double x;
        double minutes;
    } cases[] = {{0, 0, false, 2000, 2.0 / 60}, {0, 0, true, 2.0, 2.0 / 60}, {1, 600, true, 10.0, 1.0 / 60}};
    for (const Case& c : cases) {
        ncModal().feedPerRevMode = c.perRevolution;
        ncModal().spindleSpeedModal = c.speed;
        // Set to zero so that the time read below belongs to this dwell alone.
        ncModal().extraTime = 0;
        words({{L'X', c.x}}, c.point);
        ncDwellTime(ncCurrentBlockWords(), nullptr, nullptr);
        EXPECT_NEAR(ncModal().extraTime, c.minutes, 1e-12) << c.x;
        EXPECT_EQ(ncBlockConsumed(), 1);
    }
}

// The mapping keeps X, moves Y to Z and moves Z to Y with its sign turned; R changes sign too. So
// X10 Y20 Z5 R5 becomes X10 Y-5 Z20 R-5. The handler call sets the mapping, and
// ncApplyAxisConversion() then rewrites the words of the block.
TEST_F(HandlerRules, PlaneMappingMovesTheWords)
{
    kwG17ToG18PxPzMy(ncCurrentBlockWords(), nullptr, nullptr);
    EXPECT_EQ(ncModal().planeCode, kPlaneZX);
    EXPECT_EQ(ncModal().compSideSwapped, 1);
    words({{L'X', 10}, {L'Y', 20}, {L'Z', 5}, {L'R', 5}});
    EXPECT_EQ(ncApplyAxisConversion(ncCurrentBlockWords(), 1), 1);
    EXPECT_DOUBLE_EQ(ncBlockWords().at(L'X').value, 10);
    EXPECT_DOUBLE_EQ(ncBlockWords().at(L'Z').value, 20);
    EXPECT_DOUBLE_EQ(ncBlockWords().at(L'Y').value, -5);
    EXPECT_DOUBLE_EQ(ncBlockWords().at(L'R').value, -5);
    // The next two calls build on the state left by the first mapping, so their order is part of
    // what is tested.
    kwG17ToG19PyPzPx(ncCurrentBlockWords(), nullptr, nullptr);
    EXPECT_EQ(ncModal().compSideSwapped, 1); // kept by a mapping that does not swap
    kwG17ToG17Plane(ncCurrentBlockWords(), nullptr, nullptr);
    EXPECT_EQ(ncModal().compSideSwapped, 1); // cleared only when leaving a swapping mapping
    EXPECT_EQ(ncModal().axisConvMode, kAxisConvNone);
}

TEST_F(HandlerRules, PlaneCodesSelectTheModalPlane)
{
    // Both sets of plane constants are accepted. The bare numbers in the last row end in XY as
    // well, without a message.
    struct Case {
        long code;
        int32_t plane;
        wchar_t normal;
    } cases[] = {{kPlaneCodeZX, kPlaneZX, kAxisCodeY}, {kPlaneCodeYZ, kPlaneYZ, kAxisCodeX},
                 {kPlaneCodeXY, kPlaneXY, kAxisCodeZ}, {kPlaneZX, kPlaneZX, kAxisCodeY},
                 {kPlaneYZ, kPlaneYZ, kAxisCodeX}, {kPlaneXY, kPlaneXY, kAxisCodeZ},
                 {1103, kPlaneXY, kAxisCodeZ}, {12, kPlaneXY, kAxisCodeZ}, {17, kPlaneXY, kAxisCodeZ}};
    for (const Case& c : cases) {
        EXPECT_EQ(ncSelectPlaneByCode(c.code), 0) << c.code;
        EXPECT_EQ(ncModal().planeCode, c.plane) << c.code;
        EXPECT_EQ(ncModal().planeNormalAxis, c.normal) << c.code;
    }
    EXPECT_TRUE(reported().empty());
}

TEST_F(HandlerRules, PlaneCodeUnderCompensationWarnsAndStillSelects)
{
    ncModal().radiusCompMode = kRadiusCompLeft;
    ncSelectPlaneByCode(kPlaneCodeYZ);
    EXPECT_EQ(ncModal().planeCode, kPlaneYZ);
    EXPECT_EQ(reported(), std::vector<long>{kMsgPlaneChangeUnderComp});
    ncSelectPlaneByCode(kPlaneCodeYZ); // already YZ: nothing, not even the warning
    EXPECT_EQ(reported(), std::vector<long>{kMsgPlaneChangeUnderComp});
    // With compensation off, the rest of the test depends on the run kind alone.
    ncModal().radiusCompMode = kRadiusCompCancelled;
    engRunState().runKind = kRunLookAheadScan;
    ncSelectPlaneByCode(kPlaneCodeXY);
    engRunState().runKind = kRunContinuous;
    EXPECT_EQ(ncModal().planeCode, kPlaneYZ); // the look-ahead scan selects nothing
    // A real change to XY in between lets the scan be tried from both planes; a scan that let one
    // of them through would fail one of the two checks.
    ncSelectPlaneByCode(kPlaneCodeXY);
    engRunState().runKind = kRunLookAheadScan;
    ncSelectPlaneByCode(kPlaneCodeYZ);
    engRunState().runKind = kRunContinuous;
    EXPECT_EQ(ncModal().planeCode, kPlaneXY) << "nor YZ";
}

TEST_F(HandlerRules, RapidIn45DegreePieces)
{
    // The shorter distance sets the diagonal: X10 Y-4 goes 4 along both axes to (4, -4), then on
    // in X to (10, -4). Equal distances leave no rest, so (10, 10) is a single record.
    struct Case {
        double x, y;
        std::vector<txpos> pieces;
    } cases[] = {{10, -4, {{4, -4, 0}, {10, -4, 0}}}, {10, 10, {{10, 10, 0}}}};
    for (const Case& c : cases) {
        // The moves are incremental and all line records are counted, so each case has to begin at
        // the origin with no records of the one before.
        startRun();
        ncModal().incrementalMode = 1;
        words({{L'X', c.x}, {L'Y', c.y}, {L'Z', 0}});
        kwRapidMove45(ncCurrentBlockWords(), nullptr, nullptr);
        const auto moves = withCode(mofRecordedMotions(), kLineRecord);
        ASSERT_EQ(moves.size(), c.pieces.size()) << c.x << "," << c.y;
        for (size_t i = 0; i < moves.size(); ++i)
            expectPoint(moves[i].values, c.pieces[i].x, c.pieces[i].y, c.pieces[i].z);
    }
}

TEST_F(HandlerRules, AxisWordsBecomeCanonicalTargets)
{
    // From X50, U-10 gives the target 40 in absolute mode but stays -10 in incremental mode. X100
    // as a diameter is 50 in radius, and J5 without a point is 5 thousandths, 0.005.
    struct Case {
        const char* name;
        kwHandler handler;
        wchar_t letter;
        double value;
        bool point;
        int incremental;
        wchar_t target;
        double expected;
    } cases[] = {
        {"U as X increment, absolute mode", &kwIncrXAxis, L'U', -10, true, 0, L'X', 40},
        {"U as X increment, incremental mode", &kwIncrXAxis, L'U', -10, true, 1, L'X', -10},
        {"diameter X", &kwDiaXAxis, L'X', 100, true, 0, L'X', 50},
        {"inverse X", &kwXAxisInverse, L'X', 5, true, 0, L'X', -5},
        {"J without point", &kwJAxis, L'J', 5, false, 0, L'J', 0.005},
    };
    for (const Case& c : cases) {
        startRun();
        // Set after the run is started, as the base that the absolute U case adds its increment
        // to.
        ncModal().programPos = {50, 0, 0};
        ncModal().incrementalMode = c.incremental;
        // With the word's own diameter mode off, the halving of X100 comes from kwDiaXAxis alone;
        // halved twice it would be 25.
        ncBlockWords().at(c.letter).diameterMode = 0;
        words({{c.letter, c.value}}, c.point);
        AddressDefinition a = address(c.letter);
        c.handler(ncCurrentBlockWords(), &a, nullptr);
        EXPECT_TRUE(ncBlockWords().at(c.target).present) << c.name;
        EXPECT_NEAR(ncBlockWords().at(c.target).value, c.expected, 1e-12) << c.name;
    }
}

TEST_F(HandlerRules, MachineCoordinatesHoldForOneBlock)
{
    // The offset has to be in the settings before the run starts, because the start is what brings
    // row 2 into force.
    ncProcessSettings().workOffsets[2].coords = {100, 0, 0};
    startRun(); // the initial G54 selects row 2
    run(L"G90 G00 X10. Y0 Z30.");
    // Z is the one word in this block, so X must stay at machine 10 + 100 = 110 while Z goes to
    // machine 0.
    words({{L'Z', 0}});
    kwSelectWork53(ncCurrentBlockWords(), nullptr, nullptr);
    EXPECT_EQ(ncModal().machineCoordMove, 1);
    EXPECT_EQ(ncBlockState().machineCoordMove, 1);
    kwRapidMove(ncCurrentBlockWords(), nullptr, nullptr);
    EXPECT_DOUBLE_EQ(ncModal().machinePos.z, 0.0);
    EXPECT_DOUBLE_EQ(ncModal().machinePos.x, 110.0);
    // Ending the block drops both flags and restores the offset, and the program X is again 110 -
    // 100 = 10.
    ncResetBlockState();
    EXPECT_EQ(ncModal().machineCoordMove, 0);
    EXPECT_EQ(ncBlockState().machineCoordMove, 0);
    EXPECT_DOUBLE_EQ(ncWorkOffsets().workOffsetXYZ.x, 100.0); // row 2 is back
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, 10.0);
    ncProcessSettings() = ProcessSettings{};
}

TEST_F(HandlerRules, CollisionRegionReportsAPointInsideTwoAxes)
{
    CollisionRegion& region = ncCollisionRegion();
    // The bounds are set before the check is switched on. (5, 50, 50) lies between them in X alone
    // and passes; (5, 5, 50) does so in X and Y, which is enough for a report.
    region.minimum = {0, 0, 0};
    region.maximum = {10, 10, 10};
    kwAxisColsnregeonOn(ncCurrentBlockWords(), nullptr, nullptr);
    ncSetPositionFromProgram(5, 50, 50); // inside in X only
    EXPECT_TRUE(reported().empty());
    ncSetPositionFromProgram(5, 5, 50);
    EXPECT_EQ(reported(), std::vector<long>{kMsgCollisionRegion});
    kwAxisColsnregeonOff(ncCurrentBlockWords(), nullptr, nullptr);
    // This point is inside in all three axes, so the count staying at 1 shows that the check is
    // off.
    ncSetPositionFromProgram(5, 5, 5);
    EXPECT_EQ(reported().size(), 1u);
}

} // namespace
