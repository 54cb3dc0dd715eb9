// Reference-point returns: through a programmed intermediate point to a fixed machine
// position (reference points 1 to 4, home positions), and back from it.
#pragma once
#include <array>
#include <cstdint>

#include "core/nc_word_defs.h"
#include "sl_types.h"

struct HomePosition {
    int32_t number = -1; // -1: free entry
    txpos position{0, 0, 0};
};

struct ReferenceState {
    std::array<double, 6> referenceTarget{};        // X, Y, Z, W, U, V in machine coordinates
    txpos referenceIntermediatePos{0, 0, 0};        // in program coordinates
    std::array<std::array<double, 4>, 3> additionalReferenceValues{}; // W, U, V at points 1 to 4
    std::array<HomePosition, 3> homePositions{};
    int16_t referenceReturnActive = 0;
    int16_t toolOffsetCancelOnReturn = 0; // NC parameter TOLOFTCAN
    int16_t restoreOffsetsAfterReturn = 0; // NC parameter EVO
};
ReferenceState& ncReferenceState();

long ncReturnToReference(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def);
