// The tool offset memory of the machine: geometry values by offset number (H numbers read
// entry n, D numbers the radius table at n - 1) and their wear values at n + 1000, and
// the nine lathe tables of P numbers 1 to 512 (at n - 1).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/tool_state.h"

constexpr int kOffsetCountNormal = 2000;
constexpr int kOffsetCountLarge = 10000;
constexpr int kOffsetWearBase = 1000;
constexpr int kLatheTables = 9;
constexpr int kLatheNumbers = 512;

struct OffsetMemory {
    uint8_t LargeOffsetCount = 0; // 10000 numbers instead of 2000
    std::vector<double> geometry = std::vector<double>(kOffsetCountLarge + kOffsetWearBase, 0.0);
    std::vector<double> radius = std::vector<double>(kOffsetCountLarge + kOffsetWearBase, 0.0);
    std::vector<uint8_t> entered = std::vector<uint8_t>(kOffsetCountLarge + kOffsetWearBase, 0);
    std::vector<int16_t> radiusEntered = std::vector<int16_t>(kOffsetCountLarge, 0);
    // P record values: the integer value, X, Y, nose radius, Z, two further, nose-radius wear, one further.
    std::array<std::vector<double>, kLatheTables> lathe = latheTables();
    int count() const { return LargeOffsetCount ? kOffsetCountLarge : kOffsetCountNormal; }
    static std::array<std::vector<double>, kLatheTables> latheTables()
    {
        std::array<std::vector<double>, kLatheTables> t;
        t.fill(std::vector<double>(kLatheNumbers, 0.0));
        return t;
    }
};

OffsetMemory& toolOffsetMemory();
// Geometry entry n (0 outside the table); wear entry n + 1000.
double toolOffsetGeometry(int n);
double toolOffsetWear(int n);
void toolSetOffsetGeometry(int n, double value);

// The length an H number gives: its geometry entry plus the entry the second-value distance
// further on.
double toolOffsetLength(int n);

// Offset number n (1 and up) of the length (H) or radius (D) table, geometry or wear, in the
// layouts above; false when the entry lies outside the table.
enum class OffsetTable { Length, Radius };
bool toolGetOffset(OffsetTable table, int n, bool wear, double* out);
bool toolSetOffset(OffsetTable table, int n, bool wear, double value);
