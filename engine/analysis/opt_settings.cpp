// The feed-optimisation settings the window and the batch set and read.
#include "analysis/opt_settings.h"

#include "analysis/holder_opt.h"
#include "analysis/load_analysis.h"
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/axis_table.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/run_options.h"
#include "gui_optimize.h"
#include "mchdef/mch_definition.h"
#include "motion/rotary_step.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_attach.h"
#include "core/engine_status.h"

namespace {

// Slots of one kind; zAngleValues holds twice as many, the feeds at 0 to 5 and the percentages at
// 6 to 11.
constexpr int kAngleSlots = 6;
constexpr long kCornerSlots = 5;
// Materials start at index 2 of the pack because the two overrides of the same group occupy dbls 0
// and 1.
constexpr size_t kMaterialSlots = 16, kMaterialFrom = 2;
// In the slot order of optZAngleSlot: down 90, 60, 30, then up 90, 60, 30, so a negative feed for
// the steepest way down falls back to 100.
constexpr std::array<double, kAngleSlots> kAngleFeedDefaults{100, 300, 600, 300, 600, 700};

OptSettings& s() { return optSettings(); }

// Returns 1 only when the word really changed; switching on a bit that is already on gives 0. The
// outputs share one word, so the lock covers the whole read and write back.
int16_t setOutput(uint32_t bit, int16_t on)
{
    CEngineLockGuard guard;
    uint32_t& word = runOptions().optOutputs;
    const uint32_t old = word;
    word = on ? word | bit : word & ~bit;
    return old != word ? 1 : 0;
}

// A mode-dependent value: the mm/min ones count in the specified-feed mode, the rates in
// the others.
bool modeTakes(bool feedValue, int16_t force)
{
    // A nonzero force stores the value whatever the mode; otherwise a value of the wrong kind is
    // dropped without notice.
    return force || (s().feedMode == kOptFeedSpecified) == feedValue;
}

// An index out of range, negative included, is ignored; guiSetOptzsD relies on this after
// subtracting its offset.
void setIndexed(double* slots, long count, long index, double value)
{
    if (index >= 0 && index < count)
        slots[index] = value;
}

// Zero counts as valid in both helpers, and 100 in percent; only values outside the range take the
// fallback.
double nonNegative(double v, double fallback) { return v < 0.0 ? fallback : v; }
double percent(double v, double fallback) { return v < 0.0 || v > 100.0 ? fallback : v; }

// One list serves both directions, so a get and a set can't disagree on which flag belongs to
// which setting.
void exchangeFlags(tagGUIPackParams* p, bool set, std::initializer_list<std::pair<int, int16_t*>> flags)
{
    for (const auto& [at, value] : flags) {
        if (set)
            *value = p->flags[at];
        else
            p->flags[at] = *value;
    }
}

// The order of the list is the pack's layout: the first value sits at from, the next at from + 1.
// Reordering a list changes what the window reads and writes.
void exchangeValues(tagGUIPackParams* p, bool set, int from, std::initializer_list<double*> values)
{
    int at = from;
    for (double* v : values) {
        if (set)
            *v = p->dbls[at];
        else
            p->dbls[at] = *v;
        ++at;
    }
}

void exchangeArray(tagGUIPackParams* p, bool set, int from, double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (set)
            values[i] = p->dbls[from + i];
        else
            p->dbls[from + i] = values[i];
    }
}

void exchangeFeed(tagGUIPackParams* p, bool set)
{
    OptSettings& o = s();
    exchangeFlags(p, set, {{0, &o.feedMode}, {1, &o.onlyWithoutRadiusComp}});
    exchangeValues(p, set, 0, {&o.maxFeed, &o.minFeed, &o.defaultFeed, &o.pitch, &o.distance});
}

// The angle feeds are taken in the specified-feed mode, the angle rates in the others.
void exchangeZAngle(tagGUIPackParams* p, bool set)
{
    OptSettings& o = s();
    if (!set) {
        p->flags[0] = o.feedMode;
        p->flags[1] = o.zAngle;
        exchangeArray(p, false, 0, o.zAngleValues.data(), 2 * kAngleSlots);
        return;
    }
    o.zAngle = p->flags[1];
    // The mode comes from the pack and only picks the half to copy; the stored feedMode is not
    // changed. The other half keeps its values, and with an unknown mode both do.
    const int16_t mode = p->flags[0];
    if (mode == kOptFeedSpecified)
        exchangeArray(p, true, 0, o.zAngleValues.data(), kAngleSlots);
    else if (mode == kOptFeedComputed || mode == kOptFeedProgrammed)
        exchangeArray(p, true, kAngleSlots, o.zAngleValues.data() + kAngleSlots, kAngleSlots);
}

