// The per-channel tool records and the operations that mount and take off stations and
// attachments. Attachments come from a channel's attachment list: with a station (its
// attachment entry) or on their own.
#include "tools/channel_tools.h"

#include "core/engine_state.h"
#include "motion/motion_executor.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "tools/tool_vm_components.h"
#include "txl_attach.h"
#include "txl_magazine.h"
#include "txl_toolshape.h"

namespace {

constexpr int kShapeDivisions = 36;

// A record's station only points at tools, holders and attachment entries held elsewhere, so
// taking something off clears pointers and frees nothing.
std::array<ChannelToolRecord, kToolChannels> g_channels;
tagToolList* g_currentEntry = nullptr;
tagHolderList* g_currentHolder = nullptr;
double g_gridPitch = 0.0;

bool threeAxisGridMode() { return (engState().ncEngineModeFlags & kModeGrid3Axis) != 0; }

// Builds a milling tool's solid on first mount; a failed build leaves no solid.
long buildMillSolidOnce(long channel, tagToolList* tool)
{
    // A solid once built is kept, so later changes to the tool's data or the grid pitch do not
    // reach it while it exists.
    if (tool->millShape)
        return kToolOk;
    tool->millShape = txlCreateToolShape();
    if (!tool->millShape)
        return kToolOk;
    const long status = toolBuildShape(channel, tool);
    // On failure the shape is deleted so that the test at the top does not take it for a finished
    // solid at the next mount.
    if (status != 0)
        tool->DeleteShape();
    return status;
}

// An entry that is null, or has no attachment or parameters, counts as not turning.
bool turningAttachment(const tagAttachList* entry)
{
    const tagAttachment* a = entry ? entry->attachment : nullptr;
    return a && a->param && (a->param->kind & kAttachPlainBit) != 0;
}

bool turningAttachmentsAllowed() { return (engState().ncEngineModeFlags & kModeTileStock) != 0; }

// A milling tool may not carry a turning attachment, and a turning tool carries only one.
bool fitsTool(const tagToolList* tool, const tagAttachList* entry)
{
    // Both sides must agree: a turning tool needs the attachment's kAttachPlainBit set, any other
    // tool needs it clear. A null entry therefore never fits a turning tool, which is why callers
    // test for an attachment first.
    return (txlIsTurnTool(tool) != 0) == turningAttachment(entry);
}

long buildAttachment(tagAttachList* entry)
{
    return entry && entry->attachment ? txlBuildAttachment(entry->attachment) : kToolOk;
}

void unloadStation(ChannelToolRecord& r)
{
    // Copied before anything is cleared, so previousStation still tells what was mounted.
    r.previousStation = r.station;
    StationState& s = r.station;
    s.number = 0;
    // Only an attachment that came with the station leaves with it; one mounted by
    // toolSetCurrentAttachment has the mark 0 and stays on.
    if (s.attachmentFromStation == 1) {
        s.attachment = nullptr;
        s.attachmentFromStation = 0;
    }
    s.tool = nullptr;
    s.holder = nullptr;
    s.componentSet = 0;
}

} // namespace

std::array<ChannelToolRecord, kToolChannels>& toolMagazineRecords() { return g_channels; }
// There is no range check: channel must be 0 to kToolChannels - 1, and a negative value would turn
// into a huge index.
ChannelToolRecord& toolChannelRecord(long channel) { return g_channels[static_cast<size_t>(channel)]; }

void toolMarkCutVolume(tagToolMagazine& magazine, int16_t on)
{
    for (tagToolList* tool = magazine.toolList; tool; tool = tool->next)
        if (tool->letter == L'T')
            tool->cutVolumeFlag = on;
}
tagToolList*& toolCurrentEntry() { return g_currentEntry; }
tagHolderList*& toolCurrentHolder() { return g_currentHolder; }
double& toolGridPitch() { return g_gridPitch; }

void toolInitChannels(long currentChannel)
{
    // The magazines are freed while the records still hold their pointers; resetting the records
    // first would lose them.
    toolFreeMagazinesFrom(0);
    for (ChannelToolRecord& r : g_channels)
        r = ChannelToolRecord{};
    // These may point into the magazines just freed.
    g_currentEntry = nullptr;
    g_currentHolder = nullptr;
    toolCreateMagazine(currentChannel);
    toolClearCurrentStation(currentChannel, 1);
}

void toolResetStations()
{
    for (long channel = 0; channel < kToolChannels; ++channel)
        toolClearCurrentStation(channel, 1);
    motSpindleToTip().reset(); // nothing mounted: the moves place the programmed point
}

// Counts from channel 0 up to the first one without a magazine: with magazines on 0, 1 and 3 the
// result is 2.
long toolGetMagazineCount()
{
    long count = 0;
    while (count < kToolChannels && g_channels[static_cast<size_t>(count)].magazine)
        ++count;
    return count;
}

tagToolList* toolGetCurrentToolList(long channel)
{
    const ChannelToolRecord& r = toolChannelRecord(channel);
    return r.magazine ? r.station.tool : nullptr;
}

void toolClearCurrentStation(long channel, uint8_t detach)
{
    // Runs before the reset because the record still has to say what is mounted. Without detach
    // the state is simply forgotten.
    if (detach)
        toolTakeOffCurrentStation(channel);
    ChannelToolRecord& r = toolChannelRecord(channel);
    r.station = StationState{};
    r.previousStation = StationState{};
}

