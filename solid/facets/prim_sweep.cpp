// The straight sweep of a closed plane profile: walls edge by edge, and caps from the
// single-contour tessellator, shared by the mesh and triangle-set builders.
#include <cmath>

#include "facets/facet_internal.h"
#include "facets/prim_internal.h"
#include "sl_tess.h"

namespace slprim {

long SweepPointCount(const tagfposuv* points, long count, double height)
{
    if (points == nullptr || count < 1 || height == 0)
        return 0;
    const tagfposuv& first = points[0];
    const tagfposuv& last = points[count - 1];
    if (count > 1 && first.u == last.u && first.v == last.v)
        --count;
    return count < 3 ? 0 : count;
}

namespace {

txpos At(const tagfposuv& p, double z)
{
    return {p.u, p.v, z};
}

void EmitWalls(NodeWriter* w, const tagfposuv* p, long n, double h)
{
    for (long k = 0; k < n; ++k) {
        const tagfposuv& P = p[k];
        const tagfposuv& Q = p[(k + 1) % n];
        txpos normal{Q.v - P.v, -(Q.u - P.u), 0};
        double length = slvec::Length(normal);
        if (length > 1e-10)
            normal = slvec::Scale(normal, 1.0 / length);
        w->FlatTriangle(normal, At(P, 0), At(Q, h), At(P, h));
        w->FlatTriangle(normal, At(P, 0), At(Q, 0), At(Q, h));
    }
}

// Caps from the tessellated profile; without a tessellator the sweep has no caps, which the
// caller sees as a writer failure rather than an open solid.
void EmitCaps(NodeWriter* w, const tagfposuv* p, long n, double h)
{
    SLtesssp* tess = slCreateTessSP();
    if (tess == nullptr) {
        w->Fail();
        return;
    }
    slTessSPBeginPolygon(tess, 4);
    for (long k = 0; k < n; ++k)
        slTessSPVertex(tess, p[k].u, p[k].v);
    slTessSPEndPolygon(tess, nullptr);
    for (const SLtessTriangle* t = tess->triangles; t != nullptr; t = t->next) {
        if (t->a < 0 || t->a >= n || t->b < 0 || t->b >= n || t->c < 0 || t->c >= n)
            continue;
        w->FlatTriangle({0, 0, 1}, At(p[t->a], h), At(p[t->b], h), At(p[t->c], h));
        w->FlatTriangle({0, 0, -1}, At(p[t->a], 0), At(p[t->c], 0), At(p[t->b], 0));
    }
    slDestroyTessSP(tess);
}

} // namespace

void EmitSweep(NodeWriter* w, const tagfposuv* points, long count, double height)
{
    EmitWalls(w, points, count, height);
    EmitCaps(w, points, count, height);
}

} // namespace slprim