void exchangeCorner(tagGUIPackParams* p, bool set)
{
    OptSettings& o = s();
    // Reported on a get only; a set of this group ignores flags[0], as feedMode is set through the
    // feed group or guiSetOptfsFs.
    if (!set)
        p->flags[0] = o.feedMode;
    exchangeFlags(p, set, {{1, &o.corner}, {2, &o.cornerTable}});
    exchangeValues(p, set, 0, {&o.cornerAngle, &o.cornerBefore, &o.cornerAfter, &o.cornerRate, &o.cornerFeed});
    // The three tables of five follow the five single values: angles at 5 to 9, percentages at 10
    // to 14, feeds at 15 to 19.
    exchangeArray(p, set, 5, o.cornerRanges.data(), kCornerSlots);
    exchangeArray(p, set, 10, o.cornerRates.data(), kCornerSlots);
    exchangeArray(p, set, 15, o.cornerFeeds.data(), kCornerSlots);
}

// The groups whose first flag only reports the feed-value mode.
void exchangeGroup(tagGUIPackParams* p, bool set, int16_t* on, std::initializer_list<double*> values)
{
    if (!set)
        p->flags[0] = s().feedMode;
    exchangeFlags(p, set, {{1, on}});
    exchangeValues(p, set, 0, values);
}

// A get of the machine-time group also hands the machine definition's material table (at
// most 16 named values); a set leaves the table alone.
void exchangeMaterials(tagGUIPackParams* p)
{
    const auto& materials = mchDef().rates.materials;
    const size_t count = std::min<size_t>(materials.size(), kMaterialSlots);
    p->ints[0] = static_cast<int32_t>(count);
    for (size_t i = 0; i < count; ++i) {
        p->dbls[kMaterialFrom + i] = materials[i].second;
        const std::wstring& name = materials[i].first;
        // Longer names are cut to leave room for the terminating zero.
        const size_t n = std::min<size_t>(name.size(), kGuiTextChars - 1);
        std::wmemcpy(p->texts[kMaterialFrom + i], name.c_str(), n);
        p->texts[kMaterialFrom + i][n] = 0;
    }
}

} // namespace

// The one set of settings, created at the first call; the reference stays valid, so changes made
// through it are seen by the feed rules at their next read.
OptSettings& optSettings()
{
    static OptSettings settings;
    return settings;
}

bool optOutputOn(uint32_t bit) { return (runOptions().optOutputs & bit) != 0; }

// The setters and the pack exchange store values as they come, so this has to run after them to
// bring back usable ones. A maxFeed of -5 becomes 1000, while 0 stays 0.
void optClampFeedSettings()
{
    OptSettings& o = s();
    // These have no default of their own: a negative edge, tool margin or retract becomes 0.
    for (double& v : runOptions().optValues)
        v = std::max(v, 0.0);
    o.maxFeed = nonNegative(o.maxFeed, 1000.0);
    o.minFeed = nonNegative(o.minFeed, 10.0);
    o.pitch = nonNegative(o.pitch, 1.0);
    o.distance = nonNegative(o.distance, 100.0);
    for (int i = 0; i < kAngleSlots; ++i) {
        o.zAngleValues[i] = nonNegative(o.zAngleValues[i], kAngleFeedDefaults[i]);
        o.zAngleValues[kAngleSlots + i] = percent(o.zAngleValues[kAngleSlots + i], 100.0);
    }
    // Both ends are allowed: 0 and 180 stay, 200 becomes 120.
    if (o.cornerAngle < 0.0 || o.cornerAngle > 180.0)
        o.cornerAngle = 120.0;
    o.cornerRate = percent(o.cornerRate, 50.0);
    o.cornerFeed = nonNegative(o.cornerFeed, 300.0);
    o.cornerBefore = nonNegative(o.cornerBefore, 2.0);
    o.cornerAfter = nonNegative(o.cornerAfter, 2.0);
    // airNearSpeed and airDistance are left alone: at 0 or less they turn the near-feed rule off.
    o.airSpeed = nonNegative(o.airSpeed, 1000.0);
    o.approachDistance = nonNegative(o.approachDistance, 2.0);
    o.approachRate = percent(o.approachRate, 100.0);
    o.overrideS = percent(o.overrideS, 100.0);
    // The factor multiplies the feed of each cutting move, so one near zero would all but stop the
    // cuts; 1.0 leaves the feeds unchanged.
    if (std::fabs(o.overrideM) < 0.001)
        o.overrideM = 1.0;
}

