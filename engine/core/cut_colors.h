// The cut-colour table of the grid stock editions: per colour kind a base index into
// 8,192 entries of three 32-bit words, whose second word is the shade's colour.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

constexpr int kCutColorEntries = 8192;
constexpr int kCutColorKinds = 256;

struct CutColorTable {
    std::vector<std::array<uint32_t, 3>> entries; // empty when the edition has no grid stock
    std::array<int32_t, kCutColorKinds> base{};
    bool reversedShades = false; // display setting: shade 1 is the darkest
};

CutColorTable& cutColorTable();
// Allocates the table for the grid stock editions (mode flags & 3), frees it otherwise.
void cutColorInit(int32_t modeFlags);
void cutColorFree();
// Colour of a cut-colour code (kind in the high byte, shade in the low five bits), or -1.
int64_t cutColorLookup(uint16_t code, bool mapped);
