// The GUI's view of the user's work-coordinate table: names, named, per-axis and fixture
// offsets of each entry, and the entry value of a machine axis chosen by its kind. Every
// entry number is checked here, where it comes in from the dialogs.
#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

#include "tools/tool_preview.h"
#include "core/axis_table.h"
#include "core/work_offset_state.h"
#include "gui_work.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/col_detail.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_gui_state.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "core/engine_status.h"

namespace {

// Positions within a row's coords and fixture arrays, and within the tail that tailSlot fills. A
// to C and U to W must stay consecutive, because tailSlot reaches them by adding a difference of
// codes to kColA or kColU.
enum Column : int { kColX, kColY, kColZ, kColA, kColB, kColC, kColU, kColV, kColW };

constexpr int32_t kKindX[] = {110, 137};
constexpr int32_t kKindY[] = {111, 146};
constexpr int32_t kKindZ[] = {112, 148};
constexpr int32_t kKindA = 116, kKindB = 117, kKindC = 118;
constexpr int32_t kKindPerAxis = 5800;
// The kinds occupy ints[i] from 0, so the two ranges stay apart only while an axis position is
// below 10.
constexpr int kDirectionSlot = 10; // ints[10 + i]: the axis's direction code
constexpr int32_t kDirectionX = 56, kDirectionZ = 58;

// Gives a pointer into the live settings table, so a write through it takes effect at once; null
// for an entry outside the table.
WorkOffsetRow* rowOf(long entry)
{
    if (entry < 0 || entry >= kGuiWorkCoordEntries)
        return nullptr;
    return &ncProcessSettings().workOffsets[static_cast<size_t>(entry)];
}

template <size_t N>
bool isKind(const int32_t (&kinds)[N], int32_t kind)
{
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// The entry field an axis reads and writes, or null when its kind names none. X, Y and Z
// come from the fixture set while the entry's fixture flag is on.
double* fieldOf(WorkOffsetRow& row, int axis, const tagGUIPackParams& params)
{
    const int32_t kind = params.ints[axis];
    // Only X, Y and Z follow the fixture flag; the rotary and U, V, W fields below come from
    // coords whatever the flag says.
    auto& linear = row.fixtureFlag ? row.fixture : row.coords;
    if (isKind(kKindX, kind))
        return &linear[kColX];
    if (isKind(kKindY, kind))
        return &linear[kColY];
    if (isKind(kKindZ, kind))
        return &linear[kColZ];
    if (kind == kKindA)
        return &row.coords[kColA];
    if (kind == kKindB)
        return &row.coords[kColB];
    if (kind == kKindC)
        return &row.coords[kColC];
    if (kind == kKindPerAxis)
        return &row.axisValues[static_cast<size_t>(axis)];
    // An axis of no listed kind has a field only when flagged as additional; its letter then
    // chooses the column, and any letter but U or V falls to W.
    if (!params.flags[axis])
        return nullptr;
    const wchar_t letter = params.texts[axis][0];
    return &row.coords[letter == L'U' ? kColU : letter == L'V' ? kColV : kColW];
}

// The count comes from the machine definition and bounds loops over per-axis arrays, hence the
// clamp at both ends.
int machineAxisCount() { return std::clamp(mchDef().axes.axisCount, 0, kAxisCount); }

// The count N comes from the source array's type; values in the block beyond it keep what they
// held.
template <size_t N>
void copyOut(const std::array<double, N>& from, tagGUIPackParams* params)
{
    std::copy(from.begin(), from.end(), params->dbls);
}

template <size_t N>
void copyIn(const tagGUIPackParams* params, std::array<double, N>& to)
{
    std::copy(params->dbls, params->dbls + N, to.begin());
}

// The machine axes (numbers from 1) of a channel, in the order of the machine's axis table.
std::vector<int> channelAxes(long channel)
{
    std::vector<int> axes;
    if (channel < 0 || channel >= kMchMachinePaths)
        return axes;
    const auto& listed = mchDef().machine.paths[static_cast<size_t>(channel)].axes;
    // Walking the axis numbers outside and the channel's list inside gives ascending order without
    // duplicates: a list of 3, 1, 3 yields 1, 3.
    for (int n = 1; n <= machineAxisCount(); ++n)
        for (int32_t m : listed) {
            // The first number out of range ends the list: with 2, 0, 1 only axis 2 is found, as
            // the 1 is never reached.
            if (m < 1 || m > kMchAxisCount)
                break;
            if (m == n) {
                axes.push_back(n);
                break;
            }
        }
    return axes;
}

// The slot of the current work coordinate's tail (X, Y, Z, A, B, C, then the additional
// axes' U, V, W by their direction) that axis i of the block fills, or -1.
int tailSlot(const tagGUIPackParams& p, int i)
{
    const int32_t kind = p.ints[i];
    if (isKind(kKindX, kind))
        return kColX;
    if (isKind(kKindY, kind))
        return kColY;
    if (isKind(kKindZ, kind))
        return kColZ;
    // The three rotary codes are consecutive: 117 gives kColA + 1, which is kColB.
    if (kind == kKindA || kind == kKindB || kind == kKindC)
        return kColA + (kind - kKindA);
    const int32_t direction = p.ints[kDirectionSlot + i];
    // The flag is needed as well as the direction code; a flagged axis with direction 57 gives
    // kColU + 1, which is kColV.
    if (p.flags[i] && direction >= kDirectionX && direction <= kDirectionZ)
        return kColU + (direction - kDirectionX);
    return kNoIndex;
}

} // namespace

// The block goes both ways: the caller supplies kinds, flags and letters by axis, and gets the
// name and values back. An axis without a field leaves its dbls value untouched.
long guiGetWorkCoordData(long, long entry, tagGUIPackParams* params)
{
    WorkOffsetRow* row = rowOf(entry);
    if (!row || !params)
        return kEngFailed;
    std::wcsncpy(params->texts[0], row->name.data(), row->name.size());
    for (int i = 0; i < machineAxisCount(); ++i)
        if (const double* field = fieldOf(*row, i, *params))
            params->dbls[i] = *field;
    return 0;
}

long guiSetWorkCoordData(long, long entry, const tagGUIPackParams* params)
{
    WorkOffsetRow* row = rowOf(entry);
    if (!row || !params)
        return kEngFailed;
    for (int i = 0; i < machineAxisCount(); ++i) {
        if (double* field = fieldOf(*row, i, *params))
            *field = params->dbls[i];
        // Stored for every machine axis, including one without a field, so axisValues follows each
        // edit made through this call.
        row->axisValues[static_cast<size_t>(i)] = params->dbls[i];
    }
    return 0;
}

// The pointer leads into the table itself, so a later rename shows through it; an entry out of
// range gives an empty string, not null.
const wchar_t* guiGetWorkCoordName(long entry)
{
    const WorkOffsetRow* row = rowOf(entry);
    return row ? row->name.data() : L"";
}

long guiSetWorkCoordName(long entry, const wchar_t* name)
{
    WorkOffsetRow* row = rowOf(entry);
    if (!row || !name)
        return kEngFailed;
    // wcsncpy writes no terminator when the name reaches the character limit; the zeros set here
    // end it as long as the array is longer than that limit.
    row->name.fill(L'\0');
    std::wcsncpy(row->name.data(), name, kGuiWorkCoordNameChars);
    return 0;
}

// The comparison is exact, case included, and the first match wins among duplicates; an empty name
// finds the first unnamed entry.
long guiGetWorkCoordIndex(const wchar_t* name)
{
    if (!name)
        return kNoIndex;
    const WorkOffsetTable& rows = ncProcessSettings().workOffsets;
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::wcscmp(rows[i].name.data(), name) == 0)
            return static_cast<long>(i);
    return kNoIndex;
}

