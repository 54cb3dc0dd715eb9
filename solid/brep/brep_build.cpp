// Primitive B-rep builders: the box with its fixed topology, and the solids made through
// a mesh (divided box, STL file).
#include <cstdlib>
#include <vector>

#include "brep/brep_internal.h"
#include "sl_box.h"
#include "sl_brep.h"
#include "sl_sweep.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_stl.h"
#include "sl_geom_status.h"

namespace {

// The box: +x face fan around vertex 0, -x face fan around vertex 9, two triangles per side.
constexpr int32_t kBoxWels[24][6] = {
    {0, 1, 20, 6, 12, 0},   {5, 1, 2, 22, 1, 14},  {1, 2, 3, 0, 1, 0},    {2, 5, 1, 7, 1, 2},
    {5, 6, 5, 3, 3, 2},     {6, 9, 23, 10, 3, 7},  {0, 2, 2, 12, 0, 4},   {6, 2, 8, 4, 5, 2},
    {2, 3, 9, 6, 5, 4},     {3, 6, 7, 13, 5, 6},   {6, 7, 11, 9, 7, 6},   {7, 9, 5, 16, 7, 11},
    {0, 3, 8, 18, 4, 8},    {7, 3, 14, 10, 9, 6},  {3, 4, 15, 12, 9, 8},  {4, 7, 13, 19, 9, 10},
    {7, 8, 17, 15, 11, 10}, {8, 9, 11, 22, 11, 15}, {0, 4, 14, 0, 8, 12}, {8, 4, 20, 16, 13, 10},
    {4, 1, 21, 18, 13, 12}, {1, 8, 19, 1, 13, 14}, {8, 5, 23, 21, 15, 14}, {5, 9, 17, 4, 15, 3}};
// Each row holds the three vertices of a facet, then its three wels, where wel k joins vertex k to
// vertex k + 1 and the last one closes the loop. Row 0 has vertices 0, 2, 1 and wels 6, 2, 0: wel
// 6 joins 0 and 2, wel 2 joins 1 and 2, wel 0 joins 0 and 1. Renumbering an entry here means
// changing the wel table with it, since the two tables refer to each other by index.
constexpr int32_t kBoxFacets[16][6] = {
    {0, 2, 1, 6, 2, 0},    {1, 2, 5, 2, 3, 1},    {2, 6, 5, 7, 4, 3},    {5, 6, 9, 4, 5, 23},
    {0, 3, 2, 12, 8, 6},   {2, 3, 6, 8, 9, 7},    {3, 7, 6, 13, 10, 9},  {6, 7, 9, 10, 11, 5},
    {0, 4, 3, 18, 14, 12}, {3, 4, 7, 14, 15, 13}, {4, 8, 7, 19, 16, 15}, {7, 8, 9, 16, 17, 11},
    {0, 1, 4, 0, 20, 18},  {4, 1, 8, 20, 21, 19}, {1, 5, 8, 1, 22, 21},  {8, 5, 9, 22, 23, 17}};

// Vertices 0 and 9 are the centres of the +x and -x faces, 1 to 4 the corners at +x and 5 to 8
// those at -x. The fixed tables rely on this numbering.
void FillBoxVertices(tagBreps* s, txpos c, double hx, double hy, double hz)
{
    // The corners go round the face in this order. Both faces use the same k, so corner 5 + k lies
    // straight across from corner 1 + k.
    const double yz[4][2] = {{hy, hz}, {hy, -hz}, {-hy, -hz}, {-hy, hz}};
    s->vtbl[0].pos = {c.x + hx, c.y, c.z};
    s->vtbl[9].pos = {c.x - hx, c.y, c.z};
    for (int k = 0; k < 4; ++k) {
        s->vtbl[1 + k].pos = {c.x + hx, c.y + yz[k][0], c.z + yz[k][1]};
        s->vtbl[5 + k].pos = {c.x - hx, c.y + yz[k][0], c.z + yz[k][1]};
    }
    for (int v = 0; v < 10; ++v)
        s->vtbl[v].life = kBrepAlive;
}

// The vertices must be in place before this runs, because the facet normals are computed from
// their positions.
void FillBoxTopology(tagBreps* s, long colour)
{
    for (int w = 0; w < 24; ++w) {
        tagBrepWels& e = s->wtbl[w];
        // The columns are start vertex, end vertex, left and right neighbour wel, left and right
        // facet. Wel 0 runs 0 to 1; facet 12 (0, 1, 4) runs the same way and is its left facet,
        // while facet 0 (0, 2, 1) runs 1 to 0 and is its right one.
        const int32_t* r = kBoxWels[w];
        e.vs = r[0];
        e.ve = r[1];
        e.wl = r[2];
        e.wr = r[3];
        e.fl = r[4];
        e.fr = r[5];
        e.life = kBrepAlive;
    }
    for (int i = 0; i < 16; ++i) {
        tagBrepFacets& f = s->ftbl[i];
        for (int k = 0; k < 3; ++k) {
            f.vid[k] = kBoxFacets[i][k];
            f.wid[k] = kBoxFacets[i][3 + k];
        }
        f.life = kBrepAlive;
        tagNrm8s n = slFPos3ToNrm8(brGETnormal_of_facet(s, &f, 1));
        // The facet is flat, so its three corners share one normal.
        f.nrm[0] = f.nrm[1] = f.nrm[2] = n;
        // The colour travels in the spare byte of the first normal, so it is written after the
        // normals are assigned, which would overwrite it. Only the low byte is kept: colour 300 is
        // stored as 44.
        f.nrm[0].spare = static_cast<int8_t>(colour & 0xFF);
    }
}

} // namespace

