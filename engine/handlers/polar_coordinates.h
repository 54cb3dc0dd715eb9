// Polar coordinate interpolation on a lathe with a C axis: X and C words of the program are
// taken as a point in the plane of the face, and the OSP form that converts X and Y words
// of a program into X and C around rapid moves.
#pragma once
#include <cstdint>

#include "sl_types.h"
#include "motion/motion_record_kinds.h"
#include "ncdata/block_words.h"

struct PolarState {
    int32_t firstPoint = 0;
    double fixedY = 0.0;
    txpos lastPoint{0, 0, 0};
    double speedLimit = 21600.0;
    int32_t autoFeed = 0;
    double angleOffset = 0.0;
    double lastAngle = 0.0;
    double lastRadius = 0.0; // written by the polar output
    int32_t savedPlane = 0;
};
PolarState& ncPolarState();

constexpr long kMsgPolarBadAxes = -2070;
constexpr long kMsgPolarFeedNearPole = -2082;
constexpr long kMsgOspConvIncremental = -2072;
constexpr long kMsgOspConvNeedsXY = -2073;

// Reports a refused conversion with the block as detail, once per run: the search pass
// before a run meets the same block again.
void ncReportConversionMessage(long number, long function, long site = 0);

// The spare word records that keep the block's C and Y words as written under polar coordinates.
constexpr wchar_t kPolarSpareC = L'0';
constexpr wchar_t kPolarSpareY = L'1';

// Switches polar coordinates on with the option names of a binding (the axis pair, the
// rotary speed limit, "AUTOFEED"); false when the axis pair is refused.
bool ncPolarSwitchOn(const wchar_t* axes, const wchar_t* speed, const wchar_t* feedOption);
void ncPolarSwitchOff();
// The word conversion of a move under polar coordinates: Y takes the C word. Without a C
// word, Y holds the angle reached, or no turn when the words are read as increments.
int ncPolarConvertWords(const BlockWords& words);

// A motion record under polar coordinates: a line goes out in pieces of at most 15 degrees
// about the pole (one through the pole in two halves, C turning on the pole between them)
// and an arc in pieces of a step, each piece end as a point; other records as they are.
// The records are put as absolute ones.
void ncPolarPutMotion(const BlockWords& words, MotionRecordKind kind, const double* values, int16_t motionType,
                      int32_t lineKind);
// An arc of the face from the last polar point to the end (x, y) about the centre (x, y), z
// running to endZ, in pieces of at most step radians.
void ncPolarArcCw(const BlockWords& words, double endX, double endY, double centreX, double centreY, double endZ,
                  double step, int16_t motionType, int32_t lineKind);
void ncPolarArcCcw(const BlockWords& words, double endX, double endY, double centreX, double centreY, double endZ,
                   double step, int16_t motionType, int32_t lineKind);
// One point of the face out as a multi-axis record of radius and C angle. The first piece
// of a cutting or rapid move that would turn C faster than the speed limit allows near the
// pole is reported once: poleWarned is set then. pathLength is the length of the tool's path
// on the face from the last point, which the move is fed along; negative: the straight line.
void ncPolarPutPoint(const BlockWords& words, int16_t motionType, int32_t lineKind, int16_t& poleWarned,
                     const txpos& point, double pathLength = -1.0);

// The OSP conversion's state; kOspUnset marks the saved values that are not taken yet.
constexpr double kOspUnset = -999999.999999;
struct OspConvState {
    int16_t active = 0;
    double angleBase = 0.0;
    int16_t firstMoveCheck = 0;
    long (*savedRapidHandler)(const BlockWords&, struct AddressDefinition*, struct KeywordDefinition*) = nullptr;
    double accumX = kOspUnset, accumY = kOspUnset;
    int16_t waiting = 0;
    double savedX = kOspUnset, savedC = kOspUnset;
    double inverseAngleBase = 0.0;
    int32_t savedIncremental = 0;
};
OspConvState& ncOspConvState();

// The steps the conversion's rapid handler runs around the normal rapid move.
bool ncConvCoordUpdate(const BlockWords& words);
void ncConvCoordBegin(const BlockWords& words, const struct KeywordDefinition* def);
bool ncConvCoordPolar(const BlockWords& words);
void ncConvCoordEnd();

// Run start: both conversions off; a rapid handler the OSP conversion replaced goes back.
void ncResetPolarConversions();
