// T words and tool changes: checks at the change, unloading the old tool and loading the
// new one into the motion records. A tool of the channel's magazine is mounted and put with
// its data; any other tool is put in its no-record form, which the motion executor draws
// as a plain tool of that number.
#include "handlers/tool_change.h"

#include <algorithm>
#include <cmath>

#include "core/axis_table.h"
#include "core/controller_status.h"
#include "core/cut_colors.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "handlers/handler_support.h"
#include "handlers/index_heads.h"
#include "handlers/length_comp.h"
#include "handlers/machine_functions.h"
#include "handlers/nc_handlers.h"
#include "handlers/position_transforms.h"
#include "handlers/radius_comp.h"
#include "handlers/report_state.h"
#include "handlers/tool_orientation.h"
#include "handlers/turret_formats.h"
#include "kinematics/kin_orientation.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile.h"
#include "tools/cut_tool_setup.h"
#include "tools/tool_files.h"
#include "tools/tool_vm_components.h"
#include "txl_magazine.h"
#include "work/tool_resolution_check.h"

namespace {

constexpr long kLocationToolChange = 289;

// The checks at the change; the run's preparation pass runs every block once before the
// run itself, which says them.
void reportForTool(long number, int tool, long site)
{
    if (ncInSearchRun())
        return;
    wchar_t address[32];
    std::swprintf(address, 32, L"T%d", tool);
    ncSetErrorText(address);
    msgReport(number, 0, msgLocation(kLocationToolChange, site), 0);
}

// A called tool the tool file does not hold cuts nothing: said once per tool number and run,
// at the block that loads it.
void reportToolWithoutRecord(int tool)
{
    std::vector<int32_t>& reported = ncToolState().missingToolsReported;
    if (tool <= 0 || std::find(reported.begin(), reported.end(), tool) != reported.end())
        return;
    reported.push_back(tool);
    wchar_t address[32];
    std::swprintf(address, 32, L"T%d: ", tool);
    ncSetErrorText(address);
    if (!prgIsEmpty())
        ncAppendErrorBlockText(prgAt(prgCurrentBlockText()));
    msgReport(kMsgToolNotInToolFile, 0, msgLocation(kLocationToolChange, 4), 0);
}

void putNoToolDefinition(int tool, int channel)
{
    ToolDefinitionValues values{};
    values[0] = -tool;
    values[1] = 2;
    values[2] = 5;
    values[3] = 1;
    values[13] = channel;
    mofPutToolDefinition(values);
}

// The tool-data record of a magazine tool: the cutting data the executor hands to the
// current-tool set-up (kind x 100000000 + number first).
void putToolDefinition(const tagToolList& r, int channel)
{
    ToolDefinitionValues values{};
    values[0] = static_cast<double>(r.kind) * kToolKindFactor + r.number;
    values[1] = r.dia;
    values[2] = r.length;
    values[3] = r.edgeLength;
    const ProfileShapeValues shape = toolProfileValues(r);
    values[4] = shape.angle;
    values[5] = shape.length;
    values[6] = shape.c;
    values[7] = shape.d;
    values[8] = batchCutColour(r.number, r.cutColor);
    values[9] = r.holderNo;
    values[10] = channel;
    values[11] = r.number;
    values[13] = channel;
    mofPutToolDefinition(values);
}

// A change with the machine outside the definition's tool-change box is told; the box is
// in machine coordinates, where the spindle stands for the change.
void checkToolChangePosition(int tool)
{
    constexpr long kLocationToolLoad = 291;
    const MchMachine& m = mchDef().machine;
    if (!m.toolChangeBoxSwitch || tool <= 0 || ncInSearchRun())
        return;
    const txpos& p = ncModal().machinePos;
    const tagMinMax3& box = m.toolChangeBox;
    if (p.x >= box.minx && p.x <= box.maxx && p.y >= box.miny && p.y <= box.maxy && p.z >= box.minz && p.z <= box.maxz)
        return;
    wchar_t address[32];
    std::swprintf(address, 32, L"T%d", tool);
    ncSetErrorText(address);
    msgReport(kMsgToolChangeAwayFromPosition, 0, msgLocation(kLocationToolLoad, 2), 0);
}

// Mounts the tool on the path's tool channel; the record when the magazine has it.
const tagToolList* mountTool(int tool)
{
    const long channel = toolChannelOfPath(ncCurrentPath());
    if (tool != 0) {
        toolSetCurrentStation(channel, tool);
        toolHangCurrentStation(channel);
    }
    const ChannelToolRecord& r = toolChannelRecord(channel);
    const tagToolList* record = tool > 0 && r.magazine ? txlExistToolList(r.magazine, tool, L'T') : nullptr;
    wrkCheckLoadedToolForStock(record);
    return record;
}

void rememberRequestedTool(const BlockWord& word, wchar_t letter)
{
    ncRequestTool(static_cast<int>(std::trunc(word.value)), letter);
}

// A milling tool in an attachment starts with the tool-direction orientation at its base.
void startOrientationOnAttachment()
{
    ncToolOrientationAngles() = {};
    ncPutToolOrientation(true, 0.0);
}

void finishChange(bool blankWithoutTool = false)
{
    const ToolState& t = ncToolState();
    ncStatusInputs().tool = blankWithoutTool && t.currentToolNumber == 0
                                ? std::wstring()
                                : statFormatAddressInt(t.toolAddressLetter, t.currentToolNumber, 10);
    statTouchItem(kStatTool);
    statTouchItem(kStatLengthComp);
    if (ncInDisplayingRun() && ncToolState().breakOnToolChange)
        engRunState().ncCycleStopRequest = 1;
}

} // namespace

