// How the tool path's lines are coloured: by move kind (mode 1), by tool (mode 2), by the
// band of the feed rate (mode 4) or of the measured cutting load (mode 8). The mode and the
// band thresholds are set apart from the colouring the views draw with: the drawing changes
// only when the settings are applied.
#pragma once
#include <array>
#include <cstdint>

struct ToolPathPoint;

constexpr long kLineColourByKind = 1, kLineColourByTool = 2, kLineColourByFeed = 4, kLineColourByLoad = 8;
constexpr int kFeedBandColours = 6; // five bands and the rapid moves
constexpr int kLoadBandColours = 7; // five bands, the rapid moves and steps without a measured load

struct LineColouring {
    long mode = kLineColourByKind;
    std::array<double, 4> feedThresholds{};
    std::array<double, 4> loadThresholds{};
};

// Back to the move-kind colours with no bands: a new engine starts as the frame does.
void viewResetLineColours();
// The colouring the views draw with.
LineColouring viewAppliedLineColouring();
// A step's colour (COLORREF, red in the low byte) under the colouring.
uint32_t viewLineColourOf(const LineColouring& colouring, const ToolPathPoint& step);
// The load the analysis measured last while it is on, else ToolPathPoint::kNoLoadMeasured.
float viewLineColourLoadNow();
// The band (0-4) of a value: how many thresholds lie at or below it, whatever their order.
int viewLineColourBand(const std::array<double, 4>& thresholds, double value);
