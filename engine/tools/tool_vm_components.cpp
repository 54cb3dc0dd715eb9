// Tool and holder components of the machine model's tool sets, milling tools and turning
// inserts. Attachment parts are not hung in (their placement on the carrier is not built),
// so a holder always hangs directly into the set at the carrier's set point (a turning
// tool's on its base component).
#include "tools/tool_vm_components.h"

#include <cwchar>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_orientation.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/vm_link.h"
#include "sl_color.h"
#include "sl_matrix.h"
#include "tools/channel_tools.h"
#include "tools/tool_posture.h"
#include "tx_file.h"
#include "tx_format.h"
#include "txl_attach.h"
#include "txl_biteshape.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "vml_machine.h"
#include "core/engine_status.h"

const tagToolShape* toolMillSolid(long channel, tagToolList* tool)
{
    if (!tool || !txlIsMillTool(tool))
        return nullptr;
    if (!tool->millShape && (tool->millShape = txlCreateToolShape()) != nullptr && toolBuildShape(channel, tool) != 0)
        tool->DeleteShape();
    return tool->millShape;
}

namespace {

constexpr long kHolderColourIndex = 2;
constexpr long kToolSetAllStations = 0x2000000; // a set that holds every station at once
constexpr long kRebuildFunction = 0x1B0;
constexpr long kVmDirPlusC = 11;
constexpr long kToolSetCAxis = 103; // the tool set's C axis, carried by a turning tool's base
constexpr int32_t kGridOrTurningModes = kModeGrid3Axis | kModeGridMultiAxis | kModeTurning;
constexpr int kToolShowTool = 1, kToolShowHolder = 2, kToolShowAttachments = 4, kToolShowTransparent = 32;
// A milling tool without a solid is drawn in fixed colours: yellow tool, magenta holder.
constexpr float kUnbuiltToolColour[4] = {1.0f, 1.0f, 0.0f, 1.0f};
constexpr float kUnbuiltHolderColour[4] = {1.0f, 0.0f, 1.0f, 1.0f};

int toolShowWord() { return runOptions().draw.toolShow; }
short showBit(int bit) { return (toolShowWord() & bit) != 0 ? 1 : 0; }

bool refusedInMode(const tagToolList& tool)
{
    const bool special = tool.kind == kToolFaceMill || tool.kind == kToolFaceMill + 1 || tool.kind == kToolFaceMill + 2;
    return special && (engState().ncEngineModeFlags & kGridOrTurningModes) != 0;
}

void setColour(float* rgba, long index) { slGetColor(static_cast<int>(index), rgba); }

tagSpecCompInterfaces newRecord(long channel, long setIndex, long setType, long kind, short showMask)
{
    tagSpecCompInterfaces r{};
    r.carrierKind = setType & ~kToolSubSetBit;
    r.carrierNumber = channel;
    r.slot = setIndex;
    r.specialId = toolVmCompId(channel, setIndex, kind, setType);
    r.checkEnabled = 1;
    r.show = showBit(showMask);
    r.transparent = showBit(kToolShowTransparent);
    r.specialAxis = -1;
    return r;
}

// The tool's offset from the carrier's set point to its tip: the explicit cutter offset
// when the tool has one, else straight down by the tool and holder lengths.
txpos tipOffset(const tagToolList& tool, const tagHolderList* holder)
{
    if (tool.hasCutterXyz)
        return {tool.cutterXyz[0], tool.cutterXyz[1], tool.cutterXyz[2]};
    return {0.0, 0.0, tool.length + (holder ? holder->length : 0.0)};
}

long attachMillTool(long channel, long setIndex, const StationState& station, long setType)
{
    tagToolList& tool = *station.tool;
    if (refusedInMode(tool))
        return kEngFailed;
    const tagToolShape* solid = toolMillSolid(channel, &tool);
    tagSpecCompInterfaces holder = newRecord(channel, setIndex, setType, kToolCompHolder, kToolShowHolder);
    tagSpecCompInterfaces cutter = newRecord(channel, setIndex, setType, kToolCompTool, kToolShowTool);
    std::swprintf(cutter.name, 64, L"TOOL-%ld", static_cast<long>(tool.number));
    if (station.holder)
        std::swprintf(holder.name, 64, L"HOLDER-%d", static_cast<int>(station.holder->id));
    if (solid) {
        setColour(cutter.colour, tool.cutColor);
        setColour(cutter.colour2, 0);
        setColour(holder.colour, kHolderColourIndex);
        cutter.facets = solid->toolFacet;
        cutter.partFacets[0] = solid->edgeFacet;
        cutter.partFacets[1] = solid->shankFacet;
        holder.facets = solid->holderFacet;
    } else {
        for (float* c : {cutter.colour, cutter.colour2})
            std::copy(kUnbuiltToolColour, kUnbuiltToolColour + 4, c);
        for (float* c : {holder.colour, holder.colour2})
            std::copy(kUnbuiltHolderColour, kUnbuiltHolderColour + 4, c);
    }
    const txpos p = tipOffset(tool, station.holder);
    holder.position = {-p.x, -p.y, -p.z};
    const long model = vmModelNumber();
    if (vmlAttachSpecComponet(model, &holder) != 0)
        return kEngFailed;
    return vmlAttachChildSpecComponet(model, holder.specialId, &cutter) != 0 ? kEngFailed : 0;
}

// The channel's tool-setting rotation (TOOLANGLE), null while it is off.
const tagSLm4x4s* toolSettingMatrix(long channel)
{
    const ToolAngleEntry& angle = mchDef().machine.toolAngles[static_cast<size_t>(channel)];
    return angle.set ? &angle.matrix : nullptr;
}

tagSLm4x4s transposed(const tagSLm4x4s& m)
{
    tagSLm4x4s t{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[4 * r + c] = m.m[4 * c + r];
    return t;
}

} // namespace

const tagBiteShape* toolTurnSolid(tagToolList* tool)
{
    return tool ? toolInsertShape(tool) : nullptr;
}

txpos toolTurnPlacement(long channel, const tagToolList& tool, const tagBiteShape* solid, tagSLm4x4s* rotation)
{
    txpos p = solid ? solid->tipOffset : txpos{0, 0, 0};
    if (tool.hasCutterXyz)
        p = {tool.cutterXyz[0], tool.cutterXyz[1], tool.cutterXyz[2]};
    tagSLm4x4s& m = *rotation;
    m = transposed(kinToSL(kinCurrentRecord().headMatrix));
    if (!tool.hasCutterXyz)
        p = slMultiM3x3(p, &m);
    if (const tagSLm4x4s* setting = toolSettingMatrix(channel)) {
        p = slMultiM3x3(p, setting);
        m = slM4x4Concate(m, *setting);
    }
    if (tool.hasCutterXyz) {
        const txpos d = mchDef().rates.controlPointDiff[static_cast<size_t>(channel)];
        p = {p.x - d.x, p.y - d.y, p.z - d.z};
    }
    return p;
}

namespace {

// A turning tool hangs on a base component that carries the tool set's C axis (103),
// its holder placed by the head matrix and the tool-setting rotation, the insert under
// the holder. Attachments do not hang in yet, so the base always comes first.
long attachTurnTool(long channel, long setIndex, const StationState& station, long setType)
{
    tagToolList& tool = *station.tool;
    const tagBiteShape* bite = toolTurnSolid(&tool);
    tagSpecCompInterfaces holder = newRecord(channel, setIndex, setType, kToolCompHolder, kToolShowHolder);
    tagSpecCompInterfaces insert = newRecord(channel, setIndex, setType, kToolCompTool, kToolShowTool);
    std::swprintf(insert.name, 64, L"TOOL-%ld", static_cast<long>(tool.number));
    std::swprintf(holder.name, 64, L"HOLDER-%ld", static_cast<long>(tool.number));
    setColour(insert.colour, bite ? tool.cutColor : 0);
    setColour(holder.colour, 0);
    if (bite) {
        insert.facets = bite->insertFacets;
        holder.facets = bite->holderFacets;
    }
    tagSLm4x4s m;
    const txpos p = toolTurnPlacement(channel, tool, bite, &m);
    holder.placement = &m;
    holder.position = {-p.x, -p.y, -p.z};

    tagSpecCompInterfaces base = newRecord(channel, setIndex, setType, kToolCompBase, 0);
    base.checkEnabled = base.show = base.transparent = 0;
    base.axisDirection = kVmDirPlusC;
    base.specialAxis = kToolSetCAxis;
    const long model = vmModelNumber();
    vmlAttachSpecComponet(model, &base); // its own status is not checked: the holder's is
    if (vmlAttachChildSpecComponet(model, base.specialId, &holder) != 0)
        return kEngFailed;
    return vmlAttachChildSpecComponet(model, holder.specialId, &insert) != 0 ? kEngFailed : 0;
}

void colourSpecComp(long channel, long setIndex, long kind, long slot, long index)
{
    float rgba[4];
    setColour(rgba, index);
    vmlSetSpecCompColor(vmModelNumber(), toolVmCompId(channel, setIndex, kind, kToolSetType), slot, rgba);
}

void showSpecComp(long channel, long setIndex, long kind, int bit)
{
    const long id = toolVmCompId(channel, setIndex, kind, kToolSetType);
    vmlSetSpecCompPropUC(vmModelNumber(), id, kVmPropShow, static_cast<unsigned char>(showBit(bit)));
    vmlSetSpecCompPropUC(vmModelNumber(), id, kVmPropTransparent, static_cast<unsigned char>(showBit(kToolShowTransparent)));
}

void showAttachmentParts(long channel, long setIndex)
{
    for (long part = 0; part < 3; ++part)
        showSpecComp(channel, setIndex, kToolCompAttachment + 16 * part, kToolShowAttachments);
}

} // namespace

long toolVmCompId(long channel, long setIndex, long kind, long setType)
{
    const long k = kind + ((setType & kToolSubSetBit) != 0 ? 0x100 : 0);
    return ((channel | k) << 12) | setIndex;
}

long toolAttachVmComponents(long channel, long setIndex, const StationState* station, int16_t keepAttachments,
                            long setType)
{
    if (!station || vmModelNumber() < 0)
        return 0;
    toolDetachSpecComps(channel, setIndex, keepAttachments, setType);
    if (!station->tool)
        return 0;
    if (txlIsTurnTool(station->tool))
        return attachTurnTool(channel, setIndex, *station, setType);
    if (!txlIsMillTool(station->tool))
        return 0;
    return attachMillTool(channel, setIndex, *station, setType);
}

long toolDetachSpecComps(long channel, long setIndex, int16_t keepAttachments, long setType)
{
    const long model = vmModelNumber();
    if (model < 0)
        return 0;
    long kinds[] = {kToolCompTool, kToolCompHolder, kToolCompBase, kToolCompAttachment + 0x20, kToolCompAttachment};
    const size_t count = keepAttachments ? 3 : 5;
    for (size_t i = 0; i < count; ++i)
        vmlDettachSpecComponet(model, toolVmCompId(channel, setIndex, kinds[i], setType));
    return 0;
}

long toolSetVmCompColors(long channel)
{
    const ChannelToolRecord& r = toolChannelRecord(channel);
    if (vmModelNumber() < 0 || !r.magazine)
        return 0;
    for (const tagToolStation* s = r.magazine->stationList; s; s = s->next) {
        if (s->value <= 0)
            continue;
        const long setIndex = s->value - 1;
        if (s->tool) {
            colourSpecComp(channel, setIndex, kToolCompTool, 0, s->tool->cutColor);
            colourSpecComp(channel, setIndex, kToolCompTool, 1, 0);
        }
        if (s->holder)
            colourSpecComp(channel, setIndex, kToolCompHolder, 0, s->tool && !txlIsMillTool(s->tool) ? 0 : kHolderColourIndex);
    }
    return 0;
}

long toolSetVmCompError(long channel, long parts)
{
    const long setIndex = toolChannelRecord(channel).station.componentSet - 1;
    if (setIndex < 0)
        return kEngFailed;
    const long model = vmModelNumber();
    const auto mark = [&](long kind) {
        vmlSetErrSpecComp(model, toolVmCompId(channel, setIndex, kind, kToolSetType), kVmStatusCollision);
    };
    if (parts & kToolPartTool)
        mark(kToolCompTool);
    if (parts & kToolPartHolder)
        mark(kToolCompHolder);
    if (parts & kToolPartAttachments)
        for (long part = 0; part < 3; ++part)
            mark(kToolCompAttachment + 16 * part);
    return 0;
}

void toolSetVmCompShow()
{
    if (vmModelNumber() < 0)
        return;
    for (long channel = 0; channel < toolGetMagazineCount(); ++channel) {
        const ChannelToolRecord& r = toolChannelRecord(channel);
        if (r.station.componentSet > 0 && r.station.attachment)
            showAttachmentParts(channel, r.station.componentSet - 1);
        for (const tagToolStation* s = r.magazine->stationList; s; s = s->next) {
            if (s->value <= 0)
                continue;
            if (s->tool)
                showSpecComp(channel, s->value - 1, kToolCompTool, kToolShowTool);
            if (s->holder)
                showSpecComp(channel, s->value - 1, kToolCompHolder, kToolShowHolder);
            if (s->attachment)
                showAttachmentParts(channel, s->value - 1);
        }
    }
}

namespace {

// The current tool shows in its station's set, or in the first index when the station
// has none of its own.
long currentSetIndex(const StationState& s) { return s.componentSet > 0 ? s.componentSet - 1 : 0; }

} // namespace

long toolCurrentSetIndex(long channel) { return currentSetIndex(toolChannelRecord(channel).station); }

long wrkGetStationSpecType(long channel)
{
    const long model = vmModelNumber();
    if (model < 0)
        return kEngFailed;
    long type = 0;
    const long status = vmlGetSetSpecType(model, kToolSetType, channel, &type);
    return status != 0 ? status : type;
}

void toolHangCurrentStation(long channel)
{
    StationState& s = toolChannelRecord(channel).station;
    if (vmModelNumber() < 0)
        return;
    // The station remembers its set so that a later mount of it (the executor's set-up)
    // and the error marks find the components again.
    if (toolAttachVmComponents(channel, currentSetIndex(s), &s, 0, kToolSetType) == 0 && s.tool && s.componentSet == 0)
        toolSetStationAttached(channel, s.number, 1);
}

void toolTakeOffCurrentStation(long channel)
{
    const StationState& s = toolChannelRecord(channel).station;
    if (vmModelNumber() < 0)
        return;
    toolDetachSpecComps(channel, currentSetIndex(s), 0, kToolSetType);
    if (s.componentSet == 1)
        toolSetStationAttached(channel, s.number, 0);
}

long toolRebuildAttachments(long channel)
{
    const long model = vmModelNumber();
    long type = 0;
    if (model < 0 || vmlGetSetSpecType(model, kToolSetType, channel, &type) != 0 || type <= 0 ||
        !(type & kToolSetAllStations))
        return 0;
    vmlDettachAllSpecComponet(model, kToolSetType, channel);
    ChannelToolRecord& record = toolChannelRecord(channel);
    long result = 0;
    for (tagToolStation* s = record.magazine ? record.magazine->stationList : nullptr; s; s = s->next) {
        if (s->attachment) {
            tagAttachment* a = s->attachment->attachment;
            txlBuildAttachment(a);
            for (const wchar_t* path : {a && a->param ? a->param->paths[0] : nullptr, a && a->param ? a->param->paths[1] : nullptr,
                                        a && a->param ? a->param->paths[2] : nullptr})
                if (path && path[0] && !TxFileExists(path)) {
                    ncSetErrorText(path);
                    msgReport(kMsgAttachmentMissing, -3, msgLocation(kRebuildFunction, 1), 0);
                }
        } else if (s->tool && s->tool->indexNo > 0) {
            ncSetErrorText(TxFormatString(L"%ld", static_cast<long>(s->tool->indexNo - 1)).c_str());
            msgReport(kMsgAttachmentMissing, -1106, msgLocation(kRebuildFunction, 5), 0);
            result = -1;
        }
        kinZeroOrientation(); // each station hangs in unturned
        StationState station;
        station.number = s->number;
        station.tool = s->tool;
        station.holder = s->holder;
        station.attachment = s->attachment;
        s->value = toolAttachVmComponents(channel, s->number - 1, &station, 0, kToolSetType) == 0 ? s->number : 0;
    }
    vmlSetActiveSetSpec(model, kToolSetType, channel, 0);
    return result;
}
