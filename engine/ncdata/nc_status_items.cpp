// Formatters of the NC status items.
#include "ncdata/nc_status_items.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/status_items.h"
#include "time_convert.h"

namespace {

// Turns the engine state gathered in one shared NcStatusInputs into display text.
// ncFormatStatusItem picks a formatter by item id, and each formatter ends in put or putNumber,
// which write g_buffer and return it, so a text must be used or copied before the next call. Two
// items also act on the state: the feed uses up its pending text, and the move mode first lets the
// owner settle its word. ncIntToText stands apart and writes to the caller's buffer.
constexpr size_t kStatusChars = 256;
// Residue of subtractions below this size prints as plain 0, so that -1e-12 does not show as
// "-0.0000".
constexpr double kZero = 1e-10;

wchar_t g_buffer[kStatusChars];

const wchar_t* put(const std::wstring& text)
{
    // One place stays free for the terminator: a text of 300 characters is cut to its first 255.
    const size_t n = std::min(text.size(), kStatusChars - 1);
    std::wmemcpy(g_buffer, text.data(), n);
    g_buffer[n] = 0;
    return g_buffer;
}

const wchar_t* putNumber(const std::wstring& format, double value)
{
    // The format has to consume exactly one double, as nothing else is passed.
    std::swprintf(g_buffer, kStatusChars, format.c_str(), std::fabs(value) < kZero ? 0.0 : value);
    return g_buffer;
}

std::wstring joined(const std::wstring& first, const std::wstring& second)
{
    if (first.empty())
        return second;
    return second.empty() ? first : first + L"/" + second;
}

// Current minus subtracted value, doubled for a diameter axis whose flag byte says so.
double axisValue(const StatusPositionSource& s, const StatusPositionSource& diameterOf)
{
    if (!s.current)
        return 0.0;
    // The subtraction comes before the doubling: 30 less 5 shows as 50 on a diameter axis, not 55.
    double v = *s.current - (s.subtract ? *s.subtract : 0.0);
    if (diameterOf.diameter && (*diameterOf.diameter & 1))
        v *= 2.0;
    return std::fabs(v) < kZero ? 0.0 : v;
}

// The source that an item shows under the axis-conversion mode.
int shownSource(int id, int32_t mode)
{
    // X shows Y, Y shows Z and Z shows X (2 + 1 wraps to 0); the id limit keeps the rotary and
    // parallel axes out of the wrap.
    if (mode == kAxisConversionYZX && id <= kStatZ)
        return (id + 1) % 3;
    if (mode == kAxisConversionZX && (id == kStatX || id == kStatZ))
        return id == kStatX ? kStatZ : kStatX;
    return id;
}

const wchar_t* formatRotary(int id, const NcStatusInputs& in)
{
    if (in.rotaryHidden)
        return putNumber(in.rotaryFormat, 0.0);
    double v = axisValue(in.axes[id], in.axes[id]);
    // A head value replaces the axis value whole, including its subtraction and doubling.
    if (id == kStatB && in.headB)
        v = *in.headB;
    else if (id == kStatC && in.headC)
        v = *in.headC;
    const size_t flag = static_cast<size_t>(id - kStatA);
    // With the flag "1", 270 shows as -90 while exactly 180 stays. A display string shorter than
    // three characters leaves the remaining axes unchanged.
    if (flag < in.rotaryDisplay.size() && in.rotaryDisplay[flag] == L'1' && v > 180.0)
        v -= 360.0;
    return putNumber(in.rotaryFormat, v);
}

const wchar_t* formatRelative(int axis, const NcStatusInputs& in)
{
    double v;
    // Mode 0 starts from the work position; any other value starts from the machine position, and
    // only mode 1 leaves the tool offset out.
    if (in.relativeMode == 0) {
        v = in.workPosition[axis] - in.workOffset[axis] - in.origin[axis];
    } else {
        v = in.machinePosition[axis] - in.origin[axis] + in.originShift[axis];
        if (in.relativeMode != 1)
            v += in.toolOffset[axis];
    }
    return putNumber(in.linearFormat, v);
}

const wchar_t* formatToolEnd(int axis, const NcStatusInputs& in)
{
    const double v = axisValue(in.axes[axis], in.axes[axis]) + in.toolEndOffset[axis];
    // The cast cuts toward zero, so the half added takes the sign of v: 1.2346 gives 1235.1, then
    // 1.235, and -1.2346 gives -1.235.
    const double rounded = static_cast<long long>(1000.0 * v + (v > 0 ? 0.5 : -0.5)) / 1000.0;
    return putNumber(in.linearFormat, rounded);
}

const wchar_t* formatDistance(double v, const NcStatusInputs& in)
{
    // Zero goes through the linear format because the default distance format would put a plus
    // sign before it.
    if (std::fabs(v) < kZero)
        return putNumber(in.linearFormat, 0.0);
    return putNumber(in.distanceFormat, v);
}

const wchar_t* formatMacro(const wchar_t* variable, const NcStatusInputs& in)
{
    double value = 0.0;
    if (!variable || !in.readVariable || !in.readVariable(variable, &value))
        return put(L"<null>");
    return putNumber(L"%.4lf", value);
}

// The inputs are not const here because formatting clears pendingFeed: a second request for the
// item already gets the ordinary feed.
const wchar_t* formatFeed(NcStatusInputs& in)
{
    std::wstring feed = in.feed;
    if (!in.pendingFeed.empty()) {
        feed = in.pendingFeed; // shown once, then the feed in force again
        in.pendingFeed.clear();
    }
    return put(in.feedMode.empty() ? feed : feed + L"/" + in.feedMode);
}

const wchar_t* formatSpindle(const NcStatusInputs& in)
{
    // The third spindle text leads: texts A, B and C of spindles 1, 2 and 3 give "C/A/B", without
    // stray slashes for empty ones.
    std::wstring text = joined(in.spindle3, joined(in.spindle1, in.spindle2));
    if (in.turnMilling)
        text = joined(text, L"AXIS-MODE");
    return put(text);
}

const wchar_t* formatTotalTime(const NcStatusInputs& in)
{
    const double total = in.runMinutes ? in.runMinutes() : 0.0;
    CTimeConvert convert;
    std::wstring text;
    convert.TimeConvertStr(text, L"%.4lf", std::fabs(total) < kZero ? 0.0 : total);
    return put(text);
}

} // namespace

