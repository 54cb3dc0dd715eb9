// The check before a cutting move: cutting with the coolant off, with the spindle that
// should turn stopped, with a turning insert set for the other spindle direction, or at a
// feed of zero. Each is said once per run; the switch that puts it right (coolant on, a
// spindle start) lets it be said again.
#include "handlers/machine_functions.h"

#include "core/message_list.h"
#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "tools/current_tool.h"
#include "tools/cut_warnings.h"
#include "txl_checks.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "txl_biteshape.h"
#include "work/work_units.h"

namespace {

constexpr long kMsgCoolantOff = -6000;
constexpr long kMsgSpindleStopped = -6001;
constexpr long kMsgInsertHand = -6014;
constexpr int32_t kNoUnitSpindle = -1;

void warnOnce(int16_t& said, long code, int site)
{
    said = 1;
    toolSetCutDetail(nullptr);
    msgReport(code, 0, msgLocation(kCutCheckFunction, site), 0);
}

// The work spindle of the path's unit: a SpindleTurn, or -1 without a unit.
int32_t workSpindle()
{
    const WorkUnit* unit = wrkGetUnit(0);
    return unit ? unit->rotating : kNoUnitSpindle;
}

// Drills cut on the centre line and a user insert with a straight edge has no hand.
bool insertHasHand(const tagToolList& tool)
{
    if (!tool.biteShape || tool.biteKind == kBiteLDrill || tool.biteKind == kBiteInnerDrill)
        return false;
    return !(tool.biteKind == kBiteUserDef && txlIsUserDefBite(&tool) > 0);
}

// A plain insert cuts with the work turning counter-clockwise, a mirrored one clockwise. A
// left-hand insert is the right-hand one mirrored, and a negative setting angle mirrors it
// once more: LEFTBITE 5 is the insert RIGHTBITE -5 is, so both are warned alike.
bool insertAgainstSpindle(const tagToolList& tool, int32_t spindle)
{
    double angle = 0.0;
    long negative = 0;
    txlGetBiteSetting(tool.setAngle, &angle, &negative);
    const bool mirrored = (tool.hand == kHandLeft) != (negative == 1);
    return (!mirrored && spindle == kSpindleClockwise) || (mirrored && spindle == kSpindleCounterClockwise);
}

void checkTurningSpindle(MachineFunctionState& f, const tagToolList* tool)
{
    const int32_t spindle = workSpindle();
    if (spindle == kSpindleStopped)
        warnOnce(f.ncSpindleWarned, kMsgSpindleStopped, 0x10);
    else if (tool && insertHasHand(*tool) && insertAgainstSpindle(*tool, spindle))
        warnOnce(f.ncSpindleWarned, kMsgInsertHand, 0x0E);
}

// The feed as programmed: per revolution its advance, else per minute.
bool feedIsZero()
{
    const ModalState& m = ncModal();
    return ((m.feedPerRevMode & 1) ? m.feedPerRev : m.feedModal) <= 0.0;
}

void checkSpindle(MachineFunctionState& f)
{
    if (f.ncSpindleWarned)
        return;
    const tagToolList* tool = toolCurrentTool();
    // where M03 turns the work, a turning tool, or no tool at all, is held to the work
    // spindle; a milling tool always to its own spindle
    if ((!tool || txlIsTurnTool(tool)) && ncSpindleTurnsWork())
        checkTurningSpindle(f, tool);
    else if (f.ncSpindleState == kSpindleStopped)
        warnOnce(f.ncSpindleWarned, kMsgSpindleStopped, 0x02);
}

} // namespace

bool ncSpindleTurnsWork() { return ncTurningMachine() && ncModal().turnMillMode != 1; }

void cutCheckTurningBite(int16_t motionType)
{
    if (motionType != kMotionTypeCutting)
        return;
    MachineFunctionState& f = ncMachineFunctions();
    if (!f.ncCoolantState && !f.coolantOffWarned)
        warnOnce(f.coolantOffWarned, kMsgCoolantOff, 0x01);
    checkSpindle(f);
    if (!f.zeroFeedWarned && feedIsZero())
        warnOnce(f.zeroFeedWarned, kMsgZeroFeed, 0x03);
}
