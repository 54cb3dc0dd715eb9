// Returns to and from the reference points: a rapid move to the intermediate point the
// block programs, then a rapid move to the fixed machine position with the tool length
// offset of the moved axes dropped; records are marked as reference moves meanwhile.
#include "handlers/reference_returns.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "handlers/axis_paths.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/machine_functions.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/turret_formats.h"
#include "handlers/work_offsets.h"
#include "kinematics/kin_path_record.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"

namespace {

constexpr wchar_t kXYZ[3] = {L'X', L'Y', L'Z'};
constexpr int kFirstReferenceSet = 101; // the axes' reference position 1; 2 to 4 follow

void putRapid(const BlockWords& words, const txpos& p, bool incremental)
{
    const double values[3] = {p.x, p.y, p.z};
    motPutArcMotion(words, MotionRecordKind::Line, values, kMotionTypeRapid, kLineKindRapid, incremental);
}

bool anyReturnWord(const BlockWords& words)
{
    for (wchar_t c : {L'X', L'Y', L'Z', L'U', L'V', L'W', L'A', L'B', L'C'})
        if (words.present(c))
            return true;
    return false;
}

void clearReturnWords()
{
    for (wchar_t c : {L'X', L'Y', L'Z', L'U', L'V', L'W', L'A', L'B', L'C'})
        ncSpendWord(c);
}

// The reference point in force: the base axes' own reference positions, which the project,
// the set-up dialog and the batch's return points all set.
void setTargetFromReferencePoint(int point)
{
    ReferenceState& r = ncReferenceState();
    const txpos p = ncSetAxisReferenceValues(ncCurrentPath(), ncProcessSettings(), kFirstReferenceSet + point - 1);
    r.referenceTarget[0] = p.x, r.referenceTarget[1] = p.y, r.referenceTarget[2] = p.z;
    for (int i = 0; i < 3; ++i)
        r.referenceTarget[3 + i] = r.additionalReferenceValues[i][point - 1];
}

// A machine with multi-axis kinematics maps the reference point through them.
void mapTargetThroughKinematics()
{
    std::array<double, 6>& t = ncReferenceState().referenceTarget;
    txpos mapped;
    if (kinCallHandler(mapped, KIN_CMD_MACHINE_POINT, &t[0], &t[1], &t[2], nullptr))
        t[0] = mapped.x, t[1] = mapped.y, t[2] = mapped.z;
}

// The U, V, W axes with a word go to their reference point with the second move: the axes'
// program values become the reference point, and the refresh reads their words as zero
// travels laid over the words given.
void additionalAxesToReference(const BlockWords& words)
{
    if (!ncBlockState().additionalAxisWordSeen)
        return;
    const ReferenceState& r = ncReferenceState();
    WordOverlay zeroTravels = ncOverlayOf(words);
    constexpr wchar_t kLetters[3] = {L'W', L'U', L'V'}; // the order of the target's last values
    for (int i = 0; i < 3; ++i) {
        if (!words.present(kLetters[i]))
            continue;
        zeroTravels.lay(kLetters[i], words.table().at(kLetters[i])).value = 0.0;
        const int k = ncFindAxisByLetter(kLetters[i]);
        if (k < 0)
            continue;
        const AxisRunRecord& run = ncAxisValues().records[static_cast<size_t>(k)];
        ncAxisValues().program[static_cast<size_t>(k)] = r.referenceTarget[static_cast<size_t>(3 + i)] - (run.workOffsetRef ? *run.workOffsetRef : 0.0);
    }
    ncRefreshAllPathPositions(BlockWords(words.table(), &zeroTravels), true);
}

// The two moves of a return, the block's words read in the mode given; the length offset of
// the moved axes is dropped for them.
void returnMoves(const BlockWords& words, const KeywordDefinition* def, bool lengthCancel, bool incremental)
{
    ModalState& m = ncModal();
    ReferenceState& r = ncReferenceState();
    PathToolState& path = ncPathToolState();
    txpos mid = m.programPos;
    for (int i = 0; i < 3; ++i)
        if (const BlockWord* w = words.word(kXYZ[i]); w->present)
            posAt(mid, i) = incremental ? posAt(m.programPos, i) + w->value : w->value;
    std::fill(std::begin(ncBlockState().bareAxisFlags), std::end(ncBlockState().bareAxisFlags), 0);
    ncRefreshAfterAdditionalAxisWord(words, incremental);
    putRapid(words, mid, incremental);
    m.lastOutputPos = m.moveEndPos = mid;
    ncSetPositionFromProgram(mid.x, mid.y, mid.z);
    r.referenceIntermediatePos = mid;

    const txpos offset = ncCoordinateOffsetXYZ();
    txpos target = m.programPos;
    if (!path.pivotOn) {
        for (int i = 0; i < 3; ++i)
            if (words.present(kXYZ[i]))
                posAt(target, i) = r.referenceTarget[i] - posAt(offset, i);
    } else {
        txpos machine = m.machinePos;
        for (int i = 0; i < 3; ++i)
            if (words.present(kXYZ[i]))
                posAt(machine, i) = r.referenceTarget[i];
        target = affineApply(affineInverse(path.pivotMatrix), machine - offset);
    }
    txpos& offsetVector = ncLengthComp().toolOffsetVector;
    const txpos keptLength = m.toolLengthOffset;
    const txpos keptToolOffset = path.toolOffset;
    const txpos keptOffsetVector = offsetVector;
    for (int i = 0; i < 3; ++i) {
        if (!words.present(kXYZ[i]))
            continue;
        posAt(m.toolLengthOffset, i) = 0.0;
        posAt(offsetVector, i) = 0.0;
        if (lengthCancel) {
            posAt(path.toolOffset, i) = 0.0;
            m.toolLengthCompValue = path.toolOffset;
        }
    }
    if (!lengthCancel && !ncTurretOffsets().yGangOffset) {
        path.toolOffset = m.toolLengthOffset;
        m.toolLengthCompValue = path.toolOffset;
    }
    mofPutCurrentPos(0, incremental);
    additionalAxesToReference(words);
    putRapid(words, target, incremental);
    m.lastOutputPos = target;
    ncSetPositionFromProgram(target.x, target.y, target.z);
    if (r.restoreOffsetsAfterReturn) {
        m.toolLengthOffset = keptLength;
        path.toolOffset = keptToolOffset;
        offsetVector = keptOffsetVector;
        m.toolLengthCompValue = keptToolOffset;
        mofPutCurrentPos(0, incremental);
        ncSetPositionFromMachine();
    }
    (void)def;
}

// The return's two moves with the block's words read in the mode given.
long returnToReference(const BlockWords& words, const KeywordDefinition* def, bool incremental)
{
    if (ncInPreScan())
        return 0;
    ModalState& m = ncModal();
    ReferenceState& r = ncReferenceState();
    m.motionCode = kMoveRapid;
    mofReferenceMoveCode() = kReferenceMoveTo;
    if (ncInInitialModal())
        return 0;
    if (ncTurningMachine())
        r.referenceTarget[0] *= 0.5; // the reference X is a diameter
    r.referenceReturnActive = 1;
    const bool lengthCancel = m.lengthCompMode == kLengthCompToolAxis || m.lengthCompMode == kLengthComp5Work ||
                              ncDefOptionIs(def, 0, L"LCOMP");
    if (r.toolOffsetCancelOnReturn) {
        const txpos p = m.programPos + m.moveShift;
        ncSetPositionFromProgram(p.x, p.y, p.z);
        m.moveShift = {0, 0, 0};
    }
    if (anyReturnWord(words))
        returnMoves(words, def, lengthCancel, incremental);
    ncBlockConsumed() = 1;
    clearReturnWords();
    r.referenceReturnActive = 0;
    mofReferenceMoveCode() = 0;
    return 0;
}

} // namespace

