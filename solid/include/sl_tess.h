// Polygon tessellators: SLtess takes nested contours (outer boundaries, holes, islands)
// and SLtesssp one simple contour. Both name each output triangle by the numbers under
// which its vertices were added; callers read the triangle list straight from the record.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct SLtessEdge; // edge record of a ring node; not kept by these tessellators

// One output triangle; small is 1 when twice its area is below the record's threshold.
struct SLtessTriangle {
    SLtessTriangle* next;
    int32_t a, b, c;
    int32_t small;
};

// One vertex of a circular, doubly linked ring.
struct SLtessNode {
    SLtessNode* next;
    SLtessNode* prev;
    double x, y;
    SLtessEdge* edge;
    int32_t number;
};

// One contour of an SLtess polygon. After its end it holds its vertices twice: once
// counter-clockwise, once clockwise. The root (depth 0) has no rings.
struct SLtessContour {
    SLtessContour* parent;
    SLtessContour* nextSibling;
    SLtessContour* firstChild;
    SLtessNode* ccw;
    SLtessNode* cw;
    int32_t depth;
    int32_t orientation;
};

// Multi-contour tessellator. property 1: contours at even depth are only holes of their
// parent; 2: every contour is also the boundary of a region of its own.
struct SLtess {
    int32_t nextVertex;
    int32_t property;
    SLtessContour* contours;
    SLtessTriangle* triangles; // newest first, over all polygons until destroyed
    double tolerance;
    double threshold;
};

// Single-contour tessellator; orientation 1 = counter-clockwise, 2 = clockwise, other
// values = detect at the end.
struct SLtesssp {
    int32_t vertexCount;
    int32_t orientation;
    SLtessNode* ring;
    SLtessTriangle* triangles;
    double tolerance;
    double threshold;
};

struct SLtesserr; // caller's record, passed through untouched

constexpr int32_t kSlTessCounterClockwise = 1;
constexpr int32_t kSlTessClockwise = 2;

SL_API SLtess* slCreateTess();
SL_API SLtess* slDestroyTess(SLtess* tess);
SL_API long slSetTessProperty(SLtess* tess, int property);
SL_API long slGetTessProperty(const SLtess* tess, int* property);
SL_API long slSetTessTolerance(SLtess* tess, double tolerance);
SL_API long slSetTessThreshold(SLtess* tess, double threshold);
SL_API long slGetTessTolerance(const SLtess* tess, double* tolerance);
SL_API long slGetTessThreshold(const SLtess* tess, double* threshold);
SL_API long slTessBeginPolygon(SLtess* tess);
SL_API long slTessBeginContour(SLtess* tess, int orientation);
SL_API long slTessVertex(SLtess* tess, double x, double y);
SL_API long slTessEndContour(SLtess* tess);
SL_API long slTessEndPolygon(SLtess* tess, SLtesserr* error);

SL_API SLtesssp* slCreateTessSP();
SL_API SLtesssp* slDestroyTessSP(SLtesssp* tess);
SL_API long slSetTessSPTolerance(SLtesssp* tess, double tolerance);
SL_API long slSetTessSPThreshold(SLtesssp* tess, double threshold);
SL_API long slGetTessSPTolerance(const SLtesssp* tess, double* tolerance);
SL_API long slGetTessSPThreshold(const SLtesssp* tess, double* threshold);
SL_API long slTessSPBeginPolygon(SLtesssp* tess, long orientation);
SL_API long slTessSPVertex(SLtesssp* tess, double x, double y);
SL_API long slTessSPEndPolygon(SLtesssp* tess, SLtesserr* error);
