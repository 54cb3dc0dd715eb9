// Picking the turning stock in a view: the cursor's ray against the shown form of the stock,
// the revolved profile (each form a cone, cylinder or annulus about the stock's axis) or, when
// the stock is shown by its solid form, the B-rep's facets. The nearest hit along the ray
// names the picked form (or facet) and gives the picked point and the surface's normal.
#include <cmath>
#include <limits>

#include "core/engine_state.h"
#include "gui_view.h"
#include "tilestock/turn_centre_cut.h"
#include "sl_brep.h"
#include "sl_rvl.h"
#include "sl_vec.h"
#include "sl_view.h"
#include "txl_tcstock.h"
#include "drawing/view_postures.h"
#include "tilestock/turn_slots.h"
#include "tilestock/tile_draw.h"
#include "core/engine_status.h"

namespace {

constexpr double kTiny = 1e-12;
constexpr double kNoHit = std::numeric_limits<double>::infinity();

struct Ray {
    txpos from, along;
};

// Where the ray first meets the surface the form sweeps about the Z axis, as a ray
// parameter (kNoHit for none), with the surface's normal there.
double formHit(const tagRvlForms& f, const Ray& ray, txpos* normal)
{
    const double r1 = f.start.x, z1 = f.start.z, r2 = f.end.x, z2 = f.end.z;
    const txpos& o = ray.from;
    const txpos& d = ray.along;
    if (std::fabs(z2 - z1) < kTiny) { // an annulus across the axis
        if (std::fabs(d.z) < kTiny)
            return kNoHit;
        const double t = (z1 - o.z) / d.z;
        const txpos p = slvec::Add(o, slvec::Scale(d, t));
        const double r = std::hypot(p.x, p.y);
        if (t < 0 || r < std::fmin(r1, r2) || r > std::fmax(r1, r2))
            return kNoHit;
        *normal = {0, 0, 1};
        return t;
    }
    // x² + y² = r(z)² with r(z) = c0 + c1·t along the ray
    const double k = (r2 - r1) / (z2 - z1);
    const double c0 = r1 + (o.z - z1) * k, c1 = d.z * k;
    const double a = d.x * d.x + d.y * d.y - c1 * c1;
    const double b = 2 * (o.x * d.x + o.y * d.y - c0 * c1);
    const double c = o.x * o.x + o.y * o.y - c0 * c0;
    double roots[2] = {kNoHit, kNoHit};
    if (std::fabs(a) < kTiny) {
        if (std::fabs(b) > kTiny)
            roots[0] = -c / b;
    } else if (const double disc = b * b - 4 * a * c; disc >= 0) {
        const double s = std::sqrt(disc);
        roots[0] = (-b - s) / (2 * a);
        roots[1] = (-b + s) / (2 * a);
    }
    double best = kNoHit;
    for (const double t : roots) {
        if (!(t >= 0) || t >= best)
            continue;
        const txpos p = slvec::Add(o, slvec::Scale(d, t));
        const double r = c0 + c1 * t;
        if (p.z < std::fmin(z1, z2) || p.z > std::fmax(z1, z2) || r < 0)
            continue;
        best = t;
        *normal = {p.x, p.y, -r * k};
    }
    return best;
}

// The ray's parameter where it meets the facet (kNoHit for none).
double facetHit(const tagBreps& s, const tagBrepFacets& f, const Ray& ray)
{
    const txpos& a = s.vtbl[f.vid[0]].pos;
    const txpos e1 = slvec::Sub(s.vtbl[f.vid[1]].pos, a), e2 = slvec::Sub(s.vtbl[f.vid[2]].pos, a);
    const txpos p = slvec::Cross(ray.along, e2);
    const double det = slvec::Dot(e1, p);
    if (std::fabs(det) < kTiny)
        return kNoHit;
    const txpos q = slvec::Sub(ray.from, a);
    const double u = slvec::Dot(q, p) / det;
    const txpos qe = slvec::Cross(q, e1);
    const double v = slvec::Dot(ray.along, qe) / det;
    const double t = slvec::Dot(e2, qe) / det;
    return u < 0 || v < 0 || u + v > 1 || t < 0 ? kNoHit : t;
}

// The normal facing back along the ray, of unit length.
txpos facingViewer(txpos n, const Ray& ray)
{
    const double length = std::sqrt(slvec::Dot(n, n));
    if (length < kTiny)
        return slvec::Scale(ray.along, -1 / std::sqrt(slvec::Dot(ray.along, ray.along)));
    n = slvec::Scale(n, 1 / length);
    return slvec::Dot(n, ray.along) > 0 ? slvec::Scale(n, -1) : n;
}

bool shownAsBrep(const TXLtcstock& s)
{
    return s.brep && (engStartup().flag(kFlagTurnStockAsBrep) || tileTurnEngine().showColourMode == 1);
}

// The B-rep's nearest facet along the ray: its point by the solid's own pick rule at the
// window point, else the ray's.
bool pickBrep(const tagBreps& s, const Ray& ray, long x, long y, txpos* point, txpos* normal)
{
    double best = kNoHit;
    const tagBrepFacets* hit = nullptr;
    for (int32_t i = 0; i < s.fcnt; ++i) {
        if (!(s.ftbl[i].life & 1))
            continue;
        if (const double t = facetHit(s, s.ftbl[i], ray); t < best) {
            best = t;
            hit = &s.ftbl[i];
        }
    }
    if (!hit)
        return false;
    if (slGetBrepPickResult(&s, hit, tagSLintpos{x, y}, point, normal) != 1) {
        *point = slvec::Add(ray.from, slvec::Scale(ray.along, best));
        const txpos& a = s.vtbl[hit->vid[0]].pos;
        *normal = slvec::Cross(slvec::Sub(s.vtbl[hit->vid[1]].pos, a), slvec::Sub(s.vtbl[hit->vid[2]].pos, a));
    }
    *normal = facingViewer(*normal, ray);
    return true;
}

// The profile's nearest form along the ray (the ray taken to the profile's frame at the
// setting position), by its place in the profile (1 the first), 0 for none.
int32_t pickProfile(const tagRvls& profile, const txpos& settingPos, const Ray& world, txpos* point, txpos* normal)
{
    const Ray ray{slvec::Sub(world.from, settingPos), world.along};
    double best = kNoHit;
    int32_t hit = 0, place = 0;
    for (const tagRvlForms* f = profile.forms; f; f = f->next) {
        ++place;
        if (f->start.x <= 0 && f->end.x <= 0)
            continue;
        txpos n{};
        const double t = formHit(*f, ray, &n);
        if (t < best) {
            best = t;
            hit = place;
            *normal = n;
        }
    }
    if (hit) {
        *point = slvec::Add(world.from, slvec::Scale(world.along, best));
        *normal = facingViewer(*normal, ray);
    }
    return hit;
}

// The world ray under the window point (y from the bottom) of the current view; false when
// the view gives it no length.
bool cursorRay(long x, long y, Ray* ray)
{
    const txpos nearEnd{static_cast<double>(x), static_cast<double>(y), 0.0};
    const txpos farEnd{static_cast<double>(x), static_cast<double>(y), 1.0};
    const txpos from = slGetWorldPoint3f(&nearEnd);
    *ray = Ray{from, slvec::Sub(slGetWorldPoint3f(&farEnd), from)};
    return slvec::Dot(ray->along, ray->along) >= kTiny;
}

} // namespace

