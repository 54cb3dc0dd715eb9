// The older value-based plane geometry: entities built and returned by value, solvers
// returning a solution by value, box and rectangle tests, and an edge collection.
// Every tolerance is a constant of the function that uses it.
#pragma once
#include "sl_g2.h"
#include "sl_types.h"

constexpr long kGF2Line = 21;
constexpr long kGF2Segment = 22;
constexpr long kGF2Circle = 23;
constexpr long kGF2Arc = 24;

struct gF2entity {
    long type; // 21 line, 22 segment, 23 circle, 24 arc; 0 when a builder found none
    double a, b, c;
    double x1, y1, x2, y2;
    double xmin, xmax, ymin, ymax;
    double r;
    double cx, cy;
    double start; // arcs: window start, radians
    double sweep; // arcs: counter-clockwise window width, radians
};

// Status values: the plane solver's result codes of sl_g2.h (kSlG2Found, kSlG2Tangent,
// kSlG2SameLine, kSlG2SameCircle, kSlG2NoPoint, kSlG2NearMiss, kSlG2NearConcentric).
struct gF2solution {
    long count;
    long status;
    double x[2];
    double y[2];
};

struct gF2fposuv {
    double u, v;
};

struct gF2edge {
    double x1, x2, y1, y2;
    double xmin, ymin, xmax, ymax; // widened by a tenth of the edge's extent
};

struct gF2polygon {
    double xmin, ymin, xmax, ymax;
    long count;
    long capacity;
    gF2edge* edges;
};

SL_API gF2entity gF2line_vec1p1(double vx, double vy, double px, double py);
SL_API gF2entity gF2line_p1p2(double x1, double y1, double x2, double y2);
SL_API gF2entity gF2lseg_p1p2(double x1, double y1, double x2, double y2);
SL_API gF2entity gF2cir_c0p1p2(double cx, double cy, double px, double py, double x2, double y2);
// Direction 0: counter-clockwise from p1 to p2; otherwise clockwise.
SL_API gF2entity gF2arc_c0p1p2(double cx, double cy, double x1, double y1, double x2, double y2,
                               unsigned short direction);
SL_API gF2entity gF2cir_p1p2p3(double x1, double y1, double x2, double y2, double x3, double y3);
SL_API gF2entity gF2arc_p1p2r(double x1, double y1, double x2, double y2, double r);
SL_API gF2entity gF2arctocir(gF2entity e);
SL_API void gF2cir_rect(gF2entity* e);
SL_API void gF2arc_rect(gF2entity* e);

SL_API gF2solution gF2sol_lxl(gF2entity e1, gF2entity e2);
SL_API gF2solution gF2sol_cxl(gF2entity circle, gF2entity line);
SL_API gF2solution gF2sol_cxc(gF2entity e1, gF2entity e2);
SL_API long gF2_cross_check(gF2entity e1, gF2entity e2);
SL_API double gF2_distance_pline(gF2entity line, double px, double py);
SL_API double gF2_distance_plseg(double px, double py, double x1, double y1, double x2, double y2);
// 1008 on the line, 1006 positive side, 1007 negative side.
SL_API long gF2_relation_check(gF2entity line, double px, double py);
SL_API long gF2_clipping(gF2fposuv min, gF2fposuv max, gF2fposuv p1, gF2fposuv p2);
SL_API double gF2_length_vec(double x, double y);
SL_API double gF2_cosangle_vec1vec2(double x1, double y1, double x2, double y2);

SL_API long gF2InitPolygon(gF2polygon* p);
SL_API long gF2ResetPolygon(gF2polygon* p);
SL_API long gF2TermPolygon(gF2polygon* p);
SL_API long gF2PushPolygon2Point(gF2polygon* p, double x1, double y1, double x2, double y2);
// Performs no test: 0 for any polygon.
SL_API long gF2IsPointInPolygon(const gF2polygon* p, double u, double v);
SL_API long gF2SetPolygonAlloc(long step);
SL_API long gF2GetPolygonAlloc(long* step);
