// Space entities: records, family settings, builders and point location.
#include "geom/g3_internal.h"
#include "geom/record_alloc.h"
#include "sl_g3.h"
#include "sl_geom_status.h"

#include <cmath>
#include <cstdlib>

namespace {

using namespace slvec;

struct G3Settings {
    bool unitVector = true;
    double tolerance = 1e-4;
    long expectedCnvx = 0;
};

G3Settings& settings()
{
    thread_local G3Settings s;
    return s;
}

// In unit-vector mode v becomes a unit vector stored with length 1; otherwise it keeps
// its length, which is returned with its square.
txpos inMode(txpos v, double* len, double* lensq)
{
    *lensq = Dot(v, v);
    *len = std::sqrt(*lensq);
    if (!settings().unitVector)
        return v;
    const txpos unit = *len > 0 ? Scale(v, 1 / *len) : v;
    *len = *lensq = 1;
    return unit;
}

void setPlane(SLg3plane* p, txpos n, txpos through)
{
    n = inMode(n, &p->norm, &p->normsq);
    p->nx = n.x;
    p->ny = n.y;
    p->nz = n.z;
    p->d = -Dot(n, through);
}

// Edge planes of a polygon lying in `plane`: edge i runs from vertex i to i + 1.
void buildEdgePlanes(const SLg3plane& plane, const double* x, const double* y, const double* z, int n,
                     SLg3plane* edges)
{
    const txpos normal{plane.nx, plane.ny, plane.nz};
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const txpos start{x[i], y[i], z[i]};
        const txpos edge = Sub({x[j], y[j], z[j]}, start);
        setPlane(&edges[i], Cross(edge, normal), start);
    }
}

long locateByEdgePlanes(txpos p, const SLg3plane* edges, int n)
{
    const double t = settings().tolerance;
    bool onEdge = false;
    for (int i = 0; i < n; ++i) {
        const double d = planeDistance(edges[i], p);
        if (d > t)
            return 2;
        if (std::fabs(d) <= t)
            onEdge = true;
    }
    return onEdge ? 4 : 1;
}

void freeArrays(SLg3cnvx* p)
{
    if (!p)
        return;
    std::free(p->x);
    std::free(p->y);
    std::free(p->z);
    std::free(p->edge);
    p->x = p->y = p->z = nullptr;
    p->edge = nullptr;
}

} // namespace

double g3Tolerance() { return settings().tolerance; }
bool g3UnitVector() { return settings().unitVector; }

void g3SetLine(SLg3line* l, txpos point, txpos direction)
{
    direction = inMode(direction, &l->len, &l->lensq);
    l->px = point.x;
    l->py = point.y;
    l->pz = point.z;
    l->dx = direction.x;
    l->dy = direction.y;
    l->dz = direction.z;
}

long g3LocateInCnvx(txpos p, const SLg3cnvx* c)
{
    if (!c)
        return kSlErrGeneral;
    if (c->count <= 0)
        return 1;
    if (!c->edge)
        return kSlErrGeneral;
    return locateByEdgePlanes(p, c->edge, c->count);
}

SLg3line* slG3CreateLine() { return createZeroed<SLg3line>(); }
SLg3plane* slG3CreatePlane() { return createZeroed<SLg3plane>(); }
SLg3lseg* slG3CreateLSeg() { return createZeroed<SLg3lseg>(); }
SLg3tri* slG3CreateTri() { return createZeroed<SLg3tri>(); }
SLg3quad* slG3CreateQuad() { return createZeroed<SLg3quad>(); }
SLg3cnvx* slG3CreateCnvx() { return createZeroed<SLg3cnvx>(); }
SLg3sphere* slG3CreateSphere() { return createZeroed<SLg3sphere>(); }
SLg3capsule* slG3CreateCapsule() { return createZeroed<SLg3capsule>(); }
SLg3line* slG3DestroyLine(SLg3line* p) { return destroyRecord(p); }
SLg3plane* slG3DestroyPlane(SLg3plane* p) { return destroyRecord(p); }
SLg3lseg* slG3DestroyLSeg(SLg3lseg* p) { return destroyRecord(p); }
SLg3tri* slG3DestroyTri(SLg3tri* p) { return destroyRecord(p); }
SLg3quad* slG3DestroyQuad(SLg3quad* p) { return destroyRecord(p); }
SLg3sphere* slG3DestroySphere(SLg3sphere* p) { return destroyRecord(p); }
SLg3capsule* slG3DestroyCapsule(SLg3capsule* p) { return destroyRecord(p); }

SLg3cnvx* slG3DestroyCnvx(SLg3cnvx* p)
{
    freeArrays(p);
    return destroyRecord(p);
}

void slG3DestroyCnvxElm(SLg3cnvx* p) { freeArrays(p); }

void slG3SetUnitVec(wchar_t on) { settings().unitVector = on != 0; }
wchar_t slG3GetUnitVec() { return settings().unitVector ? 1 : 0; }

