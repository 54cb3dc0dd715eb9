// Target resolution (absolute, incremental, machine coordinates, one-shot position
// compensation), the record layouts of a generated move and the position update after it.
#include "handlers/motion_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "handlers/arc_geometry.h"
#include "handlers/axis_paths.h"
#include "handlers/comp_path.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/cylinder_coords.h"
#include "handlers/handler_support.h"
#include "handlers/polar_coordinates.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/work_offsets.h"
#include "kinematics/kin_axis_values.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"
#include "tx_math.h"

namespace {

// A block's words become a target, then a motion record, then a new program position.
// resolveTarget yields both the point for the record and the nominal programmed point, and the
// difference between them lives on in the modal moveShift for the next move. motGenerateMove then
// takes one of three ways: machine coordinates, a multi-axis record or a line;
// motGeneratePlainLine is the short way for a line alone. motPutArcMotion sends the record on
// according to the axis conversion mode. The record and the start point must be taken before the
// position update, because both rest on the old position.
constexpr wchar_t kLinearLetters[3] = {L'X', L'Y', L'Z'};
constexpr wchar_t kRotaryLetters[3] = {L'A', L'B', L'C'};

// The result is signed, positive to lengthen the travel and negative to shorten it. With a value
// of 4, kPosCompStretch2 gives 8 and kPosCompShortenHalf gives -2; an offset number below 1 gives
// 0.
double positionCompOffset(const ModalState& m)
{
    if (m.posCompOffsetNo < 1)
        return 0.0;
    switch (m.posCompMode) {
    case kPosCompStretch: return m.posCompValue;
    case kPosCompStretch2: return 2.0 * m.posCompValue;
    case kPosCompStretchHalf: return 0.5 * m.posCompValue;
    case kPosCompShorten: return -m.posCompValue;
    case kPosCompShorten2: return -(2.0 * m.posCompValue);
    case kPosCompShortenHalf: return -(0.5 * m.posCompValue);
    default: return 0.0;
    }
}

bool anyPresent(const MoveWord (&words)[3])
{
    return words[0].present || words[1].present || words[2].present;
}

// Filled in place: a returned word copied into the caller's record stalls on its partial
// stores, and every move of a program reads nine.
void readMoveWord(const BlockWords& words, wchar_t letter, MoveWord& into)
{
    const BlockWord* w = words.word(letter);
    into.present = w->present != 0;
    into.value = w->value;
    into.negative = w->negative;
}

// No axis conversion, or one whose records go out as they are.
bool putsRecordsAsTheyAre()
{
    // The range test relies on the order of the enum: a mode inserted between these two would also
    // have its records put unchanged.
    const int32_t mode = ncModal().axisConvMode;
    return mode == kAxisConvNone || (mode >= kAxisConvG18PxPzMy && mode <= kAxisConvG19MyPzMx);
}

// Writes the target into values 0-2 and moves moveShift / machinePos on; returns the
// nominal (programmed) end point. Inline in both callers, as it was in the one.
template <class Words>
[[gnu::always_inline]] inline txpos resolveTarget(const Words& words, double* values)
{
    ModalState& m = ncModal();
    // A machine-coordinate move reads its words as absolute even while incremental mode is on.
    const bool incremental = words.incremental && m.machineCoordMove == 0;
    txpos nominal = m.programPos;
    for (int i = 0; i < 3; ++i) {
        const MoveWord* w = &words.linear[i];
        const double p = posAt(m.programPos, i);
        double& s = posAt(m.moveShift, i);
        double& target = values[i];
        if (m.machineCoordMove) {
            // The words place the spindle point; the record, like every other, the tool tip.
            if (w->present)
                posAt(m.machinePos, i) = w->value;
            // The target is worked out for axes without a word too, from where the machine already
            // stands. A machine position of 100 with a length offset of 30 gives a record value of
            // 70.
            target = posAt(m.machinePos, i) - posAt(m.toolLengthOffset, i);
            posAt(nominal, i) = target;
        } else if (!w->present) {
            // The shift left by an earlier compensated move is kept, so an axis without a word
            // stays where the last record put it.
            target = p + s;
        } else if (incremental) {
            target = motPositionCompAxis(w->negative, p + s, w->value, words.incremental);
            posAt(nominal, i) = p + w->value;
            // What compensation added is stored apart from the programmed point: from p 10 with a
            // word of 5, a target of 17 leaves nominal at 15 and the shift at 2.
            s = target - posAt(nominal, i);
        } else {
            // The base includes the old shift but the travel is measured between programmed
            // points: with p 10, shift 2 and a word of 30, the base is 12 and the move 20.
            target = motPositionCompAxis(w->negative, p + s, w->value - p, words.incremental);
            posAt(nominal, i) = w->value;
            s = target - w->value;
        }
    }
    const PathToolState& path = ncPathToolState();
    if (m.machineCoordMove && path.pivotOn) {
        // The offset is taken off before the inverse pivot is applied. All three values are
        // replaced together, because the rotation mixes the axes; nominal keeps what the loop gave
        // it.
        const txpos t = affineApply(affineInverse(path.pivotMatrix), m.machinePos - ncCoordinateOffsetXYZ());
        values[0] = t.x, values[1] = t.y, values[2] = t.z;
    }
    // Subtraction can leave a rounding residue in the shift; it is set to an exact zero so that it
    // is not carried from move to move.
    for (int i = 0; i < 3; ++i)
        if (ncIsZero(posAt(m.moveShift, i)))
            posAt(m.moveShift, i) = 0.0;
    return nominal;
}

// Only the record values are offset, never the nominal point, so the program position stays on the
// programmed path. The I, J and K words are modal here: one missing from the block keeps its last
// component.
void applyThreeDimensionalOffset(const MoveWords& words, double* values)
{
    ModalState& m = ncModal();
    if (m.radiusCompMode != kRadiusComp3DLeft && m.radiusCompMode != kRadiusComp3DRight)
        return;
    for (int i = 0; i < 3; ++i)
        if (const MoveWord& w = words.toolAxis[i]; w.present)
            posAt(m.toolAxisVector, i) = w.value;
    const txpos& v = m.toolAxisVector;
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Without a direction there is nothing to offset along, and the division below would be by
    // zero.
    if (length <= kZeroTolerance)
        return;
    // Dividing by the length lets the vector have any size: for (0, 0, 2) and radius 5 the amount
    // is 2.5, which moves Z by 5. The right-hand mode moves it the other way.
    const double amount = (m.radiusCompMode == kRadiusComp3DLeft ? 1.0 : -1.0) * m.radiusCompRadius / length;
    for (int i = 0; i < 3; ++i)
        values[i] += amount * posAt(v, i);
}

// Values 3 to 5: the turns the path's kinematics makes of the present rotary words, read in
// the mode given.
void rotaryTurnsOf(const MoveWord (&rotary)[3], bool incremental, double* values)
{
    double words[3];
    double* present[3];
    for (int i = 0; i < 3; ++i) {
        words[i] = rotary[i].value;
        // A null pointer tells the kinematics that the word is absent, which a value of 0 could
        // not. The pointers lead into the local array, so they hold only during this call.
        present[i] = rotary[i].present ? &words[i] : nullptr;
    }
    // The mode must be set before the call, as the handler's arguments do not carry it.
    kinRotaryState().incremental = incremental ? 1 : 0;
    txpos turns{0, 0, 0};
    kinCallHandler(turns, KIN_CMD_AXIS_VALUES, present[0], present[1], present[2], nullptr);
    values[3] = turns.x, values[4] = turns.y, values[5] = turns.z;
}

// The 21 values of a multi-axis line.
void fillMultiAxisRecord(const MoveWords& words, double* values, double motionTag)
{
    // Values 0 to 2 are not touched; resolveTarget must have filled them before.
    const ModalState& m = ncModal();
    rotaryTurnsOf(words.rotary, words.incremental, values);
    values[6] = motionTag;
    values[7] = values[8] = values[9] = 0.0;
    values[10] = m.lengthCompMode;
    values[11] = m.toolLengthOffset.x, values[12] = m.toolLengthOffset.y, values[13] = m.toolLengthOffset.z;
    values[14] = 0.0;
    values[15] = m.machineCoordMove;
    const txpos off = ncCoordinateOffsetXYZ();
    values[16] = off.x, values[17] = off.y, values[18] = off.z;
    values[19] = values[20] = 0.0;
}

// The machine's rotary angles follow the program's through the rotary offsets in force, so
// that a work-offset selection, which takes the program's angles again from the machine's,
// keeps where the axes stand.
void updateProgramRotary(const MoveWords& words, bool incremental)
{
    ModalState& m = ncModal();
    const txpos offsets = ncRotaryOffsetSums();
    for (int i = 0; i < 3; ++i)
        if (const MoveWord& w = words.rotary[i]; w.present) {
            // The program angle is moved first and the machine angle derived from it: from 30, an
            // incremental 15 gives 45, and with offsets of 10 the machine stands at 55.
            posAt(m.programRotary, i) = incremental ? posAt(m.programRotary, i) + w.value : w.value;
            posAt(m.machineRotary, i) = posAt(m.programRotary, i) + posAt(offsets, i);
        }
}

// Brings a waiting tool length change into force. machineCoordinateRoad calls it last, so the move
// itself and the position taken after it still use the old length.
void applyPendingLengthChange()
{
    ModalState& m = ncModal();
    if (m.lengthCompChanged != 1)
        return;
    // If the waiting mode is kLengthCancelled, only the changed flag is cleared and the offsets in
    // force stay.
    if (m.lengthCompNextMode != kLengthCancelled) {
        PathToolState& path = ncPathToolState();
        m.lengthCompMode = m.lengthCompNextMode;
        m.lengthCompNextMode = kLengthCancelled;
        m.toolLengthOffset = m.pendingToolLengthOffset;
        path.toolOffset = path.pendingToolOffset;
        // This reads the offset just copied into path.toolOffset, so it has to follow that line.
        m.toolLengthCompValue = path.toolOffset;
        m.pendingToolLengthOffset = {0, 0, 0};
        path.pendingToolOffset = {0, 0, 0};
    }
    m.lengthCompChanged = 0;
}

// The record goes out with kLineKindRapid whatever line kind the caller of motGenerateMove gave.
// Position and rotary angles are then derived from the machine's side, the reverse of the ordinary
// move.
void machineCoordinateRoad(const BlockWords& block, const MoveWords& words, double* values, int16_t motionType, double motionTag)
{
    ModalState& m = ncModal();
    if (anyPresent(words.rotary)) {
        fillMultiAxisRecord(words, values, motionTag);
        motPutArcMotion(block, MotionRecordKind::MultiAxisMove, values, motionType, kLineKindRapid, words.incremental);
        const WorkOffsetState& wo = ncWorkOffsets();
        const CoordinateShift& cs = ncCoordinateShift();
        for (int i = 0; i < 3; ++i)
            if (words.rotary[i].present) {
                // Here the word is the machine angle and the program angle follows from it: a word
                // of 90 with offsets of 10, 5 and 0 gives a program angle of 75.
                posAt(m.machineRotary, i) = words.rotary[i].value;
                posAt(m.programRotary, i) = posAt(m.machineRotary, i) -
                    (posAt(cs.coordinateShiftABC, i) + posAt(wo.workOffsetABC, i) + posAt(wo.localShiftABC, i));
            }
    } else {
        motPutArcMotion(block, MotionRecordKind::Line, values, motionType, kLineKindRapid, words.incremental);
    }
    // resolveTarget has already set machinePos; the program position must be taken from it before
    // the next line copies that position.
    ncSetPositionFromMachine();
    m.moveEndPos = m.lastOutputPos = m.programPos;
    applyPendingLengthChange();
}

} // namespace

