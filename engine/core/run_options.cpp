// Run options and engine switches: small setters and getters over the option record,
// with the block-skip packing and the standard break-point modes.
#include "core/run_options.h"

#include <cwchar>
#include <memory>

#include "cad_bridge.h"

#include "core/controller_select.h"
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "gui_engine.h"
#include "core/engine_status.h"
#include "time_convert.h"
#include "txl_paths.h"

// Keeps the single option record and lets the GUI write and read it through small functions. Some
// settings live elsewhere: stop requests go to the run state, the time unit to the time converter
// and the lathe switch through txl calls. Block skip and the standard break point are each held in
// more than one form, so their setters update the forms together. The animation slider and the
// sets of run lines are handled under the engine lock, while most other fields are plain reads and
// writes.
RunOptions g_runOptions;

namespace {

constexpr int kMaxStdBreakPointMode = 4;
constexpr int kMaxAnimSlider = 4;
// Counts the terminating zero, so at most 255 characters of text are kept.
constexpr size_t kOccTextChars = 256;
// The switch that has a controller's hook serve where its class object could (the settings'
// EnableClassicNC); it takes effect as the next machine definition selects the controller.
constexpr int kSwitchPreferHook = 4;

// Packs the levels as decimal digits, index 0 being the ones digit: levels 0 and 2 on give 101.
// Nine levels reach 111111111, and the last multiplication leaves digit at 1000000000, which still
// fits 32 bits; a further level would overflow it.
void recomputePackedSkip()
{
    int32_t packed = 0;
    int32_t digit = 1;
    for (int level = 0; level < kSkipLevels; ++level, digit *= 10)
        if (g_runOptions.skipLevels[level])
            packed += digit;
    g_runOptions.packedSkip = packed;
}

} // namespace

bool runCuttingOn() { return (g_runOptions.simSwitches & kSimCutting) != 0; }
bool runStopAtRewindStop() { return (g_runOptions.simSwitches & kSimStopAtRewindStop) != 0; }
bool runPositionExtremesOn() { return (g_runOptions.simSwitches & kSimPositionExtremes) != 0; }

// The lowest set bit wins and higher ones are ignored: selection 12 has bits 2 and 3, so mode 2 is
// applied, with errorsOnlySwitch 1, breakPointSwitch 0 and toolChangeStop false. With none of bits
// 0 to 4 present, nothing is changed.
bool runApplyStdBreakPoint(int16_t selection)
{
    for (int mode = 0; mode <= kMaxStdBreakPointMode; ++mode) {
        if (!(selection & (1 << mode)))
            continue;
        g_runOptions.stdBreakPointMode = mode;
        g_runOptions.breakPointSwitch = mode == 1 ? 1 : 0;
        g_runOptions.errorsOnlySwitch = mode >= 2 ? 1 : 0;
        g_runOptions.toolChangeStop = mode == 3;
        // The message list holds its own copy of the mode, which has to change along with the
        // record.
        msgSwitches().stdBreakPointMode = static_cast<int16_t>(mode);
        return true;
    }
    return false;
}

void guiSetOpStop(int16_t on) { g_runOptions.opStop = on; }
int16_t guiGetOpStop() { return g_runOptions.opStop; }

void guiSetM00NoStop(int16_t on)
{
    if (on)
        g_runOptions.simSwitches |= kSimM00NoStop;
    else
        g_runOptions.simSwitches &= ~kSimM00NoStop;
}
int16_t guiGetM00NoStop() { return (g_runOptions.simSwitches & kSimM00NoStop) ? 1 : 0; }

void guiSetOpSkip(long level, int16_t value)
{
    if (level < 0 || level >= kSkipLevels)
        return;
    g_runOptions.skipLevels[level] = value;
    recomputePackedSkip();
}

int16_t guiGetOpSkip(long level) { return (level >= 0 && level < kSkipLevels) ? g_runOptions.skipLevels[level] : 0; }

// Unpacks decimal digits, where any nonzero digit turns its level on; a negative number turns all
// levels off. The number itself is stored as given, so 205 sets levels 0 and 2 and reads back as
// 205 until guiSetOpSkip repacks it as 101.
void guiSetOpSkipPrj(long packed)
{
    g_runOptions.packedSkip = static_cast<int32_t>(packed);
    long rest = packed;
    for (int level = 0; level < kSkipLevels; ++level) {
        g_runOptions.skipLevels[level] = (rest > 0 && rest % 10 != 0) ? 1 : 0;
        rest /= 10;
    }
}