// Steps through the named entries, starting from -1. With only 0 and 2 named, the calls give 0,
// then 2, then kEngFailed.
long guiGetNextCoord(long, long entry)
{
    if (entry < -1 || entry >= kGuiWorkCoordEntries - 1)
        return kEngFailed;
    const WorkOffsetTable& rows = ncProcessSettings().workOffsets;
    for (size_t i = static_cast<size_t>(entry + 1); i < rows.size(); ++i)
        if (rows[i].name[0])
            return static_cast<long>(i);
    return kEngFailed;
}

long guiGetInitialWorkCoord()
{
    const long entry = static_cast<long>(ncWorkOffsets().initialWorkOffsetNumber);
    // The stored number passes the same range check as a dialog's, so callers get a usable entry
    // or kNoIndex.
    return rowOf(entry) ? entry : kNoIndex;
}

// This pair moves the per-axis values (axisValues), whereas the Old pair below moves the columns
// in coords.
long guiGetWorkCoordOffset(long entry, tagGUIPackParams* params)
{
    const WorkOffsetRow* row = rowOf(entry);
    if (!row || !params)
        return kEngFailed;
    copyOut(row->axisValues, params);
    return 0;
}

long guiSetWorkCoordOffset(long entry, const tagGUIPackParams* params)
{
    WorkOffsetRow* row = rowOf(entry);
    if (!row || !params)
        return kEngFailed;
    copyIn(params, row->axisValues);
    return 0;
}

