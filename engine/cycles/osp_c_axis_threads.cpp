// The OSP C-axis synchronised thread cuts: a driven tool cuts a thread while C turns 360
// degrees per lead of travel, recorded in segments of less than 15 degrees of C. The one-block
// forms return to their start; the chained forms continue the thread block after block and
// leave their return to the cycle cancel.
#include <cmath>

#include "core/modal_state.h"
#include "core/run_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "cycles/osp_turn_cycles.h"
#include "handlers/after_move_call.h"
#include "mchdef/mch_definition.h"
#include "motion/axis_values.h"
#include "ncdata/block_words.h"

namespace {

constexpr double kSegmentDegrees = 15.0;
// No thread turns C more often than this in one block: 24,001 records, where a travel of
// 12 m at a lead of 2 asked for 147,000 and ran for seconds.
constexpr double kMaxTurns = 1000.0;
constexpr long kMsgThreadTooLong = -2062;
constexpr int kAxisX = 0, kAxisZ = 2;
constexpr double kPositioningTag = 12.0, kSynchronisedTag = 15.0;

struct ThreadVariant {
    bool alongX;  // the thread runs along X (186, 188)
    bool chained; // 187, 188
    long location;
};

// What a variant keeps from block to block: the start (where the return goes), the thread's C,
// taper, start offset and lead, the targets, where the next chained block starts along the
// thread and how many blocks the chain has.
struct ThreadCutState {
    double startX = 0, startZ = 0, startC = 0;
    double taper = 0, offset = 0, lead = 0;
    double targetX = 0, targetZ = 0, blockStart = 0;
    long blocks = 0;
};

ThreadCutState& stateOf(const ThreadVariant& v)
{
    static ThreadCutState states[4];
    return states[(v.alongX ? 1 : 0) + (v.chained ? 2 : 0)];
}

double currentFeed()
{
    const ModalState& m = ncModal();
    return m.feedPerRevMode ? m.feedPerRev : m.feedModal;
}

// The first block of a cut fills the state; false after reporting a lead of nothing.
bool startCut(const BlockWords& words, const ThreadVariant& v, ThreadCutState& s)
{
    const double lead = ospWord(words, L'F') ? ospWordValue(words, L'F') : currentFeed();
    if (!(lead > 0)) {
        ospReport(kMsgCycleValue, v.location);
        return false;
    }
    const txpos here = ncModal().programPos;
    s.startX = s.targetX = here.x;
    s.startZ = s.targetZ = here.z;
    s.blockStart = v.alongX ? here.x : here.z;
    s.startC = ospWord(words, L'C') ? ospWordValue(words, L'C') : ospProgramC();
    s.taper = ospWordValue(words, v.alongX ? L'K' : L'I');
    s.offset = ospWordValue(words, v.alongX ? L'I' : L'K');
    s.lead = lead;
    s.blocks = 0;
    ncModal().motionCode = kMoveCycle;
    return true;
}

// The start of the thread along its axis: the block's start less the offset (I is a diameter
// in the X forms).
double threadStart(const ThreadVariant& v, const ThreadCutState& s)
{
    const double base = v.chained ? s.blockStart : (v.alongX ? s.startX : s.startZ);
    return base - (v.alongX ? s.offset / 2 : s.offset);
}

// The segments of the synchronised run from where the last record ended: travel along the
// thread, the taper across it, C always forwards; false when the thread turns C too often or
// is longer than its axis's stroke.
struct SyncRun {
    double travel, across, turn;
    long segments;
};

// Whether a travel fits the stroke of the thread's axis (any travel when it has none).
bool withinStroke(const ThreadVariant& v, double travel)
{
    double lower = 0, upper = 0;
    if (!vmGetAxisLimits(v.alongX ? kAxisX : kAxisZ, &lower, &upper))
        return true;
    return std::fabs(travel) <= upper - lower;
}

bool planRun(const ThreadVariant& v, const ThreadCutState& s, SyncRun& run)
{
    const double target = v.alongX ? s.targetX : s.targetZ;
    run.travel = target - threadStart(v, s);
    run.across = v.alongX ? s.taper : s.taper / 2;
    run.turn = std::fabs(run.travel / s.lead) * 360.0;
    if (!(run.turn <= kMaxTurns * 360.0) || !withinStroke(v, run.travel))
        return false;
    run.segments = static_cast<long>(std::floor(run.turn / kSegmentDegrees) + 1);
    return true;
}

// The chained cut along X leaves the rotary axis's value out of its records (0).
bool recordsC(const ThreadVariant& v) { return !(v.alongX && v.chained); }

void synchronisedRun(const ThreadVariant& v, const SyncRun& run)
{
    const txpos from = ncModal().programPos;
    const double c0 = ospProgramC();
    const int along = v.alongX ? 0 : 2, other = v.alongX ? 2 : 0;
    for (long k = 1; k <= run.segments; ++k) {
        const double f = static_cast<double>(k) / static_cast<double>(run.segments);
        txpos p = from;
        posAt(p, along) = posAt(from, along) + run.travel * f;
        posAt(p, other) = posAt(from, other) + run.across * f;
        ospPutRotaryRecord(p + cycOffsets(), c0 + run.turn * f, kMotionTypeCutting, kSynchronisedTag, recordsC(v));
    }
}

void approach(const ThreadVariant& v, const ThreadCutState& s)
{
    txpos p = ncModal().programPos;
    p.x = v.alongX ? threadStart(v, s) : s.targetX;
    p.z = v.alongX ? s.targetZ : threadStart(v, s);
    ospPutRotaryRecord(p + cycOffsets(), s.startC, kMotionTypeRapid, kPositioningTag, recordsC(v));
}

// The rapids back to the start X, then the start Z.
void returnToStart(const ThreadCutState& s)
{
    txpos p = ncModal().programPos;
    p.x = s.startX;
    cycPutMove(p + cycOffsets(), kMotionTypeRapid, kLineKindCycle1);
    p.z = s.startZ;
    cycPutMove(p + cycOffsets(), kMotionTypeRapid, kLineKindCycle1);
}

void ospThreadChainReturnZ() { returnToStart(stateOf({false, true, 175})); }
void ospThreadChainReturnX() { returnToStart(stateOf({true, true, 176})); }

void threadCut(const BlockWords& block, const ThreadVariant& v)
{
    if (v.chained)
        ospPendingThreadReturn() = nullptr;
    WordOverlay radiusX;
    const BlockWords words = ospHalvedWords(block, radiusX, {L'X'}, ncLatheMachine() == 1);
    ThreadCutState& s = stateOf(v);
    const ThreadCutState kept = s;
    const auto keptMotion = ncModal().motionCode;
    if (ncModal().motionCode != kMoveCycle && !startCut(words, v, s))
        return;
    if (ospWord(words, L'Z'))
        s.targetZ = ospWordValue(words, L'Z');
    if (ospWord(words, L'X'))
        s.targetX = ospWordValue(words, L'X');
    SyncRun run{};
    if (!planRun(v, s, run)) {
        // a refused block leaves the cut as it stood: a refused first block starts no chain
        s = kept;
        ncModal().motionCode = keptMotion;
        ospReport(kMsgThreadTooLong, v.location);
        return;
    }
    if (!v.chained || s.blocks == 0)
        approach(v, s);
    synchronisedRun(v, run);
    cycShowCycleText();
    cycShowBottomLevel();
    if (!v.chained) {
        returnToStart(s);
        return;
    }
    ++s.blocks;
    s.taper = s.offset = 0;
    s.startC = ospProgramC();
    s.blockStart = v.alongX ? ncModal().programPos.x : ncModal().programPos.z;
    ospPendingThreadReturn() = v.alongX ? ospThreadChainReturnX : ospThreadChainReturnZ;
}

long threadCycle(const BlockWords& words, const ThreadVariant& v)
{
    ospApplyAxisConversion(words);
    if (ospScanRun())
        return 0;
    if (!ospWord(words, L'X') && !ospWord(words, L'Z') && !ospWord(words, L'C'))
        return 0;
    threadCut(words, v);
    ncBlockConsumed() = 1;
    ncCallAfterMove();
    return 0;
}

} // namespace

long kwLCycle185Osp(const BlockWords& words, AddressDefinition*, KeywordDefinition*) { return threadCycle(words, {false, false, 173}); }
long kwLCycle186Osp(const BlockWords& words, AddressDefinition*, KeywordDefinition*) { return threadCycle(words, {true, false, 174}); }
long kwLCycle187Osp(const BlockWords& words, AddressDefinition*, KeywordDefinition*) { return threadCycle(words, {false, true, 175}); }
long kwLCycle188Osp(const BlockWords& words, AddressDefinition*, KeywordDefinition*) { return threadCycle(words, {true, true, 176}); }
