// Coordinate rotation keywords: the plane rotation about a centre, the rotations about a
// vector, by angles or onto a feature plane, the rotation about an I, J centre, and the
// direction of the next rotary moves. The handlers queue rotation records; the motion
// executor builds the matrices, and the program position is re-expressed through them.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "core/work_offset_state.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/tilted_tool_offset.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_path_record.h"
#include "kinematics/kin_program_transform.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr double kFormSpatial = 15.0;
constexpr double kAxisConventionX = 110, kAxisConventionY = 111, kAxisConventionZ = 112;
constexpr int kRotationRecordCode = 4314;
constexpr int kIjkRecordCode = 4410;

double wordValueOr(const BlockWords& words, wchar_t letter, double fallback)
{
    const BlockWord* w = words.word(letter);
    return w && w->present ? ncScaledValue(*w) : fallback;
}

tagToolList* mountedTool() { return toolGetCurrentToolList(toolChannelOfPath(ncCurrentPath())); }

bool optionAnywhere(const KeywordDefinition* def, const wchar_t* text)
{
    for (int i = 0; i < 8; ++i)
        if (ncDefOptionIs(def, i, text))
            return true;
    return false;
}

// The sum of the work offset, coordinate shift and local shift of A, B, C.
void setCentre(RotationRecord& r, const txpos& c) { r[1] = c.x, r[2] = c.y, r[3] = c.z; }
void setVector(RotationRecord& r, const txpos& v) { r[4] = v.x, r[5] = v.y, r[6] = v.z; }
void setOffsets(RotationRecord& r, const txpos& v) { r[10] = v.x, r[11] = v.y, r[12] = v.z; }

// An axis word's value as the block holds it: the axis words have taken the least input
// increment (and a diameter's half) before any handler reads them, so it is not scaled again.
double axisWordOr(const BlockWords& words, wchar_t letter, double fallback)
{
    const BlockWord* w = words.word(letter);
    return w && w->present ? w->value : fallback;
}

txpos wordsXYZ(const BlockWords& words) { return {axisWordOr(words, L'X', 0.0), axisWordOr(words, L'Y', 0.0), axisWordOr(words, L'Z', 0.0)}; }

// The spatial kinds' words: centre (when asked), the negated axis words, the axis
// convention and the rotary offsets. False (and -2085) while a spatial rotation is active.
bool rotReadRotationWords(const BlockWords& words, RotationRecord& r, const KeywordDefinition* def, bool withCentre, const wchar_t* letters)
{
    CoordTransformState& s = ncCoordTransforms();
    if (s.spatialRotationActive == 1) {
        ncReportBlockMessage(kMsgRotationAlreadyActive, kLocationRotation);
        return false;
    }
    if (withCentre)
        setCentre(r, wordsXYZ(words));
    setVector(r, {-wordValueOr(words, letters[0], 0.0), -wordValueOr(words, letters[1], 0.0), -wordValueOr(words, letters[2], 0.0)});
    r[0] = optionAnywhere(def, L"x") ? kAxisConventionX : optionAnywhere(def, L"y") ? kAxisConventionY : kAxisConventionZ;
    setOffsets(r, ncRotaryOffsetSums());
    s.spatialRotationActive = 1;
    return true;
}

// The plane rotation: centre on the plane's two axes from the words, the angle from R.
void planeRotation(const BlockWords& words, RotationRecord& r, const KeywordDefinition* def)
{
    const ModalState& m = ncModal();
    CoordTransformState& s = ncCoordTransforms();
    txpos centre = m.programPos;
    const int plane = m.planeCode;
    const wchar_t first = plane == kPlaneZX ? L'Z' : plane == kPlaneYZ ? L'Y' : L'X';
    const wchar_t second = plane == kPlaneZX ? L'X' : plane == kPlaneYZ ? L'Z' : L'Y';
    const wchar_t letters[3] = {L'X', L'Y', L'Z'};
    for (int i = 0; i < 3; ++i)
        if (letters[i] == first || letters[i] == second)
            posAt(centre, i) = axisWordOr(words, letters[i], posAt(centre, i));
    double angle = 0.0;
    if (words.present(L'R')) {
        const double rValue = ncScaledValue(*words.word(L'R'));
        const bool adds = m.incrementalMode == 1 && mchDef().params.flags[kFlagRin] != 0 &&
                          !ncDefOptionIs(def, 0, L"R_ABS");
        angle = adds ? s.planeRotationAngle - rValue : -rValue;
    }
    s.planeRotationAngle = angle;
    r[0] = angle;
    setCentre(r, centre);
    r[7] = plane;
    r[8] = kRotationPlane;
}