// I, J and K alone do not make a move; they only direct the three-dimensional offset of one.
bool MoveWords::Moves() const { return anyPresent(linear) || anyPresent(rotary) || additionalAxis; }

MoveWords ncBlockMoveWords(const BlockWords& block)
{
    constexpr wchar_t kToolAxisLetters[3] = {L'I', L'J', L'K'};
    MoveWords words;
    for (int i = 0; i < 3; ++i) {
        readMoveWord(block, kLinearLetters[i], words.linear[i]);
        readMoveWord(block, kRotaryLetters[i], words.rotary[i]);
        readMoveWord(block, kToolAxisLetters[i], words.toolAxis[i]);
    }
    words.additionalAxis = ncBlockState().additionalAxisWordSeen != 0;
    words.incremental = ncWordsIncremental(block);
    return words;
}

// Only X, Y and Z are read; the other members keep what MoveWords starts with, so this suits
// blocks without rotary, I, J, K or additional-axis words.
MoveWords ncBlockLineWords(const BlockWords& block)
{
    MoveWords words;
    for (int i = 0; i < 3; ++i)
        readMoveWord(block, kLinearLetters[i], words.linear[i]);
    words.incremental = ncWordsIncremental(block);
    return words;
}

// Writes values 3, 4 and 5 only, so the array needs at least six elements; the first three are
// left alone.
void ncRotaryTurns(const BlockWords& words, double* values)
{
    const MoveWords moveWords = ncBlockMoveWords(words);
    rotaryTurnsOf(moveWords.rotary, moveWords.incremental, values);
}

