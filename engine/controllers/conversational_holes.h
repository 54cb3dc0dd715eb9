// The conversational drilling cycles: one hole through the shared hole cycle at the current
// position, its pecks and chip breaking accounted without moves.
#pragma once
#include <cstdint>
#include "core/engine_status.h"
#include "ncdata/block_words.h"

struct HoleRequest {
    int32_t cycle = 0;           // the conversational cycle number, handed on as the cycle code
    int16_t retractType = 0;     // 5 rapid or 3 feed from the bottom
    double surface = 0.0;        // on the tool axis
    double clearance = 0.0;      // above the surface
    double depth = 0.0;          // from the surface, negative downwards
    double dwellSeconds = 0.0;   // at the bottom
    double topDwellSeconds = 0.0; // after each intermediate retraction
    double firstInfeed = 0.0;
    double minimumInfeed = 0.0;
    double infeedDecrement = 0.0;
    double retractDistance = 0.0;
    int16_t chipBreaking = 0;    // 1: short retractions instead of leaving the hole
    int32_t chipBreakCount = 0;  // at least this many infeeds
    int32_t planeCode = 0;       // 0 the modal plane; 1100 XY, 1101 ZX, 1102 YZ for this hole
};

constexpr long kLocationInfeedCount = 413;
constexpr int32_t kMaxInfeeds = 10000;

// Drills the request's hole with the words given (the block's, or those a caller laid over
// them: a pattern's point, the plunge feed) and the request's levels.
void cycRunHoleCycle(const HoleRequest& request, const BlockWords& words);
// The intermediate retractions of the request's infeeds, as lengths and times only.
void cycAccountPecks(const HoleRequest& request);
// The block's F word becomes the modal feed.
void cycApplyFeedWord(const BlockWords& words);
// Cycles 200 to 241 of the last cycle definition, from their Q parameters; the pattern flag
// (bit 0) says the hole is a point of a pattern cycle.
void heidDrillingCycle(const BlockWords& words, int32_t cycle, int16_t patternFlag);
