// The scan converter of the tile stock: one triangle in body coordinates becomes batches
// of paired bar ends on the X and Y boards of the tiles it crosses, handed to a callback.
// Builders store the ends; cutting combines them with the stock.
#pragma once
#include <cstdint>
#include <functional>

#include "tilestock/bass_record.h"

// One reported bar end's bytes; a stored bar copies them after its word unchanged.
struct tagNrm8x2s {
    int8_t n1[3];     // upper normal of a stored bar
    int8_t n2[3];     // lower normal
    uint8_t colourLow;
    uint8_t colour;
    uint8_t flags;
    uint8_t zero[3];
};
static_assert(sizeof(tagNrm8x2s) == 12);

// Entry i of a batch is (z[i], position[i], entries[i]) on a board of tile
// (tileColumn[i], tileRow[i]); entries come in pairs and a batch holds at most 1024.
using BassRasterCallback = std::function<void(SLbass*, int count, int* const z, int* const position,
                                              tagNrm8x2s* const entries, int* tileColumn, int* tileRow)>;

constexpr int kBassRasterBatch = 1024;

struct BassRasterTarget {
    BassRasterTarget(int32_t buildMode, int32_t colBegin, int32_t rowBegin, int32_t colEnd, int32_t rowEnd,
                     BassRasterCallback callback);

    bool ContainsTile(int32_t column, int32_t row) const
    {
        return colBegin <= column && column < colEnd && rowBegin <= row && row < rowEnd;
    }
    void Emit(SLbass* stock, int count, int* z, int* position, tagNrm8x2s* entries, int* column, int* row) const
    {
        callback(stock, count, z, position, entries, column, row);
    }

    int32_t buildMode;
    int32_t colBegin, rowBegin, colEnd, rowEnd;
    int32_t fixColBegin, fixRowBegin, fixColEnd, fixRowEnd;
    BassRasterCallback callback;
};

// Rasterises one triangle. Only the smooth bit (0x40) of `flags` is used.
void BassScanConvertFacets(const BassRasterTarget& target, SLbass* stock, const txpos vertices[3],
                           const txpos normals[3], uint8_t colour, uint8_t flags);