double motPositionCompensatedAxis(int16_t negativeWord, double base, double move, bool incremental)
{
    const ModalState& m = ncModal();
    double offset = positionCompOffset(m);
    const bool noTravel = ncIsZero(move);
    // An incremental word of minus zero has no travel to take a direction from, so the recorded
    // sign of the word turns the offset round.
    if (negativeWord == 1 && noTravel && incremental)
        offset = -offset;
    // An absolute word that gives no travel gets the offset only if posCompOnZeroMove is set.
    if (noTravel)
        return incremental || m.posCompOnZeroMove ? base + offset : base;
    // The offset follows the direction of travel: from base 10 with offset 2, a move of 5 ends at
    // 17 and a move of -5 at 3.
    return move > 0 ? base + move + offset : base + move - offset;
}

MultiAxisRecordValues ncRotaryTurnRecord(const BlockWords& words, const txpos& point, const txpos& turns)
{
    const ModalState& m = ncModal();
    const txpos offsets = ncCoordinateOffsetXYZ();
    int axis = 0;
    MultiAxisRecordValues v{};
    v[0] = point.x, v[1] = point.y, v[2] = point.z;
    v[3] = turns.x, v[4] = turns.y, v[5] = turns.z;
    v[6] = kMotionTagRapid;
    // v[7..9]: the station vector of the tool; no tool station carries one yet
    v[10] = m.lengthCompMode;
    v[11] = m.toolLengthOffset.x, v[12] = m.toolLengthOffset.y, v[13] = m.toolLengthOffset.z;
    v[15] = m.machineCoordMove;
    v[16] = offsets.x, v[17] = offsets.y, v[18] = offsets.z;
    // The last value is the current value of the rotary axis found among the block's words, or 0
    // when none is found. Values 14 and 19 stay zero from the initialisation.
    v[20] = ncFindRotaryAxis(words, &axis, 0) ? ncAxisValues().current[static_cast<size_t>(axis)] : 0.0;
    return v;
}

