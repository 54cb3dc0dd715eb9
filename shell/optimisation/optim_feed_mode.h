// What the feed optimisation pages share about the sheet's feed mode: the detail pages keep
// each mode-dependent value twice, as a feed (mm/min) that counts when the feeds are given
// and as a rate (%) that counts when they are calculated or an override, and name the mode
// they show. Numbers in their edits are written to four decimals and read leniently (text
// that is no number reads as 0).
#pragma once
#include <cstdint>
#include <string>

// The feed modes as the feed page sets them.
constexpr int16_t kOptimFeedsCalculated = 0, kOptimFeedsGiven = 1, kOptimFeedsOverride = 2;

// The mode's name as the detail pages show it, and the unit of its values.
std::wstring OptimFeedModeName(int16_t mode);
const wchar_t* OptimFeedModeUnit(int16_t mode);

std::wstring OptimNumberText(double value);
double OptimNumberOf(const std::wstring& text);
