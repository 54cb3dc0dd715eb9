// Primitive solids as revolved half-profiles: cylinder, tube, cone frustum with or without
// a hole, and the fillet disc, each a closed chain of elements in the XZ plane appended
// with the profile builder; prisms and pyramids stand in as their circumscribed shapes.
#include <cmath>
#include <numbers>

#include "sl_rvl_ops.h"
#include "sl_rvl_primitives.h"
#include "tx_math.h"

namespace {

// Colour of the next primitive; process-wide like the other primitive settings.
long g_primitiveColour = 0;

txpos At(double x, double z)
{
    return {x, 0, z};
}

struct Element {
    long kind;
    txpos start, end, centre;
};

Element Line(double x0, double z0, double x1, double z1)
{
    return {kRvlLine, At(x0, z0), At(x1, z1), At(0, 0)};
}

// Replaces the solid's profile with the elements and gives it the primitive colour.
long StoreProfile(tagRvls* solid, const Element* elements, int count)
{
    tagRvlForms* chain = nullptr;
    const tagRvlAux noAux{};
    for (int i = 0; i < count; ++i) {
        const Element& e = elements[i];
        const long pieces = e.kind == kRvlLine ? 1 : solid->stepCount;
        if (long status = slPutRvlForm(&chain, e.kind, e.start, e.end, e.centre, g_primitiveColour, 0, noAux, pieces)) {
            slFreeRvlForm(chain);
            return status;
        }
    }
    slFreeRvlForm(solid->forms);
    solid->forms = chain;
    solid->color = static_cast<int32_t>(g_primitiveColour);
    g_primitiveColour = 0;
    return 0;
}

// The radius of a hole: that of the circle inscribed in a regular polygon of `split`
// sides whose corners lie on the hole diameter (split 0: the round hole itself).
double HoleRadius(double holeDiameter, long split)
{
    const double h = holeDiameter / 2.0;
    return split != 0 ? h * std::cos(kPi / static_cast<double>(split)) : h;
}

long Frustum(tagRvls* solid, double bottomDiameter, double topDiameter, double height)
{
    if (!solid || bottomDiameter < 0 || topDiameter < 0 || height < 0)
        return kRvlErrRefused;
    const double rb = bottomDiameter / 2.0, rt = topDiameter / 2.0;
    const Element profile[] = {Line(0, 0, rb, 0), Line(rb, 0, rt, height), Line(rt, height, 0, height),
                               Line(0, height, 0, 0)};
    return StoreProfile(solid, profile, 4);
}

long HollowFrustum(tagRvls* solid, double bottomDiameter, double topDiameter, double holeDiameter, double height,
                   long holeSplit)
{
    if (!solid || bottomDiameter < 0 || topDiameter < 0 || holeDiameter < 0 || height < 0 || holeSplit < 0)
        return kRvlErrRefused;
    const double rb = bottomDiameter / 2.0, rt = topDiameter / 2.0, h = HoleRadius(holeDiameter, holeSplit);
    // A hole as wide as the solid would turn the profile inside out.
    if (h > 0 && h >= std::fmin(rb, rt))
        return kRvlErrRefused;
    const Element profile[] = {Line(h, 0, rb, 0), Line(rb, 0, rt, height), Line(rt, height, h, height),
                               Line(h, height, h, 0)};
    return StoreProfile(solid, profile, 4);
}

// The fillet disc from the inner start a: a rounded upper outer edge of radius R, or with
// negative values the mirrored forms.
long Fillet(tagRvls* solid, double diameter, double radius, double a)
{
    const double r = diameter / 2.0, R = radius;
    if (diameter >= 0) {
        // A hole reaching the rounded edge would cross the profile.
        if (a > 0 && a >= std::fmin(r, r - R))
            return kRvlErrRefused;
        const Element arc = R > 0 ? Element{kRvlArcCw, At(r, 0), At(r - R, R), At(r - R, 0)}
                                  : Element{kRvlArcCcw, At(r, 0), At(r - R, R), At(r, R)};
        const Element profile[] = {Line(a, 0, r, 0), arc, Line(r - R, R, a, R), Line(a, R, a, 0)};
        return StoreProfile(solid, profile, 4);
    }
    // Both negative: the centre at the x of the start and the z of the end, as in the
    // other sign cases one end is |R| from it along each axis.
    const Element arc = R > 0 ? Element{kRvlArcCw, At(r - R, 0), At(r, R), At(r - R, R)}
                              : Element{kRvlArcCcw, At(r - R, 0), At(r, R), At(r - R, R)};
    const Element profile[] = {Line(a, 0, r - R, 0), arc, Line(r, R, a, R), Line(a, R, a, 0)};
    return StoreProfile(solid, profile, 4);
}

bool FilletSizesFit(double diameter, double radius)
{
    return radius != 0 && std::fabs(diameter) - 2.0 * std::fabs(radius) >= 0;
}

} // namespace