void motGenerateMove(const BlockWords& block, const MoveWords& words, int16_t motionType, double motionTag, int32_t lineKind)
{
    ModalState& m = ncModal();
    double values[kMoveValueCount] = {};
    // resolveTarget changes moveShift, and the start point of the line needs the shift as it was
    // before.
    const txpos keptShift = m.moveShift;
    const bool incremental = words.incremental && m.machineCoordMove == 0;
    // The compensation calls need the kind the handler asked for, which the next step may replace.
    const int16_t handlerMotionType = motionType;
    const int32_t handlerLineKind = lineKind;
    if (m.radiusCompMode != kRadiusCompCancelled && m.radiusCompMode != kRadiusComp3DLeft &&
        m.radiusCompMode != kRadiusComp3DRight) {
        lineKind = kLineKindCompensated;
        // Clearing the lowest bit turns the cutting type 3 into 2. The three-dimensional modes are
        // left out because their offset goes straight into the record values.
        motionType = static_cast<int16_t>(motionType & ~1);
    }
    // A block without words still gets through when HeadMovedFlag is set, and then puts a
    // multi-axis record.
    if (!words.Moves() && !m.HeadMovedFlag)
        return;
    if (compAutomaticMode())
        compAutomaticStage(handlerMotionType, motionType, lineKind);
    const txpos nominal = resolveTarget(words, values);
    applyThreeDimensionalOffset(words, values);
    // Machine coordinates are tested first, so such a move never reaches the program-side rotary
    // update below, even with rotary words.
    if (m.machineCoordMove) {
        machineCoordinateRoad(block, words, values, motionType, motionTag);
    } else if (anyPresent(words.rotary) || m.forceMultiAxisRecord || m.HeadMovedFlag) {
        fillMultiAxisRecord(words, values, motionTag);
        motPutArcMotion(block, MotionRecordKind::MultiAxisMove, values, motionType, lineKind, words.incremental);
        updateProgramRotary(words, incremental);
        m.moveEndPos = m.lastOutputPos = {values[0], values[1], values[2]};
        // The position takes the nominal point, while moveEndPos keeps the compensated one; mixing
        // them would add the shift twice in the next move.
        ncSetPositionFromProgram(nominal.x, nominal.y, nominal.z);
        // The request for a multi-axis record holds for one move only.
        m.forceMultiAxisRecord = 0;
        if (anyPresent(words.rotary))
            ncFollowFixtureFrame(block);
    } else {
        motPutArcMotion(block, MotionRecordKind::Line, values, motionType, lineKind, words.incremental);
        // programPos is still the start of this move here; after ncSetPositionFromProgram it would
        // be the end.
        m.moveStartPos = keptShift + m.programPos;
        m.moveEndPos = m.lastOutputPos = {values[0], values[1], values[2]};
        ncSetPositionFromProgram(nominal.x, nominal.y, nominal.z);
        const bool linearGiven[3] = {words.linear[0].present, words.linear[1].present, words.linear[2].present};
        compAfterLineMove(block, handlerMotionType, handlerLineKind, linearGiven);
    }
}