long slG3SetTolerance(double t)
{
    if (t < 0 || std::fabs(t) <= 1e-10)
        return kSlErrGeneral;
    settings().tolerance = t;
    return 0;
}

double slG3GetTolerance() { return settings().tolerance; }

long slG3BuildLine2Vrtx(SLg3line* l, double x1, double y1, double z1, double x2, double y2, double z2)
{
    if (!l)
        return kSlErrGeneral;
    g3SetLine(l, {x1, y1, z1}, {x2 - x1, y2 - y1, z2 - z1});
    return 0;
}

long slG3BuildLine1Vec1Vrtx(SLg3line* l, double vx, double vy, double vz, double px, double py, double pz)
{
    if (!l)
        return kSlErrGeneral;
    g3SetLine(l, {px, py, pz}, {vx, vy, vz});
    return 0;
}

long slG3BuildLine2Plane(SLg3line* l, SLg3plane* a, SLg3plane* b)
{
    if (!l || !a || !b)
        return kSlErrGeneral;
    const txpos na{a->nx, a->ny, a->nz}, nb{b->nx, b->ny, b->nz};
    const txpos dir = Cross(na, nb);
    const double g = dir.x, h = dir.y, k = dir.z, da = a->d, db = b->d;
    txpos p;
    if (g != 0)
        p = {0, (db * na.z - da * nb.z) / g, (da * nb.y - db * na.y) / g};
    else if (h == 0) {
        if (k == 0)
            return kSlErrGeneral;
        p = {(db * na.y - da * nb.y) / k, (da * nb.x - db * na.x) / k, 0};
    } else
        p = {(da * nb.z - db * na.z) / h, 0, (db * na.x - da * nb.x) / h};
    g3SetLine(l, p, dir);
    return 0;
}

long slG3BuildLSeg2Vrtx(SLg3lseg* s, double x1, double y1, double z1, double x2, double y2, double z2)
{
    if (!s)
        return kSlErrGeneral;
    s->x1 = x1;
    s->x2 = x2;
    s->y1 = y1;
    s->y2 = y2;
    s->z1 = z1;
    s->z2 = z2;
    return slG3BuildLine2Vrtx(&s->line, x1, y1, z1, x2, y2, z2);
}

long slG3BuildPlane3Vrtx(SLg3plane* p, double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                         double y3, double z3)
{
    if (!p)
        return kSlErrGeneral;
    const txpos a{x1, y1, z1};
    setPlane(p, Cross(Sub({x2, y2, z2}, a), Sub({x3, y3, z3}, a)), a);
    return 0;
}

long slG3BuildPlane1Nrm1Vrtx(SLg3plane* p, double nx, double ny, double nz, double px, double py, double pz)
{
    if (!p)
        return kSlErrGeneral;
    setPlane(p, {nx, ny, nz}, {px, py, pz});
    return 0;
}

long slG3PosBuildPlane1Nrm1Vrtx(SLg3plane* p, txpos n, txpos pt)
{
    return slG3BuildPlane1Nrm1Vrtx(p, n.x, n.y, n.z, pt.x, pt.y, pt.z);
}

long slG3BuildPlane2Vec1Vrtx(SLg3plane* p, double ux, double uy, double uz, double vx, double vy, double vz,
                             double px, double py, double pz)
{
    if (!p)
        return kSlErrGeneral;
    setPlane(p, Cross({ux, uy, uz}, {vx, vy, vz}), {px, py, pz});
    return 0;
}

long slG3BuildTri3Vrtx(SLg3tri* t, double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                       double y3, double z3)
{
    if (!t)
        return kSlErrGeneral;
    const double xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3}, zs[3] = {z1, z2, z3};
    for (int i = 0; i < 3; ++i) {
        t->x[i] = xs[i];
        t->y[i] = ys[i];
        t->z[i] = zs[i];
    }
    slG3BuildPlane3Vrtx(&t->plane, x1, y1, z1, x2, y2, z2, x3, y3, z3);
    buildEdgePlanes(t->plane, t->x, t->y, t->z, 3, t->edge);
    return 0;
}

long slG3BuildTri1Nrm3Vrtx(SLg3tri* t, txpos* n, double x1, double y1, double z1, double x2, double y2, double z2,
                           double x3, double y3, double z3)
{
    if (!t || !n)
        return kSlErrGeneral;
    slG3BuildTri3Vrtx(t, x1, y1, z1, x2, y2, z2, x3, y3, z3);
    setPlane(&t->plane, {n->x, n->y, n->z}, {x1, y1, z1});
    buildEdgePlanes(t->plane, t->x, t->y, t->z, 3, t->edge);
    return 0;
}