// Number 0 unloads the station, and a number the magazine lacks empties it; both return kToolOk,
// so the result does not tell whether a tool was mounted. Each path ends in toolStationMatrices,
// so the posture follows what is finally mounted.
long toolSetCurrentStation(long channel, long number)
{
    ChannelToolRecord& r = toolChannelRecord(channel);
    if (number == 0) {
        unloadStation(r);
        toolStationMatrices(channel);
        return kToolOk;
    }
    const tagToolStation* found = r.magazine ? txlGetToolStation(r.magazine, number) : nullptr;
    if (!found) {
        // Unlike number 0, this also drops an attachment mounted on its own, and it leaves
        // previousStation as it was.
        r.station = StationState{};
        toolStationMatrices(channel);
        return kToolOk;
    }
    StationState& s = r.station;
    s.number = found->number;
    s.componentSet = found->value;
    s.tool = found->tool;
    s.holder = found->holder;
    if (s.tool)
        s.tool->inUse = 1; // written with the optimised length by toolSaveOptimTolFile
    // Takes off what the last station brought. An attachment mounted on its own carries over to
    // the new station unless that station brings one or the tool check below rejects it.
    if (s.attachmentFromStation == 1) {
        s.attachment = nullptr;
        s.attachmentFromStation = 0;
    }
    long result = kToolOk;
    if (found->attachment) {
        if (turningAttachment(found->attachment) && !turningAttachmentsAllowed()) {
            s.attachment = nullptr;
            s.attachmentFromStation = 0;
        } else {
            result = buildAttachment(found->attachment);
            s.attachment = found->attachment;
            s.attachmentFromStation = 1;
        }
    }
    // Checked once tool and attachment are both settled, since the attachment may be the station's
    // or a carried-over one. On a mismatch the tool stays and the attachment goes.
    if (s.tool && s.attachment && !fitsTool(s.tool, s.attachment)) {
        s.attachment = nullptr;
        s.attachmentFromStation = 0;
    }
    if (s.tool && txlIsMillTool(s.tool))
        result = buildMillSolidOnce(channel, s.tool);
    toolStationMatrices(channel);
    return result;
}

// Mounts an attachment from the channel's list on its own, without a station. Number -1 takes off
// tool, holder and attachment but keeps the station's number.
long toolSetCurrentAttachment(long channel, long number)
{
    StationState& s = toolChannelRecord(channel).station;
    if (number == -1) {
        s.tool = nullptr;
        s.holder = nullptr;
        s.componentSet = 0;
        s.attachment = nullptr;
        s.attachmentFromStation = 0;
        toolStationMatrices(channel);
        return kToolOk;
    }
    tagAttachList* entry = txlGetAttachList(&toolChannelRecord(channel).attachList, number);
    if (!entry) {
        // Not in the channel's attachment list: the attachment goes, the tool stays.
        s.componentSet = 0;
        s.attachment = nullptr;
        s.attachmentFromStation = 0;
        toolStationMatrices(channel);
        return kToolOk;
    }
    // A tool that sits in an attachment goes off with it. After this step a tool is left only if
    // no attachment was mounted, and only then do the fit checks below matter.
    if (s.attachmentFromStation == 1) {
        s.attachmentFromStation = 0;
        s.tool = nullptr;
        s.holder = nullptr;
    } else if (s.attachment && s.tool) {
        s.tool = nullptr;
        s.holder = nullptr;
    }
    bool mismatch = false;
    if (s.tool) {
        if (txlIsTurnTool(s.tool) && !turningAttachment(entry)) {
            toolStationMatrices(channel);
            return kToolOk;
        }
        mismatch = !fitsTool(s.tool, entry);
    }
    // A refusal also returns kToolOk, so a caller has to look at the station to learn whether the
    // attachment went on.
    if (mismatch || (turningAttachment(entry) && !turningAttachmentsAllowed())) {
        toolStationMatrices(channel);
        return kToolOk;
    }
    const long result = buildAttachment(entry);
    // Mounted whatever the build returned; the status is passed on to the caller.
    s.attachment = entry;
    s.componentSet = 1;
    toolStationMatrices(channel);
    return result;
}

long toolSetStationAttached(long channel, long number, long componentSet)
{
    ChannelToolRecord& r = toolChannelRecord(channel);
    tagToolStation* found = r.magazine ? txlGetToolStation(r.magazine, number) : nullptr;
    if (!found)
        return kEngFailed;
    found->value = static_cast<int32_t>(componentSet);
    // The station holds its own copy of the value, so the mounted one is updated too; otherwise
    // the change would show only at the next toolSetCurrentStation.
    if (r.station.number == number)
        r.station.componentSet = static_cast<int32_t>(componentSet);
    return kToolOk;
}

// The grid stock needs undercut kinds converted and holder rings widened by its pitch;
// every other stock takes the solid as it is.
long toolBuildShape(long channel, tagToolList* tool)
{
    ChannelToolRecord& r = toolChannelRecord(channel);
    tagHolderList* holders = r.magazine ? r.magazine->holderList : nullptr;
    const bool grid = threeAxisGridMode();
    // With a grid pitch of 0.5 the grid mode passes 0 and 0.5; every other mode passes 1 and 0.0,
    // whatever pitch is set.
    return txlBuildToolShape(tool, holders, grid ? 0 : 1, grid ? toolGridPitch() : 0.0, kShapeDivisions);
}
