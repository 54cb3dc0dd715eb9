// Facet models of work, jig, chuck and jaw shapes: which primitive each shape code uses
// and which dimensions feed it, STL shape files (scrambled ones through a decoded
// temporary copy), and the jaw sets swept from their profiles.
#include "work/work_shape.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cad_bridge.h"
#include "core/engine_state.h"
#include "plat_files.h"
#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_primitives.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_rvl_primitives.h"
#include "sl_scramble.h"
#include "sl_stl.h"
#include "sl_sweep.h"
#include "sl_wireframe.h"
#include "sl_brep.h"
#include "tx_file.h"
#include "sl_geom_status.h"
#include "core/engine_status.h"

namespace {

constexpr txpos kOrigin{0, 0, 0};

// Solid-library results the shape builders translate.
constexpr long kLibMesh = -1011;
constexpr long kLibNoMemoryCut = -1006;
constexpr long kLibNotNumber = -14;

int32_t asInt(double d) { return static_cast<int32_t>(d); } // truncation toward zero

tagfacets* readStl(const wchar_t* path, long* result)
{
    slResetFacetError();
    tagfacets* set = slBuildFacetsSTL(path, 0, kOrigin);
    *result = slGetFacetLastError();
    return set;
}

} // namespace

void wrkWithShapeStlSource(const wchar_t* path, const std::function<void(const wchar_t*)>& use)
{
    std::wstring temp;
    if (!TxMakeTempFileName(L"txshape", &temp)) {
        use(path);
        return;
    }
    wchar_t chosen[260] = {};
    const long format = slSelectFileFormat(path, chosen);
    const wchar_t* source = path;
    if (format > 0)
        source = chosen;
    else if (format == 0 && slDecodeFile(chosen, temp.c_str(), 1) == 0)
        source = temp.c_str();
    use(source);
    platRemoveFile(temp.c_str());
}

