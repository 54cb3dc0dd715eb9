// The T word whose value carries tool, offset, station and tool angle in one number: the
// value is split by the digit format the keyword's options name, the tool is changed, the
// offset number selected and a tool-change record queued with the rotary values of the
// angle.
#include "handlers/tool_offset_change.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <limits>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "core/status_items.h"
#include "core/tool_state.h"
#include "core/work_offset_state.h"
#include "handlers/axis_paths.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/position_transforms.h"
#include "handlers/radius_comp.h"
#include "handlers/turret_formats.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "tools/tool_files.h"

namespace {

constexpr long kLocationToolOffsetChange = 141;
constexpr int32_t kStatusToolNumber = 9;
constexpr int32_t kStatusLength = 13;
constexpr int32_t kControlPointMachineZero = 1;

struct TValueParts {
    long tool = 0, offset = 0, station = 0;
    double angle = 0.0;
};

enum class AngleSource { None, Decimals, BWord };
struct TFormat {
    const wchar_t* option;
    long toolDiv, toolMod, offsetDiv, offsetMod, stationDiv, stationMod; // (v / div) % mod; mod 0: none
    AngleSource angle;
};
constexpr long kAll = std::numeric_limits<long>::max();
constexpr TFormat kFormats[] = {
    {L"tthh", 100, kAll, 1, 100, 1, 0, AngleSource::None},
    {L"th", 10, kAll, 1, 10, 1, 0, AngleSource::None},
    {L"nntthh", 100, 100, 1, 100, 10000, kAll, AngleSource::None},
    {L"tthhnn", 10000, kAll, 100, 100, 1, 100, AngleSource::None},
    {L"ttthhh", 1000, kAll, 1, 1000, 1, 0, AngleSource::None},
    {L"ttthhhB", 1000, kAll, 1, 1000, 1, 0, AngleSource::Decimals},
    {L"nntt00", 100, 100, 1, 0, 10000, kAll, AngleSource::None},
    {L"tthhB", 100, kAll, 1, 100, 1, 0, AngleSource::Decimals},
    {L"nntthhB", 100, 100, 1, 100, 10000, kAll, AngleSource::BWord},
};

long digitsOf(long v, long div, long mod) { return mod == 0 ? 0 : (v / div) % mod; }

bool hasOptionIgnoringCase(const KeywordDefinition* def, const wchar_t* text)
{
    for (int i = 0; i < 8; ++i)
        if (ncDefOptionIs(def, i, text))
            return true;
    return false;
}

// Format 0: "t=", "h=" and "n=" options give the first and last digit, counted from the
// left of a number as wide as the largest last digit.
struct DigitRange {
    int first = 0, last = 0;
};
DigitRange digitRange(const KeywordDefinition* def, const wchar_t* prefix)
{
    DigitRange r;
    tValueDigitRange(def, prefix, &r.first, &r.last);
    return r;
}

long digitsByRange(long v, const DigitRange& r, int width)
{
    if (r.last < 1 || r.first < 1 || r.first > r.last || r.last > width)
        return 0;
    long div = 1, mod = 1;
    for (int i = r.last; i < width; ++i)
        div *= 10;
    for (int i = r.first; i <= r.last; ++i)
        mod *= 10;
    return (v / div) % mod;
}

TValueParts splitTValue(const KeywordDefinition* def, long v, double value)
{
    TValueParts parts;
    for (const TFormat& f : kFormats) {
        if (!hasOptionIgnoringCase(def, f.option))
            continue;
        parts.tool = digitsOf(v, f.toolDiv, f.toolMod);
        parts.offset = digitsOf(v, f.offsetDiv, f.offsetMod);
        parts.station = digitsOf(v, f.stationDiv, f.stationMod);
        if (f.angle == AngleSource::Decimals)
            parts.angle = ncTurretBAngle(value);
        else if (f.angle == AngleSource::BWord && ncWordPresent(L'B'))
            parts.angle = ncWord(L'B')->value;
        return parts;
    }
    const DigitRange t = digitRange(def, L"t="), h = digitRange(def, L"h="), n = digitRange(def, L"n=");
    const int width = std::max(t.last, std::max(h.last, n.last));
    parts.tool = digitsByRange(v, t, width);
    parts.offset = digitsByRange(v, h, width);
    parts.station = digitsByRange(v, n, width);
    return parts;
}

// A rapid to the point in program coordinates, as a cycle's move.
void rapidTo(const txpos& p) { ncOutputCycleMove(0, p.x, p.y, p.z, 0, 0, 0); }

// The tool-change record: position, rotary values of the angle, offsets and frame.
void putToolChangeRecord(double angle)
{
    txpos turns{0, 0, 0};
    kinCallHandler(turns, KIN_CMD_AXIS_VALUES, nullptr, &angle, nullptr, nullptr);
    mofPutMultiAxisMove(motRotaryTurnRecord(motRecordPoint(ncModal().programPos), turns), kMotionTypeRapid,
                        kLineKindRapid);
}

void changeTool(wchar_t letter, long tool)
{
    ncMountTool(static_cast<int32_t>(tool));
    wchar_t text[32];
    std::swprintf(text, 32, L"%lc%04ld", letter, tool);
    ncStatusInputs().tool = text;
    statTouchItem(kStatusToolNumber);
}

} // namespace

