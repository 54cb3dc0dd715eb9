// Cutter-radius and nose-radius compensation keywords: the selected radius offset (D word),
// the compensation mode the motion generator follows and the mode the look-ahead pass
// sees, and the compensation item's status texts.
#pragma once
#include <cstdint>
#include <string>
#include "core/engine_status.h"
#include "core/nc_word_defs.h"

struct RadiusCompState {
    int32_t radiusOffsetNumber = 0;   // selected D number, 0 for none
    int16_t radiusOffsetSelected = 0; // a D word ran since the run started
    double radiusOffsetValue = 0.0;   // the value found for the D number (may be negative)
    double dCodeModal = 0.0;
    int16_t noseRIkGiven = 0; // NOSE_R_COMP with I/K: the direction of the move before the start
    double noseRI = 0.0;
    double noseRK = 0.0;
    int16_t toolCalcMode = 0;
    std::wstring gText;      // status: the G code of the compensation group, such as G40
    std::wstring dText;      // status: the D number, such as D12
    std::wstring radiusText; // status: D number and radius
};
RadiusCompState& ncRadiusComp();

// The compensation amount the offset path uses: half the value when it is a diameter.
double ncCompRadius();

// Selects the radius offset of number offsetWord, the value of the block's D word or a number
// fed for it, as the D word's handler does (address and def are the D word's, or null).
long ncSelectDiameterOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def,
                            double offsetWord);

constexpr long kInfoRadiusCompCancel = 9061;
constexpr long kInfoRadiusCompOn = 9062;
constexpr long kInfoNoseRCompOn = 9027;
constexpr long kInfoNoseRCompCancel = 9028;
constexpr long kMsgRadiusWithD0 = -6022;
constexpr long kMsgRadiusBeforeD = -6023;
constexpr long kMsgRadiusNumberRange = -6027;
constexpr long kMsgSeicosCompNotDiameterMode = -2037;
