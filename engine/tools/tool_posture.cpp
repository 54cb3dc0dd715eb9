// Tool posture: where the tip of the mounted tool lies relative to the control point, in
// program, machine and spindle coordinates. Vectors are rotated in the row-vector
// convention of the geometry kernel.
#include "tools/tool_posture.h"

#include <cmath>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/nc_word_defs.h"
#include "core/work_offset_state.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_orientation.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "motion/motion_executor.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "stockengine/tool_frame.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_attach.h"
#include "txl_biteshape.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_toolshape.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kControlPointEndOfTool = 0;
constexpr int32_t kControlPointMachineZero = 1;
constexpr int kShapeDivisions = 36;


// The machine definition's settings of one tool channel that place its tool.
struct ChannelSetting {
    const ToolAngleEntry* toolAngle; // active when set
    txpos controlPointDiff;
    txpos pivot;
    bool hasPivot;
};

ChannelSetting channelSetting(long channel)
{
    const MachineDefinition& d = mchDef();
    const size_t c = static_cast<size_t>(channel);
    const ToolAngleEntry* angle = d.machine.toolAngles[c].set ? &d.machine.toolAngles[c] : nullptr;
    const bool pivot = std::fabs(kNcValueNotSet - d.machine.pivotLengths[c]) > 1e-10;
    return {angle, d.rates.controlPointDiff[c], d.machine.pivots[c], pivot};
}

bool machineModelLoaded() { return engState().machineModelHandle >= 0; }

size_t currentPathSlot()
{
    const int32_t path = ncCurrentPath();
    return path >= 0 && path < kToolPosturePaths ? static_cast<size_t>(path) : 0;
}

txpos rotateBySetting(const txpos& v, const ChannelSetting& s)
{
    return s.toolAngle ? slMultiM3x3(v, &s.toolAngle->matrix) : v;
}

// The tool-setting rotation taken back out: its inverse is its transpose.
txpos unrotateBySetting(const txpos& v, const ChannelSetting& s)
{
    if (!s.toolAngle)
        return v;
    const tagSLm4x4s inverse = slM4x4Inverse(s.toolAngle->matrix);
    return slMultiM3x3(v, &inverse);
}

// A point through the path's current head transform; unchanged without multi-axis kinematics.
txpos throughHead(const txpos& v)
{
    double x = v.x, y = v.y, z = v.z;
    txpos out{};
    return kinCallHandler(out, KIN_CMD_HEAD_POINT, &x, &y, &z, nullptr) ? out : v;
}

double holderLength(const tagHolderList* holder) { return holder ? holder->length : 0.0; }

// The explicit tool point of a turning tool; false when the tool gives none.
bool turningToolPoint(const tagToolList* tool, txpos* point)
{
    if (tool->hasCutterXyz != 1)
        return false;
    *point = {tool->cutterXyz[0], tool->cutterXyz[1], tool->cutterXyz[2]};
    return true;
}

// The mounted attachment's pose, or null.
const tagAttachPose* mountedPose(const StationState& station)
{
    const tagAttachment* a = station.attachment ? station.attachment->attachment : nullptr;
    return a ? a->pose : nullptr;
}

void setAll(ToolPosture& p, const txpos& v)
{
    p.toolTipOffset = v;
    p.toolTipOffsetMachine = v;
    p.pathTipVector[currentPathSlot()] = v;
}

