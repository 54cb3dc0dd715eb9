// Uniform grids over an interval, a rectangle or a box: equal cells holding one caller
// pointer each (typically a list head). A point within a margin of a cell border also
// belongs to the neighbouring cell, so elements near borders are found from either side.
#pragma once
#include "sl_types.h"

#include <cstdint>

struct taggrid1d {
    uint32_t n;
    double size;
    double min, max;
    double margin;
    void** cells;
};

// Cell (ix, iy) at index ix + iy * nx.
struct taggrid2d {
    uint32_t nx, ny;
    double width, height;
    double minx, maxx, miny, maxy;
    double marginx, marginy;
    void** cells;
};

struct taggrid3d {
    uint32_t nx, ny, nz;
    double sizex, sizey, sizez;
    double minx, maxx, miny, maxy, minz, maxz;
    double marginx, marginy, marginz;
    void** cells;
};

// Cell callback: returns the cell's new content; a non-zero *result stops a walk.
typedef void* (*SLgridOperation)(void* content, long* result);
typedef void (*SLgridRelease)(void* content);

SL_API taggrid1d* slCreateGrid1D();
SL_API taggrid2d* slCreateGrid2D();
SL_API taggrid3d* slCreateGrid3D();
SL_API long slBuildGrid1D(taggrid1d* g, unsigned long n, double min, double max, double margin);
SL_API long slBuildGrid2D(taggrid2d* g, unsigned long nx, unsigned long ny, double minx, double maxx, double miny,
                          double maxy, double marginx, double marginy);
SL_API long slBuildGrid3D(taggrid3d* g, unsigned long nx, unsigned long ny, unsigned long nz, double minx,
                          double maxx, double miny, double maxy, double minz, double maxz, double marginx,
                          double marginy, double marginz);
SL_API taggrid1d* slDestroyGrid1D(taggrid1d* g, SLgridRelease release);
SL_API taggrid2d* slDestroyGrid2D(taggrid2d* g, SLgridRelease release);
SL_API taggrid3d* slDestroyGrid3D(taggrid3d* g, SLgridRelease release);
// cells[0]: the cell holding v; cells[1]: its neighbour within the margin, or -1.
// -800 unless min < v < max.
SL_API long slFindGrid1DPoint(const taggrid1d* g, double v, long* cells);
SL_API long slFindGrid2DPoint(const taggrid2d* g, double x, double y, long* xcells, long* ycells);
SL_API long slOperateGrid1DPoint(taggrid1d* g, double v, SLgridOperation op);
SL_API long slOperateGrid2DPoint(taggrid2d* g, double x, double y, SLgridOperation op);
SL_API long slOperateGrid1DElm(taggrid1d* g, long i, SLgridOperation op);
SL_API long slOperateGrid2DElm(taggrid2d* g, long ix, long iy, SLgridOperation op);
