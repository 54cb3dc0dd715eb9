// The swept volume of one move of a section-based tool. The move is taken into a frame of
// the tool in which its sideways part runs along +Y; by the move's shape one of four
// constructions builds the front (and back) volume meshes in that frame, which
// matrixtowcs carries to world coordinates.
#include <cmath>

#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "toolsolids/sectioned/closed_surface.h"
#include "tx_math.h"

namespace {

constexpr double kTol = 1e-10;

double Snap(double v)
{
    return std::fabs(v) < kTol ? 0.0 : v;
}

// The back half's volume from the front half's: half a turn about the axis, then moved by m.
void TurnIntoPlace(tagfacets* mesh, const txpos& m)
{
    if (!mesh)
        return;
    tagSLm4x4s turn, shift, both;
    slM4x4pRotZ(&turn, kPi);
    slM4x4pTransn(&shift, m.x, m.y, m.z);
    slM4x4pConcate(&both, &turn, &shift);
    slMultiM4x4Facets(mesh, &both);
}

} // namespace

void CTxlToolShapeEx::UpdatePosture()
{
    tagSLm4x4s rx, ry, rz, t;
    slM4x4pRotZ(&rz, anglec / kRadToDeg);
    slM4x4pRotY(&ry, angleb / kRadToDeg);
    slM4x4pRotX(&rx, anglea / kRadToDeg);
    slM4x4pConcate(&t, &rz, &ry);
    slM4x4pConcate(&posture, &t, &rx);
    invposture = slM4x4Inverse(posture);
}

void CTxlToolShapeEx::UpdateMoveFrame()
{
    worldmove = {endpos.x - startpos.x, endpos.y - startpos.y, endpos.z - startpos.z};
    worldmoveangle = {std::atan2(worldmove.z, std::hypot(worldmove.x, worldmove.y)) * kRadToDeg, 0.0,
                      std::atan2(worldmove.y, worldmove.x) * kRadToDeg};
    const txpos local = slMultiM3x3(worldmove, &invposture);
    localmove = {Snap(local.x), Snap(local.y), Snap(local.z)};
    diffmove = {0.0, std::hypot(localmove.x, localmove.y), localmove.z};
    moveangle = std::atan2(localmove.x, localmove.y);
    tagSLm4x4s turn, shift;
    slM4x4pRotZ(&turn, moveangle);
    slM4x4pTransn(&shift, startpos.x, startpos.y, startpos.z);
    matrixtowcs = slM4x4Concate(slM4x4Concate(turn, posture), shift);
}

long CTxlToolShapeEx::BuildVolumeFacet(const txpos& start, const txpos& end, const tagSLm4x4s& pose, long attr,
                                       bool invert)
{
    startpos = start;
    endpos = end;
    posture = pose;
    invposture = slM4x4Inverse(posture);
    facetattr = attr;
    UpdateMoveFrame();
    return BuildVolumeFacetCore(invert);
}

long CTxlToolShapeEx::BuildVolumeFacetCore(bool invert)
{
    const txpos& m = diffmove;
    const double length = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
    if (!(length > kTol) || !std::isfinite(length)) {
        // No ghost cut: the previous move's volume must not reappear at the new place.
        ClearVolumeFacet();
        return 0;
    }
    if (std::fabs(m.y) < kTol) {
        JudgeVisibleComponent();
        BuildVerticalVolumeFacet(m.z);
    } else if (std::fabs(m.z) >= kTol) {
        BuildFrontVolumeFacetEx();
        BuildBackVolumeFacetEx();
    } else if (length < convexlength) {
        JudgeVisibleComponent();
        BuildFrontVolumeFacet();
        BuildHorizontalBackVolumeFacet();
    } else {
        sweptsectioncomponents.clear();
        BuildConvexVolumeFacet();
    }
    for (tagfacets* mesh : {frontvolume, backvolume}) {
        if (!mesh)
            continue;
        slSetMinMaxFacets(mesh);
        if (invert)
            InverseFacetNormal(mesh);
    }
    return GetVolumeCount();
}

long CTxlToolShapeEx::GetVolumeCount() const
{
    return frontvolume ? (backvolume ? 2 : 1) : 0;
}

tagfacets* CTxlToolShapeEx::GetVolumeFacet(long k) const
{
    const tagfacets* mesh = k == 1 ? backvolume : frontvolume;
    return mesh ? slCopyFacets(mesh) : nullptr;
}

bool CTxlToolShapeEx::JudgePlane(const txpos& a, const txpos& b, const txpos& c)
{
    const auto level = [](double p, double q, double r) { return std::fabs(p - q) < kTol && std::fabs(p - r) < kTol; };
    return level(a.z, b.z, c.z) || level(a.y, b.y, c.y) || level(a.x, b.x, c.x);
}

