// The engine-wide state of the hole-making canned cycles and the cycle cancel. The cycles
// themselves are not built yet; the cancel of a cycle that is not in force is.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/nc_word_defs.h"

struct HoleCycleState {
    int32_t drillingAxis = 58; // word index of the drilling axis: 56 X, 57 Y, 58 Z
    double initialLevel = 0.0;
    double rLevel = 0.0;
    double rLevelAtSetup = 0.0;
    double bottomLevel = 0.0;
    double rWord = 0.0;
    double depthWord = 0.0;
    uint16_t levelFlags = 0;
    double lastQ = 0.0;
    std::array<double, 4> tosnucWords{};
    uint16_t tosnucLevelFlags = 0;
    int16_t tosnucQLatch = 0;
    double peckDepth = 0.0;
    double peckReturnCopy = 0.0;
    double peckDepthCopy = 0.0;
    int32_t highSpeed = 0;
    uint16_t initialOptionCopy = 0;
    uint16_t backBoringCopy = 0;
    std::wstring cycleText; // the active cycle as shown, such as G81 (at most 16 characters)
};
HoleCycleState& cycHoleCycleState();
// Interpreter reset: every field back to its start value.
void cycResetHoleCycleState();

// The cycle text: the word's letter and number (the G number the definition binds replaces
// the cycle number), at most the last three digits, "-" before a negative number.
void cycSetCycleText(int number, const AddressDefinition* address, const KeywordDefinition* def);
// Adds the time of an "at=" option of def (m minutes, h hours, else seconds) to the run time.
void cycAddOptionTime(const KeywordDefinition* def);