// A shorter motGenerateMove for X, Y and Z alone. It applies no three-dimensional offset and calls
// no radius compensation, so a block that needs either belongs in motGenerateMove.
void motGeneratePlainLine(const BlockWords& block, const PlainLineWords& words, int16_t motionType, int32_t lineKind)
{
    ModalState& m = ncModal();
    if (!words.linear[0].present && !words.linear[1].present && !words.linear[2].present && !m.HeadMovedFlag)
        return;
    // the target fills the first three values, all that the pre-scan's and the run's short
    // ways read; a record put otherwise gets the others cleared, as every record has them
    double values[kMoveValueCount];
    const txpos keptShift = m.moveShift;
    const txpos nominal = resolveTarget(words, values);
    // the pre-scan takes the line to its end point, length and extents without a record; the
    // run puts a record the axis conversions leave as it is straight to its move and the file
    if (!mofPutPreScanLine(values, motionType, lineKind) &&
        !(putsRecordsAsTheyAre() && mofPutRunLine(values, motionType, lineKind, words.incremental))) {
        std::fill(values + 3, values + kMoveValueCount, 0.0);
        motPutArcMotion(block, MotionRecordKind::Line, values, motionType, lineKind, words.incremental);
    }
    m.moveStartPos = keptShift + m.programPos;
    m.moveEndPos = m.lastOutputPos = {values[0], values[1], values[2]};
    ncSetPositionFromProgram(nominal.x, nominal.y, nominal.z);
}

// The rotary words are spent after the move has read them, and also when the block made no move.
void ncGenerateBlockMove(const BlockWords& words, int16_t motionType, double motionTag, int32_t lineKind)
{
    motGenerateMove(words, ncBlockMoveWords(words), motionType, motionTag, lineKind);
    ncSpendRotaryWords();
}

void ncSpendRotaryWords()
{
    for (wchar_t letter : kRotaryLetters)
        ncSpendWord(letter);
}