long slG3BuildQuad4Vrtx(SLg3quad* q, double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                        double y3, double z3, double x4, double y4, double z4)
{
    if (!q)
        return kSlErrGeneral;
    const double xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4}, zs[4] = {z1, z2, z3, z4};
    for (int i = 0; i < 4; ++i) {
        q->x[i] = xs[i];
        q->y[i] = ys[i];
        q->z[i] = zs[i];
    }
    slG3BuildPlane3Vrtx(&q->plane, x1, y1, z1, x2, y2, z2, x3, y3, z3);
    buildEdgePlanes(q->plane, q->x, q->y, q->z, 4, q->edge);
    return 0;
}

long slG3InitCnvx(SLg3cnvx* p, long n)
{
    if (!p || n < 3)
        return kSlErrGeneral;
    p->count = 0;
    settings().expectedCnvx = n;
    return 0;
}

long slG3PushCnvxVrtx(SLg3cnvx* p, double x, double y, double z)
{
    const long expected = settings().expectedCnvx;
    if (!p || p->count >= expected)
        return kSlErrGeneral;
    if (p->count == 0 || !p->x) {
        freeArrays(p);
        p->x = static_cast<double*>(std::calloc(expected, sizeof(double)));
        p->y = static_cast<double*>(std::calloc(expected, sizeof(double)));
        p->z = static_cast<double*>(std::calloc(expected, sizeof(double)));
        p->edge = static_cast<SLg3plane*>(std::calloc(expected, sizeof(SLg3plane)));
        if (!p->x || !p->y || !p->z || !p->edge) {
            freeArrays(p);
            return kSlErrNoMemory;
        }
    }
    p->x[p->count] = x;
    p->y[p->count] = y;
    p->z[p->count] = z;
    if (++p->count == expected) {
        slG3BuildPlane3Vrtx(&p->plane, p->x[0], p->y[0], p->z[0], p->x[1], p->y[1], p->z[1], p->x[2], p->y[2],
                            p->z[2]);
        buildEdgePlanes(p->plane, p->x, p->y, p->z, p->count, p->edge);
    }
    return 0;
}

long slG3BuildSphere(SLg3sphere* s, txpos* c, float r)
{
    if (!s || !c)
        return kSlErrGeneral;
    *s = {c->x, c->y, c->z, r};
    return 0;
}

long slG3BuildCapsule(SLg3capsule* c, txpos* p1, txpos* p2, float r)
{
    if (!c || !p1 || !p2)
        return kSlErrGeneral;
    *c = {*p1, *p2, r};
    return 0;
}

long slG3IsSameVrtx(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return Length(Sub({x1, y1, z1}, {x2, y2, z2})) <= settings().tolerance ? 1 : 0;
}

long slG3PosIsSameVrtx(txpos a, txpos b) { return slG3IsSameVrtx(a.x, a.y, a.z, b.x, b.y, b.z); }

long slG3IsVrtxOnLine(double x, double y, double z, const SLg3line* l)
{
    if (!l)
        return kSlErrGeneral;
    return lineDistance(*l, {x, y, z}) <= settings().tolerance ? 1 : 0;
}

long slG3PosIsVrtxOnLine(txpos p, const SLg3line* l) { return slG3IsVrtxOnLine(p.x, p.y, p.z, l); }

namespace {

long onSegment(txpos p, const SLg3lseg* s, double zeroBand)
{
    if (!s)
        return kSlErrGeneral;
    const double t = settings().tolerance;
    if (lineDistance(s->line, p) > t)
        return 0;
    const txpos a{s->x1, s->y1, s->z1}, b{s->x2, s->y2, s->z2};
    if (Length(Sub(p, a)) <= t || Length(Sub(p, b)) <= t)
        return 1;
    const double d = Dot(Sub(p, a), Sub(p, b));
    return d <= zeroBand ? 1 : 0;
}

} // namespace

long slG3IsVrtxOnLSeg(double x, double y, double z, const SLg3lseg* s) { return onSegment({x, y, z}, s, 0); }
long slG3PosIsVrtxOnLSeg(txpos p, const SLg3lseg* s) { return onSegment({p.x, p.y, p.z}, s, 1e-10); }

long slG3LocVrtxOnPlane(double x, double y, double z, const SLg3plane* p)
{
    if (!p)
        return kSlErrGeneral;
    const double d = planeDistance(*p, {x, y, z});
    if (std::fabs(d) <= settings().tolerance)
        return 4;
    return d > 0 ? 2 : 1;
}

long slG3LocVrtxOnTri(double x, double y, double z, const SLg3tri* t)
{
    if (!t)
        return kSlErrGeneral;
    return locateByEdgePlanes({x, y, z}, t->edge, 3);
}

long slG3LocVrtxOnQuad(double x, double y, double z, const SLg3quad* q)
{
    if (!q)
        return kSlErrGeneral;
    return locateByEdgePlanes({x, y, z}, q->edge, 4);
}

long slG3LocVrtxOnCnvx(double x, double y, double z, const SLg3cnvx* p) { return g3LocateInCnvx({x, y, z}, p); }