// The OSP form: centre from X, Y, Z, the angle of P (about Z), R (about X) or Q (about Y)
// times the second option's factor.
void ospRotation(const BlockWords& words, RotationRecord& r, const KeywordDefinition* def)
{
    double e = 1.0;
    if (*ncDefOption(def, 1)) {
        const double read = std::wcstod(ncDefOption(def, 1), nullptr);
        if (read > 0)
            e = read;
    }
    setCentre(r, wordsXYZ(words));
    if (words.present(L'P')) {
        r[0] = -e * ncScaledValue(*words.word(L'P'));
        setVector(r, {0, 0, 1});
    } else if (!words.present(L'Q')) {
        r[0] = -e * wordValueOr(words, L'R', 0.0);
        setVector(r, {1, 0, 0});
    } else {
        r[0] = -e * ncScaledValue(*words.word(L'Q'));
        setVector(r, {0, 1, 0});
    }
    r[7] = kFormSpatial;
    r[8] = kRotationOsp;
}

// In the turned system X and U are radius values; the X address's mode comes back with the
// cancel.
constexpr uint8_t kRadiusAddressMode = 2;
constexpr uint8_t kNoSavedAddressMode = 255;

void switchXToRadius(const BlockWords& words)
{
    ncCoordTransforms().savedXAddressMode = words.word(L'X')->diameterMode;
    ncRewriteWord(L'X')->diameterMode = kRadiusAddressMode;
    ncRewriteWord(L'U')->diameterMode = kRadiusAddressMode;
}

void restoreXAddressMode()
{
    uint8_t& saved = ncCoordTransforms().savedXAddressMode;
    if (saved == kNoSavedAddressMode)
        return;
    ncRewriteWord(L'X')->diameterMode = saved;
    ncRewriteWord(L'U')->diameterMode = saved;
    saved = kNoSavedAddressMode;
}

// The table turns under the rotated plane: the centre is the C table's centre, in program
// coordinates, turned about Z by the C word (the other way when the path's C turns
// negatively), and the rotation keeps no part about Z.
void centreOnTurnedTable(const BlockWords& words, RotationRecord& r)
{
    constexpr size_t kParamCDirection = 5; // the sixth multi-axis value
    constexpr int kTableC = 2;
    const MchMachine& machine = mchDef().machine;
    const int path = std::clamp<int>(ncCurrentPath(), 0, static_cast<int>(machine.paths.size()) - 1);
    double c = wordValueOr(words, L'C', 0.0) * kPi / 180.0;
    if (machine.paths[static_cast<size_t>(path)].typeParams[kParamCDirection] < 0)
        c = -c;
    const txpos centre = kinAxisCentre(kTableC) - ncCoordinateOffsetXYZ();
    setCentre(r, {centre.x * std::cos(c) - centre.y * std::sin(c), centre.x * std::sin(c) + centre.y * std::cos(c), centre.z});
    r[6] = 0.0;
}

bool validEulerOrder(double order)
{
    for (double o : {123.0, 132.0, 213.0, 231.0, 312.0, 321.0})
        if (std::fabs(order - o) < 1e-10)
            return true;
    return false;
}

// Rotations with I, J and K all present: TOSNUC, feature and vector forms. False when the
// words were not read (a spatial rotation is already active).
bool vectorRotation(const BlockWords& words, RotationRecord& r, const KeywordDefinition* def)
{
    r[7] = kFormSpatial;
    const bool tosnuc = optionAnywhere(def, L"tosnuc");
    if (tosnuc || !ncDefOptionIs(def, 0, L"feature")) {
        setCentre(r, wordsXYZ(words));
        setVector(r, {wordValueOr(words, L'I', 0.0), wordValueOr(words, L'J', 0.0), wordValueOr(words, L'K', 0.0)});
        r[0] = -wordValueOr(words, L'R', 0.0);
        r[8] = tosnuc ? kRotationTosnuc : kRotationVector;
        if (!tosnuc && optionAnywhere(def, L"radius_x"))
            switchXToRadius(words);
        if (!tosnuc && ncDefOptionIs(def, 0, L"OFFSET_E650"))
            ncApplyTiltedToolOffset(words, mountedTool(), wordValueOr(words, L'R', 0.0), true);
        return true;
    }
    const BlockWord* p = words.word(L'P');
    const bool ordered = p->present && std::fabs(ncScaledValue(*p) - 1.0) < 1e-10;
    r[8] = ordered ? kRotationFeatureOrdered : kRotationFeature;
    if (ordered) {
        r[13] = words.present(L'Q') ? ncScaledValue(*words.word(L'Q')) : 123.0;
        if (!validEulerOrder(r[13]))
            ncReportBlockMessage(kMsgEulerOrder, kLocationRotation);
    }
    if (!rotReadRotationWords(words, r, def, true, L"IJK"))
        return false;
    const bool zeroVector = ncIsZero(r[4]) && ncIsZero(r[5]) && ncIsZero(r[6]);
    if (!ordered && zeroVector && !optionAnywhere(def, L"IJK0"))
        ncReportBlockMessage(kMsgFeatureVectorZero, kLocationRotation);
    return true;
}

