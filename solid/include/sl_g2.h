// Plane geometry: lines, segments, circles, arcs, triangles and polygons, their builders,
// point location, measures, orientation tests, division into segments, and the
// intersection solvers. The family settings (unit-vector mode, tolerance) and the
// expected vertex counts of the polygon builders are per thread.
#pragma once
#include "sl_box.h"
#include "sl_types.h"

#include <cstdint>

// a x + b y + c = 0; (a, b) is the direction turned by +90 degrees. norm and normsq are
// 1 for lines built in unit-vector mode.
struct SLg2line {
    double a, b, c, norm, normsq;
};

// Both boxes hold the segment's extent widened by the tolerance in force when it was built.
struct SLg2lseg {
    double x1, x2, y1, y2;
    SLg2line line;
    tagMinMax2 box;     // min x, min y, max x, max y
    SL2dminmaxDbl box2; // min x, max x, min y, max y
};

struct SLg2cir {
    double cx, cy, r;
};

// Always stored counter-clockwise from start to end; angles in radians. The window is
// the span widened by span/10000 at each end; solvers test angles against it.
struct SLg2arc {
    double x1, x2, y1, y2;
    double winStart, winSpan;
    double start, span;
    SLg2cir cir;
};

struct SLg2tri {
    double x[3], y[3];
    SLg2line edge[3];
};

struct SLg2rect {
    double v[8];
};

struct SLg2cnvx {
    int32_t count;
    double* x;
    double* y;
    SLg2line* edge;
};

struct SLg2cncv {
    int32_t count;
    double* x;
    double* y;
    SLg2lseg* edge;
};

// Result of a solver.
struct SLg2sol {
    int32_t code;
    int32_t count;
    double x[2];
    double y[2];
};

// Solver result codes.
constexpr int32_t kSlG2Found = 0;
constexpr int32_t kSlG2Tangent = 1000;
constexpr int32_t kSlG2SameLine = 1001;
constexpr int32_t kSlG2SameCircle = 1002;
constexpr int32_t kSlG2NoPoint = 1003;
constexpr int32_t kSlG2NearMiss = 1004;
constexpr int32_t kSlG2NearConcentric = 1005;
// Bounding modes of the solvers: 101 bounds segments by their first box, 100 by their
// second; both bound arcs by their window. Any other value means unbounded.
constexpr long kSlG2BoundBox2 = 100;
constexpr long kSlG2BoundBox1 = 101;

// Point location codes.
constexpr long kSlG2Inside = 1;
constexpr long kSlG2Outside = 2;
constexpr long kSlG2OnBoundary = 4;

// Triangle overlap result (808 bytes).
struct SLg2solTriAxTriB {
    int32_t commonCount;
    int32_t spare0;
    double common[6][2];
    int32_t region2Count[3];
    int32_t spare1;
    double region2[7][3][2]; // row k: k-th vertex of piece 0, 1 and 2
    int32_t region3Count[3];
    int32_t spare2;
    double region3[7][3][2];
};
static_assert(sizeof(SLg2solTriAxTriB) == 808);

typedef long (*SLg2SegmentCallback)(double x1, double y1, double x2, double y2);

// Create and destroy.
SL_API SLg2line* slG2CreateLine();
SL_API SLg2lseg* slG2CreateLSeg();
SL_API SLg2cir* slG2CreateCir();
SL_API SLg2arc* slG2CreateArc();
SL_API SLg2tri* slG2CreateTri();
SL_API SLg2rect* slG2CreateRect();
SL_API SLg2cnvx* slG2CreateCnvx();
SL_API SLg2cncv* slG2CreateCncv();
SL_API SLg2line* slG2DestroyLine(SLg2line* p);
SL_API SLg2lseg* slG2DestroyLSeg(SLg2lseg* p);
SL_API SLg2cir* slG2DestroyCir(SLg2cir* p);
SL_API SLg2arc* slG2DestroyArc(SLg2arc* p);
SL_API SLg2tri* slG2DestroyTri(SLg2tri* p);
SL_API SLg2rect* slG2DestroyRect(SLg2rect* p);
SL_API SLg2cnvx* slG2DestroyCnvx(SLg2cnvx* p);
SL_API SLg2cncv* slG2DestroyCncv(SLg2cncv* p);
SL_API void slG2DestroyCnvxElm(SLg2cnvx* p);
SL_API void slG2DestroyCncvElm(SLg2cncv* p);

// Settings (per thread).
SL_API void slG2SetUnitVec(wchar_t on);
SL_API wchar_t slG2GetUnitVec();
SL_API long slG2SetTolerance(double t);
SL_API double slG2GetTolerance();

// Builders: 0, or -1 for a null record (or collinear points where stated).
SL_API long slG2BuildLine2Vrtx(SLg2line* l, double x1, double y1, double x2, double y2);
SL_API long slG2BuildLine1Vec1Vrtx(SLg2line* l, double vx, double vy, double px, double py);
SL_API long slG2BuildLine1Vec1Vrtx1Dist(SLg2line* l, double vx, double vy, double px, double py, double d);
SL_API long slG2BuildLine1Nrm1Vrtx(SLg2line* l, double nx, double ny, double px, double py);
SL_API long slG2BuildLSeg2Vrtx(SLg2lseg* s, double x1, double y1, double x2, double y2);
SL_API long slG2BuildCir1Cntr1Radius(SLg2cir* c, double cx, double cy, double r);
SL_API long slG2BuildCir1Cntr1Vrtx(SLg2cir* c, double cx, double cy, double px, double py);
SL_API long slG2BuildCir3Vrtx(SLg2cir* c, double x1, double y1, double x2, double y2, double x3, double y3);
SL_API long slG2BuildArc1Cntr2Vrtx(SLg2arc* a, double cx, double cy, double xs, double ys, double xe, double ye,
                                   wchar_t clockwise);