SL_API long slBuildBrepBox(tagBreps* s, double dx, double dy, double dz, long colour, txpos centre)
{
    const double hx = dx / 2, hy = dy / 2, hz = dz / 2;
    // The negated comparisons also turn away NaN. Besides zero and negative sizes they reject a
    // box too small for its position: with centre.x = 1e17 and dx = 1, both sides round to the
    // same number and the box would have no thickness.
    if (!(centre.x - hx < centre.x + hx) || !(centre.y - hy < centre.y + hy) || !(centre.z - hz < centre.z + hz))
        return kBrepErrNoSolid;
    // The box is put together in a local solid, so a rejected size or a failed allocation leaves s
    // as it was.
    tagBreps built{};
    built.fcnt = 16;
    built.wcnt = 24;
    built.vcnt = 10;
    // The capacities leave room for 1000 more elements of each kind beyond the 16 facets, 24 wels
    // and 10 vertices in use.
    built.fcap = 1016;
    built.wcap = 1024;
    built.vcap = 1010;
    // Allocation stops at the first failure, so the reset below may meet a solid with only some of
    // its tables.
    if (brMALLOCfacet(&built, built.fcap) != 0 || brMALLOCwel(&built, built.wcap) != 0
        || brMALLOCvrtx(&built, built.vcap) != 0) {
        slResetBrep(&built);
        return kSlErrNoMemory;
    }
    FillBoxVertices(&built, centre, hx, hy, hz);
    FillBoxTopology(&built, colour);
    brSetMinMax(&built);
    brep::InstallTables(s, built);
    // The box is already installed in s here, so a status from this last step comes back with the
    // new tables in place.
    return brSetFacetPlaneUnitNrm(s);
}

// Converts a mesh into the solid (which frees what the solid held); the mesh is consumed.
static long ConvertMesh(tagBreps* s, SLfacet* mesh)
{
    long status = slCnvFacetToBrep(s, mesh);
    // The mesh is released before the status is looked at, so a failed conversion does not leak
    // it.
    slDestroyFacet(mesh);
    if (status != 0)
        return status;
    // The bounds and plane normals are derived from the converted tables, so they can only follow
    // the conversion. A failure in either leaves the converted solid in s.
    if (long boxes = brSetMinMax(s); boxes != 0)
        return boxes;
    return brSetFacetPlaneUnitNrm(s);
}

// A mesh made by `build` converted into the solid; -6 when the mesh cannot be made.
template <typename Build>
static long BuildFromMesh(tagBreps* s, Build build)
{
    SLfacet* mesh = slCreateFacet();
    if (mesh == nullptr)
        return kSlErrNoMemory;
    // Until the build succeeds this function owns the mesh and must free it, and s has not been
    // touched. Afterwards ConvertMesh takes over both duties.
    if (long built = build(mesh); built != 0) {
        slDestroyFacet(mesh);
        return built;
    }
    return ConvertMesh(s, mesh);
}

SL_API long slBuildBrepDividedBox(tagBreps* s, double dx, double dy, double dz, long nx, long ny, long nz,
                                  long colour, txpos centre)
{
    const long status = BuildFromMesh(
        s, [&](SLfacet* mesh) { return slBuildFacetDividedBox(mesh, dx, dy, dz, nx, ny, nz, colour, centre); });
    if (status != 0)
        return status;
    // Both checks must answer 1, meaning that no live facet failed. The index of a wrong facet is
    // dropped, and the solid stays in s even when the check fails.
    long wrong = -1;
    if (brIsRightVrtxFacet(s, &wrong) != 1 || brIsRightWelFacet(s, &wrong) != 1)
        return kSlErrGeneral;
    return 0;
}

SL_API long slBuildBrepStl(tagBreps* s, const wchar_t* path, long colour, txpos position)
{
    // A missing path is reported like a file that cannot be opened, before a mesh is created.
    if (path == nullptr)
        return kSlErrOpenRead;
    return BuildFromMesh(s, [&](SLfacet* mesh) { return slBuildFacetSTL(mesh, path, colour, position); });
}

