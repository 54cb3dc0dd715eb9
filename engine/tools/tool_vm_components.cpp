// Tool, holder and attachment components of the machine model's tool sets, milling tools
// and turning inserts. A station's attachment parts hang into the set one under the other
// (fixed part, spin part, swivel part), and the holder under the last of them at the
// attachment's tool mount; without an attachment the holder hangs at the carrier's set
// point (a turning tool's on its base component).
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
#include "sl_vec.h"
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
#include "tx_math.h"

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
constexpr long kToolSetSpinAxis = 100, kToolSetSwivelAxis = 101; // an attachment's spin and swivel
constexpr long kVmDirPlusB = 9, kVmDirMinusB = 10;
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

// A component's stand within the attachment (the spindle's frame): its turn and its origin.
struct Frame {
    tagSLm4x4s rotation;
    txpos origin;
};

Frame identityFrame()
{
    Frame f{};
    slM4x4pReset(&f.rotation);
    return f;
}

Frame frameOf(const tagSLm4x4s& transform)
{
    Frame f = identityFrame();
    f.rotation = slM3x3Concate(transform, f.rotation);
    f.origin = {transform.m[12], transform.m[13], transform.m[14]};
    return f;
}

// The attachment's parts hung so far: the component the next one hangs under (0: the set
// itself) with its frame, the turn of the whole assembly on the carrier, and what the
// parts tell the tool hung below them.
struct PartChain {
    long parentId = 0;
    Frame parent = identityFrame();
    tagSLm4x4s assemblyTurn = identityFrame().rotation;
    const tagAttachPose* pose = nullptr; // the mounted attachment's; null without one
    bool suppliesCAxis = false;          // a turning attachment's spin part carries axis 103
    long status = 0;                     // the last part's attach status
};

// The record's placement for a component standing at `frame` within the attachment: its
// turn and shift relative to the chain's parent, in that parent's frame (at the set, the
// assembly's turn on the carrier).
void placeUnder(const PartChain& chain, const Frame& frame, tagSpecCompInterfaces& record, tagSLm4x4s& placement)
{
    if (chain.parentId == 0) {
        placement = slM3x3Concate(frame.rotation, chain.assemblyTurn);
        record.position = slMultiM3x3(frame.origin, &chain.assemblyTurn);
    } else {
        const tagSLm4x4s back = transposed(chain.parent.rotation);
        placement = slM3x3Concate(frame.rotation, back);
        record.position = slMultiM3x3(frame.origin - chain.parent.origin, &back);
    }
    record.placement = &placement;
}

long hangUnder(long parentId, tagSpecCompInterfaces& record)
{
    const long model = vmModelNumber();
    return parentId == 0 ? vmlAttachSpecComponet(model, &record) : vmlAttachChildSpecComponet(model, parentId, &record);
}

// The assembly stands on the carrier turned by the channel's tool-setting rotation, a
// turning attachment first by the machine's C-direction base angle.
tagSLm4x4s assemblyTurn(long channel, bool turning)
{
    tagSLm4x4s turn = identityFrame().rotation;
    if (const COrientation* o = kinOrientation(); turning && o)
        slM4x4pRotZ(&turn, o->baseAngle * kDegToRad);
    if (const tagSLm4x4s* setting = toolSettingMatrix(channel))
        turn = slM3x3Concate(turn, *setting);
    return turn;
}

// The spin part turns about the tool set's C axis (a turning attachment's about the one a
// turning tool's base would carry), the swivel part about its B axis; the fixed part about
// none.
void setPartAxis(tagSpecCompInterfaces& record, long index, bool turning, int32_t kind)
{
    if (index == 0) {
        record.axisDirection = kVmDirPlusC;
        record.specialAxis = turning ? kToolSetCAxis : kToolSetSpinAxis;
    } else if (index == 1) {
        record.axisDirection = kind == kAttachUnivEx || kind == kAttachUnivExStep ? kVmDirMinusB : kVmDirPlusB;
        record.specialAxis = kToolSetSwivelAxis;
    }
}

