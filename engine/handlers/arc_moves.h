// Execution of arc blocks and what an arc leaves for the compensation of arcs.
#pragma once
#include <array>
#include <cstdint>

#include "core/nc_word_defs.h"

constexpr long kMsgArcAsCompStart = -2018;
constexpr long kMsgArcAsCompCancel = -2019;

// The last executed arc in plane coordinates, kept for the compensation of arcs (set by an
// arc under compensation only).
struct LastArcState {
    double startVector[2] = {0, 0};
    double endVector[2] = {0, 0};
    double endMinusStart[2] = {0, 0};
    double startAngle = 0.0;
    double endAngle = 0.0;
    double endAngleRaised = 0.0; // end angle raised by 2 pi when below the start angle
};
LastArcState& lastArcState();

struct ArcFeedOption {
    int16_t arcFeedPercentOn = 0;
    std::array<wchar_t, 17> arcFeedOptionName{};
    double arcFeedPercent = 0.0;
};
ArcFeedOption& ncArcFeedOption();

void ncExecArcBlock(const BlockWords& words, int32_t motionCode, AddressDefinition* address, KeywordDefinition* def);
struct KeptArcWords;
// A kept arc block's move from its kept words, as the arc's handler moves it where no axis
// conversion, cycle, compensation or corner engine is in force (the reset's pass's
// keptArcReady).
long ncRunKeptArcMove(const KeptArcWords& words, AddressDefinition* address, KeywordDefinition* def);
void ncReadArcFeedOption(const KeywordDefinition* def);
