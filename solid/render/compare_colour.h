// Comparison colours: a stock pixel coloured by how far it lies from the design model
// (the target) behind the same pixel, or by the gouge/uncut levels its bars carry.
#pragma once
#include "glview/bass_view.h"
#include "sl_types.h"

// One pixel of the comparison image: the target's and the stock's world points and the
// stock face's normal.
struct BassCompareRecord {
    txpos target;
    txpos stock;
    txpos normal;
};
static_assert(sizeof(BassCompareRecord) == 9 * sizeof(double));

constexpr float kBassNeutralGrey = 210.0f / 255.0f;

// The lowest and highest level present in a comparison code byte (uncut levels negative).
void BassCompareLevelRange(uint8_t code, int& low, int& high);
tagfloatpos BassCompareLevelColour(const tagBassView* r, int level);
tagfloatpos BassCompareColour(const tagBassView* r, const BassCompareRecord& record, bool targetMarker, uint8_t code);
