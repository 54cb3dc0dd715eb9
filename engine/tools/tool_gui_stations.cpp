// Tool-setting coordinates of the channels (tools set along a rotated axis), the nose
// numbers of inserts in that system, and the links of tool stations to their tool, holder
// and attachment.
#include <cmath>

#include "core/engine_lock.h"
#include "gui_tools.h"
#include "mchdef/mch_definition.h"
#include "sl_matrix.h"
#include "tools/channel_tools.h"
#include "tools/tool_gui_state.h"
#include "tools/tool_vm_components.h"
#include "txl_attach.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "core/engine_status.h"

namespace {

bool validChannel(long channel) { return channel >= 0 && channel < kToolChannels && channel < kMchToolStations; }

const ToolAngleEntry* settingOf(long channel)
{
    return validChannel(channel) ? &mchDef().machine.toolAngles[static_cast<size_t>(channel)] : nullptr;
}

// Forward and inverse nose numbers by the (raised) input 0 to 29.
constexpr long kNoseForward[30] = {0, 2, 1, 4, 3, 7, 6, 5, 8, 9, 0, 2, 3, 4, 1, 6, 7, 8, 5, 9,
                                   0, 4, 1, 2, 3, 8, 5, 6, 7, 9};
constexpr long kNoseInverse[30] = {0, 2, 1, 4, 3, 7, 6, 5, 8, 9, 0, 4, 1, 2, 3, 8, 5, 6, 7, 9,
                                   0, 2, 3, 4, 1, 6, 7, 8, 5, 9};

// Nose numbers 0 to 9 of the controllers with the rotated numbering are raised by 10 for
// tools set along -90 degrees and by 20 for the other rotations; along 90 degrees they are
// kept as they are.
long convertNose(long channel, long nose, const long (&table)[30])
{
    if (nose < 0 || nose > 9)
        return nose;
    const int32_t controller = mchDef().machine.controllerId;
    if (controller == 13 || controller == 17) {
        const ToolAngleEntry* s = settingOf(channel);
        const double rotation = s ? s->angle : 0.0;
        if (std::fabs(rotation - 90.0) <= 1e-10)
            return nose;
        nose += std::fabs(rotation + 90.0) <= 1e-10 ? 10 : 20;
    }
    return table[nose];
}

// Links the station to the tool of that number, its holder and its attachment (all null
// when there is no such tool).
void linkStation(long channel, tagToolMagazine& magazine, tagToolStation& station, long toolNumber)
{
    tagToolList* tool = txlExistToolList(&magazine, toolNumber, L'T');
    station.tool = tool;
    station.holder = tool ? txlGetHolderList(&magazine, tool->holderNo) : nullptr;
    station.attachment = tool ? txlGetAttachList(&toolChannelRecord(channel).attachList, tool->indexNo - 1) : nullptr;
}

} // namespace

double guiGetToolSettingCoordRotY(long channel)
{
    CEngineLockGuard guard;
    const ToolAngleEntry* s = settingOf(channel);
    return s ? s->angle : 0.0;
}

void guiGetToolSettingCoord(long channel, tagGUIPackParams* block)
{
    CEngineLockGuard guard;
    const ToolAngleEntry* s = settingOf(channel);
    if (!s || !block)
        return;
    block->flags[0] = s->set;
    block->trailDbls[0] = s->secondAngle;
    block->trailDbls[1] = s->angle;
    block->trailDbls[2] = 0.0;
}

txpos guiGetToolSettingCoordPos(long channel, txpos point)
{
    CEngineLockGuard guard;
    const ToolAngleEntry* s = settingOf(channel);
    return s && s->set ? slMultiM3x3(point, &s->matrix) : point;
}

txpos guiGetToolSettingCoordPosInv(long channel, txpos point)
{
    CEngineLockGuard guard;
    const ToolAngleEntry* s = settingOf(channel);
    if (!s || !s->set)
        return point;
    const tagSLm4x4s inverse = slM4x4Inverse(s->matrix);
    return slMultiM3x3(point, &inverse);
}

long guiGetToolSettingCoordNose(long channel, long nose)
{
    CEngineLockGuard guard;
    return convertNose(channel, nose, kNoseForward);
}

long guiGetToolSettingCoordNoseInv(long channel, long nose)
{
    CEngineLockGuard guard;
    return convertNose(channel, nose, kNoseInverse);
}

void guiAddStation(long channel, const tagGUIPackParams* block)
{
    CEngineLockGuard guard;
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    if (!magazine || !block)
        return;
    if (tagToolStation* station = txlAddToolStation(magazine, block->ints[0]))
        linkStation(channel, *magazine, *station, block->ints[1]);
}

void guiTool_CheckStation(long channel)
{
    CEngineLockGuard guard;
    tagToolMagazine* magazine = toolGuiMagazine(channel);
    for (tagToolStation* s = magazine ? magazine->stationList : nullptr; s; s = s->next)
        linkStation(channel, *magazine, *s, s->number);
}

long guiInitStationVm(long channel, long clear)
{
    CEngineLockGuard guard;
    if (!validChannel(channel))
        return 0;
    if (clear)
        toolClearCurrentStation(channel, 1);
    return toolRebuildAttachments(channel);
}

long guiSaveCurStationID(long channel, long* toolNumber, long* attachmentNumber, double* position)
{
    CEngineLockGuard guard;
    if (!toolGuiMagazine(channel))
        return kEngFailed;
    const StationState& station = toolChannelRecord(channel).station;
    if (toolNumber)
        *toolNumber = station.tool ? station.tool->number : 0;
    if (attachmentNumber)
        *attachmentNumber = station.attachment ? station.attachment->number : -1;
    const tagAttachParam* param =
        station.attachment && station.attachment->attachment ? station.attachment->attachment->param : nullptr;
    if (attachmentNumber && station.attachment && position && param)
        for (int i = 0; i < 3; ++i)
            position[i] = param->params[i];
    return 0;
}