void ncUnloadTool()
{
    if (ncInSearchRun())
        return;
    const long channel = toolChannelOfPath(ncCurrentPath());
    if (ncModelToolSetFollows(channel))
        kinZeroOrientation(); // the tool leaves the model with its turn
    toolTakeOffCurrentStation(channel);
    toolSetCurrentStation(channel, 0);
    mofPutToolStation(static_cast<double>(ncCurrentPath()), 0.0);
    // the next tool's first cut is warned of again
    MachineFunctionState& f = ncMachineFunctions();
    f.coolantOffWarned = f.zeroFeedWarned = 0;
}

void ncLoadTool(bool)
{
    ToolState& t = ncToolState();
    reportAddEntry(t.currentToolNumber, kReportEntryTool); // the change's time is the new tool's
    t.toolChangeCount += 1;
    t.toolChangeCountInt += 1;
    t.toolChangeTimeTotal += t.toolChangeTime;
    const int channel = ncCurrentPath();
    kinZeroOrientation(); // a new tool starts unturned
    if (!ncInSearchRun()) {
        const tagToolList* record = mountTool(t.currentToolNumber);
        t.toolWithoutRecord =
            !record && t.currentToolNumber > 0 && toolChannelRecord(toolChannelOfPath(channel)).toolFileAsked;
        if (record)
            putToolDefinition(*record, static_cast<int>(toolChannelOfPath(channel)));
        else
            putNoToolDefinition(t.currentToolNumber, channel);
        if (t.toolWithoutRecord)
            reportToolWithoutRecord(t.currentToolNumber);
        mofPutCurrentPos(0);
        if (record && record->IsMillTool() && toolChannelRecord(toolChannelOfPath(channel)).station.attachment)
            startOrientationOnAttachment();
    }
    ncTravelRange().toolLowestZ = ncProcessSettings().pathStartXYZ[channel >= 0 && channel < kMaxChannels ? channel : 0].z;
    ncLengthComp().loadedToolLength = 0.0;
    t.toolLoadedInBlock = 1;
    checkToolChangePosition(t.currentToolNumber);
}

void ncRequestTool(int number, wchar_t letter)
{
    ToolState& t = ncToolState();
    t.standbyToolNumber = t.nextToolNumber;
    t.nextToolNumber = number;
    t.tWordValue = number;
    t.toolAddressLetter = letter;
}

