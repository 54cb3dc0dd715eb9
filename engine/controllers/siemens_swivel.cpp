// CYCLE800, the swivelled working plane: the call's arguments wait for the end of the block,
// which retracts the tool as the call asks, tilts the coordinate frame about the reference
// point by the angles (axis by axis, as solid angles or as projection angles), and turns
// the rotary axes so that the tool stands normal to the new plane.
#include <algorithm>
#include <cmath>

#include "controllers/heid_state.h"
#include "core/axis_table.h"
#include "core/work_offset_state.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/pos_math.h"
#include "kinematics/kin_path_record.h"
#include "kinematics/kin_work_frame.h"
#include "ncdata/word_spending.h"
#include "sl_angle.h"
#include "controllers/siemens_hook.h"
#include "controllers/siemens_state.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "core/modal_state.h"
#include "macro/calculator.h"
#include "macro/swivel_plane.h"
#include "ncdata/block_words.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kSiteSwivel = 3;
// The mode's two high bits say how the three angles give the frame.
constexpr int32_t kModeKindMask = 0xC0;
constexpr int32_t kModeAxisByAxis = 0x00, kModeSolidAngle = 0x40, kModeProjection = 0x80, kModeDirect = 0xC0;
constexpr wchar_t kCentreLetters[3] = {L'X', L'Y', L'Z'};
constexpr wchar_t kAngleLetters[3] = {L'I', L'J', L'K'}; // the rotation handler's angles about X, Y, Z
constexpr wchar_t kUsedLetters[] = {L'X', L'Y', L'Z', L'I', L'J', L'K', L'P', L'Q'};

int32_t intArgument(const std::vector<std::wstring>& args, size_t k, int32_t absent)
{
    return k < args.size() && !args[k].empty() ? calcToInt32(siemensArgumentValue(args[k])) : absent;
}

// The axes (1 X, 2 Y, 3 Z) of the first, second and third rotation, two bits each; false
// unless they name each axis once.
bool axisOrder(int32_t mode, int axes[3])
{
    int seen = 0;
    for (int k = 0; k < 3; ++k) {
        axes[k] = (mode >> (2 * k)) & 3;
        if (axes[k] == 0)
            return false;
        seen |= 1 << axes[k];
    }
    return seen == 0xE;
}

// The retraction before the frame turns (or is cancelled): 1 Z, 2 Z then X and Y, 4 along
// the tool axis, 5 along it by the call's distance; 0 stays where the tool is.
void retract(const SiemensSwivel& w)
{
    if (w.retract != 1 && w.retract != 2 && w.retract != 4 && w.retract != 5)
        return;
    SwivelRecord record;
    record.retractMode = w.retract;
    record.retractDistance = w.retractDistance;
    ncSwivelPlane(record);
}

// The zero point after the swivel moves the program zero along the swivelled axes; it is
// held as a shift in the work's axes, so it goes with the swivel it belongs to.
void setZeroShift(SiemensSwivel& w, const txpos& shift)
{
    WorkOffsetState& o = ncWorkOffsets();
    o.localShiftXYZ = o.localShiftXYZ - w.zeroShift + shift;
    w.zeroShift = shift;
}

void shiftZeroPoint(SiemensSwivel& w)
{
    const txpos along{w.d[6], w.d[7], w.d[8]};
    if (along.x == 0.0 && along.y == 0.0 && along.z == 0.0)
        return;
    const Affine4& f = ncPathToolState().frameMatrix;
    setZeroShift(w, affineApply(f, along) - affineApply(f, {0, 0, 0}));
    rotApplyToPosition();
}

void clearUsedWords()
{
    for (wchar_t letter : kUsedLetters)
        ncSpendWord(letter);
}

// The frame's turn as rotations about machine axes (1 X, 2 Y, 3 Z), each about the axis the
// ones before it left, with their angles.
struct Turns {
    int axes[3];
    double angles[3];
};

// Projection angles: the turned plane holds the plane's first axis turned by b about the
// second, and the second axis turned by a about the first; the first of these is the
// frame's first axis, and c then turns the frame about the plane's normal. Given back as
// turns about the first axis, the turned second and the twice turned normal.
void projectionTurns(double a, double b, double c, double out[3])
{
    const double sa = std::sin(a * kDegree), ca = std::cos(a * kDegree), sb = std::sin(b * kDegree), cb = std::cos(b * kDegree);
    const double length = std::hypot(sb * ca, cb);
    out[0] = std::atan2(cb * sa, ca * cb) / kDegree;
    out[1] = std::asin(std::clamp(sb * ca / length, -1.0, 1.0)) / kDegree;
    out[2] = c + std::atan2(-sa * sb, length) / kDegree;
}

