// Machine-model actions a program commands: switching the model's stroke check, hanging the
// tool and holder of a station into a channel's tool set or taking them out (the block's
// words carry the parameters and the block moves nothing else), and moving the model's own
// axes that the definition declares for it.
#include <cmath>
#include <utility>
#include <vector>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "core/run_options.h"
#include "core/work_offset_state.h"
#include "gui_engine.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/nc_handlers.h"
#include "mchdef/mch_definition.h"
#include "motion/axis_values.h"
#include "motion/motion_state.h"
#include "motion/step_update.h"
#include "motion/vm_link.h"
#include "ncdata/block_words.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_vm_components.h"
#include "txl_magazine.h"
#include "vml_machine.h"
#include "core/engine_status.h"

namespace {

constexpr double kGroupTools = 0.0;
constexpr double kGroupSubComponents = 2.0;
constexpr double kLargestParameter = 1.0e6; // a word beyond it names no station or set
constexpr long kSetIndexLimit = 4096;        // the set index's share of a component identifier
constexpr int32_t kKeywordVmactAxis = 5800;
constexpr wchar_t kLastAxisLetter = L'Z';
constexpr long kLocationVmactAxis = 90;
constexpr double kAxisMoveTolerance = 0.001;
constexpr int kExtraAxisSubSteps = 10;
constexpr int kExtraAxisStepType = 5; // drawn as a rapid step: the tool stays where it is

bool g_vmactAddressChecked = false; // the bound address was checked in this run
// The sub sets a program hung stations into (channel, set index): a run starts without them.
std::vector<std::pair<long, long>> g_programSubSets;

// The value of a parameter word as written: 0 when absent, -1 when too large to name
// anything.
long parameterWord(const BlockWords& words, wchar_t letter)
{
    const BlockWord* w = words.word(letter);
    if (!w || w->present != 1)
        return 0;
    return std::fabs(w->value) <= kLargestParameter ? std::lround(w->value) : -1;
}

// The component set the A word names, 0 for none.
long componentSetType(const BlockWords& words)
{
    const BlockWord* a = words.word(L'A');
    if (!a || a->present != 1)
        return 0;
    if (a->value == kGroupTools)
        return kToolSetType;
    if (a->value == kGroupSubComponents)
        return kToolSetType | kToolSubSetBit; // the sub set hangs on the same carrier
    return 0;
}

// The set the block's A word names, 0 when the run does not act on the machine model.
long actionSetType(const BlockWords& words)
{
    return vmModelNumber() < 0 || ncInSearchRun() || ncInPreScan() ? 0 : componentSetType(words);
}

// The channel (B) and sub-index (C) the block names; false when no tool set has them, so
// that no other set's identifier is made of them.
bool targetSet(const BlockWords& words, long* channel, long* setIndex)
{
    *channel = parameterWord(words, L'B');
    *setIndex = parameterWord(words, L'C');
    return *channel >= 0 && *channel < kToolChannels && *setIndex >= 0 && *setIndex < kSetIndexLimit;
}

void switchStrokeCheck(int16_t on)
{
    if (vmModelNumber() >= 0)
        vmlSetStrokeCheck(vmModelNumber(), static_cast<wchar_t>(on));
    ncStrokeCheckOn() = on;
}

// The model moves the extra axes from where it was drawn last to their targets in
// sub-steps, so that the views show the move rather than a jump.
void drawExtraAxisMove()
{
    axisValuesIncrements(kExtraAxisSubSteps);
    SubSteps& sub = motSubSteps();
    sub = SubSteps{};
    sub.count = kExtraAxisSubSteps;
    sub.start = motPathMotion().toolPosition;
    sub.stepType = kExtraAxisStepType;
    motionRunSubSteps();
}

// Moves of the extra axes are checked for collisions while the machine-model collision
// check is switched on.
bool extraAxisCollisionCheck() { return (runOptions().simSwitches & kSimMachineCollision) != 0; }

} // namespace

// The value axis n (1-15) of the machine model is to take for the block: the word, from the
// axis's current value when incremental, else beyond the selected work-offset row's column
// of the axis; a reference return takes the axis's reference point of the set.
double vmactTarget(int n, const BlockWord& w, int mode, int referenceSet, bool incremental)
{
    const size_t k = static_cast<size_t>(n - 1);
    if (mode == 1) {
        const ProcessSettings& settings = ncProcessSettings();
        return referenceSet >= 0 && referenceSet < kReferencePoints ? settings.axisReferenceValue[static_cast<size_t>(referenceSet)][k]
                                                                     : 0.0;
    }
    const double value = ncScaledValue(w);
    if (incremental)
        return axisValues().current[k] + value;
    const WorkOffsetState& offsets = ncWorkOffsets();
    const double row = offsets.currentWorkOffsetNumber;
    if (row >= 0 && row < kWorkOffsetRows)
        return value + offsets.rows[static_cast<size_t>(row)].axisValues[k];
    return value;
}