namespace {

// The FANUC 15 lathe forms: "f15t" and "f15ttb_ttthhh" take a T of four digits or more as
// the next tool and a shorter one as the offset of the tool in place; "f15tb_ttthhh" splits
// every T into tool (thousands) and offset. A T of 0 takes the offset out (in the look-ahead
// pass it ends the compensation the pass traces).
bool fanuc15Form(const KeywordDefinition* def)
{
    return ncDefOptionIs(def, 0, L"f15t") || ncDefOptionIs(def, 0, L"f15ttb_ttthhh") || ncDefOptionIs(def, 0, L"f15tb_ttthhh");
}

long fanuc15TWord(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def, const BlockWord& w)
{
    constexpr long kToolDigits = 1000;
    ToolState& t = ncToolState();
    const long n = static_cast<long>(std::trunc(w.value));
    if (w.value <= 0) {
        if (ncInPreScan())
            ncModal().lookAheadRadiusCompMode = kRadiusCompCancelled;
        else
            ncApplyTurretTWord(words, address, def, 0, 0, 0);
        return 0;
    }
    if (ncInPreScan())
        return 0;
    const wchar_t letter = address ? address->letter : L'T';
    if (ncDefOptionIs(def, 0, L"f15tb_ttthhh")) {
        const int32_t tool = static_cast<int32_t>((n / kToolDigits) % kToolDigits);
        if (tool > 0)
            ncRequestTool(tool, letter);
        return ncApplyTurretTWord(words, address, def, tool, static_cast<int32_t>(n % kToolDigits), -1);
    }
    t.tWordValue = static_cast<double>(n);
    if (n >= kToolDigits) {
        ncRequestTool(static_cast<int32_t>(n), letter);
    } else if (n % kToolDigits > 0) {
        ncApplyTurretTWord(words, address, def, 0, static_cast<int32_t>(n % kToolDigits), -1);
    } else {
        t.toolAddressLetter = letter;
    }
    return 0;
}

} // namespace

long kwToolNumber(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    const wchar_t letter = address ? address->letter : L'T';
    const BlockWord* w = words.word(letter);
    if (!w || !w->present)
        return 0;
    if (fanuc15Form(def))
        return fanuc15TWord(words, address, def, *w);
    if (ncInPreScan())
        return 0;
    rememberRequestedTool(*w, letter);
    if (def && std::wcscmp(def->options[0].data(), L"EXCHANGE") == 0)
        ncExecToolChange(words, address, def);
    return 0;
}

long ncExecToolChange(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    ToolState& t = ncToolState();
    // a HEIDENHAIN program changes tools through its TOOL CALL, which it carries out itself
    if (ncControllerTypeId() == kControllerTypeHeidenhain && !defMatchName(def, L"incall")) {
        t.toolCallPending = 1;
        return 0;
    }
    const MachineFunctionState& f = ncMachineFunctions();
    const int next = t.nextToolNumber;
    if (f.ncCoolantState && next > 0)
        reportForTool(kMsgToolChangeCoolantOn, next, 1);
    if (f.ncSpindleState && next > 0)
        reportForTool(kMsgToolChangeSpindleOn, next, 2);
    t.currentToolNumber = next == -1 ? 0 : next;
    const LengthCompState& l = ncLengthComp();
    if (l.checkAtChange && ncModal().lengthCompMode != kLengthCancelled && l.lengthOffsetNumber != 0 &&
        l.lengthOffsetNumber != t.currentToolNumber)
        reportForTool(kMsgLengthDiffersFromTool, t.currentToolNumber, 3);
    const int32_t radiusMode = ncModal().radiusCompMode;
    const int32_t d = ncRadiusComp().radiusOffsetNumber;
    if (t.checkDiameterAtChange && radiusMode != kRadiusCompCancelPending && radiusMode != kRadiusCompCancelled && d != 0 &&
        d != t.currentToolNumber)
        reportForTool(kMsgRadiusDiffersFromTool, t.currentToolNumber, 4);
    t.nextToolNumber = t.standbyToolNumber = -1;
    t.currentToolValue = t.currentToolNumber;
    ncUnloadTool();
    ncLoadTool(true);
    finishChange();
    return 0;
}

long kwChangeStandbyTool(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    ToolState& t = ncToolState();
    if (t.standbyToolNumber == -1) {
        t.currentToolNumber = t.nextToolNumber == -1 ? 0 : t.nextToolNumber;
        t.nextToolNumber = -1;
    } else {
        t.currentToolNumber = t.standbyToolNumber;
        t.standbyToolNumber = -1;
    }
    t.currentToolValue = t.currentToolNumber;
    ncUnloadTool();
    if (t.currentToolNumber != 0)
        ncLoadTool(true);
    finishChange(true);
    return 0;
}

long kwChangeStoreTool(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    ToolState& t = ncToolState();
    if (t.standbyToolNumber == -1)
        t.standbyToolNumber = t.nextToolNumber;
    t.currentToolNumber = t.standbyToolNumber < 0 ? 0 : t.standbyToolNumber; // nothing stored: empty spindle
    t.currentToolValue = t.currentToolNumber;
    t.nextToolNumber = -1;
    ncUnloadTool();
    ncLoadTool(true);
    finishChange();
    return 0;
}
