// Picking a point on the machine model in a view: the view's pick ray against the shapes of
// the components the model draws, the nearest hit becoming the view's pick.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "motion/vm_link.h"
#include "view/vm_view.h"
#include "sl_brep.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_rvl_ops.h"
#include "sl_vec.h"
#include "sl_view.h"
#include "view/view_measure.h"
#include "drawing/view_postures.h"
#include "vml_machine.h"

namespace {

constexpr long kPickDraw = 0x10000001;
constexpr long kShapeMesh = 1, kShapeRevolved = 3, kShapeBrep = 4;
constexpr long kAllComponents = 0x7FFF;

struct ModelPick {
    txpos start{}, dir{};
    bool hit = false;
    double along = 0; // ray parameter of the hit: nearer is smaller
    long comp = 0;
    txpos point{}, normal{};
};

// The pick in progress: the model's draw callback carries no context of its own.
ModelPick* g_pick = nullptr;

// The ray parameter where the ray crosses the triangle (either side), false for a miss.
bool rayCrossesTriangle(const ModelPick& pick, const txpos v[3], double* along)
{
    using namespace slvec;
    const txpos e1 = Sub(v[1], v[0]), e2 = Sub(v[2], v[0]);
    const txpos p = Cross(pick.dir, e2);
    const double det = Dot(e1, p);
    if (std::fabs(det) < 1e-14)
        return false;
    const txpos s = Sub(pick.start, v[0]);
    const double u = Dot(s, p) / det;
    if (u < 0 || u > 1)
        return false;
    const txpos q = Cross(s, e1);
    const double w = Dot(pick.dir, q) / det;
    if (w < 0 || u + w > 1)
        return false;
    *along = Dot(e2, q) / det;
    return *along >= 0;
}

// Tests the set's triangles placed as the model draws the component.
void pickTriangles(ModelPick& pick, long comp, const tagfacets* set, const txpos& origin,
                   const tagSLm4x4s& rotation)
{
    using namespace slvec;
    const long count = set != nullptr ? slGetFacetsCount(set) : 0;
    for (long t = 0; t < count; ++t) {
        txpos v[3];
        slGetFposVertexFacets(&v[0], &v[1], &v[2], set, t);
        for (txpos& p : v)
            p = Add(slMultiM3x3(p, &rotation), origin);
        double along = 0;
        if (!rayCrossesTriangle(pick, v, &along) || (pick.hit && along >= pick.along))
            continue;
        txpos n = Cross(Sub(v[1], v[0]), Sub(v[2], v[0]));
        const double length = Length(n);
        if (length > 0)
            n = Scale(n, (Dot(n, pick.dir) > 0 ? -1.0 : 1.0) / length); // facing the eye
        pick.hit = true;
        pick.along = along;
        pick.comp = comp;
        pick.point = Add(pick.start, Scale(pick.dir, along));
        pick.normal = n;
    }
}

// Revolved and B-rep shapes are picked on temporary facets.
tagfacets* temporaryFacets(long kind, long comp)
{
    if (kind == kShapeBrep) {
        const tagBreps* solid = vmlGetVmCompBrepPtr(vmModelNumber(), comp);
        return solid != nullptr ? slCnvBrepToFacets(solid) : nullptr;
    }
    const tagRvls* solid = vmlGetVmCompRvlPtr(vmModelNumber(), comp);
    SLfacet* mesh = solid != nullptr ? slCreateFacet() : nullptr;
    tagfacets* set = nullptr;
    if (mesh != nullptr && slCnvRvlToFacet(mesh, solid, 0) == 0)
        set = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);
    return set;
}

// The model's draw callback. Stocks are left to the views' own stock pick.
void vmPickPointOnComp(long comp, long kind, long)
{
    tagVmComponents c{};
    if (g_pick == nullptr || vmlGetVmComp(vmModelNumber(), comp, &c) != 0 || c.shape == nullptr)
        return;
    if (kind == kShapeMesh) {
        const tagVmShape& shape = *c.shape;
        if (shape.partMeshes[0] == nullptr) {
            pickTriangles(*g_pick, comp, shape.mesh, c.origin, c.worldRotation);
            return;
        }
        for (const tagfacets* part : shape.partMeshes)
            pickTriangles(*g_pick, comp, part, c.origin, c.worldRotation);
        return;
    }
    if (kind != kShapeRevolved && kind != kShapeBrep)
        return;
    tagfacets* set = temporaryFacets(kind, comp);
    // a revolved solid turns with its component only once it is placed
    tagSLm4x4s rotation = c.worldRotation;
    if (kind == kShapeRevolved && !c.placed)
        slM4x4pReset(&rotation);
    pickTriangles(*g_pick, comp, set, c.origin, rotation);
    slDestroyFacets(set);
}

// The view's pick ray in world coordinates through the current matrices.
bool pickRay(const SLview& view, ModelPick& pick)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble n[3], f[3];
    const GLdouble x = view.pickX + 0.5, y = view.pickY + 0.5;
    if (gluUnProject(x, y, 0, model, projection, viewport, &n[0], &n[1], &n[2]) != GL_TRUE ||
        gluUnProject(x, y, 1, model, projection, viewport, &f[0], &f[1], &f[2]) != GL_TRUE)
        return false;
    pick.start = {n[0], n[1], n[2]};
    pick.dir = {f[0] - n[0], f[1] - n[1], f[2] - n[2]};
    return slvec::Length(pick.dir) > 0;
}

} // namespace

long vmPickViewPoint(postures& view)
{
    if (view.view == nullptr || vmViewLayerHidden(view))
        return 0;
    ModelPick pick;
    if (!pickRay(*view.view, pick))
        return 0;
    g_pick = &pick;
    // the shapes are only visited, nothing may reach the frame
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    vmlDrawVM(vmModelNumber(), view.view, kPickDraw, 0, kAllComponents, vmPickPointOnComp);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g_pick = nullptr;
    if (!pick.hit)
        return 0;
    ViewPickPoint& last = viewLastPick();
    last = ViewPickPoint{true, -1, pick.point, pick.normal};
    vmSetPickedComp(pick.comp);
    return 1;
}
