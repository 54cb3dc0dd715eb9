// Offset memory storage with range-checked access.
#include "tools/offset_memory.h"

#include <cstddef>

namespace {

// Keeps one process-wide offset memory and guards every access by the size of its vectors, so a
// bad number reads as 0 or is refused instead of touching foreign memory. The geometry functions
// index by entry directly, while toolGetOffset and toolSetOffset go through offsetEntry, which
// applies the H, D and wear layout.
bool inTable(const OffsetMemory& m, int n) { return n >= 0 && n < static_cast<int>(m.geometry.size()); }

} // namespace

OffsetMemory& toolOffsetMemory()
{
    static OffsetMemory memory;
    return memory;
}

double toolOffsetGeometry(int n)
{
    const OffsetMemory& m = toolOffsetMemory();
    return inTable(m, n) ? m.geometry[n] : 0.0;
}

double toolOffsetWear(int n)
{
    const OffsetMemory& m = toolOffsetMemory();
    return inTable(m, n + kOffsetWearBase) ? m.geometry[n + kOffsetWearBase] : 0.0;
}

double toolOffsetLength(int n)
{
    const int32_t step = toolSecondOffsetStep();
    // With a step of 100, H5 gives entry 5 plus entry 105; a second entry beyond the table adds 0.
    return toolOffsetGeometry(n) + (step > 0 ? toolOffsetGeometry(n + step) : 0.0);
}

void toolSetOffsetGeometry(int n, double value)
{
    OffsetMemory& m = toolOffsetMemory();
    if (inTable(m, n)) {
        m.geometry[n] = value;
        m.entered[n] = 1;
    }
}

namespace {

// The entry of offset number n: H numbers at n, D numbers at n - 1, wear 1000 entries on.
double* offsetEntry(OffsetTable table, int n, bool wear)
{
    OffsetMemory& m = toolOffsetMemory();
    std::vector<double>& values = table == OffsetTable::Length ? m.geometry : m.radius;
    // For number 5, the H geometry is entry 5 and its wear 1005; the D geometry is entry 4 and its
    // wear 1004.
    const long index = static_cast<long>(n) - (table == OffsetTable::Radius ? 1 : 0) + (wear ? kOffsetWearBase : 0);
    // Number 0 is refused even for H, where entry 0 exists.
    if (n < 1 || index < 0 || index >= static_cast<long>(values.size()))
        return nullptr;
    return &values[static_cast<std::size_t>(index)];
}

} // namespace

// On failure *out keeps its old value.
bool toolGetOffset(OffsetTable table, int n, bool wear, double* out)
{
    const double* entry = offsetEntry(table, n, wear);
    if (!entry || !out)
        return false;
    *out = *entry;
    return true;
}

bool toolSetOffset(OffsetTable table, int n, bool wear, double value)
{
    double* entry = offsetEntry(table, n, wear);
    if (!entry)
        return false;
    *entry = value;
    return true;
}