// Turned about Z by the machine's tool-direction orientation, when it has one.
txpos byOrientation(const txpos& v)
{
    const COrientation* o = kinOrientation();
    if (!o || !o->turned())
        return v;
    const double phi = o->total() * kDegToRad, c = std::cos(phi), s = std::sin(phi);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Turning tools: a given tool point places the tip (without the control-point
// difference); the insert's own nose offset is not carried by the insert solid yet.
void turningPosture(ToolPosture& p, long channel, const tagToolList* tool, const ChannelSetting& s)
{
    txpos v{0, 0, 0};
    txpos point{};
    if (turningToolPoint(tool, &point)) {
        v = rotateBySetting(byOrientation(slvec::Neg(point)), s);
        if (const tagAttachPose* pose = mountedPose(toolChannelRecord(channel).station))
            v = slMultiM3x3(v, &pose->curMatrix);
    }
    p.toolTipOffset = unrotateBySetting(v, s);
    p.pathTipVector[currentPathSlot()] = throughHead(v);
    if (machineModelLoaded())
        p.machineTipOffset[static_cast<size_t>(channel)] = v;
    p.toolTipOffsetMachine = v;
}

void millingPosture(ToolPosture& p, long channel, const StationState& station, const ChannelSetting& s)
{
    txpos v{0, 0, -(station.tool->length + holderLength(station.holder))};
    if (const tagAttachPose* pose = mountedPose(station))
        v = slMultiM4x4(v, &pose->curMatrix) + pose->curPoint;
    v = rotateBySetting(v, s);
    if (machineModelLoaded()) {
        // The compensation vector is zero while no length compensation applies.
        const bool endOfTool = mchDef().rates.controlPoint == kControlPointEndOfTool;
        p.machineTipOffset[static_cast<size_t>(channel)] = endOfTool ? v - ncModal().toolLengthCompValue : v;
    }
    if (s.hasPivot) {
        const txpos w = v - s.pivot - txpos{0, 0, p.headLengthTerm};
        v = throughHead(w) + s.pivot - s.controlPointDiff;
    } else {
        v = v - s.controlPointDiff;
    }
    p.toolTipOffset = unrotateBySetting(v, s);
    p.pathTipVector[currentPathSlot()] = v;
    p.toolTipOffsetMachine = v;
}

} // namespace

ToolPosture& toolPosture()
{
    static ToolPosture posture;
    return posture;
}

namespace {

void stationPosture(long channel)
{
    ToolPosture& p = toolPosture();
    const StationState& station = toolChannelRecord(channel).station;
    const ChannelSetting s = channelSetting(channel);
    if (mchDef().rates.controlPoint != kControlPointMachineZero && !station.attachment && !machineModelLoaded()) {
        setAll(p, {0, 0, 0});
        return;
    }
    if (!station.tool) {
        const tagAttachPose* pose = mountedPose(station);
        setAll(p, rotateBySetting(pose ? pose->curPoint : txpos{0, 0, 0}, s) - s.controlPointDiff);
        return;
    }
    if (txlIsTurnTool(station.tool))
        turningPosture(p, channel, station.tool, s);
    else
        millingPosture(p, channel, station, s);
}

// Where the program places the spindle's zero point, a milling tool's tip lies its posture's
// tip offset from there; a turning insert's posture does not carry its tip yet, so the
// station's offsets go on placing it on the programmed point.
std::optional<txpos> spindleToTip(long channel)
{
    const tagToolList* tool = toolChannelRecord(channel).station.tool;
    if (mchDef().rates.controlPoint != kControlPointMachineZero || !tool || txlIsTurnTool(tool))
        return std::nullopt;
    return toolPosture().toolTipOffset;
}

// A head turns the milling tool it carries as it turns the tool's length, so the cut lies
// along the head's output; a turning insert is placed by the turning engine's own frame.
void setHeadToolTurn(long channel)
{
    const StationState& station = toolChannelRecord(channel).station;
    const tagAttachPose* pose = mountedPose(station);
    const bool milling = station.tool && !txlIsTurnTool(station.tool);
    stkSetHeadToolTurn(pose && milling ? &pose->curMatrix : nullptr);
}

} // namespace

void toolStationMatrices(long channel)
{
    stationPosture(channel);
    motSpindleToTip() = spindleToTip(channel);
    setHeadToolTurn(channel);
}

txpos toolHeadOffsetVector(long channel)
{
    const tagAttachPose* pose = mountedPose(toolChannelRecord(channel).station);
    return pose ? rotateBySetting(pose->curPoint, channelSetting(channel)) : txpos{0, 0, 0};
}

txpos toolPointByStation(long channel, const txpos& point) { return rotateBySetting(point, channelSetting(channel)); }

txpos toolPointByAttachment(long channel, const txpos& point)
{
    const tagAttachPose* pose = mountedPose(toolChannelRecord(channel).station);
    return pose ? slMultiM4x4(point, &pose->curMatrix) + pose->curPoint : point;
}

txpos* toolGetTipOffset(long channel, long /*stateIndex*/, txpos* out)
{
    *out = {0, 0, 0};
    const StationState& station = toolChannelRecord(channel).station;
    if (!station.tool)
        return out;
    txpos point{};
    if (!txlIsTurnTool(station.tool))
        out->z = -(holderLength(station.holder) + station.tool->length);
    else if (turningToolPoint(station.tool, &point))
        *out = slvec::Neg(point);
    if (const tagAttachPose* pose = mountedPose(station))
        *out = slMultiM3x3(*out, &pose->curMatrix);
    return out;
}

long toolGetAttachmentPartMatrix(tagSLm4x4s* out, long channel, long stateIndex, long part, double x, double y,
                                 double z)
{
    const StationState& station = toolChannelRecord(channel).station;
    const tagAttachment* a = station.attachment ? station.attachment->attachment : nullptr;
    if (!out || part < 0 || part >= kTxlAttachParts || !a || !a->pose || !a->facets[part])
        return kEngFailed;
    txpos p = txpos{x, y, z} + a->pose->curPoint;
    const ChannelSetting s = channelSetting(channel);
    txpos point{};
    const bool turning = a->param && (a->param->kind & kAttachPlainBit) != 0;
    if (turning && station.tool && turningToolPoint(station.tool, &point) && s.toolAngle)
        p = p - rotateBySetting(s.controlPointDiff, s);
    // The part's own transform, then back from the tip to the spindle, then the spindle's
    // placement on the machine.
    tagSLm4x4s back{};
    slM4x4pTransPosi(&back, &p);
    const size_t state = stateIndex >= 0 && stateIndex < kKinPaths ? static_cast<size_t>(stateIndex) : 0;
    const tagSLm4x4s spindle = kinToSL(kinPathRecords()[state].spindleFrame);
    *out = slM4x4Concate(slM4x4Concate(a->pose->partTransform[part], back), spindle);
    return 0;
}

long toolRebuildShape(tagToolList* tool)
{
    tool->DeleteShape();
    const ChannelToolRecord& r = toolChannelRecord(toolChannelOfPath(ncCurrentPath()));
    tagHolderList* holders = r.magazine ? r.magazine->holderList : nullptr;
    const bool grid = (engState().ncEngineModeFlags & kModeGrid3Axis) != 0;
    const long status = txlBuildToolShape(tool, holders, grid ? 0 : 1, grid ? toolGridPitch() : 0.0, kShapeDivisions);
    return status < 0 ? status : 0;
}

tagBiteShape* toolInsertShape(tagToolList* tool)
{
    if (!tool->biteShape && (tool->biteShape = txlCreateBiteShape()) != nullptr &&
        txlBuildBiteShape(tool->biteShape, 0.0, 0.0, tool) != 0)
        tool->biteShape = txlDestroyBiteShape(tool->biteShape);
    return tool->biteShape;
}

void toolRecordLoadPosition()
{
    const ModalState& m = ncModal();
    const txpos tip = toolPosture().toolTipOffset;
    const txpos tool = ncPathToolState().toolPosition + ncCoordinateOffsetXYZ();
    MultiAxisRecordValues v{};
    v[0] = m.programPos.x;
    v[1] = m.programPos.y;
    v[2] = m.programPos.z;
    v[7] = -tip.x;
    v[8] = -tip.y;
    v[9] = -tip.z;
    v[10] = static_cast<double>(m.lengthCompMode);
    v[11] = m.toolLengthCompValue.x;
    v[12] = m.toolLengthCompValue.y;
    v[13] = m.toolLengthCompValue.z;
    v[16] = tool.x;
    v[17] = tool.y;
    v[18] = tool.z;
    mofPutMultiAxisMove(v, kMotionTypeRapid, kLineKindRapid);
}

std::vector<AttachmentPartPlacement> toolAttachmentPartPlacements(long channel, long stateIndex)
{
    std::vector<AttachmentPartPlacement> parts;
    const tagAttachList* entry = toolChannelRecord(channel).station.attachment;
    const tagAttachment* attachment = entry ? entry->attachment : nullptr;
    if (!attachment)
        return parts;
    txpos tip{};
    toolGetTipOffset(channel, stateIndex, &tip);
    for (long part = 0; part < kTxlAttachParts; ++part) {
        if (!attachment->facets[part])
            continue;
        AttachmentPartPlacement p{attachment->facets[part], {}};
        slM4x4pReset(&p.placement);
        toolGetAttachmentPartMatrix(&p.placement, channel, stateIndex, part, tip.x, tip.y, tip.z);
        parts.push_back(p);
    }
    return parts;
}