// The direction of the axis's next rotary moves (1 clockwise, 2 counter-clockwise), kept for
// the axis-value rule too: a machine whose axis turns by the direction word reads it there.
long setDirection(int axis, int32_t CoordTransformState::*field, int32_t direction)
{
    if (ncInPreScan())
        return kEngFailed; // nothing to record in the look-ahead
    ncCoordTransforms().*field = direction;
    kinRotaryState().direction[axis] = direction;
    return 0;
}

} // namespace

CoordTransformState& ncCoordTransforms()
{
    static CoordTransformState state;
    return state;
}

void ncResetCoordTransforms()
{
    CoordTransformState& s = ncCoordTransforms();
    s = CoordTransformState{};
    kinRotaryState().direction = {0, 0, 0};
    slM4x4pReset(&s.slantRotation);
    slM4x4pReset(&s.slantShift);
}

void ncPutRotationRecord(RotationRecord values)
{
    values[9] = kRotationRecordCode;
    mofPutMotion(kRotationRecordCode, values.data(), kMotionTypePosition, kLineKindNone);
}

void ncTakeProgramFrame()
{
    PathToolState& path = ncPathToolState();
    path.frameMatrix = kinProgramFrame();
    path.frameMatrixInverse = affineInverse(path.frameMatrix);
}

void ncTakeProgramTransform()
{
    ncTakeProgramFrame();
    ncSetPositionFromMachine();
}

void rotApplyToPosition()
{
    ncTakeProgramTransform();
    const PathToolState& path = ncPathToolState();
    mofPutSetPosition(affineApply(path.frameMatrix, ncRecordPoint(ncModal().programPos)));
}

txpos ncRotaryOffsetSums()
{
    const WorkOffsetState& w = ncWorkOffsets();
    return w.workOffsetABC + ncCoordinateShift().coordinateShiftABC + w.localShiftABC;
}

long kwRotateOn(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 1;
    CoordTransformState& s = ncCoordTransforms();
    RotationRecord r{};
    if (ncDefOptionIs(def, 0, L"osp")) {
        ospRotation(words, r, def);
        // "replace": the block's shift and angle take the place of the last one instead of
        // adding a step on top of it (a repeated range shifted by k steps each time)
        if (optionAnywhere(def, L"replace") && (s.ncTransformFlags & kTransformRotateOn))
            ncPutRotationRecord(RotationRecord{});
    } else if (ncDefOptionIs(def, 0, L"spatial") || ncDefOptionIs(def, 0, L"euler")) {
        r[7] = kFormSpatial;
        r[8] = ncDefOptionIs(def, 0, L"spatial") ? kRotationSpatial : kRotationEuler;
        // A rotation on top of an active one would replace it with one made of nothing.
        // "ijk": the FANUC form G68.2 X Y Z I J K, the feature frame's origin and its angles.
        const bool originAndIjk = optionAnywhere(def, L"ijk");
        if (!rotReadRotationWords(words, r, def, originAndIjk, originAndIjk ? L"IJK" : L"ABC"))
            return 1;
        if (optionAnywhere(def, L"plane_table") && words.present(L'C'))
            centreOnTurnedTable(words, r);
    } else if (words.present(L'I') && words.present(L'J') && words.present(L'K')) {
        if (!vectorRotation(words, r, def))
            return 1;
    } else {
        planeRotation(words, r, def);
    }
    s.ncTransformFlags |= kTransformRotation | kTransformRotateOn;
    ncPutRotationRecord(r);
    rotApplyToPosition();
    ncBlockConsumed() = 1;
    return 1;
}

