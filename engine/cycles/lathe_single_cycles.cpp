// The single lathe cycles: one block makes the four moves of one turning, thread-cutting
// or end-face pass from the start point to the target and back. A series of passes is a
// series of blocks: an absent axis word repeats the previous cycle's target, an absent
// taper its taper.
#include <cmath>

#include "core/modal_state.h"
#include "core/run_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "handlers/feed_dwell.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/position_transforms.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "core/engine_status.h"

namespace {

enum class SinglePass { Turning, Threading, Facing };

struct SingleCycle {
    SinglePass pass;
    int number;       // the G number shown when the definition gives none
    wchar_t taper;    // I, K, or R for the two-block variants
};

constexpr SingleCycle kTurning{SinglePass::Turning, 90, L'I'};
constexpr SingleCycle kTurningR{SinglePass::Turning, 90, L'R'};
constexpr SingleCycle kThreading{SinglePass::Threading, 92, L'I'};
constexpr SingleCycle kThreadingR{SinglePass::Threading, 92, L'R'};
constexpr SingleCycle kFacing{SinglePass::Facing, 94, L'K'};
constexpr SingleCycle kFacingR{SinglePass::Facing, 94, L'R'};

// Motion types of the zero-length record that starts each pass.
constexpr int16_t kTurningMarker = 38, kThreadMarker = 39, kFacingMarker = 40;

constexpr double kDegreesPerTurn = 360.0;

// The last target of a cycle and the start it came back to: a block without an axis word
// repeats that target as long as nothing moved since.
struct SingleCycleMemory {
    txpos target{0, 0, 0};
    txpos start{0, 0, 0};
    bool set = false;
};

SingleCycleMemory& memory()
{
    static SingleCycleMemory m;
    return m;
}

double axisTarget(const BlockWords& written, wchar_t absolute, wchar_t incremental, double here, double last, double scale)
{
    const ModalState& m = ncModal();
    if (lcWord(written, absolute))
        return ncScaledWordValue(written, absolute) * scale + (m.incrementalMode == 1 ? here : 0.0);
    if (incremental && lcWord(written, incremental))
        return here + ncScaledWordValue(written, incremental) * scale;
    return last;
}

txpos cycleTarget(const BlockWords& words, const BlockWords& written, const txpos& start)
{
    const SingleCycleMemory& mem = memory();
    const bool repeat = mem.set && std::fabs(mem.start.x - start.x) < 1e-9 && std::fabs(mem.start.y - start.y) < 1e-9 &&
                        std::fabs(mem.start.z - start.z) < 1e-9;
    const txpos last = repeat ? mem.target : start;
    const double xScale = lcDiameterX(words) ? 0.5 : 1.0;
    return {axisTarget(written, L'X', L'U', start.x, last.x, xScale), axisTarget(written, L'Y', 0, start.y, last.y, 1.0),
            axisTarget(written, L'Z', L'W', start.z, last.z, 1.0)};
}

// The taper of the block, or the one remembered for the variant.
double cycleTaper(const BlockWords& written, const SingleCycle& c)
{
    HoleCycleState& h = ncHoleCycleState();
    double& remembered = c.taper == L'R' ? h.rLevel : c.taper == L'I' ? h.iLevel : h.kLevel;
    if (lcWord(written, c.taper))
        remembered = ncScaledWordValue(written, c.taper);
    else if (c.taper != L'R' && std::fabs(remembered - kTosnucLevelUnset) < 1e-10)
        return 0.0;
    return remembered;
}

double startAngle(const BlockWords& written)
{
    const BlockWord& q = *written.word(L'Q');
    if (!q.present || q.value < 0)
        return ncModal().threadStartAngle;
    double angle = std::trunc(q.value * 0.001);
    while (angle > kDegreesPerTurn)
        angle -= kDegreesPerTurn;
    return angle;
}

void put(const txpos& p, int16_t type)
{
    mofPutLine(ncRecordPoint(p), type, type == kMotionTypeCutting ? kLineKindCutting : kLineKindRapid);
}

// The thread's feed: the lead of the block (or the feed per revolution in force) locked
// to the spindle; with the spindle stopped no thread feed and the feed stays.
void setThreadFeed(const BlockWords& written)
{
    ModalState& m = ncModal();
    if (lcWord(written, L'F'))
        m.threadLead = ncScaledWordValue(written, L'F');
    else if (m.feedPerRev > 0)
        m.threadLead = m.feedPerRev;
    if (m.spindleSpeedModal == 0)
        return;
    ncSetFeedValue((m.feedPerRevMode & 1) ? m.threadLead : m.threadLead * m.spindleSpeedModal);
    mofPutFeedChange(m.feedModal);
}

// Each pass starts with its marker record at the start point and ends with a rapid back to
// it; the program position then stays at the start.
void lcTurningCycleBox(const txpos& s, const txpos& t, double e)
{
    put(s, kTurningMarker);
    put({t.x + e, t.y, s.z}, kMotionTypeRapid);
    put(t, kMotionTypeCutting);
    put({s.x, t.y, t.z}, kMotionTypeCutting);
    put({s.x, t.y, s.z}, kMotionTypeRapid);
}

// The cut to the target runs locked to the spindle, from start angle a (degrees).
void lcThreadCycleBox(const BlockWords& written, const txpos& s, const txpos& t, double e, double a)
{
    ModalState& m = ncModal();
    put(s, kThreadMarker);
    put({t.x + e, t.y, s.z}, kMotionTypeRapid);
    setThreadFeed(written);
    m.threadStartAngle = a;
    m.threadPhaseCarry = 0.0; // no earlier thread move continues into the pass
    m.threadCutting = 1;
    put(t, kMotionTypeCutting);
    m.threadCutting = 0;
    m.threadStartAngle = 0.0;
    m.threadPhaseCarry = 0.0;
    put({s.x, t.y, t.z}, kMotionTypeRapid);
    put({s.x, t.y, s.z}, kMotionTypeRapid);
}

void lcFacingCycleBox(const txpos& s, const txpos& t, double e)
{
    put(s, kFacingMarker);
    put({s.x, t.y, t.z + e}, kMotionTypeRapid);
    put(t, kMotionTypeCutting);
    put({t.x, t.y, s.z}, kMotionTypeCutting);
    put({s.x, t.y, s.z}, kMotionTypeRapid);
}

void cyclePass(const BlockWords& written, const SingleCycle& c, const txpos& s, const txpos& t, double e)
{
    switch (c.pass) {
    case SinglePass::Turning: lcTurningCycleBox(s, t, e); break;
    case SinglePass::Threading: lcThreadCycleBox(written, s, t, e, startAngle(written)); break;
    case SinglePass::Facing: lcFacingCycleBox(s, t, e); break;
    }
    ncSetPositionFromProgram(s.x, t.y, s.z);
}

long singleCycle(const BlockWords& words, const SingleCycle& c, AddressDefinition* address, KeywordDefinition* def)
{
    const BlockWords written = lcWrittenWords();
    if (ncInPreScan() || !(lcWord(written, L'X') || lcWord(written, L'Y') || lcWord(written, L'Z') || lcWord(written, L'U') || lcWord(written, L'W')))
        return 0;
    const txpos start = ncModal().programPos;
    const txpos target = cycleTarget(words, written, start);
    const double taper = cycleTaper(written, c);
    if (!ncInInitialModal())
        cyclePass(written, c, start, target, taper);
    memory() = {target, ncModal().programPos, true};
    ncBlockConsumed() = 1;
    cycSetCycleText(c.number, address, def);
    cycShowCycleText();
    return 0;
}

} // namespace

long kwLCycle90(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return singleCycle(words, kTurning, a, d); }
long kwLCycle90_16T(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return singleCycle(words, kTurningR, a, d); }
long kwLCycle92(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return singleCycle(words, kThreading, a, d); }
long kwLCycle92_16T(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return singleCycle(words, kThreadingR, a, d); }
long kwLCycle94(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return singleCycle(words, kFacing, a, d); }
long kwLCycle94_16T(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return singleCycle(words, kFacingR, a, d); }
