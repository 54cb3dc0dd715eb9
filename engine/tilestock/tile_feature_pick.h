// The feature pick of the tile stock engine: points the user picked on the cut stock are
// kept as picked features; with the feature mode on, a run repeats the program without
// cutting and every move whose tool covers a picked point gives that feature its hit record
// (the block, the move and the tool that cut it).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sl_types.h"
#include "stockengine/stock_engine.h"

struct TXLstock;

// Flag word of a picked feature in the pick list.
constexpr uint32_t kWrkPickFeature = 0x104;

class tagToolShape;

// A segment of a milling tool's tip profile (from the tip upwards): its index, kind (0 line,
// 1 arc) and arc radius.
struct WrkToolSegment {
    int32_t index = 0, kind = 0;
    double radius = 0;
};
// The segment whose height range above the tip holds the height (ranges meet within 1e-4);
// above them all the segment count with kind and radius 0; all 0 for a negative height (not
// measured) or no profile.
WrkToolSegment tileToolSegmentAt(const tagToolShape* shape, double height);

// What the run found for a picked feature.
struct WrkFeatureHit {
    int32_t ids[3] = {-1, -1, -1};
    txpos first{0, 0, 0}, second{0, 0, 0}; // the picked point and its second point (the normal)
    bool turning = false;                  // a turning tool cut it
    int32_t toolNumber = 0;
    double feed = 0, spindleSpeed = 0;     // the path's, in the move
    bool arc = false;                      // the move is a step of an arc
    double arcRadius = 0;
    double diameter = 0, radius = 0;       // the tool's largest cutting radius (0 for user-defined tools)
    double distance = -1;                  // from the move along the tool axis, -1 when not measured
    WrkToolSegment segment;                // the profile segment at the distance
    txpos moveStart{0, 0, 0}, moveEnd{0, 0, 0};
    int64_t blockPosition = -1;            // the cutting block in the program text
    std::wstring blockText;
    bool done = false;
};

struct WrkPickEntry {
    uint32_t flags = kWrkPickFeature;
    int32_t work = 0;
    txpos position{0, 0, 0}; // the picked point; the hit position once found
    std::unique_ptr<WrkFeatureHit> hit;
    bool isHit = false;
};

// The hit record of a pick first found in the move: its start and end, its block, the path's
// feed and speed and what the move's tool cuts with.
std::unique_ptr<WrkFeatureHit> tileNewFeatureHit(const StockCutMove& move, const txpos& first, const txpos& second,
                                                double distance);

// The pick list, in pick order.
std::vector<WrkPickEntry>& tilePickList();
// Takes the pick that the view's pick pass left in the work's tile stock as the next picked
// feature: its number (from 1), or -1 when the work has no tile stock or the pick gives no
// point on it.
long tileAddFeaturePick(int32_t work);
// Switches the feature mode on (every tile stock searches its numbered picks not found yet;
// a found feature keeps its hit record) or off.
void tileSetFeaturePickMode(bool on);
bool tileFeaturePickMode();
// Set once every picked feature has its hit record.
bool tileAllFeaturesReached();
// Frees the pick list and every stock's picks; the feature mode goes off.
void tileClearFeaturePicks();
// After a move in feature mode: every pick the stock reports found gets its hit record from
// the move.
void wrkTileFeaturePick(TXLstock* stock, const StockCutMove& move);
