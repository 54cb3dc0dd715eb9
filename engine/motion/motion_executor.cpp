// Executes one motion record of the current path by its kind: moves go to the
// interpolators (positions through the path's machine-type handler), everything else is
// stored in the path's state. The move's end becomes the path's last position.
#include "motion/motion_executor.h"

#include <cmath>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "tools/cut_tool_setup.h"
#include "motion/interpolators.h"
#include "kinematics/kin_path_record.h"
#include "core/message_list.h"
#include "motion/motion_buffer.h"
#include "motion/motion_state.h"
#include "motion/move_accounting.h"
#include "handlers/work_offsets.h"

namespace {

// The point through the path's machine-type handler (unchanged without one).
txpos transform(const txpos& p)
{
    double a = p.x, b = p.y, c = p.z;
    txpos out{};
    return kinCallHandler(out, KIN_CMD_MACHINE_POINT, &a, &b, &c, nullptr) ? out : p;
}

txpos frameOrigin() { return motPathMotion().frameOrigin; }

txpos plus(const txpos& a, const txpos& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
txpos minus(const txpos& a, const txpos& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// A record's point (in the frame of its producer) as a machine point of the tool tip.
txpos toMachine(const txpos& recordPoint) { return plus(transform(recordPoint), frameOrigin()); }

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

// Plane axes of the arc kinds: XY (5, 9), ZX (6, 10), YZ (7, 11).
struct ArcKindAxes {
    int first, second, normal;
};
ArcKindAxes arcAxes(int16_t kind)
{
    switch (kind) {
    case 6: case 10: return {2, 0, 1};
    case 7: case 11: return {1, 2, 0};
    default: return {0, 1, 2};
    }
}

double& coord(txpos& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Reads the two plane coordinates into p (the third kept) and makes it a machine point.
void readPlanePoint(txpos& p, const ArcKindAxes& ax)
{
    txpos recordPoint = minus(p, frameOrigin());
    coord(recordPoint, ax.first) = mofReadValue();
    coord(recordPoint, ax.second) = mofReadValue();
    p = toMachine(recordPoint);
}

using ArcInterpolator = long (*)(int32_t, int16_t, int32_t, double, double, double, double, double, double, double,
                                 double);
ArcInterpolator arcInterpolator(int16_t kind)
{
    switch (kind) {
    case 5: return motionExecArcCwXY;
    case 6: return motionExecArcCwZX;
    case 7: return motionExecArcCwYZ;
    case 9: return motionExecArcCcwXY;
    case 10: return motionExecArcCcwZX;
    default: return motionExecArcCcwYZ;
    }
}

void executeArc(CurrentMove& m, int16_t kind, int16_t motionType, int32_t pathClass)
{
    const ArcKindAxes ax = arcAxes(kind);
    readPlanePoint(m.end, ax);
    readPlanePoint(m.centre, ax);
    coord(m.centre, ax.normal) = coord(m.start, ax.normal);
    txpos origin = frameOrigin();
    m.helicalEnd = mofReadValue() + coord(origin, ax.normal);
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
    const txpos shift = minus(previousOffset, path.toolOffsetVector);
    m.end = plus(m.end, shift);
    path.lastStepPoint = plus(path.lastStepPoint, shift);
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

void executeToolRecord(int16_t kind)
{
    PathMotion& path = motPathMotion();
    switch (kind) {
    case 50:
        readCuttingData(path.cutting);
        path.toolValues[0] = mofReadValue();
        path.toolValues[1] = mofReadValue();
        path.sequenceNumber = mofReadValue();
        toolSetupCurrentCutTool(true);
        break;
    case 56:
        path.toolStation = static_cast<int32_t>(mofReadValue());
        path.toolStationSecond = static_cast<int32_t>(mofReadValue());
        break;
    case 55: {
        const int32_t attachment = static_cast<int32_t>(mofReadValue());
        path.attachment = attachment < 0 ? 0 : attachment;
        break;
    }
    default: { // profile rows 51-54
        ToolProfileSet& set = path.profiles[kind - 51];
        if (kind == 51 || kind == 52)
            set.index = static_cast<int32_t>(mofReadValue());
        for (auto& row : set.rows)
            for (double& v : row)
                v = mofReadValue();
        if (kind == 53 || kind == 54)
            path.sequenceNumber = mofReadValue();
        else
            readSequenceNumber();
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

// Kinds that only carry values for later services: block slot, value count.
bool executeValueRecord(int16_t kind)
{
    switch (kind) {
    case 14: readIntoFiveAxisBlock(0, 16); break;
    case 15: readIntoFiveAxisBlock(0, 14); break;
    case 42: readIntoFiveAxisBlock(0, 6); break;
    case 43: readIntoFiveAxisBlock(0, 14); break;
    case 44: readIntoFiveAxisBlock(0, 10); break;
    case 64: readIntoFiveAxisBlock(0, 8); break;
    case 65: readIntoFiveAxisBlock(0, 12); break;
    case 45: readIntoFiveAxisBlock(0, 3); break;
    default: return false;
    }
    readSequenceNumber();
    return true;
}

// A position without a move: the next move, and its cut, start there.
void setPosition(CurrentMove& m, const txpos& recordPoint)
{
    m.end = plus(recordPoint, frameOrigin());
    motPathMotion().lastStepPoint = m.end;
}

} // namespace

void motExecMotion(int16_t kind, int16_t motionType, int32_t pathClass)
{
    CurrentMove& m = motCurrentMove();
    PathMotion& path = motPathMotion();
    m.stepCount = 1;
    m.stepIndex = 0;
    m.kind = kind;
    m.start = m.end = path.lastPosition; // a record without a move ends where it starts
    switch (kind) {
    case 4: executeLinear(m, motionType, pathClass); break;
    case 5: case 6: case 7: case 9: case 10: case 11: executeArc(m, kind, motionType, pathClass); break;
    case 16: {
        // The five-axis interpolation is not built yet: the move ends at its end point.
        m.end = toMachine(readPoint());
        FiveAxisMove& block = motFiveAxisMove();
        block[0] = m.end.x;
        block[1] = m.end.y;
        block[2] = m.end.z;
        readIntoFiveAxisBlock(3, 18);
        readSequenceNumber();
        break;
    }
    case 20:
        setPosition(m, readPoint());
        mofReadValue();
        readSequenceNumber();
        break;
    case 21:
        readIntoFiveAxisBlock(0, 2);
        motFiveAxisMove()[20] = mofReadValue();
        mofReadValue();
        readSequenceNumber();
        break;
    case 40: executeCurrentPosition(m); break;
    case 50: case 51: case 52: case 53: case 54: case 55: case 56: executeToolRecord(kind); break;
    case 60: path.spindleSpeed = mofReadValue(); readSequenceNumber(); break;
    case 61: path.feedRate = mofReadValue(); readSequenceNumber(); break;
    case 62: path.pathValue3 = mofReadValue(); readSequenceNumber(); break;
    case 63: mofReadValue(); readSequenceNumber(); break;
    case 46: path.workOffsetNumber = mofReadValue(); break;
    case 47: setPosition(m, readPoint()); break;
    case 48: executeTableMove(); break;
    case 49: executeRotarySetup(); break;
    default:
        if (!executeValueRecord(kind))
            msgReport(kMsgUnknownMotionKind, 0, kLocationExecutor, 1);
        break;
    }
    path.lastPosition = m.end;
}

void ncGetWorkPositionXYZ(txpos* out)
{
    // Without lathe offsets and work shifts the work position is the path's position, in
    // the frame of the records.
    *out = minus(motPathMotion().lastPosition, frameOrigin());
}

txpos motOriginToolPosition(int withoutOffsets)
{
    const txpos base = ncPathToolState().toolPosition;
    return withoutOffsets ? base : plus(base, ncCoordinateOffsetXYZ());
}

void motSyncRecordFrame()
{
    PathMotion& path = motPathMotion();
    KinPathRecord& r = kinCurrentRecord();
    r.currentProgPos = path.frameOrigin = motOriginToolPosition(0);
    r.toolOffset = path.toolOffsetVector = ncModal().toolLengthCompValue;
}
