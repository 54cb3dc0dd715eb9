// The exact envelope of a circular arc cut by a flat or ball end mill whose axis stands
// perpendicular to the arc's plane. The arc is sampled every 10 degrees and split at the
// quadrant boundaries of its plane into pieces of at most 90 degrees; each piece becomes the
// solid swept by the tool's radial section turning about the arc axis, closed by the tool
// bodies at the piece's ends, and goes through the 5-axis cell routine and merge.
#pragma once
#include <cstdint>
#include <vector>

#include "sl_types.h"
#include "core/engine_status.h"

// Arc class bits.
constexpr uint32_t kArcClassSet = 0x01;
constexpr uint32_t kArcClockwise = 0x04;
constexpr uint32_t kArcCounterClockwise = 0x08;
constexpr uint32_t kArcAxisZ = 0x20;
constexpr uint32_t kArcAxisY = 0x40;
constexpr uint32_t kArcAxisX = 0x80;
constexpr uint32_t kArcToolNegative = 0x100;

constexpr int32_t kArcMaxSamples = 144;
constexpr double kArcAngleStep = 0.17453292519943295; // 10 degrees

// The radial section of the tool: (radius, height above the tip) from the tip upwards.
struct ArcToolSection {
    std::vector<double> radius, height;
};

struct ArcSweep {
    txpos samplePoint[kArcMaxSamples]; // tool tip, arc frame (u, v, h)
    double sampleAngle[kArcMaxSamples];
    int32_t sampleCount = 0;
    uint32_t arcClass = 0;
    double arcRadius = 0, toolRadius = 0;
    double startAngle = 0, endAngle = 0, sweepAngle = 0;
    double angleStep = kArcAngleStep;
    double heightChange = 0, heightRate = 0;
    std::vector<int32_t> segmentBreaks;
    int32_t solidsTransferred = 0;
};

// Model coordinates into the arc frame (u, v, h) of a class word, and back.
txpos grdArcFrameOf(uint32_t arcClass, const txpos& model);
txpos grdArcModelOf(uint32_t arcClass, const txpos& arcFrame);
// A vector of a sample's local frame (x out from the centre, y along the turn, z up the tool)
// in model axes; (0, 0, 0) for a class word without an axis bit.
txpos grdArcLocalToWorld(uint32_t arcClass, double angle, const txpos& local);

// Samples the arc (model coordinates; the class word's axis and sense) into the record;
// false for an arc of radius 0 or one that needs more samples than the record holds.
bool grdSampleArc(ArcSweep& sweep, uint32_t arcClass, const txpos& start, const txpos& end, const txpos& centre);

// Cuts the arc into the 5-axis grid: 0, or kEngErrWrite when the arc cannot be sampled.
long grdCutArcEnvelope(const ArcToolSection& tool, uint32_t arcClass, const txpos& start, const txpos& end,
                       const txpos& centre, ArcSweep* sweep = nullptr);