namespace {

tagfacets* readShapeStl(const wchar_t* path, long* result)
{
    tagfacets* set = nullptr;
    wrkWithShapeStlSource(path, [&](const wchar_t* source) { set = readStl(source, result); });
    return set;
}

// A STEP file turned into an STL by the CAD converter with the shape's two tolerances,
// then read as one; the converter's failure is the result.
tagfacets* stepFacets(const wchar_t* path, double linearTolerance, double angularTolerance, long* result)
{
    OCCExecute converter(linearTolerance, angularTolerance);
    wchar_t stl[kCadPathChars] = {};
    *result = converter.Perform(path, stl, 1);
    return *result == 0 ? readStl(stl, result) : nullptr;
}

// A revolved profile read from a profile file or a DXF outline, swept about Z into facets.
tagfacets* revolvedFileFacets(const wchar_t* path, int32_t buildKind, long* result)
{
    tagRvls* solid = slCreateRvl();
    if (!solid) {
        *result = kSlErrNoMemory;
        return nullptr;
    }
    *result = slBuildRvl(solid, buildKind, 0, 0, 0, path, 0);
    tagfacets* set = nullptr;
    if (*result == 0) {
        SLfacet* mesh = slCreateFacet();
        *result = mesh ? slCnvRvlToFacet(mesh, solid, 0) : kSlErrNoMemory;
        if (*result == 0)
            set = slConvFacetToFacets(mesh);
        slDestroyFacet(mesh);
    }
    slDestroyRvl(solid);
    return set;
}

// A sweep definition file extruded between its levels; a file that gives no solid is -1.
tagfacets* sweepFacets(const wchar_t* path, long* result)
{
    tagfacets* set = slBuildFacetsSweep(path, 0, txpos{0, 0, 0});
    *result = set ? 0 : kSlErrGeneral;
    return set;
}

tagfacets* turned(tagfacets* set, int axis, double degrees)
{
    if (set)
        wrkTurnFacets(set, axis, degrees);
    return set;
}

tagfacets* moved(tagfacets* set, double dz)
{
    if (set)
        slTransFacets(set, txpos{0, 0, dz});
    return set;
}

// A jaw drawn as a DXF outline (x axial, y radial): read into a revolved solid by the
// wireframe route, one (axial, radial less the clamp offset) point per form, last form first.
std::vector<JawPoint> dxfJawProfile(const WorkShapeDef* shape)
{
    std::vector<JawPoint> points;
    tagRvls* solid = slCreateRvl();
    tagWireframe* outline = slCreateWireFrame();
    if (solid && outline && slBuildWireFrameDXF(outline, nullptr, shape->path) == 0 &&
        slMakeWireframeOnLineList(outline, 0, slGetSubGrid(solid)) == 0 &&
        slChangRotOneLineWireFrame(outline, kWfCw) >= 0 && slCnvWireFrameToRvl(solid, outline, kWfClipAxisY, 0) >= 0)
        for (const tagRvlForms* f = solid->forms; f; f = f->next)
            points.insert(points.begin(), JawPoint{f->start.z, f->start.x - shape->dims[4]});
    slDestroyWireFrame(outline);
    slDestroyRvl(solid);
    return points;
}

// One jaw of a DXF outline in its revolved form, as a revolved solid moved along the axis
// to the jaw set's offset; null when the outline gives no jaw.
tagRvls* dxfJawSolid(const WorkShapeDef* shape)
{
    tagfacets* jaw = wrkSweepJaws(shape, dxfJawProfile(shape), true);
    tagRvls* solid = jaw ? slCreateRvl() : nullptr;
    if (solid && slCnvFacetsToRvl(solid, jaw, 0) == 0 && solid->forms)
        slTransRvl(solid, txpos{0, 0, shape->dims[7]});
    else
        solid = slDestroyRvl(solid);
    slDestroyFacets(jaw);
    return solid;
}

tagfacets* jawSetFacets(const WorkShapeDef* shape)
{
    std::vector<JawPoint> profile;
    wrkJawProfile(shape, &profile, false);
    return profile.empty() ? nullptr : moved(wrkSweepJaws(shape, profile, false), shape->dims[7]);
}

// The kind-0 facets of a shape code; *result gets the library's code where one is known.
tagfacets* mainFacets(const WorkShapeDef* shape, long* result)
{
    const double* d = shape->dims;
    switch (shape->code) {
    case kShapeBox: return slBoxFacets(d[0], d[1], d[4]);
    case kShapeCylinder:
    case kShapeChuckBar: return slCylinderFacets(d[1], d[5]);
    case kShapeCylinderEx: return slCylinderExFacets(d[1], d[2], d[5], asInt(d[10]), d[11]);
    case kShapeCone: return slConeFacets(d[1], d[2], d[5]);
    case kShapeConeEx: return slConeExFacets(d[1], d[2], d[3], d[5], asInt(d[10]), d[11]);
    case kShapePrism: return slPrismFacets(d[1], d[5], asInt(d[8]), d[9]);
    case kShapePrismEx: return slPrismExFacets(d[1], d[2], d[5], asInt(d[8]), d[9], asInt(d[10]), d[11]);
    case kShapePyramid: return slPyramidFacets(d[1], d[2], d[5], asInt(d[8]), d[9]);
    case kShapePyramidEx:
        return slPyramidExFacets(d[1], d[2], d[3], d[5], asInt(d[8]), d[9], asInt(d[10]), d[11]);
    case kShapeFillet: return slFilletFacets(d[1], d[12]);
    case kShapeFilletEx: return slFilletExFacets(d[1], d[12], d[2], asInt(d[10]), d[11]);
    case kShapeCylinderX: return turned(slCylinderFacets(d[1], d[5]), 1, -90.0);
    case kShapeCylinderY: return turned(slCylinderFacets(d[1], d[5]), 0, 90.0);
    case kShapeStlStock:
    case kShapeJigStl: return readShapeStl(shape->path, result);
    case kShapeChuckStl: return readStl(shape->path, result);
    case kShapeJawStl: return moved(turned(readStl(shape->path, result), 2, d[9]), d[7]);
    case kShapeJawOuter:
    case kShapeJawInner:
    case kShapeJawBlock:
    case kShapeJawDxf: return jawSetFacets(shape);
    case kShapeSweepFile: return sweepFacets(shape->path, result);
    case kShapeRvlFile: return revolvedFileFacets(shape->path, kRvlBuildProfileFile, result);
    case kShapeDxfFile:
    case kShapeChuckDxf: return revolvedFileFacets(shape->path, kRvlBuildDxf, result);
    case kShapeStep: return stepFacets(shape->path, d[1], d[2], result);
    default: return nullptr; // sweep shapes have no builder here
    }
}

// The facets of a revolved solid, moved along the axis by dz; null when it has no form.
tagfacets* facetsOfRvl(const tagRvls* solid, double dz)
{
    SLfacet* mesh = solid && solid->forms ? slCreateFacet() : nullptr;
    tagfacets* set = nullptr;
    if (mesh && slCnvRvlToFacet(mesh, solid, dz) == 0)
        set = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);
    return set;
}

