// Arc geometry: the twelve values of a resolved arc in the coordinates of the active plane,
// the centre from a signed radius, turn counts and pitches, and the point classes around a
// centre used to complete one-coordinate arcs.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "core/nc_word_defs.h"
#include "motion/motion_record_kinds.h"
#include "sl_types.h"

struct KeptArcWords;

using ArcRecord = std::array<double, 12>;
enum ArcField : int {
    kArcEndU = 0, kArcEndV, kArcCentreU, kArcCentreV, kArcEndW, kArcTurns,
    kArcVectorX, kArcVectorY, kArcVectorZ, kArcPitchForm, kArcRadiusStep, kArcLead,
};

// Axis indexes (0 X, 1 Y, 2 Z) and words of a plane.
struct ArcPlane {
    int u, v, w;
    wchar_t uLetter, vLetter, wLetter;
    wchar_t centreU, centreV, third;
    MotionRecordKind cwKind, ccwKind;
};
// Any plane code other than XY and ZX is YZ.
ArcPlane ncArcPlane(int32_t planeCode);

struct ArcSettings {
    double arcRadiusTolerance = 0.1;
    int32_t arcRotMax = 0;        // ARCROTMAX: 0 default limits, negative none
    wchar_t radiusWordLetter = L'R';
    int16_t radiusSignFlip = 0;   // per block, set by a dialect
    double siemensTurnValue = -1.0;    // additional full turns; negative when not given
    bool siemensTurnGiven() const { return siemensTurnValue >= 0.0; }
};
ArcSettings& ncArcSettings();

constexpr long kMsgArcRadiusTooSmall = -2011;
constexpr long kMsgArcNoCentre = -2041;
// Upper bound of every turn count taken from program values, whatever the settings say.
constexpr double kArcTurnCountCap = 10000.0;

// Resolves the block's arc. Results: 1 resolved, 0 no arc move, -2041 axis words without a
// centre or radius, -2011 a radius that does not fit the chord (reported here).
long ncResolveArc(const BlockWords& words, ArcRecord& arc, int32_t motionCode, const txpos& start, txpos& endOut, txpos& moveShift,
                  txpos& programmedEnd, int& centreFound, const KeywordDefinition* def);
// The same from a kept arc's words, in the distance mode in force.
long ncResolveArc(const KeptArcWords& words, ArcRecord& arc, int32_t motionCode, const txpos& start, txpos& endOut,
                  txpos& moveShift, txpos& programmedEnd, int& centreFound, const KeywordDefinition* def);
// Fills the centre of arc from its end and the start; false (after reporting -2011 during
// a run) when the radius is too small for the chord.
bool ncArcCentreFromRadius(double radius, int32_t motionCode, ArcRecord& arc, double startU, double startV);
void ncArcEndToCentreVector(ArcRecord& arc);
int ncArcPointQuadrant(double pu, double pv, double cu, double cv);
int ncArcSameQuadrantCcw(int startClass, int endClass, int32_t motionCode);
// Completes a ZX arc that gives only Z or only X (counter-clockwise arcs only).
void ncArcCompleteZx(ArcRecord& arc, const txpos& start, bool zGiven, bool xGiven, int32_t motionCode);

// The pieces of an arc in a plane from start (x, y) about the centre to the end (x, y), each
// of at most step radians (never below a degree): a clockwise sweep is never positive, the
// other never negative, and a full turn when the end meets the start; z follows the angle
// linearly from start to end. point takes each piece's end, the last one the arc's end.
void ncSplitPlaneArc(const txpos& start, const txpos& end, double centreX, double centreY, bool clockwise, double step,
                     const std::function<void(const txpos&)>& point);
