// A B-rep cut open by a plane with the cut face filled, and a picked facet turned into the
// point and normal under the cursor.
#include <GL/gl.h>

#include <cmath>

#include "sl_brep.h"
#include "sl_color.h"
#include "sl_g3.h"
#include "sl_geom_status.h"
#include "sl_vec.h"
#include "sl_view.h"

namespace {

// Draws a solid cut at a plane, and works out where the cursor meets a picked facet. For the
// section, the clipped solid is drawn while the stencil notes per pixel whether the number of
// surface layers is odd, and a polygon in the plane then fills the odd pixels. The pick sends a
// ray through the cursor and intersects it with the plane of a facet that the caller has already
// found.
constexpr double kTiny = 1e-10;
constexpr double kFacingViewer = -0.05;

txpos Unit(const txpos& a)
{
    const double l = slvec::Length(a);
    return l < kTiny ? a : slvec::Scale(a, 1.0 / l);
}

// Half the box's largest corner distance from p, doubled: a cap that covers the section.
double CapHalfSize(const tagBreps* s, const txpos& p)
{
    if (s->vcnt <= 0)
        return 0.0;
    txpos lo = s->vtbl[0].pos, hi = lo;
    for (int32_t i = 1; i < s->vcnt; ++i) {
        const txpos& v = s->vtbl[i].pos;
        lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
        hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
    }
    double largest = 0.0;
    for (int k = 0; k < 8; ++k) {
        const txpos corner{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
        largest = std::fmax(largest, slvec::Length(slvec::Sub(corner, p)));
    }
    // The caller uses this as half the diagonal of a square cap. With a largest distance of 10 it
    // returns 20, and the cap's edges lie 14.1 from p, beyond the solid.
    return 2.0 * largest;
}

// The images of the y and z axes under the turn that takes the x axis onto the unit normal.
void PlaneAxes(const txpos& n, txpos* u, txpos* v)
{
    const double c = std::sqrt(n.x * n.x + n.y * n.y);
    // Close to the z axis c goes to 0 and cannot serve as a divisor below. n is expected to have
    // unit length.
    if (c < 1e-6) {
        const double sign = n.z >= 0 ? 1.0 : -1.0; // x onto (0, 0, +-1) about y
        *u = {0, 1, 0};
        *v = {-sign, 0, 0};
        return;
    }
    // x turned within the xz plane to (c, 0, nz), then about z by the angle of (nx, ny)
    const double cs = n.x / c, sn = n.y / c;
    const auto aboutZ = [cs, sn](const txpos& p) { return txpos{p.x * cs - p.y * sn, p.x * sn + p.y * cs, p.z}; };
    *u = aboutZ({0, 1, 0});
    *v = aboutZ({-n.z, 0, c});
}

} // namespace

SL_API long slShowBrepSection(const tagBreps* solid, long colour, txpos point, txpos normal)
{
    if (!solid)
        return kSlErrGeneral;
    // Keeps the side the normal points away from: normal (0,0,1) at z = 5 gives (0,0,-1,5), which
    // is not negative for z up to 5.
    const GLdouble plane[4] = {-normal.x, -normal.y, -normal.z, slvec::Dot(normal, point)};
    const double s = CapHalfSize(solid, point);
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClipPlane(GL_CLIP_PLANE0, plane);
    glEnable(GL_CLIP_PLANE0);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // Inverting on depth failure too makes hidden layers count. A closed solid has an even number
    // of layers along a line of sight, and the cut leaves it odd where one looks into the inside.
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    glShadeModel(GL_SMOOTH);
    const long drawn = slShowBrep(1, solid);
    // The cap lies in the clip plane itself, so clipping has to be off before it is drawn.
    glDisable(GL_CLIP_PLANE0);
    if (drawn != 0) {
        glDisable(GL_STENCIL_TEST);
        return drawn;
    }
    if (colour >= 0) {
        slRender(1);
        slSetColor(static_cast<int>(colour));
        glShadeModel(GL_FLAT);
        glStencilFunc(GL_EQUAL, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        const txpos n = Unit(normal);
        txpos u{}, v{};
        PlaneAxes(n, &u, &v);
        glBegin(GL_POLYGON);
        glNormal3d(n.x, n.y, n.z);
        for (const txpos& corner : {slvec::Scale(u, s), slvec::Scale(v, s), slvec::Scale(u, -s), slvec::Scale(v, -s)})
            glVertex3d(point.x + corner.x, point.y + corner.y, point.z + corner.z);
        glEnd();
    }
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    return 0;
}

SL_API long slGetBrepPickResult(const tagBreps* solid, const tagBrepFacets* facet, tagSLintpos screen, txpos* point,
                                txpos* normal)
{
    if (!solid || !facet)
        return 0;
    const bool unit = slG3GetUnitVec() != 0;
    const txpos& p0 = solid->vtbl[facet->vid[0]].pos;
    const txpos& p1 = solid->vtbl[facet->vid[1]].pos;
    const txpos& p2 = solid->vtbl[facet->vid[2]].pos;
    txpos n = slvec::Cross(slvec::Sub(p1, p0), slvec::Sub(p2, p0));
    if (unit)
        n = Unit(n);
    const txpos atNear{static_cast<double>(screen.x), static_cast<double>(screen.y), 0.0};
    const txpos atFar{static_cast<double>(screen.x), static_cast<double>(screen.y), 1.0};
    const txpos nearPoint = slGetWorldPoint3f(&atNear);
    txpos d = slvec::Sub(slGetWorldPoint3f(&atFar), nearPoint);
    if (unit)
        d = Unit(d);
    const double nl = slvec::Length(n), dl = slvec::Length(d), dn = slvec::Dot(d, n);
    if (nl < kTiny || dl < kTiny)
        return 0;
    const double c = dn / (dl * nl);
    // c is the cosine between ray and normal, whatever their lengths. Above -0.05, an angle below
    // about 93 degrees, the facet is nearly edge-on or faces away and is no hit. The test of dn
    // protects the division below.
    if (c > kFacingViewer || std::fabs(dn) <= kTiny)
        return 0;
    if (point) {
        // Solves for the ray point in the facet's plane. With n (0,0,1), p0 at z = 0, nearPoint at
        // z = 10 and d (0,0,-1), dn is -1 and t is 10.
        const double t = -(slvec::Dot(n, nearPoint) - slvec::Dot(n, p0)) / dn;
        *point = {nearPoint.x + t * d.x, nearPoint.y + t * d.y, nearPoint.z + t * d.z};
    }
    if (normal) {
        const txpos shading{facet->nrm[0].x / 127.0, facet->nrm[0].y / 127.0, facet->nrm[0].z / 127.0};
        const double sl = slvec::Length(shading);
        const double turned = sl < kTiny ? c : slvec::Dot(shading, n) / (sl * nl);
        *normal = turned <= kFacingViewer ? slvec::Scale(n, -1.0) : n;
    }
    return 1;
}
