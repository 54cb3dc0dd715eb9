// The classic solid of a milling tool read as a grid: rings from the tip (0) to the cutting
// length (n = edgering), 36 sectors 10 degrees apart, with the surface normals above and
// below each ring; and the small matrix and mesh helpers the B-rep cut shares.
#pragma once
#include "sl_facets.h"
#include "sl_types.h"
#include "txl_toolshape.h"

namespace brepcut {

constexpr int kSectors = 36;

class ToolGrid {
public:
    explicit ToolGrid(const tagToolShape& s) : s_(s) {}
    int Rings() const { return s_.edgering; }
    double H(int k) const { return s_.ringz[k]; }
    txpos Point(int k, int sector) const
    {
        const int s = Wrap(sector);
        return {s_.ringpos[k][s], s_.ringpos[k][kRingPoints + s], s_.ringz[k]};
    }
    txpos Above(int k, int sector) const
    {
        const int s = Wrap(sector);
        return {s_.upnrm[k][s], s_.upnrm[k][kRingPoints + s], s_.upnrmz[k]};
    }
    txpos Below(int k, int sector) const
    {
        const int s = Wrap(sector);
        return {s_.downnrm[k][s], s_.downnrm[k][kRingPoints + s], s_.downnrmz[k]};
    }
    int Colour() const { return s_.color[0]; }
    static int Wrap(int s) { return ((s % kSectors) + kSectors) % kSectors; }

private:
    const tagToolShape& s_;
};

// Row-vector matrices (a point p becomes p * m): the identity, the turn by +radians about
// z (counter-clockwise seen from +z) and a translation.
tagSLm4x4s Identity();
tagSLm4x4s TurnAboutZ(double radians);
tagSLm4x4s Translation(txpos by);

// One triangle whose corners carry its own outward normal, so that the conversion keeps it
// as given.
void AddTriangle(SLfacet* mesh, txpos a, txpos b, txpos c, long colour);

} // namespace brepcut
