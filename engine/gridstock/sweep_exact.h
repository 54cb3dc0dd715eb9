// The exact test of a swept solid against the 5-axis stock: in every block the screening
// flagged, a vertical segment through each span of each cell is cast against the solid's
// triangles; where the solid overlaps a span, the overlap is marked with the interference
// colour and the cell's stack is stored again.
#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "gridstock/sweep_blocks.h"
#include "sl_types.h"

// A triangle of the swept solid in model coordinates, its corners ordered so that
// (V1 - V0) x (V2 - V0) points out of the solid.
using SweptTriangle = std::array<txpos, 3>;

// The interference colour of a face attribute: its shade kept, its colour kind 0x600.
constexpr uint16_t sweepInterferenceColour(uint16_t attr) { return static_cast<uint16_t>((attr & 0x1F) | 0x600); }

// Sampling of a check: after its first hit only one cell of each 2 x 2 group, chosen by a
// table of random offsets, is tested. Cleared at the start of every check.
struct SweepSampling {
    bool on = false;
    std::minstd_rand random{1}; // the check's own generator: no other user of random numbers shifts it
    std::array<int32_t, 30> table{};
    int32_t index = 0;
};
SweepSampling& sweepSampling();

// The numbers of the triangles whose xy box meets the block's rectangle; empty when none.
std::vector<int32_t> sweepCollectBlockTriangles(const SweepBlock& block, const std::vector<SweptTriangle>& facets);
// Tests the cells of a flagged block against the solid and marks the spans it passes
// through; the number of spans marked. A cell whose rebuilt stack would pass the span limit
// keeps its old spans; a store the pool cannot hold ends the block.
int32_t sweepStoreSpansToZmap(const SweepBlock& block, const std::vector<SweptTriangle>& facets, uint16_t kind);
// The exact pass of a stage whose blocks are laid out and screened: the sum of marked spans
// over the flagged blocks; -1 when none was marked but a face came within one cell of a
// span; else 0. The random offsets restart from seed 1 at every pass, so a check marks the
// same cells on every run.
int32_t sweepBuildFacetsFromElements(SweepBuilder& builder, const std::vector<SweptTriangle>& facets);
// The builder's elements as the triangles of a swept solid, in the order they were added.
std::vector<SweptTriangle> sweepElementsAsTriangles(const SweepBuilder& b);
// Lays out the blocks over the solid, widens their ranges by its triangles, screens them and
// runs the exact pass: the result of sweepBuildFacetsFromElements, 0 for an empty solid.
int32_t sweepCheckSolid(const std::vector<SweptTriangle>& facets, uint16_t kind);
