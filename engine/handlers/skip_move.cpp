// The skip move: the move runs to its target or to the place where the tool first touches a
// work, whichever comes first; the touch is asked of the works along the straight move in
// machine coordinates and applied to the program target.
#include "handlers/skip_move.h"

#include <algorithm>
#include <cmath>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "core/tool_state.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/planes.h"
#include "handlers/position_transforms.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/word_spending.h"
#include "tools/cut_warnings.h"
#include "work/tool_touch.h"

namespace {

constexpr int32_t kSkipFunction = 281;
constexpr int16_t kMotionTypeSkipEnd = 51;
constexpr int kStatusDigits = 10;

double rounded(double v) { return std::round(v * 1e6) / 1e6; }

txpos machinePoint(const txpos& program)
{
    const txpos m = motProgramToMachinePoint(program.x, program.y, program.z).machine;
    return {rounded(m.x), rounded(m.y), rounded(m.z)};
}

// The fraction of the move at which the tool touches a work: 1 when it touches none. The
// keyword's "vm_comp" option asks the works' own shapes on the multi-axis grid edition.
double touchFraction(const txpos& start, const txpos& target, const KeywordDefinition* def)
{
    const bool useWorks = (engState().ncEngineModeFlags & kModeGridMultiAxis) && def && defMatchName(def, L"vm_comp");
    double r = 1.0;
    if (!wrkToolTouchWorks(machinePoint(start), machinePoint(target), &r, useWorks) || std::isnan(r))
        return 1.0;
    return std::clamp(r, 0.0, 1.0);
}

void removeMoveWords()
{
    for (wchar_t c : {L'A', L'B', L'C', L'X', L'Y', L'Z'})
        ncSpendWord(c);
}

// The move-mode item shows the keyword's word: G31, or the letter with 1 for a word without
// a value.
void showSkipWord(const BlockWords&, const AddressDefinition* address, const KeywordDefinition* def)
{
    const wchar_t letter = address ? address->letter : L'G';
    const long value = def && def->kind == kDefKindCode ? std::lround(def->value) : 1;
    ncShowMoveModeText(statFormatAddressInt(letter, value, kStatusDigits));
}

} // namespace

SkipMoveSettings& ncSkipMoveSettings()
{
    static SkipMoveSettings settings;
    return settings;
}

SkipPosition& ncSkipPosition()
{
    static SkipPosition position;
    return position;
}

long kwSkipMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    ncBlockState().ncBlockStatus |= kBlockFlagHandlerRan;
    ModalState& m = ncModal();
    if (m.axisConvMode != kAxisConvNone)
        ncApplyAxisConversion(words, 0);
    const int32_t kind = engRunState().runKind;
    if (kind == kRunInitialModal || kind == kRunLookAheadScan)
        return 0;
    m.motionCode = kMoveSkip;
    const txpos start = m.programPos;
    txpos target = start;
    bool any = false;
    double* axes[3] = {&target.x, &target.y, &target.z};
    for (int k = 0; k < 3; ++k) {
        const BlockWord* w = words.word(static_cast<wchar_t>(L'X' + k));
        if (!w->present)
            continue;
        any = true;
        *axes[k] = w->value + (m.incrementalMode ? *axes[k] : 0.0);
    }
    if (!any) {
        if (kind != kRunPreScan) // the search pass before a run meets the block again
            ncReportBlockMessage(kMsgSkipNoAxis, kSkipFunction, 0);
        return 0;
    }
    const double r = kind == kRunPreScan ? 1.0 : touchFraction(start, target, def);
    const bool touched = r < 1.0;
    if (touched) {
        target = {start.x + r * (target.x - start.x), start.y + r * (target.y - start.y),
                  start.z + r * (target.z - start.z)};
    } else if (ncSkipMoveSettings().warnWithoutTouch && kind != kRunPreScan) {
        msgReport(kMsgSkipNoTouch, 0, msgLocation(kSkipFunction, 0), 0,
                  toolDetailText(ncToolState().currentToolNumber).c_str());
    }
    const txpos record = ncRecordPoint(target);
    mofPutLine(record, kMotionTypeRapid, kLineKindNone);
    mofPutLine(record, kMotionTypeSkipEnd, kLineKindNone);
    ncSetPositionFromProgram(target.x, target.y, target.z);
    if (touched || !ncSkipMoveSettings().keepWithoutTouch) {
        SkipPosition& skip = ncSkipPosition();
        const PointTriple p = motProgramToMachinePoint(target.x, target.y, target.z);
        skip = {p.machine, target, p.work, true};
    }
    removeMoveWords();
    showSkipWord(words, address, def);
    ncBlockConsumed() = 1;
    return 0;
}
