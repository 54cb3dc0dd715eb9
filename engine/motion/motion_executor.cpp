// Executes one motion record of the current path by its kind: moves go to the
// interpolators (positions through the path's machine-type handler), everything else is
// stored in the path's state. The move's end becomes the path's last position.
#include "motion/motion_executor.h"

#include <algorithm>
#include <cmath>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_extents.h"
#include "core/run_state.h"
#include "core/work_offset_state.h"
#include "kinematics/kin_path_record.h"
#include "kinematics/kin_program_transform.h"
#include "motion/interpolators.h"
#include "motion/motion_buffer.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "motion/move_accounting.h"
#include "motion/rotary_step.h"
#include "sl_vec.h"

namespace {

// The point through the program's own transforms (rotation, mirror and scaling, then a
// spatial rotation), then through the path's machine-type handler when it has one.
txpos transform(const txpos& p)
{
    const txpos q = posMultiM4x4(p, kinProgramFrame());
    double a = q.x, b = q.y, c = q.z;
    txpos out{};
    return kinCallHandler(out, KIN_CMD_MACHINE_POINT, &a, &b, &c, nullptr) ? out : q;
}

txpos frameOrigin() { return motPathMotion().frameOrigin; }

// A record's point (in the frame of its producer) as a machine point of the tool tip.
txpos toMachine(const txpos& recordPoint) { return slvec::Add(transform(recordPoint), frameOrigin()); }

void readSequenceNumber() { motPathMotion().sequenceNumber = mofReadValue(); }

txpos readPoint()
{
    txpos p;
    p.x = mofReadValue();
    p.y = mofReadValue();
    p.z = mofReadValue();
    return p;
}

void executeLinear(CurrentMove& m, int16_t motionType, int32_t pathClass)
{
    m.end = toMachine(readPoint());
    readSequenceNumber();
    motionExecLinear(motionType, pathClass, m.end.x, m.end.y, m.end.z);
    motAccountMove(motionType, pathClass, m.end.x - m.start.x, m.end.y - m.start.y, m.end.z - m.start.z, 0, 0, 0);
}

double& coord(txpos& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

using ArcInterpolator = long (*)(int32_t, int16_t, int32_t, double, double, double, double, double, double, double,
                                 double);
ArcInterpolator arcInterpolator(MotionRecordKind kind)
{
    switch (kind) {
    case MotionRecordKind::ArcCwXY: return motionExecArcCwXY;
    case MotionRecordKind::ArcCwZX: return motionExecArcCwZX;
    case MotionRecordKind::ArcCwYZ: return motionExecArcCwYZ;
    case MotionRecordKind::ArcCcwXY: return motionExecArcCcwXY;
    case MotionRecordKind::ArcCcwZX: return motionExecArcCcwZX;
    default: return motionExecArcCcwYZ;
    }
}

// The arc kind of the other sense in the same plane.
MotionRecordKind oppositeArcKind(MotionRecordKind kind)
{
    const int k = static_cast<int>(kind);
    return static_cast<MotionRecordKind>(motIsClockwiseArc(kind) ? k + 4 : k - 4);
}

double determinant3(const KinM4& f)
{
    return f[0] * (f[5] * f[10] - f[6] * f[9]) - f[1] * (f[4] * f[10] - f[6] * f[8]) +
           f[2] * (f[4] * f[9] - f[5] * f[8]);
}

// The record gives the arc's plane coordinates in the program's frame; the third coordinate
// is the start's, seen in that frame too, so that the program's transforms (a scaling about
// a centre at another height, say) apply to it once.
void executeArc(CurrentMove& m, MotionRecordKind kind, int16_t motionType, int32_t pathClass)
{
    const ArcKindAxes ax = motArcKindAxes(kind);
    const KinM4 frame = kinProgramFrame();
    const txpos recordStart = posMultiM4x4(slvec::Sub(m.start, frameOrigin()), kinProgramFrameInverse());
    txpos recordEnd = recordStart, recordCentre = recordStart;
    coord(recordEnd, ax.first) = mofReadValue();
    coord(recordEnd, ax.second) = mofReadValue();
    coord(recordCentre, ax.first) = mofReadValue();
    coord(recordCentre, ax.second) = mofReadValue();
    m.end = toMachine(recordEnd);
    m.centre = toMachine(recordCentre);
    coord(m.centre, ax.normal) = coord(m.start, ax.normal);
    txpos helical = recordEnd;
    coord(helical, ax.normal) = mofReadValue();
    txpos helicalEnd = toMachine(helical);
    m.helicalEnd = coord(helicalEnd, ax.normal);
    // A mirror turns the arc the other way round.
    if (determinant3(frame) < 0)
        kind = oppositeArcKind(kind);
    m.turns = mofReadValue();
    for (int skipped = 0; skipped < 3; ++skipped)
        mofReadValue();
    m.arcMode = static_cast<int32_t>(mofReadValue());
    m.radiusChangePerTurn = mofReadValue();
    m.advancePerTurn = mofReadValue();
    readSequenceNumber();
    arcInterpolator(kind)(m.arcMode, motionType, pathClass, coord(m.end, ax.first), coord(m.end, ax.second),
                          coord(m.centre, ax.first), coord(m.centre, ax.second), m.helicalEnd, m.turns,
                          m.radiusChangePerTurn, m.advancePerTurn);
    double& endNormal = coord(m.end, ax.normal);
    if (m.helicalEnd != endNormal) {
        coord(m.centre, ax.normal) = (m.helicalEnd + endNormal) * 0.5;
        endNormal = m.helicalEnd;
    }
}

// Records whose values are kept for the five-axis and rotary-transform services.
void readIntoFiveAxisBlock(int from, int count)
{
    FiveAxisMove& block = motFiveAxisMove();
    for (int i = 0; i < count; ++i)
        block[from + i] = mofReadValue();
}

void executeCurrentPosition(CurrentMove& m)
{
    KinPathRecord& r = kinCurrentRecord();
    PathMotion& path = motPathMotion();
    r.pivotPoint = readPoint();
    const txpos previousOffset = path.toolOffsetVector;
    r.toolOffset = path.toolOffsetVector = readPoint();
    r.currentProgPos = path.frameOrigin = readPoint();
    // The machine stays where it is: a new tip-to-spindle vector moves the tool tip, and
    // the next move starts from there without cutting the way.
    const txpos shift = slvec::Sub(previousOffset, path.toolOffsetVector);
    m.end = slvec::Add(m.end, shift);
    path.lastStepPoint = slvec::Add(path.lastStepPoint, shift);
    r.lengthCompMode = static_cast<int32_t>(mofReadValue());
    readSequenceNumber();
    txpos out;
    kinCallHandler(out, KIN_CMD_REBUILD, nullptr, nullptr, nullptr, nullptr);
}

void readCuttingData(CuttingData& c)
{
    for (double* v : {&c.toolValue, &c.diameter, &c.toolLength, &c.edgeLength, &c.angleValue, &c.lengthValue,
                      &c.valueC, &c.valueD, &c.cutColour, &c.holderNumber, &c.toolChannel, &c.toolNumber})
        *v = mofReadValue();
}

// The profile set a profile kind fills; the records of the first two start with the index.
int profileSlot(MotionRecordKind kind)
{
    switch (kind) {
    case MotionRecordKind::ToolProfile1: return 0;
    case MotionRecordKind::ToolProfile2: return 1;
    case MotionRecordKind::ToolProfile3: return 2;
    default: return 3;
    }
}

void executeToolRecord(MotionRecordKind kind)
{
    PathMotion& path = motPathMotion();
    switch (kind) {
    case MotionRecordKind::ToolDefinition:
        readCuttingData(path.cutting);
        path.toolValues[0] = mofReadValue();
        path.toolValues[1] = mofReadValue();
        path.sequenceNumber = mofReadValue();
        if (const auto setup = motSinks().setupCutTool)
            setup(true);
        motRotaryStepSettings().ncToolChangeMark = true;
        break;
    case MotionRecordKind::ToolStation:
        path.toolStation = static_cast<int32_t>(mofReadValue());
        path.toolStationSecond = static_cast<int32_t>(mofReadValue());
        break;
    case MotionRecordKind::Attachment: {
        const int32_t attachment = static_cast<int32_t>(mofReadValue());
        path.attachment = attachment < 0 ? 0 : attachment;
        if (const auto mount = motSinks().setCurrentAttachment)
            mount(attachment);
        break;
    }
    default: { // the profile rows
        const int slot = profileSlot(kind);
        const bool indexed = slot < 2;
        ToolProfileSet& set = path.profiles[slot];
        if (indexed)
            set.index = static_cast<int32_t>(mofReadValue());
        for (auto& row : set.rows)
            for (double& v : row)
                v = mofReadValue();
        if (indexed)
            readSequenceNumber();
        else
            path.sequenceNumber = mofReadValue();
        break;
    }
    }
}

void executeRotarySetup()
{
    KinPathRecord& r = kinCurrentRecord();
    for (double& v : r.rotaryTriple1)
        v = mofReadValue();
    for (double& v : r.rotaryTriple2)
        v = mofReadValue();
    if (static_cast<int32_t>(mofReadValue()) == 0) {
        txpos out;
        kinCallHandler(out, KIN_CMD_TABLE_MOVE, &r.angleCache[0], &r.angleCache[1], &r.angleCache[2], nullptr);
    }
}

void executeTableMove()
{
    double v[3] = {mofReadValue(), mofReadValue(), mofReadValue()};
    txpos out;
    kinCallHandler(out, KIN_CMD_TABLE_MOVE, &v[0], &v[1], &v[2], nullptr);
}

// A value that is not finite would carry NaN into the kinematics and the axis values.
bool allFinite(const FiveAxisMove& block, int count = static_cast<int>(std::tuple_size_v<FiveAxisMove>))
{
    return std::all_of(block.begin(), block.begin() + count, [](double v) { return std::isfinite(v); });
}

// The program's transforms: their values go to the five-axis block, from its start, and
// the path record's transforms follow them. A record with a value that is not finite
// changes nothing.
bool executeTransformRecord(MotionRecordKind kind)
{
    switch (kind) {
    case MotionRecordKind::Scaling: case MotionRecordKind::Rotation: case MotionRecordKind::RotationAboutCentre:
    case MotionRecordKind::RotaryTransform: case MotionRecordKind::RotaryTransformByAxes:
    case MotionRecordKind::AxisMirror:
        break;
    default: return false;
    }
    FiveAxisMove& block = motFiveAxisMove();
    const int count = motRecordValueCount(kind);
    readIntoFiveAxisBlock(0, count);
    readSequenceNumber();
    if (!allFinite(block, count)) {
        msgReport(kMsgUnknownMotionKind, 0, kLocationExecutor, 1);
        return true;
    }
    switch (kind) {
    case MotionRecordKind::Scaling: kinSetScaling(block.data()); break;
    case MotionRecordKind::AxisMirror: kinSetMirrorAxis(block.data()); break;
    case MotionRecordKind::RotaryTransform:
        kinRotaryTransformSmall(block.data(), kinRotaryTranslation(block.data()));
        break;
    case MotionRecordKind::RotaryTransformByAxes:
        kinRotaryTransformSmall(block.data(), kinRotaryTransformByAxes(block.data()));
        break;
    default: kinRotaryMotionTransform(block.data()); break;
    }
    return true;
}

void executeFiveAxis(CurrentMove& m, int16_t motionType, int32_t pathClass)
{
    const txpos recordEnd = readPoint();
    FiveAxisMove& block = motFiveAxisMove();
    readIntoFiveAxisBlock(3, motRecordValueCount(MotionRecordKind::MultiAxisMove) - 3);
    readSequenceNumber();
    block[0] = recordEnd.x, block[1] = recordEnd.y, block[2] = recordEnd.z;
    if (!allFinite(block)) {
        msgReport(kMsgUnknownMotionKind, 0, kLocationExecutor, 1);
        return; // no step: the path stays where it was
    }
    m.end = toMachine(recordEnd);
    block[0] = m.end.x, block[1] = m.end.y, block[2] = m.end.z;
    motionExecFiveAxis(motionType, pathClass);
}

// Kinds 14 and 15: the end point and the turning angles into the five-axis block; a record
// with a value that is not finite moves nothing.
void executeTurningMove(CurrentMove& m, MotionRecordKind kind, int16_t motionType, int32_t pathClass)
{
    const int count = motRecordValueCount(kind);
    FiveAxisMove& block = motFiveAxisMove();
    readIntoFiveAxisBlock(0, count);
    readSequenceNumber();
    if (!allFinite(block, count)) {
        msgReport(kMsgUnknownMotionKind, 0, kLocationExecutor, 1);
        return;
    }
    m.end = toMachine({block[0], block[1], block[2]});
    block[0] = m.end.x, block[1] = m.end.y, block[2] = m.end.z;
    if (kind == MotionRecordKind::AttachmentRotationMove)
        motionExecAttachmentRotation(motionType, pathClass);
    else
        motionExecRotaryPivot(motionType, pathClass);
}

// A position without a move: the next move, and its cut, start there.
void setPosition(CurrentMove& m, const txpos& recordPoint)
{
    m.end = slvec::Add(recordPoint, frameOrigin());
    motPathMotion().lastStepPoint = m.end;
}

bool movesTheTool(MotionRecordKind kind)
{
    switch (kind) {
    case MotionRecordKind::Line: case MotionRecordKind::MultiAxisMove:
    case MotionRecordKind::ArcCwXY: case MotionRecordKind::ArcCwZX: case MotionRecordKind::ArcCwYZ:
    case MotionRecordKind::ArcCcwXY: case MotionRecordKind::ArcCcwZX: case MotionRecordKind::ArcCcwYZ:
    case MotionRecordKind::AttachmentRotationMove: case MotionRecordKind::RotaryPivotMove:
        return true;
    default: return false;
    }
}

} // namespace

void motExecMotion(MotionRecordKind kind, int16_t motionType, int32_t pathClass)
{
    CurrentMove& m = motionExecState();
    PathMotion& path = motPathMotion();
    m.stepCount = 1;
    m.stepIndex = 0;
    m.kind = kind;
    m.start = m.end = path.lastPosition; // a record without a move ends where it starts
    switch (kind) {
    case MotionRecordKind::Line: executeLinear(m, motionType, pathClass); break;
    case MotionRecordKind::ArcCwXY: case MotionRecordKind::ArcCwZX: case MotionRecordKind::ArcCwYZ:
    case MotionRecordKind::ArcCcwXY: case MotionRecordKind::ArcCcwZX: case MotionRecordKind::ArcCcwYZ:
        executeArc(m, kind, motionType, pathClass);
        break;
    case MotionRecordKind::MultiAxisMove: executeFiveAxis(m, motionType, pathClass); break;
    case MotionRecordKind::SetEndPoint:
        setPosition(m, readPoint());
        mofReadValue();
        readSequenceNumber();
        break;
    case MotionRecordKind::SetFiveAxisPoint:
        readIntoFiveAxisBlock(0, 2);
        motFiveAxisMove()[20] = mofReadValue();
        mofReadValue();
        readSequenceNumber();
        break;
    case MotionRecordKind::CurrentPosition: executeCurrentPosition(m); break;
    case MotionRecordKind::ToolDefinition: case MotionRecordKind::ToolProfile1: case MotionRecordKind::ToolProfile2:
    case MotionRecordKind::ToolProfile3: case MotionRecordKind::ToolProfile4: case MotionRecordKind::Attachment:
    case MotionRecordKind::ToolStation:
        executeToolRecord(kind);
        break;
    case MotionRecordKind::SpindleSpeed: path.spindleSpeed = mofReadValue(); readSequenceNumber(); break;
    case MotionRecordKind::FeedChange: path.feedRate = mofReadValue(); readSequenceNumber(); break;
    case MotionRecordKind::PathValue: path.pathValue3 = mofReadValue(); readSequenceNumber(); break;
    case MotionRecordKind::Stop: mofReadValue(); readSequenceNumber(); break;
    case MotionRecordKind::WorkOffsetNumber: path.workOffsetNumber = mofReadValue(); break;
    case MotionRecordKind::SetPosition: setPosition(m, readPoint()); break;
    case MotionRecordKind::TableMove: executeTableMove(); break;
    case MotionRecordKind::RotarySetup: executeRotarySetup(); break;
    case MotionRecordKind::AttachmentRotationMove: case MotionRecordKind::RotaryPivotMove:
        executeTurningMove(m, kind, motionType, pathClass);
        break;
    default:
        if (!executeTransformRecord(kind))
            msgReport(kMsgUnknownMotionKind, 0, kLocationExecutor, 1);
        break;
    }
    path.lastPosition = m.end;
    if (movesTheTool(kind) && engRunState().runKind == kRunPreScan)
        motRunExtents().grow(m.end, m.end);
}

void ncGetWorkPositionXYZ(txpos* out)
{
    // Without lathe offsets and work shifts the work position is the path's position, in
    // the frame of the records.
    *out = slvec::Sub(motPathMotion().lastPosition, frameOrigin());
}

txpos motOriginToolPosition(int withoutOffsets)
{
    const txpos base = ncPathToolState().toolPosition;
    return withoutOffsets ? base : slvec::Add(base, ncCoordinateOffsetXYZ());
}

void motSyncRecordFrame()
{
    PathMotion& path = motPathMotion();
    KinPathRecord& r = kinCurrentRecord();
    r.currentProgPos = path.frameOrigin = motOriginToolPosition(0);
    r.toolOffset = path.toolOffsetVector = ncModal().toolLengthCompValue;
}