// The rotary positions the direct mode gives: the first and second rotary axes the path's
// kinematics turn (in the order A, B, C) take the call's two angles, any other keeps where
// it stands; false when the kinematics turn none.
bool directPositions(const SiemensSwivel& w, double positions[3])
{
    txpos axes{0, 0, 0};
    kinCallHandler(axes, KIN_CMD_AXIS_MASK, nullptr, nullptr, nullptr, nullptr);
    const double turned[3] = {axes.x, axes.y, axes.z};
    const txpos& now = ncModal().programRotary;
    positions[0] = now.x;
    positions[1] = now.y;
    positions[2] = now.z;
    size_t given = 0;
    for (int k = 0; k < 3 && given < 2; ++k)
        if (turned[k] > 0)
            positions[k] = w.d[3 + given++];
    return given > 0;
}

// The turn that carries the tool's own axes into the work with the head and the tables at
// the positions; the kinematics stand where they stood afterwards.
KinM4 toolToWorkAt(const double positions[3])
{
    KinPathRecord& r = kinCurrentRecord();
    const KinPathRecord kept = r;
    kinTurnTo(positions[0], positions[1], positions[2]);
    const KinM4 turn = kinToolToWork();
    r = kept;
    return turn;
}

// Given the rotary positions, the frame is the one the tool stands normal to there, read as
// turns about X, then the turned Y, then the twice turned Z: m = Rx(a) Ry(b) Rz(c).
bool directTurns(const SiemensSwivel& w, Turns* t)
{
    double positions[3];
    if (!directPositions(w, positions))
        return false;
    const KinM4 m = toolToWorkAt(positions);
    const auto at = [&m](int row, int column) { return m[static_cast<size_t>(4 * row + column)]; };
    t->axes[0] = 1;
    t->axes[1] = 2;
    t->axes[2] = 3;
    t->angles[0] = std::atan2(-at(1, 2), at(2, 2)) / kDegree;
    t->angles[1] = std::asin(std::clamp(at(0, 2), -1.0, 1.0)) / kDegree;
    t->angles[2] = std::atan2(-at(0, 1), at(0, 0)) / kDegree;
    return true;
}

// How far the rotary axes would stand from the positions after the solve of the command
// (the largest difference, in degrees within a turn).
double missOf(long command, const double positions[3])
{
    const txpos& now = ncModal().programRotary;
    double a = now.x, b = now.y, c = now.z;
    txpos change{0, 0, 0};
    kinCallHandler(change, command, &a, &b, &c, nullptr);
    const double reached[3] = {now.x + change.x, now.y + change.y, now.z + change.z};
    double miss = 0.0;
    for (int k = 0; k < 3; ++k)
        miss = std::max(miss, std::fabs(std::remainder(reached[k] - positions[k], 360.0)));
    return miss;
}

// The tool turns normal to the frame by one of the kinematics' two solutions: the call's
// direction picks it, except in the direct mode, where it is the one at the positions given.
const wchar_t* turnDirection(const SiemensSwivel& w)
{
    double positions[3];
    if ((w.mode & kModeKindMask) == kModeDirect && directPositions(w, positions))
        return missOf(KIN_CMD_SOLVE_PLUS, positions) <= missOf(KIN_CMD_SOLVE_MINUS, positions) ? L"dir_plus" : L"dir_minus";
    return w.direction > 0 ? L"dir_plus" : L"dir_minus";
}

// False when the mode names no frame this swivel can turn to.
bool turnsOf(const SiemensSwivel& w, Turns* t)
{
    const double* angles = &w.d[3];
    wchar_t letters[3];
    siemensPlaneAxes(letters);
    const int plane[3] = {letters[0] - L'W', letters[1] - L'W', letters[2] - L'W'}; // 1 X, 2 Y, 3 Z
    switch (w.mode & kModeKindMask) {
    case kModeAxisByAxis:
        std::copy(angles, angles + 3, t->angles);
        return axisOrder(w.mode, t->axes);
    case kModeSolidAngle: // about the plane's normal, then about its turned second axis
        t->axes[0] = plane[2];
        t->axes[1] = plane[1];
        t->axes[2] = plane[0];
        t->angles[0] = angles[0];
        t->angles[1] = angles[1];
        t->angles[2] = 0.0;
        return true;
    case kModeProjection:
        std::copy(plane, plane + 3, t->axes);
        projectionTurns(angles[0], angles[1], angles[2], t->angles);
        return true;
    case kModeDirect:
        return directTurns(w, t);
    default:
        return false;
    }
}