void slSetRvlPrimitiveColor(long colour)
{
    g_primitiveColour = colour;
}

void slResetRvlPrimitiveColor()
{
    g_primitiveColour = 0;
}

long slBoxRvl(tagRvls* solid, double dx, double dy, double dz)
{
    if (!solid || dx < 0 || dy < 0 || dz < 0)
        return kRvlErrRefused;
    g_primitiveColour = 0;
    return 0;
}

long slSphereRvl(tagRvls* solid, double)
{
    if (!solid)
        return kRvlErrRefused;
    g_primitiveColour = 0;
    return 0;
}

long slCylinderRvl(tagRvls* solid, double diameter, double height)
{
    return Frustum(solid, diameter, diameter, height);
}

long slCylinderExRvl(tagRvls* solid, double diameter, double holeDiameter, double height, long holeSplit, double)
{
    return HollowFrustum(solid, diameter, diameter, holeDiameter, height, holeSplit);
}

long slConeRvl(tagRvls* solid, double bottomDiameter, double topDiameter, double height)
{
    return Frustum(solid, bottomDiameter, topDiameter, height);
}

long slConeExRvl(tagRvls* solid, double bottomDiameter, double topDiameter, double holeDiameter, double height,
                 long holeSplit, double)
{
    return HollowFrustum(solid, bottomDiameter, topDiameter, holeDiameter, height, holeSplit);
}

long slPrismRvl(tagRvls* solid, double diameter, double height, long, double)
{
    return slCylinderRvl(solid, diameter, height);
}

long slPrismExRvl(tagRvls* solid, double diameter, double holeDiameter, double height, long, double, long holeSplit,
                  double holeAngle)
{
    return slCylinderExRvl(solid, diameter, holeDiameter, height, holeSplit, holeAngle);
}

long slPyramidRvl(tagRvls* solid, double bottomDiameter, double topDiameter, double height, long, double)
{
    return slConeRvl(solid, bottomDiameter, topDiameter, height);
}

long slPyramidExRvl(tagRvls* solid, double bottomDiameter, double topDiameter, double holeDiameter, double height,
                    long, double, long holeSplit, double holeAngle)
{
    return slConeExRvl(solid, bottomDiameter, topDiameter, holeDiameter, height, holeSplit, holeAngle);
}

long slFilletRvl(tagRvls* solid, double diameter, double radius)
{
    if (!solid || !FilletSizesFit(diameter, radius))
        return kRvlErrRefused;
    return Fillet(solid, diameter, radius, 0);
}

long slFilletExRvl(tagRvls* solid, double diameter, double radius, double holeDiameter, long holeSplit, double)
{
    if (!solid || holeDiameter < 0 || holeSplit < 0 || !FilletSizesFit(diameter, radius))
        return kRvlErrRefused;
    return Fillet(solid, diameter, radius, HoleRadius(holeDiameter, holeSplit));
}