long guiGetWorkCoordOffsetOld(long entry, tagGUIPackParams* params)
{
    const WorkOffsetRow* row = rowOf(entry);
    if (!row || !params)
        return kEngFailed;
    copyOut(row->coords, params);
    return 0;
}

long guiSetWorkCoordOffsetOld(long entry, const tagGUIPackParams* params)
{
    WorkOffsetRow* row = rowOf(entry);
    if (!row || !params)
        return kEngFailed;
    copyIn(params, row->coords);
    return 0;
}

long guiGetWorkCoordFixtureOffset(long entry, tagGUIPackParams* params)
{
    const WorkOffsetRow* row = rowOf(entry);
    if (!row || !params)
        return kEngFailed;
    // The fixture flag travels in ints[0] beside the offsets; it decides which set fieldOf uses
    // for X, Y and Z.
    params->ints[0] = row->fixtureFlag;
    copyOut(row->fixture, params);
    return 0;
}

long guiSetWorkCoordFixtureOffset(long entry, const tagGUIPackParams* params)
{
    WorkOffsetRow* row = rowOf(entry);
    if (!row || !params)
        return kEngFailed;
    // Changing the flag also redirects later reads and writes of X, Y and Z through fieldOf; the
    // values in coords stay as they are.
    row->fixtureFlag = params->ints[0];
    copyIn(params, row->fixture);
    return 0;
}

// Describes the channel's axes in the block, lets guiGetWorkCoordData fill in their values, then
// spreads these over the fixed tail slots. With a negative current number the block comes back
// cleared.
void guiGetCurrentWorkCoordData(long channel, tagGUIPackParams* params)
{
    if (!params)
        return;
    *params = {};
    const double current = ncWorkOffsets().currentWorkOffsetNumber;
    if (current < 0)
        return;
    const std::vector<int> axes = channelAxes(channel);
    for (size_t i = 0; i < axes.size(); ++i) {
        // Axis numbers count from 1 and index the records directly, while i is the axis's position
        // within the channel.
        const AxisRecord& a = mchDef().axes.axisRecords[static_cast<size_t>(axes[i])];
        params->ints[i] = a.keywordCode;
        params->ints[kDirectionSlot + i] = a.reference;
        params->flags[i] = a.isAdditional ? 1 : 0;
        params->texts[i][0] = a.letter;
    }
    // The descriptions above must be in place first, since fieldOf chooses by them. Positions past
    // the channel's axes hold kind 0 and no flag, so they get no value.
    if (guiGetWorkCoordData(0, static_cast<long>(current), params) != 0)
        return;
    // Moves values from channel order to fixed order: on a channel with just X and Z, Z's value
    // goes from dbls[1] to trailDbls[2].
    for (int i = 0; i < static_cast<int>(axes.size()); ++i)
        if (const int slot = tailSlot(*params, i); slot >= 0)
            params->trailDbls[slot] = params->dbls[i];
}

txpos guiGetCalcCoordPoint(txpos point, txpos axisValues, txpos offset)
{
    const txpos s{point.x + offset.x, point.y + offset.y, point.z + offset.z};
    txpos unused{};
    // calcMatrix is used only after this call has succeeded for the given axis values; on failure
    // the plain sum of point and offset is returned.
    if (!kinCallHandler(unused, KIN_CMD_SET_CALC_MATRIX, &axisValues.x, &axisValues.y, &axisValues.z, nullptr))
        return s;
    return posMultiM4x4(s, kinEngine().calcMatrix);
}

long guiSetColPreviewData(long collision)
{
    // The range is checked before the narrowing cast, so a large number cannot wrap round to
    // another collision's record.
    const ColDetailRecord* r = collision >= 0 && collision <= INT32_MAX ? motFindColDetail(static_cast<int32_t>(collision))
                                                                          : nullptr;
    if (!r)
        return kEngFailed;
    tagToolMagazine* magazine = toolChannelRecord(toolChannelOfPath(ncCurrentPath())).magazine;
    // Without a magazine or a matching tool the preview tool keeps its former content, and the
    // shape below is built from that.
    if (const tagToolList* tool = magazine ? txlGetToolList(magazine, r->tool, L'T') : nullptr) {
        tagToolList& preview = toolPreviewTool();
        preview = *tool;
        // The copy brought along the link to the next tool in the magazine's list; the preview is
        // a single tool, so the link is cut.
        preview.next = nullptr;
    }
    toolBuildPreviewShape(toolPreviewTool());
    motColPreviewLimit() = {r->nearest, r->depth};
    return 0;
}