long ncMoveVmActAxes(const BlockWords& words, int mode, int referenceSet)
{
    if (vmModelNumber() < 0 || ncInSearchRun() || ncInPreScan() || ncInInitialModal())
        return 0;
    AxisValueStore& store = axisValues();
    bool anyMoved = false;
    for (int n = 1; n <= kAxisCount; ++n) {
        const AxisRecord& a = mchDef().axes.axisRecords[static_cast<size_t>(n)];
        if (a.keywordCode != kKeywordVmactAxis || a.letter < L'A' || a.letter > kLastAxisLetter)
            continue;
        const BlockWord* w = words.word(a.letter);
        if (!w || w->present != 1)
            continue;
        const size_t k = static_cast<size_t>(n - 1);
        const double next = vmactTarget(n, *w, mode, referenceSet, ncWordsIncremental(words));
        store.previous[k] = store.current[k];
        store.target[k] = next;
        store.moved[k] = std::fabs(store.previous[k] - next) >= kAxisMoveTolerance ? 1 : 0;
        if (!store.moved[k])
            store.current[k] = next; // too small to draw
        anyMoved = anyMoved || store.moved[k];
    }
    if (!anyMoved)
        return 0;
    if (extraAxisCollisionCheck())
        vmCheckCollisionNow(); // the model at the axes' new values
    drawExtraAxisMove();
    axisValuesCommit(); // a stopped run skips the last sub-steps, not the axes' values
    vmUpdateAxisPositions();
    return 0;
}

bool ncVmActAxesSkipLinearWords()
{
    if (vmModelNumber() < 0)
        return true;
    for (int n = 1; n <= kAxisCount; ++n) {
        const AxisRecord& a = mchDef().axes.axisRecords[static_cast<size_t>(n)];
        if (a.keywordCode == kKeywordVmactAxis && a.letter >= L'X' && a.letter <= L'Z')
            return false;
    }
    return true;
}

void ncResetVmActions() { g_vmactAddressChecked = false; }

void ncDetachProgramSubSets()
{
    for (const auto& [channel, setIndex] : g_programSubSets)
        toolDetachSpecComps(channel, setIndex, 0, kToolSetType | kToolSubSetBit);
    g_programSubSets.clear();
}

// The words of the bound address are axis words, which the axes' moves read in program
// units (a word without a point counts least increments); the address is checked once a
// definition: one beyond the axis letters is refused.
long kwVmactAxis(const BlockWords&, AddressDefinition* address, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    const wchar_t letter = address ? address->letter : 0;
    if (!g_vmactAddressChecked) {
        g_vmactAddressChecked = true;
        if (letter > kLastAxisLetter)
            ncReportBlockMessage(kMsgBadWordValue, kLocationVmactAxis);
    }
    return 0;
}

int16_t& ncStrokeCheckOn()
{
    static int16_t on = 0;
    return on;
}

long kwVmactLimitChkOn(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    switchStrokeCheck(1);
    return 0;
}

long kwVmactLimitChkOff(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    switchStrokeCheck(0);
    return 0;
}

// X0 attaches station Y of the current channel's magazine; any other X only marks the
// block's motion as done.
long kwVmactAttach(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    const long setType = words.present(L'X') ? actionSetType(words) : 0;
    if (setType == 0)
        return 0;
    long channel = 0;
    long setIndex = 0;
    if (words.word(L'X')->value == 0.0 && targetSet(words, &channel, &setIndex)) {
        const ChannelToolRecord& own = toolChannelRecord(toolChannelOfPath(ncCurrentPath()));
        const tagToolStation* found = own.magazine ? txlGetToolStation(own.magazine, parameterWord(words, L'Y')) : nullptr;
        if (found) {
            StationState station;
            station.number = found->number;
            station.tool = found->tool;
            station.holder = found->holder;
            station.attachment = found->attachment;
            toolAttachVmComponents(channel, setIndex, &station, 0, setType);
            if (setType & kToolSubSetBit)
                g_programSubSets.emplace_back(channel, setIndex);
        }
    }
    ncBlockConsumed() = 1;
    return 0;
}

long kwVmactDetach(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    const long setType = actionSetType(words);
    if (setType == 0)
        return 0;
    long channel = 0;
    long setIndex = 0;
    if (targetSet(words, &channel, &setIndex))
        toolDetachSpecComps(channel, setIndex, 0, setType);
    ncBlockConsumed() = 1;
    return 0;
}
