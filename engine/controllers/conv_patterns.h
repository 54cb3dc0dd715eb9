// The point list of the conversational patterns, shared by both conversational dialects:
// grids (full or their border) and circles of points in the working plane.
#pragma once
#include <cstdint>
#include "core/engine_status.h"

// More points than this are refused (-2525) and the pattern is cut there.
constexpr int32_t kPatternPointLimit = 65535;

struct PatternPoint {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct GridPatternRequest {
    double x0 = 0.0, y0 = 0.0, ox = 0.0, oy = 0.0, px = 0.0, py = 0.0, rotation = 0.0;
    int32_t nx = 0, ny = 0;
    int16_t frame = 0;
    int32_t planeCode = 0;
};

struct CirclePatternRequest {
    double cx = 0.0, cy = 0.0, r = 0.0, start = 0.0, step = 0.0;
    int32_t n = 0;
    int32_t planeCode = 0;
};

void patternGridPoints(const GridPatternRequest& request);
void patternCirclePoints(const CirclePatternRequest& request);
// The slot of the next point, or null when the list is full (reported once per pattern).
PatternPoint* patternNextPoint();
// Empties the list for a new pattern (the storage stays for reuse).
void patternStartPoints();
void patternFreePoints();
void patternSetPlaneCode(int32_t code);
int32_t patternPlaneCode();
int32_t patternPointCount();
const PatternPoint& patternPointAt(int32_t index);