long wrkPickCallback(int32_t work, postures* view, uint32_t flags, long x, long y, txpos* point, txpos* normal)
{
    TXLtcstock* s = cutTurnCentreStock();
    TurnEngineState& e = tileTurnEngine();
    // the one turning stock is drawn for every work and picked once
    if (work != 0 || !view || !s || !s->turnRvl || !s->turnRvl->forms || !point || !normal)
        return kEngFailed;
    Ray ray{};
    if (flags & kViewPickForms) { // the picked form of the profile itself
        if (!cursorRay(x, y, &ray) || !(e.pickedForm = pickProfile(*s->turnRvl, s->settingPos, ray, point, normal)))
            return 0;
        const int side = point->x >= s->settingPos.x ? 1 : 0;
        return wrkPickRvlFormInfo(view, s->turnRvl, work, e.pickedForm, side, s->settingPos) ? 2 : 0;
    }
    if (!wrkTurnPickFilter(flags))
        return 0;
    if (!cursorRay(x, y, &ray))
        return 0;
    if (shownAsBrep(*s)) {
        e.pickedForm = 0;
        if (!pickBrep(*s->brep, ray, x, y, point, normal))
            return 0;
    } else if (!(e.pickedForm = pickProfile(*s->turnRvl, s->settingPos, ray, point, normal))) {
        return 0;
    }
    view->pickWork = work;
    view->pickZ = point->z;
    return 1;
}

int32_t tilePickRvlFormAt(const tagRvls* profile, const txpos& settingPos, long x, long y, txpos* point, txpos* normal)
{
    Ray ray{};
    if (!profile || !profile->forms || !point || !normal || !cursorRay(x, y, &ray))
        return 0;
    return pickProfile(*profile, settingPos, ray, point, normal);
}