long kwRotateCancel(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 1;
    CoordTransformState& s = ncCoordTransforms();
    if (!(s.ncTransformFlags & kTransformRotation))
        return 1;
    if (optionAnywhere(def, L"radius_x"))
        restoreXAddressMode();
    s.spatialRotationActive = 0;
    s.ncTransformFlags &= ~(kTransformRotation | kTransformRotateOn);
    s.planeRotationAngle = 0.0;
    ncPutRotationRecord(RotationRecord{});
    rotApplyToPosition();
    if (ncDefOptionIs(def, 0, L"OFFSET_E650"))
        ncApplyTiltedToolOffset(words, mountedTool(), 0.0, true);
    ncBlockConsumed() = 1;
    return 1;
}

long kwRotijkOn(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    const ModalState& m = ncModal();
    CoordTransformState& s = ncCoordTransforms();
    const bool incremental = m.incrementalMode == 1;
    if (!ncDefOptionIs(def, 0, L"osp")) {
        const int plane = m.planeCode;
        const int firstAxis = plane == kPlaneZX ? 2 : plane == kPlaneYZ ? 1 : 0;
        const int secondAxis = plane == kPlaneZX ? 0 : plane == kPlaneYZ ? 2 : 1;
        const wchar_t letters[2] = {L'I', L'J'};
        const int axes[2] = {firstAxis, secondAxis};
        for (int i = 0; i < 2; ++i) {
            if (!words.present(letters[i]))
                continue;
            const double v = ncScaledValue(*words.word(letters[i]));
            posAt(s.rotIjkCentre, axes[i]) = incremental ? posAt(s.rotIjkCentre, axes[i]) + v : v;
            s.ncTransformFlags |= kTransformRotation;
        }
        if (words.present(L'K')) {
            const double k = ncScaledValue(*words.word(L'K'));
            s.rotIjkAngle = incremental ? s.rotIjkAngle - k : -k;
        }
    } else {
        const wchar_t letters[3] = {L'X', L'Y', L'Z'};
        for (int i = 0; i < 3; ++i)
            if (words.present(letters[i])) {
                posAt(s.rotIjkCentre, i) = ncScaledValue(*words.word(letters[i]));
                s.ncTransformFlags |= kTransformRotation;
            }
        if (const BlockWord* p = words.word(L'P'); p->present) {
            double f = 1.0;
            if (!p->hasPoint)
                f = *ncDefOption(def, 1) ? std::wcstod(ncDefOption(def, 1), nullptr) : mchDef().machine.dimension[0];
            else if (ncDefOptionIs(def, 0, L"NOPERIOD") && *ncDefOption(def, 1))
                f = std::wcstod(ncDefOption(def, 1), nullptr);
            s.rotIjkAngle = -f * p->value;
        }
    }
    const double values[10] = {s.rotIjkAngle, s.rotIjkCentre.x, s.rotIjkCentre.y, s.rotIjkCentre.z, 0, 0, 0,
                               static_cast<double>(m.planeCode), 1.0, kIjkRecordCode};
    mofPutMotion(kIjkRecordCode, values, kMotionTypePosition, kLineKindNone);
    rotApplyToPosition();
    ncBlockConsumed() = 1;
    return 0;
}

long kwRotijkCancel(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    CoordTransformState& s = ncCoordTransforms();
    if (ncDefOptionIs(def, 0, L"osp") && (!(s.ncTransformFlags & kTransformRotation) || (s.ncTransformFlags & kTransformRotateOn)))
        return 0;
    s.ncTransformFlags &= ~kTransformRotation;
    double values[10] = {};
    values[9] = kIjkRecordCode;
    mofPutMotion(kIjkRecordCode, values, kMotionTypePosition, kLineKindNone);
    rotApplyToPosition();
    s.rotIjkCentre = {0, 0, 0};
    s.rotIjkAngle = 0.0;
    ncBlockConsumed() = 1;
    return 0;
}