// A radius shorter than half the chord gives the arc about the chord's midpoint.
SL_API long slG2BuildArc2Vrtx1Radius(SLg2arc* a, double x1, double y1, double x2, double y2, double r);
SL_API long slG2BuildArc3Vrtx(SLg2arc* a, double x1, double y1, double x2, double y2, double x3, double y3);
SL_API long slG2BuildTri3Vrtx(SLg2tri* t, double x1, double y1, double x2, double y2, double x3, double y3);
SL_API long slG2InitCnvx(SLg2cnvx* p, long n);
SL_API long slG2InitCncv(SLg2cncv* p, long n);
SL_API long slG2PushCnvxVrtx(SLg2cnvx* p, double x, double y);
SL_API long slG2PushCncvVrtx(SLg2cncv* p, double x, double y);

// Point location.
SL_API long slG2IsSameVrtx(double x1, double y1, double x2, double y2);
SL_API long slG2LocVrtxOnLine(double x, double y, const SLg2line* l);
SL_API long slG2IsVrtxOnLSeg(double x, double y, const SLg2lseg* s);
SL_API long slG2LocVrtxOnTri(double x, double y, const SLg2tri* t);
SL_API long slG2LocVrtxOnCnvx(double x, double y, const SLg2cnvx* p);
SL_API long slG2LocVrtxOnCncv(double x, double y, const SLg2cncv* p);

// Measures: 0, or -1 for a null record or output.
SL_API long slG2DistVrtxToVrtx(double x1, double y1, double x2, double y2, long squared, double* out);
SL_API long slG2DistVrtxToLine(double x, double y, const SLg2line* l, long squared, long isSigned, double* out);
SL_API long slG2DistVrtxToLSeg(double x, double y, const SLg2lseg* s, long squared, double* out);
SL_API long slG2ClosestVrtxToLSeg(double x, double y, const SLg2lseg* s, double& ox, double& oy);
SL_API long slG2LengthLSeg(const SLg2lseg* s, long squared, double* out);
SL_API long slG2LengthVector(double vx, double vy, long squared, double* out);
SL_API long slG2InnerProduct(double ax, double ay, double bx, double by, double* out);
SL_API long slG2Bisector2Vector(double ax, double ay, double bx, double by, double* ox, double* oy);
SL_API long slG2UnitVector(double* x, double* y);
SL_API long slG2CosAngle2Vector(double ax, double ay, double bx, double by, double* out);
SL_API long slG2Vector2Point(double x1, double y1, double x2, double y2, double* vx, double* vy);
SL_API long slG2PerpPointLine(const SLg2line* l, double x, double y, double* ox, double* oy);
SL_API long slG2PerpVector(long clockwise, double vx, double vy, double* ox, double* oy);
SL_API double slG2LeftRight(double ax, double ay, double bx, double by);
SL_API long slG2AngleVrtxToVrtx(double x1, double y1, double x2, double y2, double* out);
SL_API long slG2LinearInterporlate(const SLg2lseg* s, double x, double y, const double* a, const double* b,
                                   double* out, long n);

// Shape tests.
SL_API long slG2IsCLWArc3Vrtx(double x1, double y1, double x2, double y2, double x3, double y3);
SL_API long slG2IsCLWCncv(const SLg2cncv* p);
SL_API long slG2IsCnvx(const SLg2cncv* p);

// Division into segments; the callback gets each segment.
SL_API long slG2DivideArcToLSegAngle(const SLg2arc* a, double step, wchar_t clockwise, SLg2SegmentCallback cb);
SL_API long slG2DivideArcToLSeg(const SLg2arc* a, long n, wchar_t clockwise, SLg2SegmentCallback cb);
SL_API long slG2DivideCirToLSegAngle(const SLg2cir* c, double step, wchar_t clockwise, SLg2SegmentCallback cb);
SL_API long slG2DivideCirToLSeg(const SLg2cir* c, long n, wchar_t clockwise, SLg2SegmentCallback cb);

// Intersection solvers: -1 for a null pointer, else 0 with the answer in the result; the
// circle-pair solvers return 1 for concentric circles. All are reentrant.
SL_API long slG2SolLineXLine(const SLg2line* l1, const SLg2line* l2, SLg2sol* sol);
SL_API long slG2SolLineXLSeg(const SLg2line* l, const SLg2lseg* s, SLg2sol* sol, long mode);
SL_API long slG2SolLSegXLSeg(const SLg2lseg* s1, const SLg2lseg* s2, SLg2sol* sol, long mode);
SL_API long slG2SolCirXLine(const SLg2cir* c, const SLg2line* l, SLg2sol* sol, long mode);
SL_API long slG2SolCirXLSeg(const SLg2cir* c, const SLg2lseg* s, SLg2sol* sol, long mode);
SL_API long slG2SolArcXLine(const SLg2arc* a, const SLg2line* l, SLg2sol* sol, long mode);
SL_API long slG2SolArcXLSeg(const SLg2arc* a, const SLg2lseg* s, SLg2sol* sol, long mode);
SL_API long slG2SolCirXCir(const SLg2cir* c1, const SLg2cir* c2, SLg2sol* sol);
SL_API long slG2SolCirXArc(const SLg2cir* c, const SLg2arc* a, SLg2sol* sol);
SL_API long slG2SolArcXArc(const SLg2arc* a1, const SLg2arc* a2, SLg2sol* sol);
SL_API long slG2TriXTri(SLg2tri* a, SLg2tri* b, SLg2solTriAxTriB* out);
