// The surface of a swept tool part: the closed surface of revolution between two rings
// (bands of 36 cells, a cap on the top ring, the axis tip or a floor cap at the bottom)
// with each cell and cap placed at the move's start or end; wherever two neighbours are
// placed apart, a strip swept along the move joins them, so the result is closed.
#pragma once
#include <functional>

#include "stockcut/sweep/triangle_blocks.h"
#include "txl_toolshape.h"

namespace txl {

constexpr int kSweepPoints = 36; // points per ring of the tool solid
constexpr int kFrontCells = 18;  // cells 0..17 face local +Y, the move direction

// How a strip along the move gets its vertex normals.
enum class StripNormals {
    Ring,       // the ring normals at the edge's points
    Horizontal, // (cos, sin, 0) of each point's own angle: a wall around the axis
    Up,         // (0, 0, 1): the roof of a level move
    Geometric,  // the strip's own face normal
};

struct SweptSurface {
    const tagToolShape* tool;
    txpos move;       // local move (0, h, dz)
    int bottomRing;   // 0: the axis tip; else a floor cap on that ring
    int topRing;      // the cap on this ring closes the top
    bool topCapAtEnd;
    bool floorCapAtEnd;
    // Whether cell i of band k (between rings k - 1 and k) lies at the end of the move.
    std::function<bool(int k, int i)> cellAtEnd;
    // Normals of the strip along an edge; edges on ring 'ring' or meridian edges at point i.
    std::function<StripNormals(int ring, int i, bool meridian)> stripNormals;
};

// Pushes the triangles of the surface, each wound counter-clockwise seen from outside.
void EmitSweptSurface(const SweptSurface& surface, TriangleBlockList& out);

// Whether cell i of band k faces the move (its outward normal has a positive component
// along (0, h, dz)).
bool CellFacesMove(const tagToolShape* tool, int k, int i, double h, double dz);

} // namespace txl