long guiGetOpSkipPrj() { return g_runOptions.packedSkip; }

void guiSetGuiStop(int16_t value)
{
    // Counted before the request is raised, so whoever sees the request finds the count already
    // updated. Withdrawing a request with 0 leaves the count alone.
    if (value)
        ++engRunState().guiStopCount;
    engRunState().ncCycleStopRequest = value;
}
// Hands out the live atomic, not a copy, so the caller sees later changes of the request.
std::atomic<int16_t>* guiGetGuiStop() { return &engRunState().ncCycleStopRequest; }
void guiSetGuiStopFlag(int16_t value) { engRunState().engStopFlag = value; }
int16_t guiGetGuiStopFlag() { return engRunState().engStopFlag; }
int16_t guiGetProgramStopped() { return engRunState().programStopped; }

void guiSetMacroHideSingle() { g_runOptions.macroHideSingle = 16; }

// Reading uses up the mark: the answer is 1 only when bits 0x1 and 0x10 are both set, and the
// field is zeroed either way.
long guiGetMacroHideSingle()
{
    const long hidden = (g_runOptions.macroHideSingle & 0x11) == 0x11 ? 1 : 0;
    g_runOptions.macroHideSingle = 0;
    return hidden;
}

long guiSetStdBreakPoint(int16_t selection) { return runApplyStdBreakPoint(selection) ? 0 : kEngFailed; }

long guiGetStdBreakPoint(int16_t* selection)
{
    if (!selection || g_runOptions.stdBreakPointMode < 0 || g_runOptions.stdBreakPointMode > kMaxStdBreakPointMode)
        return kEngFailed;
    *selection = static_cast<int16_t>(1 << g_runOptions.stdBreakPointMode);
    return 0;
}

void guiSetStdBreakPointPrj(long mode)
{
    // Modes 0 to 4 become their selection bit, so 3 turns into 8. Anything else is taken as
    // selection bits already: 16 selects mode 4.
    const long selection = (mode >= 0 && mode <= kMaxStdBreakPointMode) ? (1L << mode) : mode;
    runApplyStdBreakPoint(static_cast<int16_t>(selection));
}

void guiGetStdBreakPointPrj(long* mode, int16_t* breakPointSwitch, int16_t* errorsOnly)
{
    if (mode)
        *mode = g_runOptions.stdBreakPointMode;
    if (breakPointSwitch)
        *breakPointSwitch = g_runOptions.breakPointSwitch;
    if (errorsOnly)
        *errorsOnly = g_runOptions.errorsOnlySwitch;
}

long guiSetAnimSlider(long value)
{
    if (value < 0 || value > kMaxAnimSlider)
        return kEngFailed;
    CEngineLockGuard guard;
    g_runOptions.animSlider = static_cast<int32_t>(value);
    return 0;
}

// The setting is the unit of every time text (status, reports, dialogs), so it is the
// module-wide converter's unit itself, not a copy beside it.
void guiSetTimeSetting(const int32_t* unit)
{
    if (unit)
        timeSetDisplayUnit(*unit);
}

void guiGetTimeSetting(int32_t* unit)
{
    if (unit)
        *unit = timeGetDisplayUnit();
}

void guiSetTimeSetting(const txTimeDispSettingParam& setting) { guiSetTimeSetting(&setting.timeUnit); }

void guiGetTimeSetting(txTimeDispSettingParam& setting) { guiGetTimeSetting(&setting.timeUnit); }

void guiSetMcLatheOnOff(uint8_t on) { txlSetMcLatheOnOff(on ? 1 : 0); }

uint8_t guiGetMcLatheOnOff() { return txlGetMcLatheOnOff(); }

void guiSetPlotOutSetting(const tagGUIPackParams* params)
{
    if (!params)
        return;
    g_runOptions.plotOutMode = params->ints[0];
    g_runOptions.plotOutSwitch = params->flags[0];
}