// Hangs the station's attachment parts (fixed, spin, swivel: indices 2, 0, 1, each one
// that has a solid under the one before). With keep set they are in the model already:
// none is hung, but they still carry the tool. A turning attachment outside the tile-stock
// mode is passed over.
PartChain hangAttachmentParts(long channel, long setIndex, const StationState& station, bool keep, long setType)
{
    PartChain chain;
    const tagAttachment* a = station.attachment ? station.attachment->attachment : nullptr;
    if (!a || !a->param || !a->pose)
        return chain;
    const bool turning = (a->param->kind & kAttachPlainBit) != 0;
    if (turning && (engState().ncEngineModeFlags & kModeTileStock) == 0)
        return chain;
    chain.pose = a->pose;
    chain.assemblyTurn = assemblyTurn(channel, turning);
    for (long index : {2L, 0L, 1L}) {
        if (!a->facets[index])
            continue;
        const long kind = kToolCompAttachment + 16 * index;
        const Frame frame = frameOf(a->pose->partTransform[index]);
        if (!keep) {
            tagSpecCompInterfaces part = newRecord(channel, setIndex, setType, kind, kToolShowAttachments);
            part.facets = a->facets[index];
            std::swprintf(part.name, 64, L"ATTACHMENT-%ld-%ld", static_cast<long>(station.attachment->number), index + 1);
            setColour(part.colour, kHolderColourIndex);
            tagSLm4x4s placement;
            placeUnder(chain, frame, part, placement);
            setPartAxis(part, index, turning, a->param->kind);
            chain.suppliesCAxis = chain.suppliesCAxis || (index == 0 && turning);
            chain.status = hangUnder(chain.parentId, part);
        }
        chain.parentId = toolVmCompId(channel, setIndex, kind, setType);
        chain.parent = frame;
    }
    return chain;
}

// Where a tool whose tip lies `tip` from its mount (in the tool's own frame) stands on the
// attachment: turned by the attachment's tool mount, its tip at the mount point.
Frame mountedFrame(const tagAttachPose& pose, const tagSLm4x4s& ownTurn, const txpos& tip)
{
    Frame f = identityFrame();
    const tagSLm4x4s mount = slM3x3Concate(pose.curMatrix, f.rotation);
    f.rotation = slM3x3Concate(ownTurn, mount);
    f.origin = pose.curPoint - slMultiM3x3(tip, &mount);
    return f;
}

long attachMillTool(long channel, long setIndex, const StationState& station, long setType, const PartChain& chain)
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
    const txpos p = toolTipOffset(tool, station.holder);
    holder.position = {-p.x, -p.y, -p.z};
    tagSLm4x4s placement;
    if (chain.pose)
        placeUnder(chain, mountedFrame(*chain.pose, identityFrame().rotation, p), holder, placement);
    if (hangUnder(chain.parentId, holder) != 0)
        return kEngFailed;
    return vmlAttachChildSpecComponet(vmModelNumber(), holder.specialId, &cutter) != 0 ? kEngFailed : 0;
}

} // namespace

txpos toolTipOffset(const tagToolList& tool, const tagHolderList* holder)
{
    if (tool.hasCutterXyz)
        return {tool.cutterXyz[0], tool.cutterXyz[1], tool.cutterXyz[2]};
    return {0.0, 0.0, tool.length + (holder ? holder->length : 0.0)};
}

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
// unless a turning attachment's spin part hung in the same call carries it; its holder is
// placed by the head matrix and the tool-setting rotation (on an attachment, by the
// attachment's tool mount), the insert under the holder.
long attachTurnTool(long channel, long setIndex, const StationState& station, long setType, const PartChain& chain)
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
    tagSLm4x4s placement;
    if (chain.pose)
        placeUnder(chain, mountedFrame(*chain.pose, m, p), holder, placement);

    const long model = vmModelNumber();
    long parentId = chain.parentId;
    if (!chain.suppliesCAxis) {
        tagSpecCompInterfaces base = newRecord(channel, setIndex, setType, kToolCompBase, 0);
        base.checkEnabled = base.show = base.transparent = 0;
        base.axisDirection = kVmDirPlusC;
        base.specialAxis = kToolSetCAxis;
        hangUnder(parentId, base); // its own status is not checked: the holder's is
        parentId = base.specialId;
    }
    if (vmlAttachChildSpecComponet(model, parentId, &holder) != 0)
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
    const PartChain chain = hangAttachmentParts(channel, setIndex, *station, keepAttachments != 0, setType);
    if (!station->tool)
        return chain.status;
    if (txlIsTurnTool(station->tool))
        return attachTurnTool(channel, setIndex, *station, setType, chain);
    if (!txlIsMillTool(station->tool))
        return 0;
    return attachMillTool(channel, setIndex, *station, setType, chain);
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