// type selects a settings group; set copies the pack into the settings, otherwise the settings go
// into the pack. Values are not clamped here, and an unknown type returns kEngFailed with both
// sides untouched.
int optExchangeSettings(long type, tagGUIPackParams* p, bool set)
{
    OptSettings& o = s();
    switch (type) {
    case 11: exchangeFeed(p, set); return 0;
    case 12: exchangeZAngle(p, set); return 0;
    case 13: exchangeCorner(p, set); return 0;
    case 14: exchangeGroup(p, set, &o.airCut, {&o.airSpeed, &o.airNearSpeed, &o.airDistance}); return 0;
    case 15: exchangeGroup(p, set, &o.approach, {&o.approachFeed, &o.approachRate, &o.approachDistance}); return 0;
    case 16:
        // overrideM travels in dbls[0] as a fraction, overrideS in dbls[1] as a percentage.
        exchangeGroup(p, set, &o.machineTime, {&o.overrideM, &o.overrideS});
        if (!set)
            exchangeMaterials(p);
        return 0;
    default: return kEngFailed;
    }
}

int16_t guiSetOptF(int16_t on) { return setOutput(kOptF, on); }
int16_t guiSetOptT(int16_t on) { return setOutput(kOptT, on); }
int16_t guiSetOptZ(int16_t on) { return setOutput(kOptZ, on); }
int16_t guiSetOptH(int16_t on)
{
    const int16_t changed = setOutput(kOptH, on);
    // setOutput has already released its own lock, so it is taken again for the switch, which is
    // applied even when the bit did not change.
    CEngineLockGuard guard;
    optHolderApplySwitch(); // the grid's holder probe runs while the switch is on
    return changed;
}
int16_t guiSetOptFMT(int16_t on) { return setOutput(kOptFmt, on); }
int16_t guiSetOptNoCallMacro(int16_t on) { return setOutput(kOptNoCallMacro, on); }
int16_t guiSetOptNoAutoVerify(int16_t on) { return setOutput(kOptNoAutoVerify, on); }
int16_t guiSetOptmsTapeout(int16_t on) { return setOutput(kOptTapeout, on); }
int16_t guiSetOptmsPeriodout(int16_t on) { return setOutput(kOptPeriodout, on); }

// Kept in the settings rather than among the output bits, because it also decides whether
// materialFactor applies an override.
int16_t guiSetOptM(int16_t on)
{
    const int16_t old = s().machineTime;
    s().machineTime = on ? 1 : 0;
    return old != s().machineTime ? 1 : 0;
}

// Stored as given, like the next two; a negative value lasts until optClampFeedSettings runs.
void guiSetOptmsEdge(double value) { runOptions().optValues[kOptEdge] = value; }
void guiSetOptmsTool(double value) { runOptions().optValues[kOptToolMargin] = value; }
void guiSetOptmsZretract(double value) { runOptions().optValues[kOptZRetract] = value; }

// Set the mode before any value passed without force: modeTakes tests the mode in place at that
// moment.
void guiSetOptfsFs(int16_t mode) { s().feedMode = mode; }
void guiSetOptfsMax(double feed) { s().maxFeed = feed; }
void guiSetOptfsMin(double feed) { s().minFeed = feed; }
void guiSetOptDefaultF(double feed) { s().defaultFeed = feed; }
void guiSetOptfsPitch(double pitch) { s().pitch = pitch; }
// The feed step per spindle revolution is the one the cutting-load analysis's optimised
// program takes.
void guiSetOptfsPitch_mpr(double pitch)
{
    CEngineLockGuard guard;
    // Held in the load analysis's state, so optExchangeSettings neither reads nor writes it.
    loadState().optPitchPerTurn = pitch;
}
void guiSetOptfsDist(double distance) { s().distance = distance; }