void guiGetPlotOutSetting(tagGUIPackParams* params)
{
    if (!params)
        return;
    params->ints[0] = g_runOptions.plotOutMode;
    params->flags[0] = g_runOptions.plotOutSwitch;
}

void guiClearRunNCData()
{
    CEngineLockGuard lock; // the run adds to the sets while the window reads them
    g_runOptions.runLines[0].clear();
    g_runOptions.runLines[1].clear();
    // Without this, a line repeated right after the clearing would match the remembered one and
    // never enter the emptied set.
    g_runOptions.lastRunLine = {};
}

void guiSetRunNCData(long channel, long line)
{
    if (channel != 1 && channel != 2)
        return;
    // the line a set took last is in it until a clearing, which forgets that line too
    std::atomic<int64_t>& last = g_runOptions.lastRunLine[static_cast<size_t>(channel - 1)].line;
    // Narrowed first so that the comparison and the set use the same value. The cleared marker
    // lies outside the 32-bit range, so no line can match it.
    const auto value = static_cast<int32_t>(line);
    if (last.load() == value)
        return;
    CEngineLockGuard lock;
    g_runOptions.runLines[channel - 1].insert(value);
    // Stored only after the insertion, because a match lets the next call return without taking
    // the lock.
    last = value;
}

void guiGetRunNCData(long channel, std::set<int32_t>* lines)
{
    CEngineLockGuard lock;
    if (lines && (channel == 1 || channel == 2))
        *lines = g_runOptions.runLines[channel - 1];
}

void guiSetDebugSetting(const tagGUIPackParams* params)
{
    if (!params)
        return;
    g_runOptions.debug.switches[0] = params->flags[0] != 0;
    g_runOptions.debug.switches[1] = params->flags[1] != 0;
}

void guiGetDebugSetting(tagGUIPackParams* params)
{
    if (!params)
        return;
    params->flags[0] = g_runOptions.debug.switches[0];
    params->flags[1] = g_runOptions.debug.switches[1];
}

void guiSetTempEnvSetting(const tagGUIPackParams* params)
{
    if (!params)
        return;
    // Flags 3 and 5 are passed over: i = 3 reads flag 4 into switches[5], which is switch 6.
    static constexpr int kFlagOfSwitch[] = {0, 1, 2, 4, 6, 7, 8, 9, 10}; // switches 3 to 11
    for (int i = 0; i < 9; ++i)
        g_runOptions.debug.switches[2 + i] = params->flags[kFlagOfSwitch[i]] != 0;
    cncSelection().preferHook = g_runOptions.debug.switches[kSwitchPreferHook - 1] != 0;
    g_runOptions.debug.value = params->ints[0];
    for (int i = 0; i < 3; ++i)
        g_runOptions.debug.doubles[i] = params->dbls[i];
}

void guiGetTempEnvSetting(tagGUIPackParams* params)
{
    if (!params)
        return;
    params->flags[0] = g_runOptions.debug.switches[2];
    params->flags[1] = g_runOptions.debug.switches[3];
    for (int i = 0; i < 3; ++i)
        params->dbls[i] = g_runOptions.debug.doubles[i];
}

void guiSetOCCSTEPParam(double deflection, double angle, const wchar_t* text)
{
    g_runOptions.occDeflection = deflection;
    g_runOptions.occAngle = angle;
    g_runOptions.occText = text ? std::wstring(text, wcsnlen(text, kOccTextChars - 1)) : L"";
}

// A text buffer must have room for 256 characters even when the text is short, since wcsncpy pads
// with zeros up to the count.
void guiGetOCCSTEPParam(double* deflection, double* angle, wchar_t* text)
{
    if (deflection)
        *deflection = g_runOptions.occDeflection;
    if (angle)
        *angle = g_runOptions.occAngle;
    if (text) {
        std::wcsncpy(text, g_runOptions.occText.c_str(), kOccTextChars - 1);
        text[kOccTextChars - 1] = 0;
    }
}

// Asks a converter about the given file and leaves the stored deflection alone. The converter is
// owned here and deleted on return; if the factory yields none, the caller's value stays as it
// was.
void guiGetOCCDeflection(const wchar_t* path, double& deflection)
{
    const std::unique_ptr<OCCFileConvert> converter(OCCFileConvertFactory(1));
    if (converter)
        converter->GetDeflection(path, deflection);
}
