// Surfaces of the IGES import: evaluation of parametric spline, rational B-spline and plane
// surfaces, their sampling in columns per pass, and trimmed surfaces with their loops.
#pragma once
#include <vector>

#include "sl_types.h"
#include "work/iges/iges_reader.h"
#include "work/iges/iges_trim.h"

struct IgesSurfaceExtent {
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    bool set = false;
};

// What the samplers take from the import.
struct IgesSampling {
    long resolution = 800;
    long curveSteps = 1200;
    long coarseSteps = 256; // pass-2 step count
    double tolerance = 1;
    double modelExtentX = 0, modelExtentY = 0; // after the margins
    std::vector<IgesSurfaceExtent> extents;    // one per surface ordinal
    long skipped = 0;                          // trimmed surfaces left out
    long warning = 0;                          // -1805 once one was left out
    bool loopMissing = false;
    IgesTriangleSink emit;
};

txpos igesEvalSplineSurface(const IgesSplineSurface& s, const IgesMatrix& m, double u, double v);
// Not finite when no basis function covers (u, v).
txpos igesEvalNurbsSurface(const IgesNurbsSurface& s, const IgesMatrix& m, double u, double v);
// False for a vertical plane (C zero).
bool igesPlaneUsable(const IgesPlane& plane);
txpos igesEvalPlane(const IgesPlane& plane, const IgesMatrix& m, double x, double y);

// Samples the surface entry (114 or 128 untrimmed, 144 trimmed) for reader.pass.
void igesSampleSurfaceEntry(IgesReader& reader, IgesSampling& sampling, long pointer, const IgesEntry& entry);