// The rotation handler's ordered form takes the axes in the order they act on a point, the
// last rotation first.
void ncAxisCheckCommand(SiemensSwivel& w)
{
    Turns t{};
    if (!turnsOf(w, &t)) {
        siemensReportUndefined(kSiteSwivel, L"CYCLE800");
        return;
    }
    retract(w);
    setZeroShift(w, {0, 0, 0});
    heidCallKeyword(L"ROTATE_CANCEL", L'G', 69);
    clearUsedWords();
    // the rotation's centre, angles and axis order, laid over the block's words for the call
    const BlockWords& words = ncCurrentBlockWords();
    WordOverlay rotation = ncOverlayOf(words);
    for (int k = 0; k < 3; ++k) {
        heidLayWord(rotation, words, kCentreLetters[k], w.d[static_cast<size_t>(k)]);
        heidLayWord(rotation, words, kAngleLetters[t.axes[k] - 1], t.angles[k]);
    }
    heidLayWord(rotation, words, L'P', 1.0);
    heidLayWord(rotation, words, L'Q', t.axes[2] * 100 + t.axes[1] * 10 + t.axes[0]);
    heidCallKeywordWith(BlockWords(words.table(), &rotation), L"ROTATE_ON", L'G', 68.2, L"feature");
    clearUsedWords();
    shiftZeroPoint(w);
    if (w.direction != 0) // direction 0 tilts the frame only
        heidCallKeyword(L"ROTTOOL_FEATURE", L'G', 53.1, nullptr, turnDirection(w));
}

// A length compensation along the tool axis is lifted while the frame turns and put back
// after it with the offset it had; the number of that offset, or -1 when none was lifted.
int32_t liftLengthComp()
{
    if (ncModal().lengthCompMode != kLengthCompToolAxis)
        return kEngFailed;
    const int32_t number = ncLengthComp().lengthOffsetNumber;
    siemensLengthCompCancel();
    siemensPutCurrentPosition();
    return number;
}

void restoreLengthComp(int32_t number)
{
    if (number < 0)
        return;
    const BlockWords& words = ncCurrentBlockWords();
    WordOverlay offset = ncOverlayOf(words);
    heidLayWord(offset, words, L'H', number);
    heidCallKeywordWith(BlockWords(words.table(), &offset), L"LENGTH_COMP2_ON", L'G', 43.1);
    ncSpendWord(L'H');
}

} // namespace

void siemensSwivelCall(const std::vector<std::wstring>& args)
{
    SiemensSwivel& w = siemensState().swivel;
    const uint32_t applied = w.flags & kSwivelApplied;
    const txpos zeroShift = w.zeroShift;
    w = SiemensSwivel{};
    w.flags = applied | kSwivelPending;
    w.zeroShift = zeroShift;
    const bool hasArguments = !(args.empty() || (args.size() == 1 && args[0].empty()));
    if (!hasArguments) {
        w.flags |= kSwivelReset;
        return;
    }
    w.retract = intArgument(args, 0, 0);
    if (args.size() > 1)
        w.dataSet = siemensArgumentText(args[1]).substr(0, kSiemensArgumentChars);
    if (w.dataSet == L"0")
        w.flags |= kSwivelReset;
    w.swivelMode = intArgument(args, 2, 0);
    w.mode = intArgument(args, 3, 0);
    for (size_t k = 0; k < w.d.size() && 4 + k < args.size(); ++k)
        w.d[k] = siemensArgumentValue(args[4 + k]);
    w.direction = intArgument(args, 13, -1);
    if (args.size() > 14)
        w.retractDistance = siemensArgumentValue(args[14]);
}

void siemensSwivelEnd()
{
    SiemensSwivel& w = siemensState().swivel;
    if (!(w.flags & kSwivelPending))
        return;
    const int32_t lifted = liftLengthComp();
    if (w.flags & kSwivelReset) {
        retract(w);
        setZeroShift(w, {0, 0, 0});
        heidCallKeyword(L"ROTATE_CANCEL", L'G', 800, L"feature");
        w.flags &= ~kSwivelApplied;
    } else {
        ncAxisCheckCommand(w);
        w.flags |= kSwivelApplied;
    }
    w.flags &= ~(kSwivelPending | kSwivelReset);
    restoreLengthComp(lifted);
}