// A profile of (axial, radial) points turned about the axis: the half-profile in the
// revolved solid's (radius, axis) plane, run the way the solid library's primitives run it.
tagRvls* profileSolid(const std::vector<JawPoint>& points)
{
    if (points.size() < 3)
        return nullptr;
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const JawPoint& a = points[i];
        const JawPoint& b = points[(i + 1) % points.size()];
        area += a.radial * b.axial - b.radial * a.axial;
    }
    std::vector<JawPoint> run(points);
    if (area < 0)
        std::reverse(run.begin(), run.end());
    tagRvls* solid = slCreateRvl();
    if (!solid)
        return nullptr;
    tagRvlForms* chain = nullptr;
    const tagRvlAux noAux{};
    bool built = true;
    for (size_t i = 0; i < run.size() && built; ++i) {
        const JawPoint& a = run[i];
        const JawPoint& b = run[(i + 1) % run.size()];
        built = slPutRvlForm(&chain, kRvlLine, txpos{std::fabs(a.radial), 0, a.axial}, txpos{std::fabs(b.radial), 0, b.axial},
                             txpos{0, 0, 0}, 0, 0, noAux, 1) == 0;
    }
    solid->forms = chain;
    return built ? solid : slDestroyRvl(solid);
}

tagfacets* revolvedProfile(const std::vector<JawPoint>& points, double dz)
{
    tagRvls* solid = profileSolid(points);
    tagfacets* set = solid ? facetsOfRvl(solid, dz) : nullptr;
    slDestroyRvl(solid);
    return set;
}

// The revolved solid read from an STL file, as facets moved along the axis by dz.
tagfacets* revolvedStl(const wchar_t* path, double dz)
{
    tagRvls* solid = slCreateRvl();
    if (!solid)
        return nullptr;
    tagfacets* set = slBuildRvl(solid, kRvlBuildStl, 0, 0, 0, path, 0) == 0 ? facetsOfRvl(solid, dz) : nullptr;
    slDestroyRvl(solid);
    return set;
}

// The kind-1 (revolved) facets: the body as it looks turning about the spindle axis.
tagfacets* revolvedFacets(const WorkShapeDef* shape)
{
    const double* d = shape->dims;
    switch (shape->code) {
    case kShapeChuckBar: return slCylinderFacets(d[1], d[5]);
    case kShapeChuckStl: return revolvedStl(shape->path, 0);
    case kShapeChuckDxf: {
        long result = 0; // a profile turned about the axis is its own revolved form
        return revolvedFileFacets(shape->path, kRvlBuildDxf, &result);
    }
    case kShapeJawStl: return revolvedStl(shape->path, d[7]);
    case kShapeJawOuter:
    case kShapeJawInner:
    case kShapeJawBlock: {
        // the jaws' profile widened to the corners a jaw of its width sweeps
        std::vector<JawPoint> profile;
        return wrkJawProfile(shape, &profile, true) == 0 ? revolvedProfile(profile, d[7]) : nullptr;
    }
    case kShapeJawDxf: {
        tagRvls* solid = dxfJawSolid(shape);
        tagfacets* set = facetsOfRvl(solid, 0);
        slDestroyRvl(solid);
        return set;
    }
    default: return nullptr;
    }
}

