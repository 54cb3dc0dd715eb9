// Absolute and incremental programming (G90/G91 style) and setting the current position to
// programmed coordinates by shifting the coordinate system (G92 style).
#include <cmath>
#include <cwchar>

#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "handlers/axis_paths.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/reference_returns.h"
#include "handlers/work_offsets.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "core/engine_status.h"

namespace {

// Handlers here either store the distance mode for later blocks or relabel the point where the
// tool stands. The origin handlers build the program position the block asks for, add the old
// position minus the new one to a stored shift, and then write the new position. That difference
// has to be taken before the old position is overwritten. In the pre-scan the mode handlers touch
// at most the look-ahead mode, and the origin handlers return kEngFailed before changing anything.
constexpr wchar_t kXYZ[3] = {L'X', L'Y', L'Z'};
constexpr wchar_t kABC[3] = {L'A', L'B', L'C'};
constexpr wchar_t kUVW[3] = {L'U', L'V', L'W'};

// The move-mode item shows the distance mode's own word while it is in force: the address
// letter and the keyword's exact code, 8 for a keyword bound by more than its code.
void showDistanceMode(int32_t incremental, const AddressDefinition* address, const KeywordDefinition* def)
{
    constexpr long kFallbackCode = 8;
    constexpr int kTextWidth = 12; // the letter and up to 10 digits
    // A null definition also gives 8; a value of 90.0 gives 90.
    const long code = def && def->kind == kDefKindCode ? std::lround(def->value) : kFallbackCode;
    ncShowDistanceModeText(incremental != 0, statFormatAddressInt(address ? address->letter : L'G', code, kTextWidth));
}

long selectMode(int32_t incremental, const AddressDefinition* address, const KeywordDefinition* def)
{
    ModalState& m = ncModal();
    if (ncInPreScan()) {
        // The pre-scan leaves the executing mode and its display alone, because blocks before this
        // one may still have to run. The stacked look-ahead kind does not store the mode either.
        if (engRunState().lookAheadKind != kLookAheadKindStacked2)
            m.lookAheadIncrementalMode = incremental;
        return 0;
    }
    m.incrementalMode = incremental;
    showDistanceMode(incremental, address, def);
    return 0;
}

bool firstOptionIs(const KeywordDefinition* def, const wchar_t* text)
{
    // A null definition matches no option, so kwSetOrigin then takes its general path.
    return def && std::wcscmp(def->options[0].data(), text) == 0;
}

// The U, V, W axes take their words as the shift does X, Y and Z: the machine stays where it is
// and the axis's programmed value becomes the word.
void setAdditionalAxesOrigin(const BlockWords& words)
{
    if (!ncBlockState().additionalAxisWordSeen)
        return;
    AxisValues& v = ncAxisValues();
    for (int i = 0; i < 3; ++i) {
        const int k = ncFindAxisByLetter(kUVW[i]);
        if (k < 0)
            continue;
        double& program = v.program[static_cast<size_t>(k)];
        // An axis without a word keeps its value and adds zero to the shift. With the program at
        // 50 and a word of 10, the shift grows by 40.
        const double next = words.present(kUVW[i]) ? words.word(kUVW[i])->value : program;
        posAt(ncCoordinateShift().coordinateShiftUVW, i) += program - next;
        program = next;
    }
}

bool blockHasG53(const BlockWords& words)
{
    // A block can carry several G words, so the whole chain is searched. The match is exact: 53.1
    // does not count.
    for (const BlockWord* g = words.word(L'G'); g; g = g->next)
        if (g->present && g->value == 53.0)
            return true;
    return false;
}

} // namespace

long kwSelectAbs(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    return selectMode(0, address, def);
}
long kwSelectIncr(const BlockWords&, AddressDefinition* address, KeywordDefinition* def)
{
    return selectMode(1, address, def);
}

long kwSetOrigin(const BlockWords& words, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return kEngFailed;
    ModalState& m = ncModal();
    WorkOffsetState& w = ncWorkOffsets();
    CoordinateShift& shift = ncCoordinateShift();
    // Copied before the loop below zeroes the move shift of the axes named in the block.
    const txpos keptShift = m.moveShift;
    const bool meldas = firstOptionIs(def, L"MELDAS_G92");
    if (meldas && blockHasG53(words)) {
        ncBlockConsumed() = 1;
        return 0;
    }
    // With MELDAS_G92 the local shift stays in force, so nothing of it is carried over.
    const txpos oldLocal = meldas ? txpos{0, 0, 0} : w.localShiftXYZ;
    txpos next = m.programPos;
    for (int i = 0; i < 3; ++i) {
        if (!words.present(kXYZ[i]))
            continue;
        posAt(next, i) = words.word(kXYZ[i])->value;
        posAt(m.moveShift, i) = 0.0;
        if (!meldas)
            posAt(w.localShiftXYZ, i) = 0.0;
    }
    if (m.machineCoordMove)
        m.programPos = m.machinePos - (ncCoordinateOffsetXYZ() + ncPathToolState().toolOffset);
    if (firstOptionIs(def, L"OSP")) {
        const int row = static_cast<int>(w.currentWorkOffsetNumber);
        // Row 0 and numbers past the table are not written, which keeps the index in range.
        if (row > 0 && row < kWorkOffsetRows) {
            const txpos d = m.programPos - next + oldLocal;
            // The active offset and its table row take the same difference, so selecting the row
            // again keeps the change. X at 100 with X20 and no local shift adds 80 to both.
            w.workOffsetXYZ = w.workOffsetXYZ + d;
            for (int i = 0; i < 3; ++i)
                w.rows[row].coords[i] += posAt(d, i);
        }
    } else {
        shift.coordinateShiftXYZ = shift.coordinateShiftXYZ + keptShift + m.programPos - next + oldLocal;
    }
    ncReferenceState().referenceIntermediatePos = ncReferenceState().referenceIntermediatePos - shift.coordinateShiftXYZ;
    mofPutCurrentPos(0);
    ncSetPositionFromProgram(next.x, next.y, next.z);
    mofPutSetPosition(ncRecordPoint(next));
    for (int i = 0; i < 3; ++i) {
        const double oldLocalRotary = meldas ? 0.0 : posAt(w.localShiftABC, i);
        double rotary = posAt(m.programRotary, i);
        if (words.present(kABC[i])) {
            rotary = words.word(kABC[i])->value;
            if (!meldas)
                posAt(w.localShiftABC, i) = 0.0;
        }
        // Uses the old rotary position, so it must precede the assignment below. C at 90 with C0
        // and no local shift adds 90.
        posAt(shift.coordinateShiftABC, i) += posAt(m.programRotary, i) - rotary + oldLocalRotary;
        posAt(m.programRotary, i) = rotary;
    }
    setAdditionalAxesOrigin(words);
    ncBlockConsumed() = 1;
    return 0;
}

long kwSetCoordinate(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return kEngFailed;
    ModalState& m = ncModal();
    txpos next = m.programPos;
    for (int i = 0; i < 3; ++i)
        if (words.present(kXYZ[i]))
            posAt(next, i) = words.word(kXYZ[i])->value;
    // Only X, Y and Z take part; local shifts and rotary axes are left as they are. X at 30 with
    // X10 adds 20.
    ncCoordinateShift().coordinateShiftXYZ = ncCoordinateShift().coordinateShiftXYZ + m.programPos - next;
    mofPutCurrentPos(0);
    m.programPos = next;
    mofPutSetPosition(ncRecordPoint(next));
    ncBlockConsumed() = 1;
    return 0;
}
