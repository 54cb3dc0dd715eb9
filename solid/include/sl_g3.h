// Space geometry: lines, segments, planes, triangles, quadrilaterals, convex polygons,
// spheres and capsules; builders, point location, measures, vector products, crossings
// with planes and polygons, and sphere/capsule collision tests. The family settings
// (unit-vector mode, tolerance) and the convex polygon's expected count are per thread.
#pragma once
#include "sl_types.h"

#include <cstdint>

struct SLg3line {
    double px, py, pz;
    double dx, dy, dz;
    double len, lensq; // 1 for lines built in unit-vector mode
};

struct SLg3lseg {
    double x1, x2, y1, y2, z1, z2;
    SLg3line line; // start as point, end - start as direction
};

// nx x + ny y + nz z + d = 0.
struct SLg3plane {
    double nx, ny, nz, d, norm, normsq;
};

// Edge planes pass through each edge's start; their normals (edge x plane normal) point
// out of the polygon when its vertices run counter-clockwise seen from the normal's side.
struct SLg3tri {
    double x[3], y[3], z[3];
    SLg3plane plane;
    SLg3plane edge[3];
};

struct SLg3quad {
    double x[4], y[4], z[4];
    SLg3plane plane;
    SLg3plane edge[4];
};

struct SLg3cnvx {
    int32_t count;
    double* x;
    double* y;
    double* z;
    SLg3plane plane;
    SLg3plane* edge;
};

struct SLg3sphere {
    double cx, cy, cz;
    float r;
};

struct SLg3capsule {
    txpos p1, p2;
    float r;
};

struct SLg3sol {
    int32_t code;
    int32_t spare;
    double x, y, z;
};

SL_API SLg3line* slG3CreateLine();
SL_API SLg3plane* slG3CreatePlane();
SL_API SLg3lseg* slG3CreateLSeg();
SL_API SLg3tri* slG3CreateTri();
SL_API SLg3quad* slG3CreateQuad();
SL_API SLg3cnvx* slG3CreateCnvx();
SL_API SLg3sphere* slG3CreateSphere();
SL_API SLg3capsule* slG3CreateCapsule();
SL_API SLg3line* slG3DestroyLine(SLg3line* p);
SL_API SLg3plane* slG3DestroyPlane(SLg3plane* p);
SL_API SLg3lseg* slG3DestroyLSeg(SLg3lseg* p);
SL_API SLg3tri* slG3DestroyTri(SLg3tri* p);
SL_API SLg3quad* slG3DestroyQuad(SLg3quad* p);
SL_API SLg3sphere* slG3DestroySphere(SLg3sphere* p);
SL_API SLg3capsule* slG3DestroyCapsule(SLg3capsule* p);
SL_API SLg3cnvx* slG3DestroyCnvx(SLg3cnvx* p);
SL_API void slG3DestroyCnvxElm(SLg3cnvx* p);

SL_API void slG3SetUnitVec(wchar_t on);
SL_API wchar_t slG3GetUnitVec();
SL_API long slG3SetTolerance(double t);
SL_API double slG3GetTolerance();

SL_API long slG3BuildLine2Vrtx(SLg3line* l, double x1, double y1, double z1, double x2, double y2, double z2);
SL_API long slG3BuildLine1Vec1Vrtx(SLg3line* l, double vx, double vy, double vz, double px, double py, double pz);
SL_API long slG3BuildLine2Plane(SLg3line* l, SLg3plane* a, SLg3plane* b);
SL_API long slG3BuildLSeg2Vrtx(SLg3lseg* s, double x1, double y1, double z1, double x2, double y2, double z2);
SL_API long slG3BuildPlane3Vrtx(SLg3plane* p, double x1, double y1, double z1, double x2, double y2, double z2,
                                double x3, double y3, double z3);
SL_API long slG3BuildPlane1Nrm1Vrtx(SLg3plane* p, double nx, double ny, double nz, double px, double py, double pz);
SL_API long slG3PosBuildPlane1Nrm1Vrtx(SLg3plane* p, txpos n, txpos pt);
SL_API long slG3BuildPlane2Vec1Vrtx(SLg3plane* p, double ux, double uy, double uz, double vx, double vy, double vz,
                                    double px, double py, double pz);
SL_API long slG3BuildTri3Vrtx(SLg3tri* t, double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                              double y3, double z3);
SL_API long slG3BuildTri1Nrm3Vrtx(SLg3tri* t, txpos* n, double x1, double y1, double z1, double x2, double y2,
                                  double z2, double x3, double y3, double z3);
SL_API long slG3BuildQuad4Vrtx(SLg3quad* q, double x1, double y1, double z1, double x2, double y2, double z2,
                               double x3, double y3, double z3, double x4, double y4, double z4);
SL_API long slG3InitCnvx(SLg3cnvx* p, long n);
SL_API long slG3PushCnvxVrtx(SLg3cnvx* p, double x, double y, double z);
SL_API long slG3BuildSphere(SLg3sphere* s, txpos* c, float r);
SL_API long slG3BuildCapsule(SLg3capsule* c, txpos* p1, txpos* p2, float r);

