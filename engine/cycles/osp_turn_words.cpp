// What the OSP turning-centre cycles share: the words as written, the C positioning record,
// the repetitions around C and the pending return of a chained thread.
#include <cmath>

#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/work_offset_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/lathe_cycles.h"
#include "cycles/osp_turn_cycles.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/planes.h"
#include "handlers/position_transforms.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"

namespace {
constexpr int kAxisC = 2; // index of C among the rotary positions
constexpr double kMCodeMatch = 1e-10;
} // namespace

bool ospWord(const BlockWords& words, wchar_t letter) { return words.word(letter)->present != 0; }

// An absent word and a written 0 both give 0, so callers that must tell them apart ask ospWord
// first, as ospRepetitions does for Q.
double ospWordValue(const BlockWords& words, wchar_t letter)
{
    const BlockWord* w = words.word(letter);
    return w->present ? w->value : 0.0;
}

BlockWords ospHalvedWords(const BlockWords& words, WordOverlay& halved, std::initializer_list<wchar_t> letters, bool halve)
{
    // Starting from the words' own overlay keeps replacements made earlier; starting from an empty
    // one clears whatever the caller's object still held.
    halved = words.overlay() ? *words.overlay() : WordOverlay{};
    if (halve)
        for (const wchar_t letter : letters)
            if (const BlockWord* w = words.word(letter); w && w->present) {
                // The value is read through the view before lay is called, so a word already
                // replaced in the overlay is halved from its replaced value: X40 gives 20, and a
                // second pass over the result gives 10.
                const double value = w->value;
                halved.lay(letter, words.table().at(letter)).value = value / 2;
            }
    return BlockWords(words.table(), &halved);
}

bool ospXIsDiameter(const BlockWords& words) { return ncLatheMachine() == 1 && words.word(L'X')->diameterMode != 2; }

double ospProgramC() { return posAt(ncModal().programRotary, kAxisC); }

void ospPutRotaryRecord(const txpos& p, double c, int motionType, double tag, bool withC)
{
    ospPutRotaryRecord(p, c, motionType, tag, withC, cycModalIncremental());
}

void ospPutRotaryRecord(const txpos& p, double c, int motionType, double tag, bool withC, bool incremental)
{
    ModalState& m = ncModal();
    MultiAxisRecordValues values{};
    values[0] = p.x, values[1] = p.y, values[2] = p.z;
    txpos turns{0, 0, 0};
    double angle = c;
    // The kinematics turn the C angle into the three rotary values of the path; C itself goes
    // separately into the last slot.
    kinCallHandler(turns, KIN_CMD_AXIS_VALUES, nullptr, nullptr, &angle, nullptr);
    values[3] = turns.x, values[4] = turns.y, values[5] = turns.z;
    values[6] = tag;
    values[10] = m.lengthCompMode;
    values[11] = m.toolLengthOffset.x, values[12] = m.toolLengthOffset.y, values[13] = m.toolLengthOffset.z;
    const txpos off = ncCoordinateOffsetXYZ();
    values[16] = off.x, values[17] = off.y, values[18] = off.z;
    values[values.size() - 1] = withC ? c : 0.0;
    // a synchronised step cuts: it counts in the run's cutting length and time like any feed move
    const int lineKind = motionType == kMotionTypeCutting ? kLineKindCutting : kLineKindRapid;
    mofPutMultiAxisMove(values, static_cast<int16_t>(motionType), lineKind, incremental);
    m.moveEndPos = m.lastOutputPos = p;
    // C is stored even when withC is false, so the next ospProgramC gives c although the record's
    // last value is 0.
    posAt(m.programRotary, kAxisC) = c;
    // p carries the cycle offsets, which the record needs, so they come off before the program
    // position is set.
    const txpos program = p - cycOffsets();
    ncSetPositionFromProgram(program.x, program.y, program.z);
}

bool ospRepetitions(const BlockWords& words, long location, long& count, double& step)
{
    count = 1;
    step = 0.0;
    if (!ospWord(words, L'Q'))
        return true;
    // Q4 gives 4 holes 90 degrees apart; Q2.9 is cut to 2 holes at 180 degrees. Q0 counts as one
    // hole with step 360, while a missing Q leaves the step at 0.
    const double q = std::trunc(ospWordValue(words, L'Q'));
    if (q < 0 || q > kOspMaxRepetitions) {
        ospReport(q < 0 ? kMsgCycleValue : kMsgPatternValues, location);
        return false;
    }
    count = q == 0 ? 1 : static_cast<long>(q);
    step = 360.0 / static_cast<double>(count);
    return true;
}

void ospReport(long number, long location) { lcReport(number, location); }

void ospApplyFeedWord(const BlockWords& words)
{
    if (ospWord(words, L'F'))
        kwFeedrate(words, nullptr, nullptr);
}

OspThreadReturn& ospPendingThreadReturn()
{
    // One slot serves the whole program and starts null; the reference lets callers store or clear
    // it, and a second store replaces the first.
    static OspThreadReturn pending = nullptr;
    return pending;
}

void ospApplyAxisConversion(const BlockWords& words)
{
    if (ncModal().axisConvMode != kAxisConvNone)
        ncApplyAxisConversion(words, 1);
}

bool ospScanRun()
{
    const int16_t kind = engRunState().runKind;
    return kind == kRunInitialModal || kind == kRunLookAheadScan;
}

bool ospHasMCode(const BlockWords& words, int code)
{
    // The M words of a block form a chain, compared until the first that is not present; 73.5 does
    // not match code 73.
    for (const BlockWord* m = words.word(L'M'); m && m->present; m = m->next)
        if (std::fabs(m->value - code) <= kMCodeMatch)
            return true;
    return false;
}