void guiSetOptzsOptimA(int16_t on) { s().zAngle = on ? 1 : 0; }
void guiSetOptzsDF(long slot, double feed, int16_t force)
{
    if (modeTakes(true, force))
        setIndexed(s().zAngleValues.data(), kAngleSlots, slot, feed);
}
void guiSetOptzsD(long slot, double rate, int16_t force)
{
    // Percentage slots are numbered 6 to 11 here: slot 7 becomes index 1 of the upper half, and
    // slot 3 becomes -3 and is ignored.
    if (modeTakes(false, force))
        setIndexed(s().zAngleValues.data() + kAngleSlots, kAngleSlots, slot - kAngleSlots, rate);
}

void guiSetOptcsOptimC(int16_t on) { s().corner = on ? 1 : 0; }
// Chooses between one slow-down for all corners and the table that optBuildCornerTable
// interpolates from the ranges.
void guiSetOptcsRate(int16_t table) { s().cornerTable = table ? 1 : 0; }
void guiSetOptcsAngle(double degrees) { s().cornerAngle = degrees; }
void guiSetOptcsCorner(double value) { s().cornerRate = value; }
void guiSetOptcsBefore(double distance) { s().cornerBefore = distance; }
void guiSetOptcsAfter(double distance) { s().cornerAfter = distance; }
// No mode test here, since the same angles serve the feed table and the percentage table.
void guiSetOptcsRange(long index, double degrees) { setIndexed(s().cornerRanges.data(), kCornerSlots, index, degrees); }
void guiSetOptcsCornerF(long index, double feed, int16_t force)
{
    if (modeTakes(true, force))
        setIndexed(s().cornerFeeds.data(), kCornerSlots, index, feed);
}
void guiSetOptcsCornerO(long index, double rate, int16_t force)
{
    if (modeTakes(false, force))
        setIndexed(s().cornerRates.data(), kCornerSlots, index, rate);
}

void guiSetOptasAircut(int16_t on) { s().airCut = on ? 1 : 0; }
void guiSetOptasSpeed(double feed) { s().airSpeed = feed; }
void guiSetOptasDist(double distance) { s().airDistance = distance; }
void guiSetOptasNearSpeed(double feed) { s().airNearSpeed = feed; }

void guiSetOptapsApproach(int16_t on) { s().approach = on ? 1 : 0; }
void guiSetOptapsDist(double distance) { s().approachDistance = distance; }
void guiSetOptapsRate1(double feed, int16_t force)
{
    if (modeTakes(true, force))
        s().approachFeed = feed;
}
void guiSetOptapsRate2(double rate, int16_t force)
{
    if (modeTakes(false, force))
        s().approachRate = rate;
}

// A percentage, used when the machine definition has no material table; with one, overrideM
// counts. 80 here has the effect of 0.8 there.
void guiSetOptmtsOverrideS(double percentValue) { s().overrideS = percentValue; }
void guiSetOptmtsOverrideM(double fraction) { s().overrideM = fraction; }

void guiSetOptOnOff()
{
    CEngineLockGuard guard;
    optClampFeedSettings();
}

// 1 needs both the tile stock mode and the T output; with another stock the output bit alone gives
// 0.
int16_t guiGetOptTBass()
{
    const bool tile = (engState().ncEngineModeFlags & kModeMaskTileStock) != 0;
    return tile && optOutputOn(kOptT) ? 1 : 0;
}

int16_t guiGetOptAutoMode() { return guiGetOptTBass() && !optOutputOn(kOptNoAutoVerify) ? 1 : 0; }

void guiBatchSetOptimize(int16_t any)
{
    s().anyChosen = any ? 1 : 0;
    motRotaryStepSettings().batchOptimize = any != 0; // rapid rotary moves then take the configured step
}

// The leaning-holder check needs the attachment the batch names to be one the current
// channel can mount: 1 when its attachment list has that number.
int16_t guiBatchSetOptimizeFMT(long list)
{
    CEngineLockGuard guard;
    // Stored before the check, so the number stays set even when the result is 0.
    runOptions().optToolSetting = static_cast<int32_t>(list);
    // The list searched is that of the channel the current path belongs to, so the answer depends
    // on which path is current at the call.
    tagAttachList** attachments = &toolChannelRecord(toolChannelOfPath(ncCurrentPath())).attachList;
    return txlGetAttachList(attachments, list) ? 1 : 0;
}
