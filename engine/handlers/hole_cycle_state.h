// The engine-wide state of the hole-making canned cycles: levels, pecks, return modes and
// the active cycle's text, kept from block to block until the cancel. The cycles fill it;
// a work-offset change moves its initial level, so it lives below both.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/axis_table.h"

constexpr double kTosnucLevelUnset = -999999.999999;

// Return-mode bits; 0 behaves as kReturnToRLevel.
enum CycleReturnMode : uint16_t {
    kReturnToInitial = 1,
    kReturnToRLevel = 2,
    kReturnToReturnPoint = 4,
    kReturnToMachineZero = 8,
    kReturnToSecondLevel = 16,
};
constexpr uint16_t kMemorizeRequested = 8;

// Bits of the level flags: R written incrementally, the intermediate levels of the
// multi-step cycles (I, K, J, Q given), the depth written incrementally.
constexpr uint16_t kLevelRIncremental = 0x01;
constexpr uint16_t kLevelIGiven = 0x02;
constexpr uint16_t kLevelKGiven = 0x04;
constexpr uint16_t kLevelJGiven = 0x08;
constexpr uint16_t kLevelQGiven = 0x10;
constexpr uint16_t kLevelDepthIncremental = 0x20;

struct HoleCycleState {
    int32_t drillingAxis = 58; // word index of the drilling axis: 56 X, 57 Y, 58 Z
    double cycleInitialLevel = 0.0;
    double rLevel = 0.0;
    double rLevelAtSetup = 0.0;
    double bottomLevel = 0.0;
    double shownBottomLevel = 0.0;
    double rWord = 0.0;
    double depthWord = 0.0;
    uint16_t levelFlags = 0;
    double lastQ = 0.0; // also the Q level of the multi-step cycles
    std::array<double, 4> tosnucWords{}; // I, K, J, Q as written
    double iLevel = kTosnucLevelUnset, kLevel = kTosnucLevelUnset, jLevel = 0.0;
    uint16_t tosnucLevelFlags = 0; // 1 I level set, 2 K and J levels, 4 Q level and bottom
    int16_t tosnucQLatch = 0;
    double peckDepth = 0.0;
    double travelledDepth = 0.0;
    double peckReturnCopy = 0.0;
    double peckDepthCopy = 0.0;
    int32_t highSpeed = 0;
    uint16_t initialOptionCopy = 0;
    uint16_t backBoringCopy = 0;
    uint16_t cycReturnMode = 0;
    uint16_t savedReturnMode = 0;
    uint16_t ncCannedCycleMode = 0;
    // A cancel ran since the last cycle block: the next cycle takes its initial level from the
    // drilling-axis position before it, even though no move has left the cycle motion.
    bool cancelledSinceCycle = false;
    double cycReturnHeight = 0.0;
    double cycRetractFeed = 0.0; // 0: the machine's rapid rate
    int32_t drillingDirection = 0; // 0 none, 1 along Z, 2 along X
    std::array<double, kAxisCount + 1> returnPoint{}; // by axis number
    std::array<uint8_t, kAxisCount + 1> returnPointSet{};
    // The second family of cycles: their own peck depth and travelled depth, the second
    // R level, its feed, and the shift away from the wall at the bottom.
    double seicosPeckDepth = 0.0;
    double seicosTravelledDepth = 0.0;
    double r2Level = 0.0;
    double r2Word = 0.0;
    bool r2Set = false;
    double eFeed = 0.0;
    double shiftAmount = 0.0;
    int32_t qShift = 0, ijkShift = 0;
    // The OSP plunge-and-traverse cycle's depth of cut and allowances beyond the bottom
    // (U radial, W axial), kept from block to block until the cancel.
    double ospDepth = 0.0, ospAllowanceU = 0.0, ospAllowanceW = 0.0;
    std::wstring cycleText; // the active cycle as shown, such as G81 (at most 16 characters)
};
HoleCycleState& ncHoleCycleState();
