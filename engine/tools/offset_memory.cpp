// Offset memory storage with range-checked access.
#include "offset_memory.h"

namespace {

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

void toolSetOffsetGeometry(int n, double value)
{
    OffsetMemory& m = toolOffsetMemory();
    if (inTable(m, n)) {
        m.geometry[n] = value;
        m.entered[n] = 1;
    }
}
