// 2D areas: ordered chains of straight and arc primitives in a (u, v) plane that hold a
// turning contour. The lathe cycles build, move, mirror, cross and draw them.
#pragma once
#include "sl_types.h"

#include <cstdint>

struct tagfposuv {
    double u, v;
};

// Primitive kinds.
constexpr long kSlPrimFeed = 101;
constexpr long kSlPrimClockwiseArc = 102;
constexpr long kSlPrimCounterClockwiseArc = 103;
constexpr long kSlPrimRapid = 105;

// Flag bits taken as marks when a primitive is added (not stored).
constexpr uint16_t kSlPrimStartMark = 1;
constexpr uint16_t kSlPrimEndMark = 2;
// Area attribute bit: the crossing search skips the first primitive.
constexpr uint16_t kSlAreaSkipFirst = 1;
// Most crossings a search collects; callers' arrays should hold this many.
constexpr long kSlAreaMaxCrossings = 500;

struct tagPrimList {
    tagPrimList* next;
    long kind;
    tagfposuv start, end, centre;
    uint16_t flags;
    void* userData;     // the caller's; never read, copied or freed here
    txpos* polyline;    // owned drawing points, built when the primitive is added
    int32_t polylineCount;
};

struct tagArea {
    tagPrimList* first;
    tagPrimList* last;
    tagPrimList* startMark;
    tagPrimList* endMark;
    uint16_t attribute;
    int32_t plane; // 2: (0, u, v), 7: (v, 0, u), other: (u, v, 0)
};

SL_API tagArea* slCreateArea();
SL_API tagArea* slDestroyArea(tagArea* area);
SL_API long slPutAreaPrim(tagArea* area, long kind, tagfposuv start, tagfposuv end, tagfposuv centre,
                          uint16_t flags);
SL_API long slPutAreaPrimTop(tagArea* area, long kind, tagfposuv start, tagfposuv end, tagfposuv centre,
                             uint16_t flags);
SL_API long slInsertAreaPrim(tagArea* area, tagPrimList* after, long kind, tagfposuv start, tagfposuv end,
                             tagfposuv centre, uint16_t flags);
SL_API void slModifyAreaAttribute(tagArea* area, uint16_t clear, uint16_t set);
SL_API long slCopyArea(tagArea* destination, tagArea* source);
SL_API void slTransArea(tagArea* area, tagfposuv offset);
SL_API double slMirrorValue(double value, double axis);
SL_API void slUMirrorArea(tagArea* area, double axis);
SL_API void slVMirrorArea(tagArea* area, double axis);
SL_API tagfposuv slUV45Mirror(tagfposuv p, double d);
SL_API void slUV45MirrorArea(tagArea* area, tagfposuv p);
SL_API void slDrawArea(const tagArea* area, bool names);
// Crossings of the segment p1-p2 with the area, with the primitive of each; returns how
// many entries were written (or found, when points is null). At most `capacity` entries
// are written to either array.
SL_API long slGetCrossPos(tagArea* area, tagfposuv p1, tagfposuv p2, tagfposuv* points, tagPrimList** prims,
                          long capacity = kSlAreaMaxCrossings);
SL_API long slPositionCompare(tagfposuv p, tagfposuv q);
SL_API tagfposuv slGetCenterPos(tagfposuv p, tagfposuv q);
SL_API int slOpenLMap(double a, double b, double c, double d, int e, int f);
