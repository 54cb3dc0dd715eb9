// The surface a tool, holder or attachment part sweeps along a straight move, as triangles in
// the builder's element lists. The part's closed surface comes from its rings of corners; each
// of its faces looking in the direction of motion is swept into a prism, and the prism's faces
// that are not vertical become elements (vertical faces carry no height for the grid tests).
// Without a displacement the part's surface itself is stored.
#pragma once
#include <cstdint>
#include <vector>

#include "gridstock/sweep_blocks.h"

struct tagfacets;

// Faces looking forward: n . e above this (the coarse pass) or at least its negative (the exact).
constexpr double kSweepForwardLimit = 1e-10;

// 0 and the unit normal of (v1 - v0) x (v2 - v0); -1 when every component of the cross
// product is below 1e-10 in magnitude.
long sweepTriangleNormal(txpos* out, const txpos& v0, const txpos& v1, const txpos& v2);
// Appends one element with the normal at its three corners; a full list gets a successor.
void sweepAddElement(const txpos& v0, const txpos& v1, const txpos& v2, const txpos& normal, SweepBuilder& b);
void sweepAddTrianglePrism(const txpos& p0, const txpos& p1, const txpos& p2, const txpos& n, SweepBuilder& b);
void sweepAddQuadPrism(const txpos& p0, const txpos& p1, const txpos& p2, const txpos& p3, const txpos& n,
                       SweepBuilder& b);

// A stack of rings of q corners each, counter-clockwise about the tool axis seen from the
// spindle, lowest first, placed at the move's start.
struct SweepRingStack {
    std::vector<std::vector<txpos>> rings;
    txpos bottomCentre{}, topCentre{};
    bool tipClosure = false; // the first ring lies on the tip: the bottom fans to its corner 0
    bool exact = false;      // faces exactly perpendicular to the motion are swept too
    // The faces that are not swept are kept where they stand at the move's start, so that the
    // surface holds the part at the start pose as well (the screening in front of a test of
    // the whole swept hull).
    bool keepStartPose = false;
};
// The stack's faces (bottom fan, bands, top fan), each stored or swept by the builder's move.
void sweepAddRingStackFaces(const SweepRingStack& stack, SweepBuilder& b);

// The coarse swept surface of a tool stage (tip closure) or a holder stage (bottom centre)
// from the builder's hexagon rings, the part at the move's start included, then rasterised
// into the blocks: the tool range for both tool kinds, the holder range for the holder.
void sweepBuildElementListA(SweepBuilder& b);
void sweepBuildElementListB(SweepBuilder& b);
// The surface one attachment part sweeps along the builder's move: the part's triangles
// placed about the tip (`placement`: part frame to the tip frame) at the move's start; a
// triangle looking forward is swept into a prism and the others are dropped, and without a
// displacement the part's surface is stored as it stands. A triangle without a normal is
// left out.
void sweepBuildToolElements(SweepBuilder& b, const tagfacets& part, const tagSLm4x4s& placement);