namespace {

txpos Corner(const tagfacetelms& e, int k)
{
    return {e.pos[k][0], e.pos[k][1], e.pos[k][2]};
}

// The unit normal of the triangle's plane given to all three corners (nothing for a
// triangle without area).
void UsePlaneNormal(tagfacetelms& e)
{
    const txpos a = Corner(e, 0), b = Corner(e, 1), c = Corner(e, 2);
    const txpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    const txpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(len > 0))
        return;
    for (auto& corner : e.nrm) {
        corner[0] = static_cast<float>(n.x / len);
        corner[1] = static_cast<float>(n.y / len);
        corner[2] = static_cast<float>(n.z / len);
    }
}

} // namespace

tagfacets* CTxlToolShapeEx::ConvertFacetElm(const std::vector<tagfacetelms>& list, long attr) const
{
    if (list.empty())
        return nullptr;
    tagfacets* mesh = slCreateFacets(static_cast<long>(list.size()));
    if (!mesh)
        return nullptr;
    for (size_t t = 0; t < list.size(); ++t) {
        tagfacetelms e = list[t];
        if (planenrm || JudgePlane(Corner(e, 0), Corner(e, 1), Corner(e, 2)))
            UsePlaneNormal(e);
        slInputArrayFacets(mesh, static_cast<long>(t), &e.pos[0][0], &e.nrm[0][0], attr, 1);
    }
    return mesh;
}

void CTxlToolShapeEx::InverseFacetNormal(tagfacets* mesh)
{
    if (!mesh || !mesh->normalChunks)
        return;
    for (int32_t t = 0; t < mesh->triangleCount; ++t) {
        float* n = slFacetsNormalSlot(mesh, mesh->triangleIndex ? mesh->triangleIndex[t] : t);
        for (int k = 0; k < 9; ++k)
            n[k] = -n[k];
    }
}

// Plunge or retract: the whole tool swept along its axis.
void CTxlToolShapeEx::BuildVerticalVolumeFacet(double dz)
{
    ClearVolumeFacet();
    std::vector<tagfacetelms> out;
    txl::sectioned::SweepSurface(toolsurface, {0, 0, dz}, out);
    frontvolume = ConvertFacetElm(out, facetattr);
}

// Sideways move shorter than the tool's hole: the front half swept, the back half the same
// mesh turned into place.
void CTxlToolShapeEx::BuildFrontVolumeFacet()
{
    frontvolume = slDestroyFacets(frontvolume);
    std::vector<tagfacetelms> out;
    txl::sectioned::SweepSurface(frontsurface, diffmove, out);
    frontvolume = ConvertFacetElm(out, facetattr);
}

void CTxlToolShapeEx::BuildHorizontalBackVolumeFacet()
{
    backvolume = slDestroyFacets(backvolume);
    if (!frontvolume)
        return;
    backvolume = slCopyFacets(frontvolume);
    TurnIntoPlace(backvolume, diffmove);
}

// Oblique move: the front half swept along the move; the back half is the front half swept
// along the move with its axial part reversed, turned into place.
void CTxlToolShapeEx::BuildFrontVolumeFacetEx()
{
    BuildFrontVolumeFacet();
}

void CTxlToolShapeEx::BuildBackVolumeFacetEx()
{
    backvolume = slDestroyFacets(backvolume);
    std::vector<tagfacetelms> out;
    txl::sectioned::SweepSurface(frontsurface, {diffmove.x, diffmove.y, -diffmove.z}, out);
    backvolume = ConvertFacetElm(out, facetattr);
    TurnIntoPlace(backvolume, diffmove);
}

// Sideways move at least as long as the tool's hole: the convex tool swept, so the hole the
// move passes over is cut as well.
void CTxlToolShapeEx::BuildConvexVolumeFacet()
{
    ClearVolumeFacet();
    std::vector<tagfacetelms> out;
    txl::sectioned::SweepSurface(convexsurface, {0, diffmove.y, 0}, out);
    frontvolume = ConvertFacetElm(out, facetattr);
}

void CTxlToolShapeEx::RebuildStoredMove()
{
    UpdatePosture();
    ClearFacet();
    BuildComponent();
    BuildFacet();
    UpdateMoveFrame();
    BuildVolumeFacetCore(false);
}

void CTxlToolShapeEx::SetEndPosX(double v)
{
    endpos.x = v;
    RebuildStoredMove();
}

void CTxlToolShapeEx::SetEndPosY(double v)
{
    endpos.y = v;
    RebuildStoredMove();
}

void CTxlToolShapeEx::SetEndPosZ(double v)
{
    endpos.z = v;
    RebuildStoredMove();
}

void CTxlToolShapeEx::SetAngleA(double v)
{
    anglea = v;
    RebuildStoredMove();
}

void CTxlToolShapeEx::SetAngleB(double v)
{
    angleb = v;
    RebuildStoredMove();
}

void CTxlToolShapeEx::SetAngleC(double v)
{
    anglec = v;
    RebuildStoredMove();
}
