// Revolved solids turned into triangles for the moving queries. Every element counts as
// the straight piece from its start to its end (arcs are stored as short pieces already).
#include "collision/revolved_triangles.h"

#include <algorithm>
#include <cmath>

#include "sl_box.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_vec.h"
#include "tx_math.h"

namespace {

// Sweeps a profile, held as a linked list of elements, about Z and collects the result as placed
// triangles; the enclosing box is computed separately. RevolvedTriangles cuts the turn into equal
// steps, checks both points of an element before using it, places the four corners of each patch
// and splits the patch into two triangles. Triangles are appended to the caller's list, so those
// of earlier elements stay there when a later element is refused.
constexpr int32_t kDefaultSteps = 72;
constexpr int32_t kMostSteps = 3600;
constexpr double kTinyArea = 1e-20;

int32_t StepsPerTurn(const tagRvls& solid)
{
    // A count outside 3 to 3600 falls back to the default: 2 and 3601 both give 72 steps of 5
    // degrees.
    return solid.stepCount >= 3 && solid.stepCount <= kMostSteps ? solid.stepCount : kDefaultSteps;
}

bool UsablePoint(const txpos& p)
{
    return std::isfinite(p.x) && std::isfinite(p.z) && p.x >= 0;
}

txpos Place(const txpos& p, const tagSLm4x4s* mA)
{
    return mA ? slMultiM4x4(p, mA) : p;
}

void AddTriangle(const txpos& a, const txpos& b, const txpos& c, FixedTriangles* out)
{
    using namespace slvec;
    // The value compared is the squared length of the cross product, four times the squared area.
    // A piece that starts on the axis has a equal to b, so its first triangle is dropped here
    // while the second can stay.
    if (Dot(Cross(Sub(b, a), Sub(c, a)), Cross(Sub(b, a), Sub(c, a))) < kTinyArea)
        return;
    FixedTriangle t{{a, b, c}, {}};
    t.box = TriangleBox(t.v);
    out->push_back(t);
}

} // namespace

PrismBox RevolvedBox(const tagRvls& solid, const tagSLm4x4s* mA)
{
    if (!solid.forms)
        return PrismBox{};
    double r = 0, zMin = solid.forms->start.z, zMax = zMin;
    for (const tagRvlForms* f = solid.forms; f; f = f->next) {
        r = std::max(r, f->start.x);
        zMin = std::min(zMin, f->start.z);
        zMax = std::max(zMax, f->start.z);
    }
    tagMinMax3 box{-r, -r, zMin, r, r, zMax};
    if (mA)
        slRotate3DMinMaxD(&box, mA);
    return GrownBox(txpos{box.minx, box.miny, box.minz}, txpos{box.maxx, box.maxy, box.maxz});
}

long RevolvedTriangles(const tagRvls& solid, const tagSLm4x4s* mA, FixedTriangles* out)
{
    const int32_t n = StepsPerTurn(solid);
    const double step = 2 * kPi / n;
    for (const tagRvlForms* f = solid.forms; f; f = f->next) {
        if (!UsablePoint(f->start) || !UsablePoint(f->end))
            return kSlErrGeneral;
        for (int32_t k = 0; k < n; ++k) {
            const double c0 = std::cos(k * step), s0 = std::sin(k * step);
            const double c1 = std::cos((k + 1) * step), s1 = std::sin((k + 1) * step);
            const double rs = f->start.x, re = f->end.x, zs = f->start.z, ze = f->end.z;
            const txpos a = Place({rs * c0, rs * s0, zs}, mA), b = Place({rs * c1, rs * s1, zs}, mA);
            const txpos c = Place({re * c1, re * s1, ze}, mA), d = Place({re * c0, re * s0, ze}, mA);
            AddTriangle(a, b, c, out);
            AddTriangle(a, c, d, out);
        }
    }
    return 0;
}