SL_API long slBuildBrepSweep(tagBreps* s, const wchar_t* path, long colour, txpos position)
{
    return BuildFromMesh(s, [&](SLfacet* mesh) { return slBuildFacetSweep(mesh, path, colour, position); });
}

namespace {

tagRvlForms LineElement(txpos start, txpos end, txpos startNormal, txpos endNormal, long colour)
{
    tagRvlForms e{};
    e.kind = kRvlLine;
    e.start = start;
    e.end = end;
    e.startNormal = startNormal;
    e.endNormal = endNormal;
    // The element stores its colour in 16 bits, so the long is narrowed here.
    e.color = static_cast<int16_t>(colour);
    return e;
}

// The pieces of the sphere's half circle; the list grows with every piece made.
std::vector<tagRvlForms>* g_spherePieces = nullptr;

void CollectSpherePiece(txpos start, txpos end, txpos startNormal, txpos endNormal, long colour, long, tagRvlAux,
                        long, txpos, double, long*)
{
    // The list is reached through the global pointer, so the pointer must be set for as long as
    // slRvl2Lines may call this function.
    g_spherePieces->push_back(LineElement(start, end, startNormal, endNormal, colour));
}

// Builds a temporary revolved solid, revolves it and frees it.
template <typename BuildProfile>
long RevolveProfile(tagBreps* s, long divisions, txpos position, BuildProfile build)
{
    tagRvls* rvl = slCreateRvl();
    if (rvl == nullptr)
        return kSlErrNoMemory;
    // The conversion runs only on a profile that was built, and the temporary solid is freed on
    // both outcomes. The caller gets the status of the first step that failed.
    long status = build(rvl);
    if (status == 0)
        status = slCnvRvlToBrep(s, rvl, divisions, position, nullptr);
    slDestroyRvl(rvl);
    return status;
}

} // namespace

SL_API long slBuildBrepCone(tagBreps* s, double diameter, double height, long divisions, long colour, txpos position)
{
    // The profile is a closed triangle in the xz plane, revolved about z. For diameter 10 and
    // height 20 it runs from (0, 0, 0) out to (5, 0, 0), up to (0, 0, 20) and back down the axis.
    const double r = diameter / 2;
    const tagRvlForms profile[3] = {
        LineElement({0, 0, 0}, {r, 0, 0}, {0, 0, -1}, {0, 0, -1}, colour),
        LineElement({r, 0, 0}, {0, 0, height}, {1, 0, 0}, {0, 0, 1}, colour),
        LineElement({0, 0, height}, {0, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, colour)};
    return slCnvRvlElmToBrep(s, profile, 3, divisions, position, nullptr);
}

SL_API long slBuildBrepSphere(tagBreps* s, double diameter, long arcDivisions, long divisions, long colour,
                              txpos position)
{
    if (s == nullptr)
        return kSlErrGeneral;
    const double r = diameter / 2;
    std::vector<tagRvlForms> pieces;
    g_spherePieces = &pieces;
    // The arc runs from the bottom pole to the top pole around the origin, and the callback adds
    // its pieces to the list in the order they are made.
    slRvl2Lines(kRvlArcCw, {0, 0, -r}, {0, 0, r}, {0, 0, 0}, colour, 0, tagRvlAux{}, CollectSpherePiece, arcDivisions);
    // The list is a local variable, so the global pointer must not outlive this call.
    g_spherePieces = nullptr;
    // The line down the axis, from top pole to bottom pole, closes the half circle into a full
    // outline. It has to come last to keep the elements in order.
    pieces.push_back(LineElement({0, 0, r}, {0, 0, -r}, {-1, 0, 0}, {-1, 0, 0}, colour));
    return slCnvRvlElmToBrep(s, pieces.data(), static_cast<long>(pieces.size()), divisions, position, nullptr);
}

SL_API long slBuildBrepCylinder(tagBreps* s, double topDiameter, double bottomDiameter, double height, long colour,
                                long divisions, txpos position)
{
    return RevolveProfile(s, divisions, position, [&](tagRvls* rvl) {
        // The profile comes from the two diameters and the height alone, so no path is given.
        // Different diameters give a tapered solid.
        return slBuildRvl(rvl, kRvlBuildFrustum, topDiameter, bottomDiameter, height, nullptr,
                          static_cast<int32_t>(colour));
    });
}

SL_API long slBuildBrepRvl(tagBreps* s, const wchar_t* path, long divisions, long colour, txpos position)
{
    return RevolveProfile(s, divisions, position, [&](tagRvls* rvl) {
        // Here the profile is read from the path, and the three sizes are passed as zero.
        return slBuildRvl(rvl, kRvlBuildProfileFile, 0, 0, 0, path, static_cast<int32_t>(colour));
    });
}