bool tValueDigitRange(const KeywordDefinition* def, const wchar_t* prefix, int* first, int* last)
{
    *first = *last = 0;
    const size_t n = std::wcslen(prefix);
    for (int i = 0; i < 8; ++i) {
        if (!ncDefOptionStarts(def, i, prefix))
            continue;
        const wchar_t* text = ncDefOption(def, i) + n;
        if (!std::iswdigit(text[0]))
            continue;
        *first = *last = text[0] - L'0';
        if (text[1] == L'-' && std::iswdigit(text[2]))
            *last = text[2] - L'0';
        return true;
    }
    return false;
}

long kwChangeToolOffset(AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan() || ncInInitialModal())
        return 0;
    const wchar_t letter = address ? address->letter : L'T';
    const BlockWord* w = ncWord(letter);
    if (!w || !w->present)
        return 0;
    // A value no tool number can hold changes nothing (no undefined conversion).
    if (!(std::fabs(w->value) <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        ncReportBlockMessage(kMsgBadWordValue, kLocationToolOffsetChange);
        return 0;
    }
    const TValueParts parts = splitTValue(def, static_cast<long>(std::trunc(std::fabs(w->value))), w->value);
    const bool stationMachine =
        mchDef().rates.controlPoint == kControlPointMachineZero && ncLengthComp().simOptToolComp;
    if (stationMachine)
        ncFeatureNotBuilt(L"tool offset of a tool station");
    const auto& changePositions = mchDef().rates.toolChangePositions;
    const long channel = toolChannelOfPath(ncCurrentPath());
    if (channel >= 0 && channel < static_cast<long>(changePositions.size()) && changePositions[static_cast<size_t>(channel)].set)
        rapidTo(changePositions[static_cast<size_t>(channel)].point);
    if (parts.tool != 0)
        changeTool(letter, parts.tool);
    ToolState& t = ncToolState();
    t.tWordValue = static_cast<double>(parts.tool);
    t.toolAddressLetter = letter;
    ncRadiusComp().offsetNumber = static_cast<int32_t>(parts.offset);
    putToolChangeRecord(parts.angle);
    const ModalState& m = ncModal();
    ncSetPositionFromProgram(m.programPos.x, m.programPos.y, m.programPos.z);
    wchar_t text[32];
    std::swprintf(text, 32, L"P%04ld", parts.offset);
    ncStatusInputs().lengthComp = text;
    statTouchItem(kStatusLength);
    t.toolLoadedInBlock = 1;
    return 0;
}