namespace {

// Developed points and arcs of the cylindrical modes go out as C angles; other records as
// they are.
void putCylinderMotion(const BlockWords& words, MotionRecordKind kind, const double* values, int16_t motionType, int32_t lineKind,
                       bool incremental)
{
    // Equal to 15 degrees in radians; both arc directions get the same step.
    constexpr double kStep = kPi / 12;
    switch (kind) {
    case MotionRecordKind::Line:
        cylPutPoint(words, motionType, lineKind, incremental, values[0], values[1], values[2], {}, {});
        break;
    case MotionRecordKind::ArcCwXY:
        cylPutArcCw(words, motionType, lineKind, incremental, values[kArcEndU], values[kArcEndV], values[kArcEndW],
                    values[kArcCentreU], values[kArcCentreV], kStep, {});
        break;
    case MotionRecordKind::ArcCcwXY:
        cylPutArcCcw(words, motionType, lineKind, incremental, values[kArcEndU], values[kArcEndV], values[kArcEndW],
                     values[kArcCentreU], values[kArcCentreV], kStep, {});
        break;
    default: mofPutRecord(kind, values, motionType, lineKind, incremental); break;
    }
}

} // namespace

// The one gate between a generated move and its record. Nothing is put while the initial modal
// state is being set up, and a conversion mode outside all the ranges tested here puts nothing
// either.
void motPutArcMotion(const BlockWords& words, MotionRecordKind kind, const double* values, int16_t motionType,
                     int32_t lineKind, bool incremental)
{
    if (ncInInitialModal())
        return;
    if (putsRecordsAsTheyAre()) {
        mofPutRecord(kind, values, motionType, lineKind, incremental);
        return;
    }
    const int32_t mode = ncModal().axisConvMode;
    if (mode >= kAxisConvCylinderFirst && mode <= kAxisConvCylinderLast) {
        putCylinderMotion(words, kind, values, motionType, lineKind, incremental);
        return;
    }
    if (mode >= kAxisConvPolar && mode <= kAxisConvPolarLast)
        ncPolarPutMotion(words, kind, values, motionType, lineKind);
}

// The lowest flag set decides: 1 is a cutting line, 2 a clockwise arc, 4 a counter-clockwise one,
// 8 a feed change, and none a rapid line. For an arc a, b and c are the centre; for a feed change
// x is the feed.
void ncOutputCycleMove(int16_t kindFlags, double x, double y, double z, double a, double b, double c)
{
    const ModalState& m = ncModal();
    if (kindFlags & 1) {
        mofPutLine({x, y, z}, kMotionTypeCutting, kLineKindCutting);
    } else if (kindFlags & 6) {
        const ArcPlane plane = ncArcPlane(m.planeCode);
        const txpos end{x, y, z}, centre{a, b, c};
        ArcRecord arc{};
        arc[kArcEndU] = posAt(end, plane.u);
        arc[kArcEndV] = posAt(end, plane.v);
        arc[kArcCentreU] = posAt(centre, plane.u);
        arc[kArcCentreV] = posAt(centre, plane.v);
        arc[kArcEndW] = posAt(end, plane.w);
        arc[kArcTurns] = 1.0;
        const MotionRecordKind kind = (kindFlags & 2) ? plane.cwKind : plane.ccwKind;
        // The conversion works on the end and centre already in the record, so it must follow the
        // assignments and precede the put.
        ncArcEndToCentreVector(arc);
        mofPutArc(kind, arc, kMotionTypeCutting, kLineKindCutting);
    } else if (kindFlags & 8) {
        // A feed per revolution is turned into one per minute: 0.2 at a speed of 1500 gives 300.
        const double feed = (m.feedPerRevMode & 1) ? x * m.spindleSpeedModal : x;
        mofPutFeedChange(feed, kMotionTypeCutting, kLineKindCutting);
        // Leaves before the position update, since x holds a feed here and not a coordinate.
        return;
    } else {
        mofPutLine({x, y, z}, kMotionTypeRapid, kLineKindRapid);
    }
    ncSetPositionFromProgram(x, y, z);
}

// Gives the point as a record would hold it: a programmed 15 with a shift of 2 is 17.
txpos ncRecordPoint(const txpos& programPoint) { return programPoint + ncModal().moveShift; }