// Point location: 1 inside / negative side, 2 outside / positive side, 4 on; -1 null.
SL_API long slG3IsSameVrtx(double x1, double y1, double z1, double x2, double y2, double z2);
SL_API long slG3PosIsSameVrtx(txpos a, txpos b);
SL_API long slG3IsVrtxOnLine(double x, double y, double z, const SLg3line* l);
SL_API long slG3PosIsVrtxOnLine(txpos p, const SLg3line* l);
SL_API long slG3IsVrtxOnLSeg(double x, double y, double z, const SLg3lseg* s);
SL_API long slG3PosIsVrtxOnLSeg(txpos p, const SLg3lseg* s);
SL_API long slG3LocVrtxOnPlane(double x, double y, double z, const SLg3plane* p);
SL_API long slG3LocVrtxOnTri(double x, double y, double z, const SLg3tri* t);
SL_API long slG3LocVrtxOnQuad(double x, double y, double z, const SLg3quad* q);
SL_API long slG3LocVrtxOnCnvx(double x, double y, double z, const SLg3cnvx* p);

// Measures: 0, or -1 for a null record or output.
SL_API long slG3DistVrtxToVrtx(double x1, double y1, double z1, double x2, double y2, double z2, long squared,
                               double* out);
SL_API long slG3DistVrtxToLine(double x, double y, double z, const SLg3line* l, wchar_t squared, double* out);
SL_API long slG3PosDistVrtxToLine(txpos p, const SLg3line* l, wchar_t squared, double* out);
SL_API long slG3DistVrtxToPlane(double x, double y, double z, const SLg3plane* p, long squared, long isSigned,
                                double* out);
SL_API long slG3DistVrtxToSeg(double x, double y, double z, const SLg3lseg* s, long squared, double* out);
SL_API long slG3DistSegToSeg(SLg3lseg* s1, SLg3lseg* s2, long squared, double* out);
SL_API long slG3ClosestSegToSeg(SLg3lseg* s1, SLg3lseg* s2, txpos* c1, txpos* c2);
SL_API long slG3LengthLSeg(const SLg3lseg* s, long squared, double* out);
SL_API long slG3LengthVector(double x, double y, double z, long squared, double* out);
SL_API long slG3InnerProduct(double ax, double ay, double az, double bx, double by, double bz, double* out);
SL_API double slG3PosInnerProduct(txpos a, txpos b);
SL_API long slG3OuterProduct(double ax, double ay, double az, double bx, double by, double bz, double* x, double* y,
                             double* z);
SL_API txpos slG3PosOuterProduct(txpos a, txpos b);
SL_API long slG3Scalar3Product(double ax, double ay, double az, double bx, double by, double bz, double cx,
                               double cy, double cz, double* out);
SL_API long slG3Vector3Product(double ax, double ay, double az, double bx, double by, double bz, double cx,
                               double cy, double cz, double* x, double* y, double* z);
SL_API long slG3Bisector2Vector(double ax, double ay, double az, double bx, double by, double bz, double* x,
                                double* y, double* z);
SL_API long slG3UnitVector(double* x, double* y, double* z);
SL_API long slG3CosAngle2Vector(double ax, double ay, double az, double bx, double by, double bz, double* out);
SL_API long slG3Vector2Point(double ax, double ay, double az, double bx, double by, double bz, double* x, double* y,
                             double* z);
SL_API txpos slG3PosVector2Point(txpos a, txpos b);
SL_API long slG3PerpPointPlane(const SLg3plane* p, double x, double y, double z, double* ox, double* oy,
                               double* oz);
SL_API long slG3PerpPointLine(const SLg3line* l, double x, double y, double z, double* ox, double* oy, double* oz);
SL_API long slG3PosPerpPointLine(const SLg3line* l, txpos p, txpos* out);
SL_API long slG3LinearInterporlate(const SLg3lseg* s, double x, double y, double z, const double* a,
                                   const double* b, double* out, long n);

// Crossings: -1 for a null pointer, else 0 with the answer in sol (code 0: none).
SL_API long slG3SolLineXPlane(const SLg3line* l, const SLg3plane* p, SLg3sol* sol);
// Code = class of start + 8 * class of end (1 below, 2 above, 4 on the plane).
SL_API long slG3SolLSegXPlane(const SLg3lseg* s, const SLg3plane* p, SLg3sol* sol);
SL_API long slG3SolLineXTri(const SLg3line* l, const SLg3tri* t, SLg3sol* sol);
SL_API long slG3SolLSegXTri(const SLg3lseg* s, const SLg3tri* t, SLg3sol* sol);
SL_API long slG3SolLSegXQuad(const SLg3lseg* s, const SLg3quad* q, SLg3sol* sol);
SL_API long slG3SolLSegXCnvx(const SLg3lseg* s, const SLg3cnvx* p, SLg3sol* sol);
SL_API long slG3ColSphereXSphere(const SLg3sphere* a, const SLg3sphere* b);
SL_API long slG3ColSphereXCapsule(const SLg3sphere* s, const SLg3capsule* c);
