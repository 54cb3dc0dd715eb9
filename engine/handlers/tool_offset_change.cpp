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
#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/status_items.h"
#include "core/tool_state.h"
#include "core/work_offset_state.h"
#include "handlers/axis_paths.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/handler_support.h"
#include "handlers/index_heads.h"
#include "handlers/length_comp.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/position_transforms.h"
#include "handlers/radius_comp.h"
#include "handlers/pos_math.h"
#include "handlers/tool_tip_offset.h"
#include "handlers/turret_formats.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "txl_tool.h"

namespace {

constexpr long kLocationToolOffsetChange = 141;
constexpr int32_t kControlPointMachineZero = 1;
// The offset and nose row of "OMIT" when the block has no H word.
constexpr int kOmittedOffsetNumber = 99;

struct TValueParts {
    long tool = 0, offset = 0, station = 0;
    bool hasStation = false;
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

TValueParts splitTValue(const BlockWords& words, const KeywordDefinition* def, long v, double value)
{
    TValueParts parts;
    for (const TFormat& f : kFormats) {
        if (!hasOptionIgnoringCase(def, f.option))
            continue;
        parts.tool = digitsOf(v, f.toolDiv, f.toolMod);
        parts.offset = digitsOf(v, f.offsetDiv, f.offsetMod);
        parts.station = digitsOf(v, f.stationDiv, f.stationMod);
        parts.hasStation = f.stationMod != 0;
        if (f.angle == AngleSource::Decimals)
            parts.angle = ncTurretBAngle(value);
        else if (f.angle == AngleSource::BWord && words.present(L'B'))
            parts.angle = words.word(L'B')->value;
        return parts;
    }
    const DigitRange t = digitRange(def, L"t="), h = digitRange(def, L"h="), n = digitRange(def, L"n=");
    const int width = std::max(t.last, std::max(h.last, n.last));
    parts.tool = digitsByRange(v, t, width);
    parts.offset = digitsByRange(v, h, width);
    parts.station = digitsByRange(v, n, width);
    parts.hasStation = n.last > 0;
    return parts;
}

// A rapid to the point in program coordinates, as a cycle's move.
void rapidTo(const txpos& p) { ncOutputCycleMove(0, p.x, p.y, p.z, 0, 0, 0); }

bool stationMachine()
{
    return mchDef().rates.controlPoint == kControlPointMachineZero && ncLengthComp().simOptToolComp;
}

// The pivot of the path's tool station, from which the station's control point is reached.
txpos stationPivot()
{
    const size_t path = static_cast<size_t>(std::clamp<int>(ncCurrentPath(), 0, kMchToolStations - 1));
    return mchDef().machine.pivots[path];
}


// The station offset along the tool turned by the tool angle: the station's control point
// with the tool offset turns about Y, then the pivot is taken off again.
txpos turnedStationOffset(const txpos& toolOffset, double angle)
{
    const txpos pivot = stationPivot();
    const double a = -angle * kDegToRad;
    txpos v = posTurnedAboutY(pivot + toolOffset, a);
    if (ncCoordTransforms().ncTransformFlags & kTransformRotation)
        v = affineRotate(ncPathToolState().frameMatrix, v);
    return v - pivot;
}

// A station machine takes the length offset out before the change, without a move.
void cancelStationLengthOffset()
{
    ncApplyLengthVector({0, 0, 0});
    ncModal().lengthCompMode = kLengthCancelled;
    rapidTo(ncModal().programPos);
}

// The tool-change record: position, rotary values of the angle, offsets and frame.
void putToolChangeRecord(const BlockWords& words, double angle)
{
    txpos turns{0, 0, 0};
    kinCallHandler(turns, KIN_CMD_AXIS_VALUES, nullptr, &angle, nullptr, nullptr);
    mofPutMultiAxisMove(ncRotaryTurnRecord(words, ncRecordPoint(ncModal().programPos), turns), kMotionTypeRapid,
                        kLineKindRapid);
}

void changeTool(wchar_t letter, long tool)
{
    ncMountTool(static_cast<int32_t>(tool));
    wchar_t text[32];
    std::swprintf(text, 32, L"%lc%04ld", letter, tool);
    ncStatusInputs().tool = text;
    statTouchItem(kStatTool);
    turretActivateStation(toolChannelOfPath(ncCurrentPath()));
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

long kwChangeToolOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan() || ncInInitialModal())
        return 0;
    const wchar_t letter = address ? address->letter : L'T';
    const BlockWord* w = words.word(letter);
    if (!w || !w->present)
        return 0;
    // A value no tool number can hold changes nothing (no undefined conversion).
    if (!(std::fabs(w->value) <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        ncReportBlockMessage(kMsgBadWordValue, kLocationToolOffsetChange);
        return 0;
    }
    const TValueParts parts = splitTValue(words, def, static_cast<long>(std::trunc(std::fabs(w->value))), w->value);
    if (stationMachine())
        cancelStationLengthOffset();
    const auto& changePositions = mchDef().rates.toolChangePositions;
    const long channel = toolChannelOfPath(ncCurrentPath());
    if (channel >= 0 && channel < static_cast<long>(changePositions.size()) && changePositions[static_cast<size_t>(channel)].set)
        rapidTo(changePositions[static_cast<size_t>(channel)].point);
    if (parts.tool != 0) {
        // The head mounted for the old tool goes with it.
        if (engState().ncEngineModeFlags > 1 && ncIndexHeadState().mountedIndex >= 0)
            ncIndexHeadCancel(words, nullptr, nullptr);
        changeTool(letter, parts.tool);
    }
    ToolState& t = ncToolState();
    t.tWordValue = static_cast<double>(parts.tool);
    t.toolAddressLetter = letter;
    ncRadiusComp().radiusOffsetNumber = static_cast<int32_t>(parts.offset);
    putToolChangeRecord(words, parts.angle);
    ModalState& m = ncModal();
    ncSetPositionFromProgram(m.programPos.x, m.programPos.y, m.programPos.z);
    int noseGiven = 0;
    const int nose = parts.hasStation ? static_cast<int>(parts.station) : -1;
    stationToolOffset(words, def, toolGetCurrentToolList(channel), static_cast<int>(parts.offset), nose, &noseGiven,
                      parts.angle, 1.0);
    if (stationMachine())
        rapidTo(m.programPos + m.toolLengthOffset);
    wchar_t text[32];
    if (noseGiven)
        std::swprintf(text, 32, L"P%03ld/R%03d", parts.offset, nose);
    else
        std::swprintf(text, 32, L"P%04ld", parts.offset);
    ncStatusInputs().lengthComp = text;
    statTouchItem(kStatLengthComp);
    t.toolLoadedInBlock = 1;
    return 0;
}

void ncSetLatheEntryFromTip(const BlockWords& words, int offset, int nose, const txpos& tip, double radius, int direction)
{
    if (offset >= 1) {
        ToolOffsetTable::set(offset, TurningColumn::X, -tip.x * (ncDiameterAddress(words, L'X') ? 2.0 : 1.0));
        ToolOffsetTable::set(offset, TurningColumn::Y, -tip.y * (ncDiameterAddress(words, L'Y') ? 2.0 : 1.0));
        ToolOffsetTable::set(offset, TurningColumn::Z, -tip.z);
        ToolOffsetTable::set(offset, TurningColumn::NoseDirection, direction);
    }
    if (nose >= 1)
        ToolOffsetTable::set(nose, TurningColumn::NoseRadius, radius);
}

// The tool's point as the station carries it: a milling tool's placed by the attachment it
// sits in, then either turned by the channel's tool setting; the channel's control-point
// difference comes off unless the tool gives its own point.
void stationOffsetFromTool(const BlockWords& words, tagToolList* tool, int offset, int nose)
{
    txpos tip{0, 0, 0};
    double radius = 0.0;
    int direction = 0;
    if (toolTipOffsetAndRadius(tool, &tip, &radius, &direction) != 0)
        return;
    const long channel = toolChannelOfPath(ncCurrentPath());
    tip = toolPointByStation(channel, tool->IsMillTool() ? toolPointByAttachment(channel, tip) : tip);
    const auto& differences = mchDef().rates.controlPointDiff;
    if (tool->hasCutterXyz != 1 && channel >= 0 && channel < static_cast<long>(differences.size()))
        tip = tip - differences[static_cast<size_t>(channel)];
    ncSetLatheEntryFromTip(words, offset, nose, tip, radius, direction);
}

void stationToolOffset(const BlockWords& words, const KeywordDefinition* def, tagToolList* tool, int offset, int nose, int* noseGiven,
                       double angle, double factor)
{
    if (!stationMachine())
        return;
    const bool omitted = hasOptionIgnoringCase(def, L"OMIT") && !words.present(L'H');
    if (omitted)
        offset = nose = kOmittedOffsetNumber;
    const bool fromTool = omitted || hasOptionIgnoringCase(def, L"AUTO");
    if (fromTool)
        stationOffsetFromTool(words, tool, offset, nose);
    const bool addStation = !fromTool && hasOptionIgnoringCase(def, L"+PIVOT");
    ncApplyToolOffsetNumber(words, noseGiven, addStation, factor, offset, nose);
    ModalState& m = ncModal();
    m.lengthCompMode = hasOptionIgnoringCase(def, L"TOOL_AXIS") ? kLengthCompToolAxis : kLengthCompAxis;
    const bool turningTool = tool && !tool->IsMillTool();
    const bool rotationOn = (ncCoordTransforms().ncTransformFlags & kTransformRotation) != 0;
    const bool turns = hasOptionIgnoringCase(def, L"ROT") ||
                       (hasOptionIgnoringCase(def, L"ROTCD") && (turningTool || rotationOn));
    const txpos& toolOffset = ncTurretOffsets().toolOffsetVector;
    ncApplyLengthVector(turns ? turnedStationOffset(toolOffset, angle) : toolOffset);
}