// Jaw-profile widening for the revolved form.
struct Widening {
    double t;
    double hyp(double x) const { return std::sqrt(x * x + t); }
};

std::vector<JawPoint> blockProfile(double a, double b, double l5, const Widening* w)
{
    double A = a, B = b;
    if (w) {
        if (std::fabs(a + b) >= std::fabs(a)) {
            B = w->hyp(a + b) - a;
        } else {
            A = -w->hyp(a);
            B = w->hyp(a) + a + b;
        }
    }
    return {{0, A}, {l5, A}, {l5, A + B}, {0, A + B}};
}

std::vector<JawPoint> outerProfile(double a, double b, double c, double l5, double l6, const Widening* w)
{
    double A = a, B = b, S = c;
    if (w) {
        if (std::fabs(a) <= std::fabs(a + b)) {
            const double u = w->hyp(a + b) - std::fabs(a + b);
            B = b + u;
            S = c + u;
        } else {
            const double v = w->hyp(a) - std::fabs(a);
            A = a - v;
            B = b + v;
            S = w->hyp(c - (a + b)) + (a + b);
        }
    }
    return {{0, A + B - S}, {l5, A + B - S}, {l5, A}, {l6, A}, {l6, A + B}, {0, A + B}};
}

std::vector<JawPoint> innerProfile(double a, double b, double c, double l5, double l6, const Widening* w)
{
    double A = a, B = b, S = c;
    if (w) {
        const double k = (a + b) - c;
        if (std::fabs(a) >= std::fabs(k)) {
            A = w->hyp(a);
            B = w->hyp(a + b) - A;
            S = c + w->hyp(a + b) - (a + b);
        } else {
            S = c + w->hyp(k) - std::fabs(k);
        }
    }
    return {{0, A + B - S}, {l6, A + B - S}, {l6, A}, {l5, A}, {l5, A + B}, {0, A + B}};
}

} // namespace

long wrkMapShapeResult(long r)
{
    switch (r) {
    case kWfErrNotOneLoop: return kMsgShapeNotBuilt;
    case kLibMesh: return kNcDataBadArgument;
    case kLibNoMemoryCut:
    case kSlErrNoMemory: return kEngNoMemory;
    case kLibNotNumber: return kEngErrNotNumber;
    case kSlErrOpenRead: return kEngErrNoFile;
    default: return r < 0 ? kEngOperationFailed : r;
    }
}

long wrkTurnFacets(tagfacets* set, int axis, double degrees)
{
    tagSLm4x4s m;
    // the library's rotation builders turn points by the negative angle
    const double a = -degrees * kDegree;
    if (axis == 0)
        slM4x4pRotX(&m, a);
    else if (axis == 1)
        slM4x4pRotY(&m, a);
    else
        slM4x4pRotZ(&m, a);
    return slMultiM4x4Facets(set, &m);
}

void wrkFreeShapeObjects(WorkShapeDef* shape)
{
    shape->facets = slDestroyFacets(shape->facets);
    shape->rvlFacets = slDestroyFacets(shape->rvlFacets);
    shape->rvl = slDestroyRvl(shape->rvl);
}

long wrkBuildShapeFacets(WorkShapeDef* shape, int32_t divisions, int32_t kind)
{
    if (!shape)
        return kEngOperationFailed;
    tagfacets*& target = kind == kWrkFacetsRevolved ? shape->rvlFacets : shape->facets;
    target = slDestroyFacets(target);
    if (divisions > 0)
        slSetPrimitiveCircleSplit(divisions);
    long result = 0;
    target = kind == kWrkFacetsRevolved ? revolvedFacets(shape) : mainFacets(shape, &result);
    if (divisions > 0)
        slResetPrimitiveCircleSplit();
    if (result == 0 && !target)
        return kEngOperationFailed;
    if (result < 0)
        target = slDestroyFacets(target);
    return wrkMapShapeResult(result);
}

