// The design model of the tile-stock comparison: read from an STL, revolved-profile or
// work file into one triangle set in its own coordinates, then placed (turned about its
// origin, moved to the reference point) and rasterised on the compared stock's tile grid.
#pragma once
#include <memory>
#include <string>

#include "sl_types.h"

struct SLbass;
struct tagfacets;

struct FacetsDeleter {
    void operator()(tagfacets* set) const;
};
struct BassDeleter {
    void operator()(SLbass* stock) const;
};
using FacetsPtr = std::unique_ptr<tagfacets, FacetsDeleter>;
using BassPtr = std::unique_ptr<SLbass, BassDeleter>;

enum class DesignKind { kNone, kStl, kRevolved, kWork };
// The kind the file name's extension names, in any case; kNone for any other.
DesignKind compDesignKind(const std::wstring& path);

// Reads the design; null when the file is missing or cannot be read.
FacetsPtr compReadDesign(const std::wstring& path, DesignKind kind);

// The design turned by the angles (degrees about X, then Y, then Z) about its origin and
// moved by the offset: a new set, or null.
FacetsPtr compPlaceDesign(const tagfacets* design, const txpos& rotation, const txpos& offset);

// The placed design as a tile stock on the compared stock's grid (same origin, tile size
// and tile counts), as the comparison matches tiles by index; null when it cannot be built.
BassPtr compRasteriseDesign(const tagfacets* placed, SLbass* compared);

// A copy of the stock through a temporary file, so the comparison's colours and split bars
// stay out of the work's own stock; null when it cannot be written or read back.
BassPtr compCopyStock(const SLbass* stock);
