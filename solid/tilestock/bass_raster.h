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

// A batch of paired entries handed to a target's callback, kept on the stack.
class BassRasterBatch {
public:
    BassRasterBatch(const BassRasterTarget& target, SLbass* stock) : target_(target), stock_(stock) {}

    void Put(int32_t column, int32_t row, int32_t z, int32_t position, const tagNrm8x2s& entry)
    {
        column_[count_] = column;
        row_[count_] = row;
        z_[count_] = z;
        position_[count_] = position;
        entries_[count_] = entry;
        ++count_;
    }
    tagNrm8x2s& Last(int back = 0) { return entries_[count_ - 1 - back]; }
    int& LastPosition(int back = 0) { return position_[count_ - 1 - back]; }
    // Called after the second entry of a pair: a full batch leaves at once.
    void PairDone()
    {
        if (count_ == kBassRasterBatch)
            Flush();
    }
    void Flush()
    {
        target_.Emit(stock_, count_, z_, position_, entries_, column_, row_);
        count_ = 0;
    }

private:
    const BassRasterTarget& target_;
    SLbass* stock_;
    int count_ = 0;
    int column_[kBassRasterBatch];
    int row_[kBassRasterBatch];
    int z_[kBassRasterBatch];
    int position_[kBassRasterBatch];
    tagNrm8x2s entries_[kBassRasterBatch];
};

// Rounds a board position to the nearest unit (1024 a tile), but never onto a tile border
// that the value does not lie on.
int32_t BassRoundOffBorder(double t);
// The tile a board position lies in: floor division by a tile, for negative positions too.
int32_t BassTileOfPosition(int32_t u);
// An end's bytes: the upper and lower normals packed, the colour on both sides, the flags.
tagNrm8x2s BassRasterEntry(const txpos& upper, const txpos& lower, uint8_t colour, uint8_t flags);
// The same with one normal as both, packed once.
tagNrm8x2s BassRasterEntry(const txpos& normal, uint8_t colour, uint8_t flags);

// One end of a piece of a board section: place along the board (1024 a tile), height and
// normal.
struct BassPieceEnd {
    int32_t u, z;
    txpos n;
};
// A sloped piece of tile `column` ([a, b] with a before b along the board) as the pair the
// bar code reads: the end on the material's tile edge first for a bottom (`facingDown`),
// last for a top; positions from the start edge for a positive `alongSign`, else from the
// far edge. `base` holds the board, smooth and sign bits.
struct BassPiecePair {
    int32_t z[2], position[2];
    tagNrm8x2s entry[2];
};
BassPiecePair BassSlopedPiece(int32_t column, const BassPieceEnd& a, const BassPieceEnd& b, bool facingDown,
                              int alongSign, uint8_t base, uint8_t colour, bool singleTile);

// Rasterises one triangle. Only the smooth bit (0x40) of `flags` is used.
void BassScanConvertFacets(const BassRasterTarget& target, SLbass* stock, const txpos vertices[3],
                           const txpos normals[3], uint8_t colour, uint8_t flags);