ReferenceState& ncReferenceState()
{
    static ReferenceState state;
    return state;
}

long ncReturnToReference(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    return returnToReference(words, def, ncModal().incrementalMode == 1);
}

long kwReturnToReference(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    setTargetFromReferencePoint(1);
    ncMoveVmActAxes(words, 1, 0);
    return ncReturnToReference(words, address, def);
}

long kwReturnToReference2(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    const int n = words.present(L'P') ? static_cast<int>(words.word(L'P')->value) : 2;
    if (n < 2 || n > 4)
        return 0;
    setTargetFromReferencePoint(n);
    mapTargetThroughKinematics();
    ncMoveVmActAxes(words, 1, n - 1);
    return ncReturnToReference(words, address, def);
}

long kwReturnToHomePosition(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    const int number = words.present(L'P') ? static_cast<int>(words.word(L'P')->value) : 0;
    ReferenceState& r = ncReferenceState();
    const HomePosition* home = nullptr;
    for (const HomePosition& h : r.homePositions)
        if (h.number == number && number >= 0)
            home = &h;
    if (!home)
        return 0;
    r.referenceTarget = {home->position.x, home->position.y, home->position.z, 0, 0, 0};
    // the return reads the block with zero X, Y and Z travels: no travel to an intermediate
    // point, and the second move takes every base axis home
    WordOverlay zeroTravels = ncOverlayOf(words);
    zeroTravels.incremental = true;
    for (wchar_t c : kXYZ) {
        BlockWord& w = zeroTravels.lay(c, words.table().at(c));
        w.present = 1;
        w.value = 0.0;
    }
    returnToReference(BlockWords(words.table(), &zeroTravels), def, true);
    return 1;
}

long kwReturnFromReference(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    ModalState& m = ncModal();
    m.motionCode = kMoveRapid;
    mofReferenceMoveCode() = kReferenceMoveFrom;
    if (ncInInitialModal())
        return 0;
    const bool incremental = m.incrementalMode == 1;
    txpos first = m.programPos;
    for (int i = 0; i < 3; ++i)
        if (words.present(kXYZ[i]))
            posAt(first, i) = posAt(ncReferenceState().referenceIntermediatePos, i);
    putRapid(words, first, incremental);
    ncSetPositionFromProgram(first.x, first.y, first.z);
    txpos end = m.programPos;
    for (int i = 0; i < 3; ++i)
        if (const BlockWord* w = words.word(kXYZ[i]); w->present)
            posAt(end, i) = incremental ? posAt(m.programPos, i) + w->value : w->value;
    std::fill(std::begin(ncBlockState().bareAxisFlags), std::end(ncBlockState().bareAxisFlags), 0);
    putRapid(words, end, incremental);
    m.lastOutputPos = end;
    ncSetPositionFromProgram(end.x, end.y, end.z);
    mofReferenceMoveCode() = 0;
    ncBlockConsumed() = 1;
    return 0;
}