int32_t wrkStockDivisions()
{
    constexpr int32_t kCoarseDivisions = 36, kFineDivisions = 180;
    return engStartup().flag(kFlagFineDivisions) ? kFineDivisions : kCoarseDivisions;
}

long wrkEnsureStockFacets(WorkShapeDef& shape)
{
    if (shape.facets)
        return 0;
    if (const long e = wrkBuildShapeFacets(&shape, wrkStockDivisions(), 0); e < 0)
        return e;
    return shape.facets ? 0 : 1;
}

long wrkBuildShapeRvl(WorkShapeDef* shape)
{
    if (!shape)
        return kEngOperationFailed;
    if (shape->rvl)
        return 0;
    tagRvls* solid = slCreateRvl();
    if (!solid)
        return kEngNoMemory;
    const double* d = shape->dims;
    long result = kEngOperationFailed; // no revolved form for this shape code
    switch (shape->code) {
    case kShapeCylinder:
    case kShapeChuckBar: result = slCylinderRvl(solid, shape->dims[1], shape->dims[5]); break;
    case kShapeCylinderEx: result = slCylinderExRvl(solid, d[1], d[2], d[5], asInt(d[10]), d[11]); break;
    case kShapeCone: result = slConeRvl(solid, d[1], d[2], d[5]); break;
    case kShapeConeEx: result = slConeExRvl(solid, d[1], d[2], d[3], d[5], asInt(d[10]), d[11]); break;
    case kShapePrism: result = slPrismRvl(solid, d[1], d[5], asInt(d[8]), d[9]); break;
    case kShapePrismEx: result = slPrismExRvl(solid, d[1], d[2], d[5], asInt(d[8]), d[9], asInt(d[10]), d[11]); break;
    case kShapePyramid: result = slPyramidRvl(solid, d[1], d[2], d[5], asInt(d[8]), d[9]); break;
    case kShapePyramidEx:
        result = slPyramidExRvl(solid, d[1], d[2], d[3], d[5], asInt(d[8]), d[9], asInt(d[10]), d[11]);
        break;
    case kShapeFillet: result = slFilletRvl(solid, d[1], d[12]); break;
    case kShapeFilletEx: result = slFilletExRvl(solid, d[1], d[12], d[2], asInt(d[10]), d[11]); break;
    case kShapeStlStock: result = slBuildRvl(solid, kRvlBuildStl, 0, 0, 0, shape->path, 0); break;
    case kShapeRvlFile: result = slBuildRvl(solid, kRvlBuildProfileFile, 0, 0, 0, shape->path, 0); break;
    case kShapeDxfFile:
    case kShapeChuckDxf: result = slBuildRvl(solid, kRvlBuildDxf, 0, 0, 0, shape->path, 0); break;
    case kShapeChuckStl: result = slBuildRvl(solid, kRvlBuildStl, 0, 0, 0, shape->path, 0); break;
    case kShapeJawStl:
        result = slBuildRvl(solid, kRvlBuildStl, 0, 0, 0, shape->path, 0);
        if (result == 0)
            slTransRvl(solid, txpos{0, 0, shape->dims[7]});
        break;
    case kShapeJawOuter:
    case kShapeJawInner:
    case kShapeJawBlock: {
        // the widened profile, as the jaws' revolved facets: what a turning jaw covers
        std::vector<JawPoint> points;
        if (wrkJawProfile(shape, &points, true) == 0)
            if (tagRvls* profile = profileSolid(points)) {
                std::swap(solid->forms, profile->forms);
                slDestroyRvl(profile);
                slTransRvl(solid, txpos{0, 0, shape->dims[7]});
                result = 0;
            }
        break;
    }
    case kShapeJawDxf:
        if (tagRvls* jaw = dxfJawSolid(shape)) {
            std::swap(solid->forms, jaw->forms);
            slDestroyRvl(jaw);
            result = 0;
        }
        break;
    default: break;
    }
    if (result != 0 || !solid->forms) {
        slDestroyRvl(solid);
        return result != 0 ? wrkMapShapeResult(result) : kEngOperationFailed;
    }
    shape->rvl = solid;
    return 0;
}

