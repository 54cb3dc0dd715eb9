// Settings exchange for projects: groups of engine settings pulled out and pushed back
// by type number through the general parameter block.
#include <algorithm>
#include <cwchar>

#include "analysis/opt_settings.h"
#include "core/engine_lock.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "motion/mof_file.h"
#include "motion/vm_link.h"
#include "ncdata/parser_context.h"
#include "gui_engine.h"
#include "work/work_attach.h"
#include "drawing/tool_path_records.h"
#include "tools/tool_vm_components.h"
#include "view/view_colours.h"

namespace {

// Moves groups of engine settings between a caller's parameter block and the engine's run options,
// one group per type number. Reads and writes share exchange(), which refuses a null block and
// picks the group's function; the set flag gives the direction. Several groups carry new bits in
// ints[0] and a mask in ints[1], so a bit outside the mask keeps its state. Some writes go beyond
// the stored options: to the machine model's collision switch, the shown works and jigs, or the
// replayed tool path. No lock is taken for the whole exchange; the branches that take the engine
// lock do so themselves.
constexpr int kHandled = 0;
// A type the project stores but whose engine settings arrive with the 3D view or the
// optimisation results: told apart from an unknown type.
constexpr size_t kWatchNameChars = 63;

// Settings exchange types.
enum SimSettingType : long {
    kSimSwitches = 1,
    kDrawOptions = 5,
    kAnimation = 6,
    kToolColours = 7,
    kWatchPoints = 9,
    kOptimisationOutput = 10,
    kFiles = 17,
    kNothingExchanged = 18,
    kViewSize = 21,
    kReportSwitches = 22,
    kMessageSwitches = 24,
    kFeedOptimisation = 11,
    kMachineTimeOptimisation = 16,
};

// Type 1 bits that change what the compensation handlers or the hole check build.
constexpr uint32_t kSimRebuildBits = 0x10 | 0x100;
constexpr uint32_t kSimToolCollisionValue = 0x4000000;
constexpr uint32_t kSimProjectValue = 0x10000000;
constexpr double kDefaultProjectValue = 0.1;
constexpr double kDefaultStockResolution = 0.05;
// Optimisation outputs F, T, Z and H, switched off with cutting.
constexpr uint32_t kOptOutputsNeedingCut = 0x8 | 0x2 | 0x4 | 0x10;
// A stored wait at or below this reads back as no wait.
constexpr double kWaitEpsilon = 1e-10;

uint32_t bits(const tagGUIPackParams* p, int i) { return static_cast<uint32_t>(p->ints[i]); }

// The machine-model status of the collision switch handed over (0 when none was handed).
long setSimSwitches(tagGUIPackParams* p, bool applyWithoutMachineModel)
{
    // Unmasked bits survive the merge: with 0x110 stored, mask 0x10 and value 0, the result is
    // 0x100.
    RunOptions& o = runOptions();
    const uint32_t mask = bits(p, 1);
    const uint32_t old = o.simSwitches;
    o.simSwitches = (old & ~mask) | (bits(p, 0) & mask);
    // The display bit has a second home in displayMode, and getSimSwitches reads it from there, so
    // both must move together.
    if (mask & kSimDisplay)
        o.displayMode = (o.simSwitches & kSimDisplay) ? kDisplayRun : kFastRun;
    // Switching cutting off drops these outputs for good; switching it on again does not bring
    // them back.
    if ((mask & kSimCutting) && !(o.simSwitches & kSimCutting))
        o.optOutputs &= ~kOptOutputsNeedingCut;
    // This value is taken whenever its mask bit is set, even if the switch itself ends up off; the
    // next two fall back to a default in that case.
    if (mask & kSimToolCollisionValue)
        o.simDoubles[0] = p->dbls[0];
    if (mask & kSimProjectValue)
        o.simDoubles[1] = (o.simSwitches & kSimProjectValue) ? p->dbls[1] : kDefaultProjectValue;
    // A resolution handed over is raised to kMinStockResolution if it is finer; with the switch
    // off it returns to 0.05.
    if (mask & kSimStockResolution)
        o.simDoubles[2] = (o.simSwitches & kSimStockResolution) ? std::max(p->dbls[2], kMinStockResolution)
                                                                 : kDefaultStockResolution;
    if (mask & kSimDuplicateCodeCheck)
        ncParserSettings().duplicateCheck = (o.simSwitches & kSimDuplicateCodeCheck) ? 1 : 0;
    // Tells the caller whether a rebuild is due, judged by bits that really changed: from 0x10 to
    // 0x110 the difference is 0x100, so the flag is 1; sending the same bits again gives 0.
    p->flags[0] = ((old ^ o.simSwitches) & kSimRebuildBits) ? 1 : 0;
    if ((old ^ o.simSwitches) & kSimJigCollision)
        wrkReattachJigsAndChucks();
    // Runs on each set, whether or not the collision bit was masked. A negative status goes back
    // to the caller; zero and positive ones both become kHandled.
    const long status = vmApplyCollisionSwitch(applyWithoutMachineModel);
    return status < 0 ? status : kHandled;
}

void getSimSwitches(tagGUIPackParams* p)
{
    const RunOptions& o = runOptions();
    // The stored display bit is dropped and rebuilt from displayMode, so the answer follows the
    // mode in force.
    uint32_t value = o.simSwitches & ~kSimDisplay;
    if (o.displayMode == kDisplayRun)
        value |= kSimDisplay;
    p->ints[0] = static_cast<int32_t>(value);
    for (int i = 0; i < 3; ++i)
        p->dbls[i] = o.simDoubles[i];
}

void exchangeDrawOptions(tagGUIPackParams* p, bool set)
{
    DrawOptions& d = runOptions().draw;
    if (!set) {
        // toolShow is kept one bit lower than its place in the exchanged word. The shift binds
        // before the &, so the value is moved up first and then cut to kToolShowBits.
        uint32_t value = d.bits | (static_cast<uint32_t>(d.toolShow) << 1 & kToolShowBits);
        value |= d.arcSegmentation == 2 ? kArcSegmentationBits : d.arcSegmentation == 1 ? kArcSegmentationMedium : 0;
        p->ints[0] = static_cast<int32_t>(value);
        return;
    }
    // Only the write takes the lock; a read has returned by now.
    CEngineLockGuard guard;
    const uint32_t value = bits(p, 0);
    const uint32_t mask = bits(p, 1);
    // The arc pair and the tool-show bits have fields of their own and must not leak into d.bits,
    // or a read would OR stale copies into its answer.
    const uint32_t plain = mask & ~(kArcSegmentationBits | kToolShowBits);
    d.bits = (d.bits & ~plain) | (value & plain);
    // the pair is one setting: either bit in the mask takes both from the value
    if (mask & kArcSegmentationBits) {
        const uint32_t arc = value & kArcSegmentationBits;
        const int32_t before = d.arcSegmentation;
        d.arcSegmentation = arc == kArcSegmentationBits ? 2 : arc == kArcSegmentationMedium ? 1 : 0;
        // The replay is tied to a real change, so sending the current setting again does not
        // redraw the path.
        if (d.arcSegmentation != before) {
            viewResetToolPathRecords(); // the replayed steps name no block
            mofReplayAllPaths();        // the path's arcs are drawn again in the new steps
        }
    }
    const uint32_t showMask = mask & kToolShowBits;
    // Works in the shifted-up position of the exchanged word: the stored bits outside the mask are
    // kept, the masked ones come from the value, and the result is shifted back down.
    d.toolShow = static_cast<int32_t>(((static_cast<uint32_t>(d.toolShow) << 1 & ~showMask) | (value & showMask)) >> 1);
    // Follows the update of d.bits and depends on the mask alone, so an unchanged setting is
    // applied again too.
    if (plain & kDrawShowWorks)
        wrkApplyShowSetting(kWrkKindWork);
    // Jigs and chucks share one switch, so both kinds are applied.
    if (plain & kDrawShowJigs) {
        wrkApplyShowSetting(kWrkKindJig);
        wrkApplyShowSetting(kWrkKindChuck);
    }
}

void exchangeAnimation(tagGUIPackParams* p, bool set)
{
    RunOptions& o = runOptions();
    if (set) {
        std::copy_n(p->dbls, 5, o.animSpeeds.begin());
        // A slider position outside 0 to 4 is ignored and the old one stays; the speeds and the
        // wait are still taken.
        if (p->ints[0] >= 0 && p->ints[0] <= 4)
            o.animSlider = p->ints[0];
        // The on/off flag is not stored. Off is kept as a wait of 0, and a read derives the flag
        // from the wait, so a wait of 0 sent as on comes back as off.
        o.animWait = p->flags[0] == 1 ? p->dbls[5] : 0.0;
    } else {
        std::copy_n(o.animSpeeds.begin(), 5, p->dbls);
        p->ints[0] = o.animSlider;
        p->dbls[5] = o.animWait;
        p->flags[0] = o.animWait > kWaitEpsilon ? 1 : 0;
    }
}

// A count the tables cannot hold is refused instead of overrunning them.
int exchangeWatchPoints(tagGUIPackParams* p, bool set)
{
    RunOptions& o = runOptions();
    if (set) {
        // Checked before anything is stored, so a refused count leaves the old points as they
        // were.
        const int32_t count = p->leadInts[0];
        if (count < 0 || count > kMaxWatchPoints)
            return kNcDataBadArgument;
        // Points beyond a smaller new count keep their old contents, but a read stops at this
        // count.
        o.watchPointCount = count;
        for (int i = 0; i < count; ++i) {
            WatchPoint& w = o.watchPoints[i];
            w.on = p->flags[i] != 0;
            // Coordinates lie three to a point: point 2 uses trailDbls[6] to trailDbls[8].
            w.position = {p->trailDbls[3 * i], p->trailDbls[3 * i + 1], p->trailDbls[3 * i + 2]};
            // The length is bounded, so a text without a terminator is cut at 63 characters.
            w.name.assign(p->texts[i], wcsnlen(p->texts[i], kWatchNameChars));
        }
        o.watchDisplay = p->ints[0] == 1;
    } else {
        p->leadInts[0] = o.watchPointCount;
        for (int i = 0; i < o.watchPointCount; ++i) {
            const WatchPoint& w = o.watchPoints[i];
            p->flags[i] = w.on ? 1 : 0;
            p->trailDbls[3 * i] = w.position.x;
            p->trailDbls[3 * i + 1] = w.position.y;
            p->trailDbls[3 * i + 2] = w.position.z;
            std::wcsncpy(p->texts[i], w.name.c_str(), kWatchNameChars);
        }
        p->ints[0] = o.watchDisplay ? 1 : 0;
    }
    return kHandled;
}

void exchangeOptimisationOutput(tagGUIPackParams* p, bool set)
{
    RunOptions& o = runOptions();
    if (set) {
        // The comparison must come before the assignments; afterwards old and new would be equal
        // and flags[1] would report no change.
        bool changed = o.optOutputs != bits(p, 0) || o.optToolSetting != p->ints[1];
        o.optOutputs = bits(p, 0);
        for (int i = 0; i < 3; ++i) {
            changed = changed || o.optValues[i] != p->dbls[i];
            o.optValues[i] = p->dbls[i];
        }
        o.optToolSetting = p->ints[1];
        p->flags[1] = changed ? 1 : 0;
    } else {
        p->ints[0] = static_cast<int32_t>(o.optOutputs);
        std::copy_n(o.optValues.begin(), 3, p->dbls);
        p->ints[1] = o.optToolSetting;
    }
}

// Type 17 bits.
constexpr uint32_t kFileSwitchBits = 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | 0x80;
constexpr uint32_t kUseMasterModels = 0x4;
// Lies outside kFileSwitchBits: it is held as useMasterMsf and merged into the word on a read.
constexpr uint32_t kUseMasterMsf = 0x20;
// Also held apart, as viewSelection: 0 when the bit is set, -1 when it is clear.
constexpr uint32_t kViewSelection = 0x100;
constexpr int kMasterMsfPath = 8;

void exchangeFiles(tagGUIPackParams* p, bool set)
{
    ProjectFiles& f = runOptions().files;
    if (!set) {
        uint32_t value = f.switches;
        if (f.useMasterMsf)
            value |= kUseMasterMsf;
        if (f.viewSelection == 0)
            value |= kViewSelection;
        p->ints[0] = static_cast<int32_t>(value);
        for (int i = 0; i < kMasterModelPaths; ++i)
            std::wcsncpy(p->paths[i], f.masterModels[i].c_str(), kGuiPathChars - 1);
        std::wcsncpy(p->paths[kMasterMsfPath], f.masterMsf.c_str(), kGuiPathChars - 1);
        // The number of paths filled in: the master models and the master MSF.
        p->leadInts[4] = kMasterModelPaths + 1;
        return;
    }
    const uint32_t value = bits(p, 0);
    const uint32_t mask = bits(p, 1);
    // Only known bits inside the mask change: stored 0x12, mask 0x42 and value 0x40 give 0x50.
    f.switches = (f.switches & ~(mask & kFileSwitchBits)) | (value & mask & kFileSwitchBits);
    // The paths are read only when the switch is being turned on; turning it off keeps the stored
    // ones.
    if ((mask & kUseMasterModels) && (value & kUseMasterModels))
        for (int i = 0; i < kMasterModelPaths; ++i)
            f.masterModels[i].assign(p->paths[i], wcsnlen(p->paths[i], kGuiPathChars - 1));
    // The path is replaced even when the switch is being turned off, and the switch can only be on
    // with a path that is not empty.
    if (mask & kUseMasterMsf) {
        f.masterMsf.assign(p->paths[kMasterMsfPath], wcsnlen(p->paths[kMasterMsfPath], kGuiPathChars - 1));
        f.useMasterMsf = (value & kUseMasterMsf) && !f.masterMsf.empty();
    }
    if (mask & kViewSelection)
        f.viewSelection = (value & kViewSelection) ? 0 : -1;
}

void exchangeMessageSwitches(tagGUIPackParams* p, bool set)
{
    MessageSwitches& s = msgSwitches();
    // The position in this array is the bit number, so the order is part of the exchange:
    // freeTextsOff is 0x1, showProgram 0x10. A read ORs into ints[0], which the caller must hand
    // over as zero.
    bool* switches[] = {&s.freeTextsOff, &s.warningsOff, &s.showToolNumber, &s.showSequence, &s.showProgram};
    for (int i = 0; i < 5; ++i) {
        const uint32_t bit = 1u << i;
        if (!set)
            p->ints[0] |= *switches[i] ? static_cast<int32_t>(bit) : 0;
        else if (bits(p, 1) & bit)
            *switches[i] = (bits(p, 0) & bit) != 0;
    }
}

int exchange(long type, tagGUIPackParams* p, bool set, bool applyWithoutMachineModel = false)
{
    if (!p)
        return kEngFailed;
    RunOptions& o = runOptions();
    switch (type) {
    case kSimSwitches:
        if (set)
            return static_cast<int>(setSimSwitches(p, applyWithoutMachineModel));
        getSimSwitches(p);
        return kHandled;
    case kDrawOptions:
        exchangeDrawOptions(p, set);
        return kHandled;
    case kAnimation:
        exchangeAnimation(p, set);
        return kHandled;
    case kToolColours:
        viewExchangeColours(p, set);
        return kHandled;
    case kWatchPoints:
        return exchangeWatchPoints(p, set);
    case kOptimisationOutput:
        exchangeOptimisationOutput(p, set);
        return kHandled;
    case kFiles:
        exchangeFiles(p, set);
        return kHandled;
    case kNothingExchanged:
        // Accepted without touching the block, so the type does not look like an unknown one.
        return kHandled;
    case kViewSize:
        if (!set) {
            p->ints[0] = o.viewSize[0];
            p->ints[1] = o.viewSize[1];
        } else {
            // Width and height are judged separately; a zero or negative one keeps its old value.
            if (p->ints[0] > 0)
                o.viewSize[0] = p->ints[0];
            if (p->ints[1] > 0)
                o.viewSize[1] = p->ints[1];
        }
        return kHandled;
    case kReportSwitches:
        if (set)
            o.reportSwitches = bits(p, 0);
        else
            p->ints[0] = static_cast<int32_t>(o.reportSwitches);
        return kHandled;
    case kMessageSwitches:
        exchangeMessageSwitches(p, set);
        return kEngFailed; // its callers ignore the result
    default:
        // Types 11 to 16 are passed on as a range, including those without a name in the enum.
        if (type >= kFeedOptimisation && type <= kMachineTimeOptimisation) {
            CEngineLockGuard guard;
            return optExchangeSettings(type, p, set);
        }
        return kEngFailed;
    }
}

} // namespace

void guiSetPrjMasterMsf(const wchar_t* path)
{
    // Sets the path alone; useMasterMsf keeps its state, and a null path changes nothing.
    if (path)
        runOptions().files.masterMsf.assign(path, wcsnlen(path, kGuiPathChars - 1));
}

long guiGetToolShow()
{
    CEngineLockGuard guard;
    return runOptions().draw.toolShow;
}

void guiSetToolShow(long show)
{
    CEngineLockGuard guard;
    // The value comes in the stored, unshifted form, so the mask is shifted down to match; other
    // bits are dropped.
    runOptions().draw.toolShow = static_cast<int32_t>(static_cast<uint32_t>(show) & (kToolShowBits >> 1));
    toolSetVmCompShow();
}

int guiGetSimSetting(long type, tagGUIPackParams* params) { return exchange(type, params, false); }

int guiSetSimSetting(long type, tagGUIPackParams* params, bool applyWithoutMachineModel)
{
    // The last argument has an effect for type 1 only.
    return exchange(type, params, true, applyWithoutMachineModel);
}
