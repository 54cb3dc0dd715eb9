// Display solids of the works where the stock engine keeps no tile stock. On a lathe the
// rotational shapes are shown as their flat section in the XZ plane.
#include "work/work_solid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <GL/gl.h>

#include "core/engine_state.h"
#include "core/engine_status.h"
#include "mchdef/mch_definition.h"
#include "sl_color.h"
#include "sl_matrix.h"
#include "sl_surface_solid.h"
#include "sl_view.h"
#include "work/work_build.h"
#include "work/work_placement.h"
#include "work/work_units.h"
#include "tx_math.h"

namespace {

constexpr double kDegree = kPi / 180.0;
constexpr long kShowOutline = 34; // edges of the faces turned to the viewer
constexpr long kShowSection = 2;  // a flat section: its edges from either side
constexpr long kShowOwnColour = 0x100;
constexpr int32_t kShapeSweepBox = 12928; // a sweep shape shown by its bounds, like the sweep file

std::array<tagSolid*, kWrkSolidCount> g_solids{};

bool latheSetting() { return ncLatheMachine() != 0; }

bool validId(int32_t id) { return id >= 0 && id < kWrkSolidCount; }

// A fresh solid for the work in place of its old one; null when none can be made.
tagSolid* freshSolid(int32_t id)
{
    tagSolid*& solid = g_solids[static_cast<size_t>(id)];
    solid = slDestroySolid(solid);
    solid = slCreateSolid();
    return solid;
}

// The lathe's flat section: a trapezoid in the plane y = 0 centred on x = 0 from z = 0.
long addSection(tagSolid* solid, double bottomWidth, double topWidth, double height)
{
    const txpos corners[4] = {
        {-bottomWidth / 2, 0, 0}, {bottomWidth / 2, 0, 0}, {topWidth / 2, 0, height}, {-topWidth / 2, 0, height}};
    const txpos normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    return slAddSurfSolid(solid, 4, corners, normals, 0);
}

long transform(tagSolid* solid, const tagSLm4x4s& m) { return slMultiM4x4Solid(solid, &m); }

long translate(tagSolid* solid, const txpos& by)
{
    tagSLm4x4s m;
    slM4x4pTransn(&m, by.x, by.y, by.z);
    return transform(solid, m);
}

long addBar(tagSolid* solid, double diameter, double length, const txpos& origin)
{
    if (!latheSetting())
        return slBuildSolidBar(solid, diameter, length, 0, origin);
    addSection(solid, diameter, diameter, length);
    return translate(solid, origin);
}

// Turns the solid by degrees about an axis through the origin (0 X, 1 Y), as the shape's
// facets are turned.
void turn(tagSolid* solid, int axis, double degrees)
{
    tagSLm4x4s m;
    // the library's rotation builders turn points by the negative angle
    if (axis == 0)
        slM4x4pRotX(&m, -degrees * kDegree);
    else
        slM4x4pRotY(&m, -degrees * kDegree);
    transform(solid, m);
}

void solidBounds(const tagSolid* solid, txpos* lo, txpos* hi)
{
    constexpr double kFar = std::numeric_limits<double>::max();
    *lo = {kFar, kFar, kFar};
    *hi = {-kFar, -kFar, -kFar};
    for (const tagSolidSurface* s = solid->surfaces; s; s = s->next)
        for (int32_t i = 0; i < s->count; ++i) {
            const txpos& p = s->vertices[i];
            *lo = {std::min(lo->x, p.x), std::min(lo->y, p.y), std::min(lo->z, p.z)};
            *hi = {std::max(hi->x, p.x), std::max(hi->y, p.y), std::max(hi->z, p.z)};
        }
}

// A bar built along Z and turned onto X or Y, moved to lie in the box.
void fitTurnedBar(tagSolid* solid, int axis, double degrees, const txpos& min, const txpos& max)
{
    turn(solid, axis, degrees);
    txpos lo, hi;
    solidBounds(solid, &lo, &hi);
    // centred across the box, from its minimum along the bar
    const txpos centre{(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
    const txpos mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    txpos by{centre.x - mid.x, centre.y - mid.y, centre.z - mid.z};
    if (axis == 1)
        by.x = min.x - lo.x;
    else
        by.y = min.y - lo.y;
    translate(solid, by);
}

long buildAroundBounds(tagSolid* solid, int32_t id, int32_t code)
{
    txpos min, max;
    wrkGetWorkMinMax(&max, 0, 0, 0, id, &min);
    const txpos size{max.x - min.x, max.y - min.y, max.z - min.z};
    const txpos centre{(min.x + max.x) / 2, (min.y + max.y) / 2, min.z};
    switch (code) {
    case kShapeCylinder: return addBar(solid, size.x, size.z, centre);
    case kShapeCylinderX:
        addBar(solid, size.z, size.x, {0, 0, 0});
        fitTurnedBar(solid, 1, -90.0, min, max);
        return 0;
    case kShapeCylinderY:
        addBar(solid, size.x, size.y, {0, 0, 0});
        fitTurnedBar(solid, 0, 90.0, min, max);
        return 0;
    default: return slBuildSolidBox(solid, size.x, size.z, size.y, 0, min);
    }
}

bool isBoundsShape(int32_t code)
{
    return code == kShapeStlStock || code == kShapeSweepFile || code == kShapeSweepBox || code == kShapeRvlFile ||
           code == kShapeDxfFile;
}

// The solid of a shape built from its dimensions; false for a code without one.
bool buildFromDimensions(tagSolid* solid, const WorkShapeDef& shape)
{
    const double* d = shape.dims;
    const bool lathe = latheSetting();
    const auto sides = static_cast<long>(std::trunc(d[8]));
    switch (shape.code) {
    case kShapeBox: slBuildSolidBox(solid, d[0], d[4], d[1], 0, {0, 0, 0}); return true;
    case kShapeCylinder:
    case kShapeCylinderEx:
    case kShapeCylinderX:
    case kShapeCylinderY: addBar(solid, d[1], d[5], {0, 0, 0}); break;
    case kShapeCone:
    case kShapeConeEx:
        lathe ? addSection(solid, d[1], d[2], d[5]) : slBuildSolidCone(solid, d[2], d[1], d[5], 0, {0, 0, 0});
        break;
    case kShapePrism:
    case kShapePrismEx:
        lathe ? addSection(solid, d[1], d[1], d[5]) : slBuildSolidPrism(solid, d[1], d[5], sides, d[9], 0, {0, 0, 0});
        break;
    case kShapePyramid:
    case kShapePyramidEx:
        lathe ? addSection(solid, d[1], d[2], d[5])
              : slBuildSolidPyramid(solid, d[2], d[1], d[5], sides, d[9], 0, {0, 0, 0});
        break;
    case kShapeFillet:
    case kShapeFilletEx: addBar(solid, d[1], d[12], {0, 0, 0}); break;
    default: return false;
    }
    if (shape.code == kShapeCylinderX)
        turn(solid, 1, -90.0);
    else if (shape.code == kShapeCylinderY)
        turn(solid, 0, 90.0);
    return true;
}

} // namespace

bool wrkKeepsDisplaySolids()
{
    return (engState().ncEngineModeFlags & (kModeMaskGridStock | kModeToolEdition)) != 0;
}

long wrkBuildWorkSolid(const tagSLm4x4s* matrix, txpos position, int32_t id, const WorkShapeDef* shape)
{
    if (!shape || !validId(id))
        return kEngFailed;
    if (isBoundsShape(shape->code))
        return wrkBuildWorkBoxSolid(position, id,
                                    shape->code == kShapeRvlFile || shape->code == kShapeDxfFile ? kShapeCylinder
                                                                                                   : kShapeBox);
    tagSolid* solid = freshSolid(id);
    if (!solid)
        return kEngNoMemory;
    if (!buildFromDimensions(solid, *shape)) {
        wrkDestroyWorkSolid(id);
        return kEngFailed;
    }
    if (matrix)
        transform(solid, *matrix);
    wrkToMachinePos(&position);
    return translate(solid, position);
}

long wrkBuildWorkBoxSolid(txpos position, int32_t id, int32_t code)
{
    if (!validId(id))
        return kEngFailed;
    tagSolid* solid = freshSolid(id);
    if (!solid)
        return kEngNoMemory;
    buildAroundBounds(solid, id, code);
    wrkToMachinePos(&position);
    return translate(solid, position);
}

void wrkShowGridWork(int32_t id, postures*, uint32_t)
{
    const tagSolid* solid = wrkWorkSolid(id);
    const WorkItem* work = solid ? wrkFindWork(id) : nullptr;
    if (!work)
        return;
    // the outline modes leave lighting, depth test and line mode to whatever draws next
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    const long mode = latheSetting() ? kShowSection : kShowOutline;
    slRender(mode); // first: the colour goes where that mode takes it from
    slSetColorRGB(work->col[0] / 255.0f, work->col[1] / 255.0f, work->col[2] / 255.0f);
    slShowSolid(solid, mode | kShowOwnColour);
    glPopAttrib();
}

void wrkDestroyWorkSolid(int32_t id)
{
    for (int32_t w = id < 0 ? 0 : id; w < (id < 0 ? kWrkSolidCount : id + 1) && validId(w); ++w)
        g_solids[static_cast<size_t>(w)] = slDestroySolid(g_solids[static_cast<size_t>(w)]);
}

const tagSolid* wrkWorkSolid(int32_t id) { return validId(id) ? g_solids[static_cast<size_t>(id)] : nullptr; }

bool wrkWorkSolidBox(int32_t id, txpos* min, txpos* max)
{
    const tagSolid* solid = wrkWorkSolid(id);
    if (!solid || !solid->surfaces)
        return false;
    solidBounds(solid, min, max);
    return true;
}
