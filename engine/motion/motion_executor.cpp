// Executes one motion record of the current path by its kind: moves go to the
// interpolators (positions through the path's machine-type handler), everything else is
// stored in the path's state. The move's end becomes the path's last position.
#include "motion/motion_executor.h"

#include <algorithm>
#include <array>
#include <bit>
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
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "motion/move_accounting.h"
#include "motion/rotary_step.h"
#include "sl_vec.h"

namespace {

// The point through the program's own transforms (rotation, mirror and scaling, then a
// spatial rotation: the frame), then through the path's machine-type handler when it has one.
txpos transform(const txpos& p, const StampedM4& frame)
{
    const txpos q = posThroughM4(p, frame);
    txpos out{};
    return kinMachinePoint(out, q) ? out : q;
}

// The machine point of the records' origin: the frame's, carried on by the parallel axes.
txpos recordOrigin()
{
    const PathMotion& path = motPathMotion();
    return slvec::Add(path.frameOrigin, path.parallelShift);
}

// A record's point (in the frame of its producer) as a machine point of the tool tip. A
// record with several points passes the frame it took once: reading it compares the
// transforms it is made of.
txpos toMachine(const txpos& recordPoint, const StampedM4& frame)
{
    return slvec::Add(transform(recordPoint, frame), recordOrigin());
}

txpos toMachine(const txpos& recordPoint) { return toMachine(recordPoint, kinProgramFrame()); }

// Reads a record's values in the order they were put; past them every read gives 0 (the
// block's sequence number among them: the interpreter does not keep it yet).
class RecordReader {
public:
    explicit RecordReader(const ExecutedRecord& r) : values_(r.values), count_(r.count) {}
    double next() { return at_ < count_ ? values_[at_++] : 0.0; }
    txpos point()
    {
        txpos p;
        p.x = next();
        p.y = next();
        p.z = next();
        return p;
    }

private:
    const double* values_;
    int count_;
    int at_ = 0;
};

void readSequenceNumber(RecordReader& in) { motPathMotion().sequenceNumber = in.next(); }

void executeLinear(PathMotion& path, CurrentMove& m, const txpos& recordPoint, double sequenceNumber,
                   int16_t motionType, int32_t pathClass)
{
    m.end = toMachine(recordPoint);
    path.sequenceNumber = sequenceNumber;
    motionExecLinear(path, motionType, pathClass, m.start, m.end);
    motAccountMove(motionType, pathClass, m.end.x - m.start.x, m.end.y - m.start.y, m.end.z - m.start.z, 0, 0, 0);
}

double& coord(txpos& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

using ArcInterpolator = long (*)(PathMotion&, int32_t, int16_t, int32_t, const txpos&, double, double, double, double,
                                 double, double, double, double);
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
// Inline in every caller: the run's arcs pay no call for the pre-scan's way. pathOnly: the
// steps only move the path on, and the arc is not stepped.
[[gnu::always_inline]] inline void executeArc(PathMotion& path, CurrentMove& m, RecordReader& in,
                                              MotionRecordKind kind, int16_t motionType, int32_t pathClass,
                                              bool pathOnly = false)
{
    const ArcKindAxes ax = motArcKindAxes(kind);
    const StampedM4& frame = kinProgramFrame(); // no transform changes before the interpolator
    const txpos recordStart = posThroughM4(slvec::Sub(m.start, recordOrigin()), kinProgramFrameInverse());
    txpos recordEnd = recordStart, recordCentre = recordStart;
    coord(recordEnd, ax.first) = in.next();
    coord(recordEnd, ax.second) = in.next();
    coord(recordCentre, ax.first) = in.next();
    coord(recordCentre, ax.second) = in.next();
    m.end = toMachine(recordEnd, frame);
    m.centre = toMachine(recordCentre, frame);
    coord(m.centre, ax.normal) = coord(m.start, ax.normal);
    txpos helical = recordEnd;
    coord(helical, ax.normal) = in.next();
    // a planar arc ends where its helix would: the same point through the same transforms
    const bool planar = std::bit_cast<uint64_t>(coord(helical, ax.normal)) ==
                        std::bit_cast<uint64_t>(coord(recordEnd, ax.normal));
    txpos helicalEnd = planar ? m.end : toMachine(helical, frame);
    m.helicalEnd = coord(helicalEnd, ax.normal);
    // A mirror turns the arc the other way round.
    if (!frame.isIdentity() && determinant3(frame) < 0)
        kind = oppositeArcKind(kind);
    m.turns = in.next();
    for (int skipped = 0; skipped < 3; ++skipped)
        in.next();
    m.arcMode = static_cast<int32_t>(in.next());
    m.radiusChangePerTurn = in.next();
    m.advancePerTurn = in.next();
    readSequenceNumber(in);
    const double end1 = coord(m.end, ax.first), end2 = coord(m.end, ax.second);
    const double centre1 = coord(m.centre, ax.first), centre2 = coord(m.centre, ax.second);
    if (pathOnly)
        motionExecArcPathOnly(kind, path, m.arcMode, motionType, pathClass, m.start, end1, end2, centre1, centre2,
                              m.helicalEnd, m.turns, m.radiusChangePerTurn, m.advancePerTurn);
    else
        arcInterpolator(kind)(path, m.arcMode, motionType, pathClass, m.start, end1, end2, centre1, centre2,
                              m.helicalEnd, m.turns, m.radiusChangePerTurn, m.advancePerTurn);
    double& endNormal = coord(m.end, ax.normal);
    if (m.helicalEnd != endNormal) {
        coord(m.centre, ax.normal) = (m.helicalEnd + endNormal) * 0.5;
        endNormal = m.helicalEnd;
    }
}

// The arc with its kind's plane known where it is worked out: the pre-scan's and the run's
// short records take every arc this way.
[[gnu::always_inline]] inline void executeArcOfKind(PathMotion& path, CurrentMove& m, RecordReader& in,
                                                    MotionRecordKind kind, int16_t motionType, int32_t pathClass,
                                                    bool pathOnly)
{
    motWithArcKind(
        kind,
        [&](auto arcKind) __attribute__((always_inline)) {
            executeArc(path, m, in, decltype(arcKind)::value, motionType, pathClass, pathOnly);
        },
        [&] { executeArc(path, m, in, kind, motionType, pathClass, pathOnly); });
}

// Records whose values are kept for the rotary-transform services.
void readIntoFiveAxisBlock(RecordReader& in, int from, int count)
{
    FiveAxisMove& block = motFiveAxisMove();
    for (int i = 0; i < count; ++i)
        block[from + i] = in.next();
}

void executeCurrentPosition(CurrentMove& m, RecordReader& in)
{
    KinPathRecord& r = kinCurrentRecord();
    PathMotion& path = motPathMotion();
    r.pivotPoint = in.point();
    const txpos previousOffset = path.toolOffsetVector;
    r.toolOffset = path.toolOffsetVector = in.point();
    r.currentProgPos = path.frameOrigin = in.point();
    // The machine stays where it is: a new tip-to-spindle vector moves the tool tip, and
    // the next move starts from there without cutting the way.
    const txpos shift = slvec::Sub(previousOffset, path.toolOffsetVector);
    m.end = slvec::Add(m.end, shift);
    path.lastStepPoint = slvec::Add(path.lastStepPoint, shift);
    r.lengthCompMode = static_cast<int32_t>(in.next());
    readSequenceNumber(in);
    txpos out;
    kinCallHandler(out, KIN_CMD_REBUILD, nullptr, nullptr, nullptr, nullptr);
}

void readCuttingData(RecordReader& in, CuttingData& c)
{
    for (double* v : {&c.toolValue, &c.diameter, &c.toolLength, &c.edgeLength, &c.angleValue, &c.lengthValue,
                      &c.valueC, &c.valueD, &c.cutColour, &c.holderNumber, &c.toolChannel, &c.toolNumber})
        *v = in.next();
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

void executeToolRecord(RecordReader& in, MotionRecordKind kind)
{
    PathMotion& path = motPathMotion();
    switch (kind) {
    case MotionRecordKind::ToolDefinition:
        readCuttingData(in, path.cutting);
        path.toolValues[0] = in.next();
        path.toolValues[1] = in.next();
        path.sequenceNumber = in.next();
        if (const auto setup = motSinks().setupCutTool)
            setup(true);
        motRotaryStepSettings().ncToolChangeMark = true;
        break;
    case MotionRecordKind::ToolStation:
        path.toolStation = static_cast<int32_t>(in.next());
        path.toolStationSecond = static_cast<int32_t>(in.next());
        break;
    case MotionRecordKind::Attachment: {
        const int32_t attachment = static_cast<int32_t>(in.next());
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
            set.index = static_cast<int32_t>(in.next());
        for (auto& row : set.rows)
            for (double& v : row)
                v = in.next();
        if (indexed)
            readSequenceNumber(in);
        else
            path.sequenceNumber = in.next();
        break;
    }
    }
}

void executeRotarySetup(RecordReader& in)
{
    KinPathRecord& r = kinCurrentRecord();
    for (double& v : r.rotaryTriple1)
        v = in.next();
    for (double& v : r.rotaryTriple2)
        v = in.next();
    if (static_cast<int32_t>(in.next()) == 0) {
        txpos out;
        kinCallHandler(out, KIN_CMD_TABLE_MOVE, &r.angleCache[0], &r.angleCache[1], &r.angleCache[2], nullptr);
    }
}

void executeTableMove(RecordReader& in)
{
    double v[3] = {in.next(), in.next(), in.next()};
    txpos out;
    kinCallHandler(out, KIN_CMD_TABLE_MOVE, &v[0], &v[1], &v[2], nullptr);
}

// A value that is not finite would carry NaN into the kinematics and the axis values.
template <size_t N>
bool allFinite(const std::array<double, N>& values, int count = static_cast<int>(N))
{
    return std::all_of(values.begin(), values.begin() + count, [](double v) { return std::isfinite(v); });
}

// The first count of a record's values in the order they were put (0 past those it
// carries), the rest 0.
template <size_t N>
std::array<double, N> readValues(RecordReader& in, int count = static_cast<int>(N))
{
    std::array<double, N> values{};
    for (int i = 0; i < count; ++i)
        values[i] = in.next();
    return values;
}

txpos pointAt(const double* values) { return {values[0], values[1], values[2]}; }

// The program's transforms: their values go to the five-axis block, from its start, and
// the path record's transforms follow them. A record with a value that is not finite
// changes nothing.
bool executeTransformRecord(RecordReader& in, MotionRecordKind kind)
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
    readIntoFiveAxisBlock(in, 0, count);
    readSequenceNumber(in);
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

// Where a kind-16 record keeps the move's values after its end point.
enum MultiAxisValue {
    kRotaryDelta = 3,
    kStepAngle = 6,
    kModeCode = 10,
    kPathLength = 14,
    kProgramPosition = 16,
};

// The move a kind-16 record asks for; a record with a value that is not finite moves nothing.
void executeFiveAxis(PathMotion& path, CurrentMove& m, RecordReader& in, int16_t motionType, int32_t pathClass)
{
    const auto values = readValues<motRecordValueCount(MotionRecordKind::MultiAxisMove)>(in);
    readSequenceNumber(in);
    if (!allFinite(values)) {
        msgReport(kMsgUnknownMotionKind, 0, kLocationExecutor, 1);
        return; // no step: the path stays where it was
    }
    m.end = toMachine(pointAt(values.data()));
    MultiAxisMove move;
    move.start = m.start;
    move.end = m.end;
    std::copy_n(values.begin() + kRotaryDelta, 3, move.rotaryDelta.begin());
    move.stepAngle = values[kStepAngle];
    move.modeCode = static_cast<int32_t>(values[kModeCode]);
    m.pathLength = move.pathLength = values[kPathLength];
    move.programPosition = pointAt(&values[kProgramPosition]);
    motionExecFiveAxis(path, motionType, pathClass, move);
}

// Where the kind-14 and kind-15 records keep the move's values after its end point; a
// kind-15 record ends with the pivot length.
enum TurningMoveValue {
    kDeltas = 3,
    kStartAngles = 6,
    kTurnStepAngle = 9,
    kPivotOffset = 10,
    kPivotLength = 13,
    kAttachmentKind = 14,
    kSingleStep = 15,
};

// Kinds 14 and 15: the tool point moves while the angles turn; a record with a value that is
// not finite moves nothing.
void executeTurningMove(PathMotion& path, CurrentMove& m, RecordReader& in, MotionRecordKind kind,
                        int16_t motionType, int32_t pathClass)
{
    const int count = motRecordValueCount(kind);
    const auto values = readValues<motRecordValueCount(MotionRecordKind::AttachmentRotationMove)>(in, count);
    readSequenceNumber(in);
    if (!allFinite(values, count)) {
        msgReport(kMsgUnknownMotionKind, 0, kLocationExecutor, 1);
        return;
    }
    m.end = toMachine(pointAt(values.data()));
    TurningMove move;
    move.start = m.start;
    move.end = m.end;
    std::copy_n(values.begin() + kDeltas, 3, move.delta.begin());
    std::copy_n(values.begin() + kStartAngles, 3, move.startAngles.begin());
    move.stepAngle = values[kTurnStepAngle];
    move.pivotOffset = pointAt(&values[kPivotOffset]);
    move.pivotLength = values[kPivotLength];
    if (kind == MotionRecordKind::AttachmentRotationMove) {
        move.orientationKind = values[kAttachmentKind] == 1.0;
        move.singleStep = values[kSingleStep] == 1.0;
        motionExecAttachmentRotation(path, motionType, pathClass, move);
    } else {
        motionExecRotaryPivot(path, motionType, pathClass, move);
    }
}

// A position without a move: the next move, and its cut, start there.
void setPosition(CurrentMove& m, const txpos& recordPoint)
{
    m.end = slvec::Add(recordPoint, recordOrigin());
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

namespace {

// The move in execution as a record of the kind starts it: one step, from the path's last
// position, and ending there until the record says otherwise.
CurrentMove& startRecord(const PathMotion& path, MotionRecordKind kind)
{
    CurrentMove& m = motionExecState();
    m.stepCount = 1;
    m.stepIndex = 0;
    m.kind = kind;
    m.pathLength = 0.0;
    m.start = m.end = path.lastPosition;
    return m;
}

} // namespace

void motExecMotion(const ExecutedRecord& record)
{
    const MotionRecordKind kind = record.kind;
    const int16_t motionType = record.motionType;
    const int32_t pathClass = record.pathClass;
    RecordReader in(record);
    PathMotion& path = motPathMotion();
    CurrentMove& m = startRecord(path, kind);
    switch (kind) {
    case MotionRecordKind::Line: {
        const txpos end = in.point();
        executeLinear(path, m, end, in.next(), motionType, pathClass);
        break;
    }
    case MotionRecordKind::ArcCwXY: case MotionRecordKind::ArcCwZX: case MotionRecordKind::ArcCwYZ:
    case MotionRecordKind::ArcCcwXY: case MotionRecordKind::ArcCcwZX: case MotionRecordKind::ArcCcwYZ:
        executeArc(path, m, in, kind, motionType, pathClass);
        break;
    case MotionRecordKind::MultiAxisMove: executeFiveAxis(path, m, in, motionType, pathClass); break;
    case MotionRecordKind::SetEndPoint:
        setPosition(m, in.point());
        in.next();
        readSequenceNumber(in);
        break;
    case MotionRecordKind::SetFiveAxisPoint:
        readIntoFiveAxisBlock(in, 0, 2);
        motFiveAxisMove()[20] = in.next();
        in.next();
        readSequenceNumber(in);
        break;
    case MotionRecordKind::CurrentPosition: executeCurrentPosition(m, in); break;
    case MotionRecordKind::ToolDefinition: case MotionRecordKind::ToolProfile1: case MotionRecordKind::ToolProfile2:
    case MotionRecordKind::ToolProfile3: case MotionRecordKind::ToolProfile4: case MotionRecordKind::Attachment:
    case MotionRecordKind::ToolStation:
        executeToolRecord(in, kind);
        break;
    case MotionRecordKind::SpindleSpeed: path.spindleSpeed = in.next(); readSequenceNumber(in); break;
    case MotionRecordKind::FeedChange: path.feedRate = in.next(); readSequenceNumber(in); break;
    case MotionRecordKind::PathValue: path.pathValue3 = in.next(); readSequenceNumber(in); break;
    case MotionRecordKind::Stop: in.next(); readSequenceNumber(in); break;
    case MotionRecordKind::WorkOffsetNumber: path.workOffsetNumber = in.next(); break;
    case MotionRecordKind::SetPosition: setPosition(m, in.point()); break;
    case MotionRecordKind::TableMove: executeTableMove(in); break;
    case MotionRecordKind::RotarySetup: executeRotarySetup(in); break;
    case MotionRecordKind::AttachmentRotationMove: case MotionRecordKind::RotaryPivotMove:
        executeTurningMove(path, m, in, kind, motionType, pathClass);
        break;
    default:
        if (!executeTransformRecord(in, kind))
            msgReport(kMsgUnknownMotionKind, 0, kLocationExecutor, 1);
        break;
    }
    path.lastPosition = m.end;
    if (movesTheTool(kind) && engRunState().runKind == kRunPreScan)
        motRunExtents().grow(m.end, m.end);
}

void motExecRunMove(MotionRecordKind kind, const double* values, int16_t motionType, int32_t pathClass)
{
    PathMotion& path = motPathMotion();
    CurrentMove& m = startRecord(path, kind);
    if (kind == MotionRecordKind::Line) {
        executeLinear(path, m, pointAt(values), 0.0, motionType, pathClass);
    } else if (kind == MotionRecordKind::FeedChange) {
        path.feedRate = values[0];
        path.sequenceNumber = 0.0;
    } else {
        RecordReader in(ExecutedRecord{kind, values, motRecordValueCount(kind), motionType, pathClass});
        executeArcOfKind(path, m, in, kind, motionType, pathClass, false);
    }
    path.lastPosition = m.end;
}

void motExecPreScanLine(const double* values, int16_t motionType, int32_t pathClass)
{
    PathMotion& path = motPathMotion();
    CurrentMove& m = startRecord(path, MotionRecordKind::Line);
    m.end = toMachine(pointAt(values));
    path.sequenceNumber = 0.0; // a line record carries none
    motionExecLinearPathOnly(path, m.start, m.end);
    motAccountMove(motionType, pathClass, m.end.x - m.start.x, m.end.y - m.start.y, m.end.z - m.start.z, 0, 0, 0);
    path.lastPosition = m.end;
    motRunExtents().grow(m.end, m.end);
}

void motExecPreScanArc(MotionRecordKind kind, const double* values, int16_t motionType, int32_t pathClass)
{
    PathMotion& path = motPathMotion();
    CurrentMove& m = startRecord(path, kind);
    RecordReader in(ExecutedRecord{kind, values, motRecordValueCount(kind), motionType, pathClass});
    executeArcOfKind(path, m, in, kind, motionType, pathClass, true);
    path.lastPosition = m.end;
    motRunExtents().grow(m.end, m.end);
}

void ncGetWorkPositionXYZ(txpos* out)
{
    // Without lathe offsets and work shifts the work position is the path's position, in
    // the frame of the records.
    *out = slvec::Sub(motPathMotion().lastPosition, recordOrigin());
}

txpos motOriginToolPosition(int withoutOffsets)
{
    const txpos base = ncPathToolState().toolPosition;
    return withoutOffsets ? base : slvec::Add(base, ncCoordinateOffsetXYZ());
}

std::optional<txpos>& motSpindleToTip()
{
    static std::optional<txpos> tip;
    return tip;
}

txpos motRecordTipShift()
{
    const std::optional<txpos>& tip = motSpindleToTip();
    return tip ? slvec::Add(ncModal().toolLengthCompValue, *tip) : txpos{0, 0, 0};
}

void motSyncRecordFrame()
{
    PathMotion& path = motPathMotion();
    KinPathRecord& r = kinCurrentRecord();
    const txpos shift = motRecordTipShift();
    r.currentProgPos = path.frameOrigin = slvec::Add(motOriginToolPosition(0), shift);
    r.toolOffset = path.toolOffsetVector = slvec::Sub(ncModal().toolLengthCompValue, shift);
}