long wrkJawProfile(const WorkShapeDef* shape, std::vector<JawPoint>* points, bool revolvedForm)
{
    if (!shape || !points)
        return kEngFailed;
    const double* d = shape->dims;
    const Widening widen{(d[0] / 2) * (d[0] / 2)};
    const Widening* w = revolvedForm ? &widen : nullptr;
    switch (shape->code) {
    case kShapeJawBlock: *points = blockProfile(d[2] - d[4], d[1], d[5], w); return 0;
    case kShapeJawOuter: *points = outerProfile(d[3] - d[4], d[1], d[2], d[5], d[6], w); return 0;
    case kShapeJawInner: *points = innerProfile(d[3] - d[4], d[1], d[2], d[5], d[6], w); return 0;
    case kShapeJawDxf: *points = dxfJawProfile(shape); return 0; // swept at half width when revolved
    default: points->clear(); return kEngFailed;
    }
}

tagfacets* wrkSweepJaws(const WorkShapeDef* shape, const std::vector<JawPoint>& points, bool revolvedForm)
{
    if (!shape || points.empty())
        return nullptr;
    const double* d = shape->dims;
    std::vector<tagfposuv> uv;
    for (const JawPoint& p : points)
        uv.push_back({p.axial, p.radial});
    tagfacets* jaw = slSweepFacets(uv.data(), static_cast<int32_t>(uv.size()), revolvedForm ? d[0] / 2 : d[0]);
    if (!jaw)
        return nullptr;
    slTransFacets(jaw, txpos{0, 0, -d[0] / 2});
    // the profile's axial coordinate (x) must become +Z, so that the jaws stand in front of
    // the axial offset (the chuck's face) and not inside the chuck body behind it
    wrkTurnFacets(jaw, 1, -90.0);
    wrkTurnFacets(jaw, 2, d[9] + 90.0);
    if (revolvedForm)
        return jaw;
    tagfacets* set = nullptr;
    const int32_t n = asInt(d[8]);
    for (int32_t i = 0; i < n; ++i) {
        tagfacets* copy = slCopyFacets(jaw);
        if (!copy)
            break;
        wrkTurnFacets(copy, 2, i * 360.0 / n);
        if (!set)
            set = copy;
        else {
            slCombineFacets(&set, copy);
            slDestroyFacets(copy);
        }
    }
    slDestroyFacets(jaw);
    return set;
}

tagfacets* wrkJawEnvelopeFacets(const WorkShapeDef& jaw)
{
    const tagfacets* set = jaw.facets;
    if (!set || set->triangleCount <= 0)
        return nullptr;
    double inner = 1e300, outer = 0.0, zLow = 1e300, zHigh = -1e300;
    for (long t = 0; t < set->triangleCount; ++t) {
        txpos corner[3];
        if (slGetFposVertexFacets(&corner[0], &corner[1], &corner[2], set, t) != 0)
            continue;
        for (const txpos& v : corner) {
            const double r = std::hypot(v.x, v.y);
            inner = std::min(inner, r);
            outer = std::max(outer, r);
            zLow = std::min(zLow, v.z);
            zHigh = std::max(zHigh, v.z);
        }
    }
    std::vector<JawPoint> profile;
    if (wrkJawProfile(&jaw, &profile, false) == 0)
        for (const JawPoint& p : profile)
            inner = std::min(inner, std::max(p.radial, 0.0));
    if (zHigh <= zLow || outer <= 0.0)
        return nullptr;
    tagfacets* ring = inner > 0.0 && inner < outer ? slCylinderExFacets(2 * outer, 2 * inner, zHigh - zLow, 0, 0.0)
                                                   : slCylinderFacets(2 * outer, zHigh - zLow);
    return moved(ring, zLow);
}
