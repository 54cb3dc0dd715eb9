// The older value-based space geometry: points, lines, segments, planes and triangular
// patches built and passed by value; patch crossings, side and containment tests,
// distances and plain vector products. Tolerances are constants (1e-8; 1e-4 in the
// coplanar segment test); no state is kept.
#pragma once
#include "sl_geom_status.h"
#include "sl_types.h"

constexpr long kGF3Point = 30;
constexpr long kGF3Line = 31;
constexpr long kGF3Segment = 32;
constexpr long kGF3Plane = 33;
constexpr long kGF3Patch = 34;

struct gF3entity {
    long type; // 0 when there is no entity
    double direction[3];
    double point[3];
    double start[3]; // also the position of a point entity
    double end[3];
    double normal[3];
    double d; // normal . p + d = 0
    double vx[3], vy[3], vz[3];
    double box[6]; // xmin, xmax, ymin, ymax, zmin, zmax
};

struct gF3solution {
    long count;
    long status; // kGF3Found, kGF3EndOnPlane, kGF3Coplanar, kGF3NoPoint or kGF3LineParallel
    double x[3], y[3], z[3];
};

// Solver results (gF3solution::status, gF3_plane_equal_check).
constexpr long kGF3Found = 0;           // a crossing inside the segment and the patch
constexpr long kGF3NoPoint = 1003;      // no crossing within the patch
constexpr long kGF3Coplanar = 2011;     // the segment lies in the patch's plane; parallel planes
constexpr long kGF3EndOnPlane = 2012;   // a segment end on the plane, inside the patch
constexpr long kGF3LineParallel = 5000; // the line runs parallel to the plane

// Two points against a plane (gF3_exist_check_plxpxp).
constexpr long kGF3SameSide = 0;
constexpr long kGF3FirstOnPlane = 2001;
constexpr long kGF3SecondOnPlane = 2002;
constexpr long kGF3OppositeSides = 2003;
// kGF3BothOnPlane: a FAMILY row of sl_status_codes.h, as are kGF3DegeneratePatch and kGF3Perpendicular.

// A point inside a triangular patch (gF3_patch_exist_check).
constexpr long kGF3Outside = 0;
constexpr long kGF3Inside = 1;

// A point and a direction against a plane (gF3_exist_check_plxp).
constexpr long kGF3PointOnPlane = 9000;
constexpr long kGF3HeadsAway = 9001;   // the direction leads away from the plane
constexpr long kGF3HeadsToward = 9002; // the direction leads toward the plane

// Two segments in one plane (gF3_cross_check_lsegxlseg).
constexpr long kGF3SegmentsApart = 0;
constexpr long kGF3SegmentsCross = 1;
constexpr long kGF3SegmentsTouch = 2; // collinear or touching

// Two directions (gF3direction_vec1vec2).
constexpr long kGF3SameDirection = 1;
constexpr long kGF3OppositeDirection = 2;

SL_API gF3entity gF3line_p1p2(double x1, double y1, double z1, double x2, double y2, double z2);
SL_API gF3entity gF3lseg_p1p2(double x1, double y1, double z1, double x2, double y2, double z2);
SL_API gF3entity gF3line_vec1p1(double vx, double vy, double vz, double px, double py, double pz);
SL_API gF3entity gF3plane_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                                 double y3, double z3);
SL_API gF3entity gF3plane_vec1vec2p1(double ux, double uy, double uz, double vx, double vy, double vz, double px,
                                     double py, double pz);
SL_API gF3entity gF3plane_nrm1p1(double nx, double ny, double nz, double px, double py, double pz);
SL_API gF3entity gF3patch_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                                 double y3, double z3);

SL_API gF3solution gF3sol_patxlseg(gF3entity patch, gF3entity segment);
SL_API gF3entity gF3sol_patxpat(gF3entity a, gF3entity b);
SL_API gF3solution gF3sol_plxl(gF3entity plane, gF3entity line);
SL_API long gF3_exist_check_plxpxp(gF3entity plane, double x1, double y1, double z1, double x2, double y2,
                                   double z2);
// On an edge counts as inside with onEdge.
SL_API long gF3_patch_exist_check(gF3entity patch, double x, double y, double z, long onEdge);
SL_API long gF3_exist_check_plxp(gF3entity plane, double px, double py, double pz, double vx, double vy, double vz);
SL_API long gF3_check_v_on_pl(gF3entity plane, double x, double y, double z);
SL_API long gF3_plane_equal_check(gF3entity a, gF3entity b);
SL_API long gF3_cross_check_boxxbox(gF3entity a, gF3entity b);
SL_API long gF3_exist_check_p_in_box(gF3entity e, double x, double y, double z);
SL_API long gF3_same_lseg(gF3entity s1, gF3entity s2, double vx, double vy, double vz);
SL_API long gF3_exact_cross_check_lsegxlseg(gF3entity s1, gF3entity s2, double vx, double vy, double vz);
SL_API long gF3_cross_check_lsegxlseg(gF3entity s1, gF3entity s2);
SL_API long gF3_check_same_vrtx(double x1, double y1, double z1, double x2, double y2, double z2);
SL_API long gF3_check_v_on_line(double x, double y, double z, gF3entity line);
SL_API long gF3_check_v_on_lseg(double x, double y, double z, gF3entity segment);
SL_API long gF3direction_vec1vec2(double ux, double uy, double uz, double vx, double vy, double vz);

SL_API double gF3_distance_plxp(gF3entity plane, double x, double y, double z);
SL_API double gF3_distance_pow2_plxp(gF3entity plane, double x, double y, double z);
SL_API double gF3_distance_lxp(gF3entity line, double x, double y, double z);
SL_API double gF3_distance_pow2_lxp(gF3entity line, double x, double y, double z);
SL_API double gF3_distance_pxp(double x1, double y1, double z1, double x2, double y2, double z2);
SL_API double gF3_distance_pow2_pxp(double x1, double y1, double z1, double x2, double y2, double z2);
SL_API double gF3_length_vec(double x, double y, double z);
SL_API double gF3_cosangle_vec1vec2(double ux, double uy, double uz, double vx, double vy, double vz);
SL_API double gF3_area_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                              double y3, double z3);
SL_API double tri_angle_area(double x1, double y1, double x2, double y2, double x3, double y3);
SL_API double inner_product(double ux, double uy, double uz, double vx, double vy, double vz);
SL_API double scalar_triple_product(double ux, double uy, double uz, double vx, double vy, double vz, double wx,
                                    double wy, double wz);

SL_API gF3solution gF3_point_lxp(gF3entity line, double x, double y, double z);
SL_API void outer_product(double* x, double* y, double* z, double ux, double uy, double uz, double vx, double vy,
                          double vz);
SL_API void vector_triple_product(double* x, double* y, double* z, double ux, double uy, double uz, double vx,
                                  double vy, double vz, double wx, double wy, double wz);
SL_API void gF3_bisector_vec1xvec2(double* x, double* y, double* z, double ux, double uy, double uz, double vx,
                                   double vy, double vz);
SL_API void gF3unit_vec(double* x, double* y, double* z);
SL_API void a_b_c_d_product(gF3entity* e);
SL_API void min_max_3d(gF3entity* e);
SL_API void sort_vertex(double v[3]);
