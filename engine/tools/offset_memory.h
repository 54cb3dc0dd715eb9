// The tool offset memory of the machine: geometry values by offset number (H numbers read
// entry n, D numbers the radius table at n - 1) and their wear values at n + 1000.
#pragma once
#include <cstdint>
#include <vector>

constexpr int kOffsetCountNormal = 2000;
constexpr int kOffsetCountLarge = 10000;
constexpr int kOffsetWearBase = 1000;

struct OffsetMemory {
    uint8_t LargeOffsetCount = 0; // 10000 numbers instead of 2000
    std::vector<double> geometry = std::vector<double>(kOffsetCountLarge + kOffsetWearBase, 0.0);
    std::vector<double> radius = std::vector<double>(kOffsetCountLarge + kOffsetWearBase, 0.0);
    std::vector<uint8_t> entered = std::vector<uint8_t>(kOffsetCountLarge + kOffsetWearBase, 0);
    int count() const { return LargeOffsetCount ? kOffsetCountLarge : kOffsetCountNormal; }
};

OffsetMemory& toolOffsetMemory();
// Geometry entry n (0 outside the table); wear entry n + 1000.
double toolOffsetGeometry(int n);
double toolOffsetWear(int n);
void toolSetOffsetGeometry(int n, double value);

// Offset number n (1 and up) of the length (H) or radius (D) table, geometry or wear, in the
// layouts above; false when the entry lies outside the table.
enum class OffsetTable { Length, Radius };
bool toolGetOffset(OffsetTable table, int n, bool wear, double* out);
bool toolSetOffset(OffsetTable table, int n, bool wear, double value);
