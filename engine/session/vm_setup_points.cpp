// The set-up pages' set-up points: the groups of the machine model that carry the work units
// and the tool units. The pages clear them all, send each group again and then have the
// engine hang the stations' tools and the units' works on the new groups.
#include <algorithm>
#include <cstdint>

#include "core/engine_state.h"
#include "gui_vm.h"
#include "gui_work.h"
#include "motion/vm_link.h"
#include "tools/channel_tools.h"
#include "tools/tool_vm_components.h"
#include "vml_machine.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr long kWorkUnitSide = 0x10000000, kToolUnitSide = 0x20000000;
constexpr long kRotationSet = 0x2000000, kThirdForm = 0x1000000;
constexpr int kWorkSetupPoints = 4, kToolSetupPoints = 12;
constexpr long kClearLimit = 4096; // more groups than any model holds

bool managerMode() { return engState().machineModelManagerMode == 1; }

long typeWordOf(const tagGUIVmSetSpecInfo& info)
{
    long word = info.workUnit == 1 ? kWorkUnitSide : info.workUnit == 0 ? kToolUnitSide : 0;
    if (info.form == 1)
        word += kRotationSet;
    else if (info.form == 2)
        word += kThirdForm;
    return word + static_cast<uint16_t>(info.unitIndex);
}

// The machine model's record of a group: only the stations switched on are filled.
tagSetSpecInterfaces modelRecord(const tagGUIVmSetSpecInfo& info)
{
    tagSetSpecInterfaces r{};
    r.compId = info.componentId;
    r.slotCount = info.pointCount;
    r.baseSlot = info.baseIndex;
    r.typeWord = typeWordOf(info);
    r.stationDirection = info.rotationAxis;
    r.stationAngles = info.tilt;
    r.stationPivot = info.centre;
    for (int i = 0; i < info.pointCount && i < kGuiVmSpecStations; ++i) {
        if (info.used[i] != 1)
            continue;
        r.slots[i].point = info.points[i];
        r.slots[i].angles = info.seconds[i];
        r.slots[i].difference = info.angles[i];
        r.slotPresent[i] = 1;
    }
    return r;
}

// The station's tools on the tool group of its channel: a set of every station rebuilds
// the channel's attachments, another set takes the mounted station again.
void rehangStation(long channel)
{
    const long type = wrkGetStationSpecType(channel);
    if (type < 1)
        return;
    if (type & kVmTypeStationBits) { // a tool set holding every station at once
        toolRebuildAttachments(channel);
        return;
    }
    toolAttachVmComponents(channel, 0, &toolChannelRecord(channel).station, 0, kToolUnitSide);
}

// The record of the model's group: the inverse of modelRecord.
void fillInfo(long group, const tagSetSpecInterfaces& r, tagGUIVmSetSpecInfo* info)
{
    *info = tagGUIVmSetSpecInfo{};
    info->group = static_cast<int32_t>(group);
    info->componentId = static_cast<int32_t>(r.compId);
    info->pointCount = static_cast<int32_t>(r.slotCount);
    info->baseIndex = static_cast<int32_t>(r.baseSlot);
    info->workUnit = (r.typeWord & kWorkUnitSide) ? 1 : 0;
    info->unitIndex = static_cast<int16_t>(r.typeWord & 0xFFFF);
    info->form = (r.typeWord & kRotationSet) ? 1 : (r.typeWord & kThirdForm) ? 2 : 0;
    info->rotationAxis = static_cast<int32_t>(r.stationDirection);
    info->tilt = r.stationAngles;
    info->centre = r.stationPivot;
    for (int i = 0; i < r.slotCount && i < kGuiVmSpecStations && i < kVmMaxSetUpSlots; ++i) {
        if (r.slotPresent[i] != 1)
            continue;
        info->points[i] = r.slots[i].point;
        info->seconds[i] = r.slots[i].angles;
        info->angles[i] = r.slots[i].difference;
        info->used[i] = 1;
    }
}

bool ofUnit(long typeWord, long kind, long unit)
{
    const long side = typeWord & 0xF0000000;
    return side == (kind == 1 ? kWorkUnitSide : kToolUnitSide) && (typeWord & 0xFFFF) == unit;
}

long calcStation(tagGUIVmSetSpecInfo* info, int i)
{
    const int base = info->baseIndex;
    if (i == base || info->used[i] != 1 || base < 0 || base >= kGuiVmSpecStations)
        return 0;
    return vmlCalcRotSetSpec(&info->centre, &info->tilt, &info->points[base], info->rotationAxis, info->angles[i],
                             &info->points[i], nullptr);
}

} // namespace

long guiGetSpecInfo(long kind, long unit, tagGUIVmSetSpecInfo* info)
{
    const long model = vmModelNumber();
    if (!info || model < 0 || (kind != 0 && kind != 1))
        return kEngFailed;
    for (long group = 0;; ++group) {
        tagSetSpecInterfaces r{};
        const long type = vmlGetSetSpecInfoGroup(model, group, &r);
        if (type < 0)
            return kEngFailed;
        if (type > 0 && ofUnit(type, kind, unit)) {
            fillInfo(group, r, info);
            return 0;
        }
    }
}

long guiCalcRotSetSpec(tagGUIVmSetSpecInfo* info, long index)
{
    if (!info)
        return kEngFailed;
    const int count = std::min(info->pointCount, kGuiVmSpecStations);
    if (index >= 0)
        return index < count ? calcStation(info, static_cast<int>(index)) : kEngFailed;
    long result = 0;
    for (int i = 0; i < count && result == 0; ++i)
        result = calcStation(info, i);
    return result;
}

void guiInitSetSpecInfo()
{
    const long model = vmModelNumber();
    if (model < 0)
        return;
    if (!managerMode()) {
        for (int i = 0; i < kWorkSetupPoints; ++i)
            vmlDettachAllSpecComponet(model, kWorkUnitSide, i);
        for (int i = 0; i < kToolSetupPoints; ++i)
            vmlDettachAllSpecComponet(model, kToolUnitSide, i);
    }
    for (long group = 0; group < kClearLimit && vmlClearSetSpecInfo(model, group) >= 0; ++group) {
    }
}

long guiSetSpecInfo(tagGUIVmSetSpecInfo* info)
{
    const long model = vmModelNumber();
    if (!info || model < 0)
        return kEngFailed;
    tagSetSpecInterfaces record = modelRecord(*info);
    return vmlSetSetSpecInfo(model, &record);
}

long guiTermSetSpecInfo()
{
    const long model = vmModelNumber();
    if (model < 0)
        return 0;
    vmlRebuildVmCompTreeGroup(model);
    if (managerMode())
        return 0;
    for (long channel = 0; channel < toolGetMagazineCount() && channel < kToolChannels; ++channel)
        rehangStation(channel);
    for (long unit = 0; unit < kWrkUnitCount; ++unit)
        guiVmAttachWJ(unit);
    return 0;
}