NcStatusInputs& ncStatusInputs()
{
    // Built on the first call, so owners can fill it in any start-up order.
    static NcStatusInputs inputs;
    return inputs;
}

const wchar_t* ncFormatStatusItem(int32_t id, const wchar_t* macroVariable)
{
    NcStatusInputs& in = ncStatusInputs();
    // Macro ids have no case below; the variable text, not the id, decides which value is read.
    if (id >= kStatMacroFirst && id <= kStatMacroLast)
        return formatMacro(macroVariable, in);
    switch (id) {
    case kStatX: case kStatY: case kStatZ: case kStatU: case kStatV: case kStatW:
        // The position comes from the axis shown in this place, but the diameter flag from the
        // item's own axis.
        return putNumber(in.linearFormat, axisValue(in.axes[shownSource(id, in.axisConversion)], in.axes[id]));
    case kStatA: case kStatB: case kStatC:
        return formatRotary(id, in);
    case kStatTool: return put(in.tool);
    case kStatMoveMode:
        // Has to run before the texts are read, since it may write moveAbsolute.
        if (in.settleMoveMode)
            in.settleMoveMode();
        return put(joined(in.incremental ? in.moveIncremental : in.moveAbsolute, in.moveSecond));
    case kStatFeedRate: return formatFeed(in);
    case kStatSpindle: return formatSpindle(in);
    case kStatLengthComp: return put(joined(in.lengthComp, in.lengthComp2));
    case kStatDiaComp: return put(joined(in.diaComp, in.diaComp2));
    case kStatCoolant: return put(in.coolant);
    case kStatTotalTime: return formatTotalTime(in);
    case kStatPlane: return put(in.plane);
    case kStatWorkOffset: return put(in.work5x);
    case kStatMachineZ: return put(in.machineZ);
    case kStatSequence: return put(in.sequence);
    case kStatXRelative: case kStatYRelative: case kStatZRelative:
        // The subtraction yields 0 to 2 only while the X, Y and Z ids of a group stay consecutive
        // in the enum.
        return formatRelative(id - kStatXRelative, in);
    case kStatXToolEnd: case kStatYToolEnd: case kStatZToolEnd:
        return formatToolEnd(id - kStatXToolEnd, in);
    case kStatXWork: case kStatYWork: case kStatZWork:
        return putNumber(in.linearFormat, in.workPosition[id - kStatXWork]);
    case kStatRCycle: return putNumber(in.linearFormat, in.cycleR);
    case kStatZCycle: return putNumber(in.linearFormat, in.cycleZ);
    case kStatXDelta: case kStatYDelta: case kStatZDelta: {
        const int a = id - kStatXDelta;
        return formatDistance(in.target[a] - in.position[a] - in.parallelShiftChange[a], in);
    }
    case kStatUDelta: case kStatVDelta: case kStatWDelta:
        return formatDistance(in.parallelShiftChange[id - kStatUDelta], in);
    case kStatCycleStart: return put(in.cycleStartText);
    case kStatSimSpeed: return put(in.simSpeedText);
    default: return put(L"");
    }
}

std::wstring ncStatusItemSource(const StatusItem& item)
{
    // An item without a definition takes id -1 and gets an empty text. The returned string is a
    // copy, so later calls do not change it.
    return ncFormatStatusItem(item.def ? item.def->key : -1, item.variable.c_str());
}

void ncIntToText(long value, wchar_t* dest, size_t destChars, int width)
{
    if (!dest || destChars == 0)
        return;
    // Negating in unsigned arithmetic also covers the lowest long, whose magnitude does not fit in
    // a long.
    const unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    std::wstring digits = std::to_wstring(magnitude);
    // Width 5 keeps three digits, so -12345 becomes "-345"; a width of 2 or less keeps none,
    // leaving just the sign or nothing.
    const size_t keep = width > 2 ? static_cast<size_t>(width - 2) : 0;
    if (digits.size() > keep)
        digits.erase(0, digits.size() - keep); // the lowest digits stay
    std::swprintf(dest, destChars, L"%ls%ls", value < 0 ? L"-" : L"", digits.c_str());
}
