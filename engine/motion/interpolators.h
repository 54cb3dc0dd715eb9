// Linear and arc interpolation of the current path's moves into steps, and the number of
// segments per full circle that arcs are cut into.
#pragma once
#include <array>
#include <cstdint>

#include "motion/motion_record_kinds.h"
#include "sl_types.h"

struct PathMotion;

constexpr long kMsgArcRadiusMismatch = -2009;
constexpr long kMsgArcPerTurnMismatch = -2008;

// The interpolators step the path's move: each step starts at the path's last step point
// (the path's motion record, which the executor hands them) and leaves its end there.

// A straight move from start to end (machine points of the tool tip), in steps.
long motionExecLinear(PathMotion& path, int16_t motionType, int32_t pathClass, txpos start, txpos end);
// What that move leaves where its one step only moves the path on (a pre-scan without
// cutting): the step points, the last-step flag and the path's last step point.
void motionExecLinearPathOnly(PathMotion& path, const txpos& start, const txpos& end);
// Accounts the cut of one analysed step from previous to point; before is the volume the
// step's accounting opened with.
void motAccountCutStep(double before, const txpos& previous, const txpos& point);
// A simultaneous move of linear and rotary axes (kind 16): the tool tip goes straight from
// start to end (machine points) while the rotary axes turn by their deltas (degrees) in steps
// of at most the step angle; a step angle of 0 turns the kinematics only. The mode is the
// length-compensation mode code; the modes that carry it give the tool's program position.
struct MultiAxisMove {
    txpos start{0, 0, 0}, end{0, 0, 0};
    std::array<double, 3> rotaryDelta{};
    double stepAngle = 0.0;
    int32_t modeCode = 0;
    txpos programPosition{0, 0, 0};
    double pathLength = 0.0; // on the work, when the axes do not travel the path (CurrentMove)
};
// Executes the move in rotary steps. Always 0.
long motionExecFiveAxis(PathMotion& path, int16_t motionType, int32_t pathClass, const MultiAxisMove& move);

// A move whose tool point goes straight from start to end (machine points) while three
// angles turn from their start by their deltas, in steps of at most the step angle. Kind 14
// turns a tool attachment's angles (the orientation kind turns the tool-direction
// orientation; a single step is a tool load's); kind 15 turns the rotary axes about a pivot,
// each step's head point at the pivot length plus the pivot offset (none without a length).
struct TurningMove {
    txpos start{0, 0, 0}, end{0, 0, 0};
    std::array<double, 3> delta{}, startAngles{};
    double stepAngle = 0.0;
    bool orientationKind = false, singleStep = false;
    txpos pivotOffset{0, 0, 0};
    double pivotLength = 0.0;
};
// Kind 14: the tool point moves while a tool attachment's three angles turn.
long motionExecAttachmentRotation(PathMotion& path, int16_t motionType, int32_t pathClass, const TurningMove& move);
// Kind 15: rotary axes turn about a pivot that moves with them.
long motionExecRotaryPivot(PathMotion& path, int16_t motionType, int32_t pathClass, const TurningMove& move);

// Arc interpolators: the arc's start (a machine point of the tool tip), end and centre in
// plane order (first, second axis), then the end on the normal axis, turns, radius change
// per turn and advance per turn.
#define TX_ARC_INTERPOLATOR(name)                                                                      \
    long name(PathMotion& path, int32_t arcMode, int16_t motionType, int32_t pathClass, const txpos& start, \
              double end1, double end2, double centre1, double centre2, double helicalEnd, double turns,   \
              double radiusPerTurn, double advancePerTurn)
TX_ARC_INTERPOLATOR(motionExecArcCcwXY);
TX_ARC_INTERPOLATOR(motionExecArcCcwYZ);
TX_ARC_INTERPOLATOR(motionExecArcCcwZX);
TX_ARC_INTERPOLATOR(motionExecArcCwXY);
TX_ARC_INTERPOLATOR(motionExecArcCwYZ);
TX_ARC_INTERPOLATOR(motionExecArcCwZX);
#undef TX_ARC_INTERPOLATOR
// The arc of the kind where its steps only move the path on (a pre-scan without cutting): its
// checks, its length and what its last step leaves, as the kind's interpolator gives them,
// without stepping it.
long motionExecArcPathOnly(MotionRecordKind kind, PathMotion& path, int32_t arcMode, int16_t motionType,
                           int32_t pathClass, const txpos& start, double end1, double end2, double centre1,
                           double centre2, double helicalEnd, double turns, double radiusPerTurn,
                           double advancePerTurn);

// Segments per full circle for an arc of radius r; capped below the buffer capacity.
int32_t ncGetArcDivision(double radius);
// Chords whose sagitta stays within the tolerance on the circle the tool sweeps.
int32_t ncGetArcChordDivision(double radius);

// Settings the arc division reads: the tool diameter, the cutting tolerance, the large-arc
// factor and whether the run is an analysis run.
struct ArcSettings {
    double toolDiameter = 0.0;
    double cuttingTolerance = 0.01;
    double largeArcFactor = 0.0;
    bool analysisRun = false;
    int32_t bufferCapacity = 10000;
    std::array<int32_t, 3> segmentCounts{36, 360, 360}; // a lathe's full circle: milling, outside an analysis run, turning
};
ArcSettings& motArcSettings();
