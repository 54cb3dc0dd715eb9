// The axis value store (current values, targets, increments and previous values of the
// 15 machine axes and 16 further values) and the stroke check that marks axes standing
// beyond their limits.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

constexpr int kMachineAxes = 15;
constexpr int kFurtherValues = 16;

struct AxisValueStore {
    double axisMoveTolerance = 0.0001;
    std::array<double, kMachineAxes> current{}, target{}, increment{}, spare{}, previous{};
    std::array<double, kFurtherValues> furtherCurrent{}, furtherTarget{}, furtherIncrement{}, furtherSpare{},
        furtherPrevious{};
    std::array<uint8_t, kMachineAxes + kFurtherValues> moved{};
};
// Read several times a step, so reached without a call.
extern constinit AxisValueStore g_axisValues;
inline AxisValueStore& axisValues() { return g_axisValues; }

void axisValuesReset();                 // everything but the minimum movement
void axisValuesIncrements(int n);       // (target - current) / n
void axisValuesAddTarget(double delta, int index);
// Every step sets the targets of X, Y and Z: the store's previous target goes to previous,
// and the axis counts as moved when the two differ by the minimum movement.
inline void axisValuesSetTarget(double value, int index)
{
    if (index < 0 || index >= kMachineAxes)
        return;
    AxisValueStore& s = g_axisValues;
    const auto k = static_cast<size_t>(index);
    s.previous[k] = s.target[k];
    s.target[k] = value;
    s.moved[k] = std::fabs(s.previous[k] - value) >= s.axisMoveTolerance;
}
void axisValuesSetFurtherTarget(double value, int slot); // with its previous value and moved flag
inline void axisValuesCommit() // current := target
{
    g_axisValues.current = g_axisValues.target;
    g_axisValues.furtherCurrent = g_axisValues.furtherTarget;
}

// Over-travel marks of the 15 axes (cleared at the run reset).
extern constinit std::array<uint8_t, kMachineAxes> g_overTravelMarks;
inline std::array<uint8_t, kMachineAxes>& axisOverTravelMarks() { return g_overTravelMarks; }
// Marks every moved axis standing at least the least input increment beyond a limit and
// reports it once (-5021) until the run's reset clears the mark.
void axisCheckStrokeOver();
// True when value lies at least the least input increment beyond the limits of axis 0-14.
bool axisBeyondStroke(int axis, double value);
// True when lowest or highest lies that far beyond the limits of axis 0-14 (lowest below the
// lower, highest above the upper limit).
bool axisRangeBeyondStroke(int axis, double lowest, double highest);
// Whether any of the axes not marked over its stroke yet (-1: none) lies that far beyond its
// limits from lowest[i] to highest[i]: every arc taken in one go asks.
bool axisRangesBeyondStroke(const std::array<int, 3>& axes, const double lowest[3], const double highest[3]);
// Reports axis 0-14 as beyond its stroke at value (-5021), with the current block's text.
void axisReportBeyondStroke(int axis, double value);

constexpr long kMsgAxisBeyondStroke = -5021;
constexpr long kMsgAxisBeyondStrokeHolderOpt = -5056;
// The over-travel's number: its own while the holder optimisation runs on the tile stock.
long axisBeyondStrokeCode();
constexpr long kLocationStrokeReport = 392;
// Limits of axis 0-14: false above 14 or without limits (outputs then untouched).
bool vmGetAxisLimits(int axis, double* lower, double* upper);
// Axis-table index (0-14) of the axis related to an internal axis code, -1 for none.
int axisIndexOfReference(int32_t reference);
// The indices of the axes of X, Y and Z, as axisIndexOfReference gives each: every step asks.
std::array<int, 3> axisIndicesOfXYZ();
