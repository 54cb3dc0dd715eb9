// Byte offsets of the grid header record and the helpers that put and get its fields. The
// record is little-endian like the machines that write it.
#pragma once
#include <cstddef>
#include <cstring>

#include "gridstock/grid_work_file.h"

namespace grid_header {

enum : size_t {
    kAtTag = 0,
    kAtKind = 9,
    kAtDate = 25,
    kAtReferencePath = 89,
    kAtReferenceDate = 349, // a comparison result's stamp; empty for a plain stock
    kAtCellCount = 416,
    kAtRowLength = 420,
    kAtFirstPoolRecord = 424,
    kAtNextFree = 428,
    kAtRowLength5 = 432,
    kAtFreshLeft = 436,
    kAtViewMatrix = 440,
    kAtOrigin = 568,
    kAtBox = 592,
    kAtSx = 640,
    kAtHs = 648,
    kAtSy = 656,
    kAtSxOverHs = 664,
    kAtHeight = 672,
    kAtNx = 688,
    kAtNy = 692,
    kAtShape = 704,
    kAtShapeSizes = 712,
    kAtPitch = 752,
    kAtCompareTolerances = 768, // a comparison result's gouge and uncut tolerances
    kAtColourKind = 836,
    kAtColour = 838,
    kAtFreeHead = 844, // engine-held: the 5-axis free record list and its length
    kAtFreeCount = 848,
    kAtCellVolume = 896,
    kAtCellCube = 904,
    kAtCellSize = 912,
    kAtHeightUnit = 920,
    kAtBudget = 948,
    kAtWorkCount = 952,
    kAtState5 = 964,
    kAtTouchedHead = 968,
    kAtTouchedTail = 972,
    kAtRowsPerBlock = 1080,
    kAtRowLengthCopy = 1084,
    kAtBlockCount = 1088,
    kAtFirstPool2Record = 1092,
    kAtBlockBytes = 1096,
    kAtPoolBytes = 1100,
    kAtRows = 1104,
};

template <typename T>
void put(GridHeaderBytes& b, size_t at, T v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}

template <typename T>
T get(const GridHeaderBytes& b, size_t at)
{
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

} // namespace grid_header
