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

// A batch's cut colour for one tool (SETTOOL T<n> C<c>): the batch mounts that tool before
// each CUT with `mounting` set, and every later definition of the same tool number carries
// the colour too, so the program's own tool change to it does not undo it.
// Colour-map entries 136 onwards colour the cut surfaces: a tool's colour number n (0 to 119)
// is kept as entry 136 + n by the tool records and the stock.
constexpr int kCutColourFirstEntry = 136;
constexpr int kCutColourCount = 120;

struct BatchToolColour {
    long colour = -1;      // the colour number, -1: the batch set none
    int16_t mounting = 0;  // the batch mounts its tool now
    int32_t tool = 0;      // the tool the batch mounted, 0 before the first
};
BatchToolColour& batchToolColour();
// The cut colour a tool definition goes out with: the batch's for its tool, else the tool's own.
double batchCutColour(int32_t toolNumber, double own);