namespace {

constexpr double kNoTurn = 1e-10;

// The rotary change that brings the tool normal to the tilted plane, by the block's direction
// option; zero when the path's kinematics solve none.
txpos featureRotaryChange(const KeywordDefinition* def)
{
    const long command = optionAnywhere(def, L"dir_minus")  ? KIN_CMD_SOLVE_MINUS
                         : optionAnywhere(def, L"dir_plus") ? KIN_CMD_SOLVE_PLUS
                                                            : KIN_CMD_SOLVE;
    const txpos& now = ncModal().programRotary;
    double a = now.x, b = now.y, c = now.z;
    txpos change{0, 0, 0};
    kinCallHandler(change, command, &a, &b, &c, nullptr);
    constexpr long kRefineChange = 53; // a head with no tilt has no turn of its table axis
    if (mchDef().params.flags[kFlagToolrotFeatureInit] != 0) {
        double tiltA = change.x, tiltB = change.y, tiltC = change.z;
        txpos ignored{0, 0, 0};
        kinCallHandler(ignored, kRefineChange, &tiltA, &tiltB, &tiltC, &change);
    }
    return change;
}

// The table convention turns the table by the block's C angle on top of the solved change.
double tableTurn(const BlockWords& words, const KeywordDefinition* def)
{
    if (!optionAnywhere(def, L"plane_table") || !words.present(L'C'))
        return 0.0;
    const double c = ncScaledValue(*words.word(L'C'));
    return std::fabs(c) >= kNoTurn ? c : 0.0;
}

bool anyTurn(const txpos& change)
{
    return std::fabs(change.x) >= kNoTurn || std::fabs(change.y) >= kNoTurn || std::fabs(change.z) >= kNoTurn;
}

// The tool-feature rotation record for the rotary positions.
void putToolFeatureRotation(const txpos& rotary)
{
    const auto& params = kinParams();
    RotationRecord r{};
    setVector(r, {params[3] * rotary.x, params[4] * rotary.y, params[5] * rotary.z});
    r[7] = kFormSpatial;
    r[8] = kRotationToolFeature;
    ncPutRotationRecord(r);
}

// The rotary move of the change: the machine values the kinematics give for it (read as
// moves from where the axes stand), at the point the tool keeps.
void putFeatureRotaryMove(const BlockWords& words, const txpos& point, const txpos& change, double tableAngle)
{
    const ModalState& m = ncModal();
    KinRotaryState& rotary = kinRotaryState();
    const int32_t keptIncremental = rotary.incremental;
    rotary.incremental = 1;
    double a = change.x, b = change.y, c = change.z;
    txpos turns{0, 0, 0};
    kinCallHandler(turns, KIN_CMD_AXIS_VALUES, &a, &b, &c, nullptr);
    rotary.incremental = keptIncremental;
    MultiAxisRecordValues v = ncRotaryTurnRecord(words, point, turns);
    v[19] = -kinParams()[5] * tableAngle;
    mofPutMultiAxisMove(v, m.motionCode == kMoveRapid ? kMotionTypeRapid : kMotionTypeCutting, kLineKindRapid);
}

} // namespace

long rotPutRotationMotion()
{
    rotApplyToPosition();
    return 0;
}

void rotPutRotaryMotion(const txpos& rotary)
{
    putToolFeatureRotation(rotary);
    ncTakeProgramTransform();
}

// Tilts the tool onto the feature plane: the kinematics solve the rotary change, the frame
// follows the new rotary positions and the axes turn there in one multi-axis move.
long kwRottoolFeature(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    CoordTransformState& s = ncCoordTransforms();
    if (s.spatialRotationActive != 1) {
        ncReportBlockMessage(kMsgToolFeatureWithoutRotation, kLocationRotation);
        return kEngFailed;
    }
    s.toolFeatureRotationActive = 1;
    ModalState& m = ncModal();
    txpos change = featureRotaryChange(def);
    const double table = tableTurn(words, def);
    change.z += table;
    if (!anyTurn(change)) {
        rotPutRotaryMotion(m.programRotary);
        return 0;
    }
    const txpos target = m.programRotary + change;
    putToolFeatureRotation(target);
    rotApplyToPosition();
    // The program position now names, in the tilted frame, the point the tool stands on, so
    // the turn keeps the tip there for "plane_move" and without it alike.
    putFeatureRotaryMove(words, ncRecordPoint(m.programPos), change, table);
    m.programRotary = target;
    return 0;
}

long kwRotclwA(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setDirection(0, &CoordTransformState::rotaryDirectionA, 1); }
long kwRotccwA(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setDirection(0, &CoordTransformState::rotaryDirectionA, 2); }
long kwRotclwB(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setDirection(1, &CoordTransformState::rotaryDirectionB, 1); }
long kwRotccwB(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setDirection(1, &CoordTransformState::rotaryDirectionB, 2); }
long kwRotclwC(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setDirection(2, &CoordTransformState::rotaryDirectionC, 1); }
long kwRotccwC(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setDirection(2, &CoordTransformState::rotaryDirectionC, 2); }
