// The section-based solids of a tool record (face mills, tipped chamfers): building them
// from the tip and shank lines, combining their facets with the holder's, the swept volumes
// of a move handed to the stock cut, and the face mill's ramping tests.
#include <cmath>
#include <memory>
#include <new>

#include "sl_aabb.h"
#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "txl_profile_lines.h"
#include "txl_toolshape.h"
#include "txl_toolshape_ex.h"

namespace {

// Builds the edge and shank solids of a section-based tool and derives from them the facet sets
// and the swept volumes of a move. BuildShapeEx comes first, since BuildShapeFacetEx and the
// volume methods read the edgeShapeEx and shankShapeEx it sets. A volume is built inside its
// solid, then GetVolumeEx moves its facets by the solid's matrix and lists them. The two ramping
// tests stand apart: they need only the record's kind, switch and angle limit.
constexpr double kSmall = 1e-10;

// A solid from a line: the joined form shapes the volume, the line as defined is what the
// solid reports and draws.
std::unique_ptr<CTxlToolShapeEx> MakeSolid(const std::vector<udefps>& line, const std::vector<udefparam>& reshaped)
{
    std::unique_ptr<CTxlToolShapeEx> solid(new (std::nothrow) CTxlToolShapeEx());
    if (!solid)
        return solid;
    if (reshaped.empty())
        solid->Set(line);
    else
        solid->Set(reshaped, ConvertUdefps(line));
    return solid;
}

// The result is a new set owned by the caller, and neither input is changed. With one input null
// it is a copy of the other, with both null it is null.
tagfacets* CopyCombined(const tagfacets* a, const tagfacets* b)
{
    tagfacets* out = a ? slCopyFacets(a) : nullptr;
    if (b) {
        if (out)
            slCombineFacets(&out, b);
        else
            out = slCopyFacets(b);
    }
    return out;
}

void PrepareForQueries(tagfacets* set)
{
    if (!set)
        return;
    slBuildAABBTreeModelFacets(set);
    slSetMinMaxFacets(set);
    slMakeSphere4Facets(set);
}

} // namespace

long tagToolList::BuildShapeEx()
{
    if (!IsUserDefToolEx() || IsFacemillParamMinus())
        return kTxlErrArgument;
    // The join is run again here, so the solids follow the lines as they are now. When it is
    // refused, bShowErrorReshape decides between going on and returning the join's error.
    const long joined = ReshapeLine();
    if (joined != 0 && !bShowErrorReshape)
        return joined;
    std::unique_ptr<CTxlToolShapeEx> edge = MakeSolid(tipLine, reshapedTipLine);
    std::unique_ptr<CTxlToolShapeEx> shank = MakeSolid(shankLine, reshapedShankLine);
    if (!edge || !shank)
        return kTxlErrNoMemory;
    // The old solids go only after both new ones exist, so running out of memory before this point
    // leaves the record's shapes in place.
    DeleteShapeCoreEx();
    edgeShapeEx = edge.release();
    shankShapeEx = shank.release();
    return kTxlOk;
}

long tagToolList::BuildShapeFacetEx()
{
    if (!IsUserDefToolEx() || !millShape)
        return kTxlErrArgument;
    std::unique_ptr<CTxlToolFacetsEx> made(new (std::nothrow) CTxlToolFacetsEx());
    if (!made)
        return kTxlErrNoMemory;
    const tagfacets* edge = edgeShapeEx ? edgeShapeEx->GetFacet() : nullptr;
    const tagfacets* shank = shankShapeEx ? shankShapeEx->GetFacet() : nullptr;
    const tagfacets* holder = millShape->holderFacet;
    // Without an edge solid there is no tool set, even if a shank exists; the tool-and-holder set
    // is then the holder alone.
    made->toolFacet = edge ? CopyCombined(edge, shank) : nullptr;
    made->toolHolderFacet = CopyCombined(made->toolFacet, holder);
    made->shankHolderFacet = CopyCombined(shank, holder);
    // The query data is added after all combining, so toolHolderFacet is copied from the plain
    // tool set and gets a tree and limits of its own.
    PrepareForQueries(made->toolFacet);
    PrepareForQueries(made->toolHolderFacet);
    PrepareForQueries(made->shankHolderFacet);
    // Pointers to the previous facetsEx end here; callers have to fetch it again after a rebuild.
    delete facetsEx;
    facetsEx = made.release();
    return kTxlOk;
}

bool tagToolList::BuildEdgeVolumeEx(std::vector<tagfacets*>& list, const txpos& start, const txpos& end,
                                    const tagSLm4x4s& posture)
{
    return BuildVolumeEx(list, edgeShapeEx, start, end, posture, cutColor);
}

bool tagToolList::BuildEdgeVolumeEx(std::vector<tagfacets*>& list, const txpos& start, const txpos& end,
                                    const tagSLm4x4s& posture, long colour)
{
    return BuildVolumeEx(list, edgeShapeEx, start, end, posture, colour);
}

bool tagToolList::BuildShankVolumeEx(std::vector<tagfacets*>& list, const txpos& start, const txpos& end,
                                     const tagSLm4x4s& posture, long colour)
{
    return BuildVolumeEx(list, shankShapeEx, start, end, posture, colour);
}

// The list is replaced, not extended: a missing solid empties it too, so a false result leaves no
// sets of an earlier move in it.
bool tagToolList::BuildVolumeEx(std::vector<tagfacets*>& list, CTxlToolShapeEx* solid, const txpos& start,
                                const txpos& end, const tagSLm4x4s& posture, long colour)
{
    if (!solid) {
        list.clear();
        return false;
    }
    solid->BuildVolumeFacet(start, end, posture, colour, true);
    return GetVolumeEx(list, solid);
}

bool tagToolList::GetVolumeEx(std::vector<tagfacets*>& list, const CTxlToolShapeEx* solid)
{
    list.clear();
    if (!solid || !solid->GetFrontVolume())
        return false;
    for (long k = 0; k < solid->GetVolumeCount(); ++k) {
        tagfacets* copy = solid->GetVolumeFacet(k);
        // Null volumes are skipped, so the list can be shorter than GetVolumeCount; if it stays
        // empty the result is false.
        if (!copy)
            continue;
        slMultiM4x4Facets(copy, &solid->GetMatrixToWCS());
        list.push_back(copy);
    }
    return !list.empty();
}

// When there is no edge solid, m keeps the caller's value, so the result must be tested before m
// is used.
bool tagToolList::GetEdgeVolumeMatrixToWCS(tagSLm4x4s& m) const
{
    if (!edgeShapeEx)
        return false;
    m = edgeShapeEx->GetMatrixToWCS();
    return true;
}

bool tagToolList::GetShankVolumeMatrixToWCS(tagSLm4x4s& m) const
{
    if (!shankShapeEx)
        return false;
    m = shankShapeEx->GetMatrixToWCS();
    return true;
}

void tagToolList::ClearEdgeVolumeEx()
{
    if (edgeShapeEx)
        edgeShapeEx->ClearVolumeFacet();
}

void tagToolList::ClearShankVolumeEx()
{
    if (shankShapeEx)
        shankShapeEx->ClearVolumeFacet();
}

void tagToolList::DumpEdgeVolumeFacet() const
{
    if (edgeShapeEx)
        edgeShapeEx->DumpVolumeFacet(L"", L"Edge-FrontVolumeFacet", L"Edge-BackVolumeFacet");
}

void tagToolList::DumpShankVolumeFacet() const
{
    if (shankShapeEx)
        shankShapeEx->DumpVolumeFacet(L"", L"Shank-FrontVolumeFacet", L"Shank-BackVolumeFacet");
}

void tagToolList::DumpEdgeBuildVolume() const
{
    if (edgeShapeEx)
        edgeShapeEx->DumpOutBuildVolume();
}

void tagToolList::DumpShankBuildVolume() const
{
    if (shankShapeEx)
        shankShapeEx->DumpOutBuildVolume();
}

// Measures the angle m between the move and the tool's downward axis turned by the posture; the
// ramp is 90 - m. With an unturned posture, the move (10, 0, -1) has m of about 84.29 and a ramp
// of 5.71 degrees: a rampingAngle of 5 refuses it, 6 lets it pass. A ramp equal to the limit is
// refused.
long tagToolList::CheckRampingAngle1(const txpos& v, const tagSLm4x4s& posture) const
{
    if (checkRamping == 0 || kind != kToolFaceMill)
        return 0;
    const txpos a = slMultiM3x3({0, 0, -1}, &posture);
    const double la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const double lv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const double m = std::acos((v.x * a.x + v.y * a.y + v.z * a.z) / (la * lv)) * 180 / kPi;
    // Along the axis, across it, upwards, or no move at all (m not a number) all pass.
    if (std::fabs(m) >= kSmall && std::fabs(m - 90) >= kSmall && m > 0 && m < 90)
        return 90 - m - rampingAngle > -kSmall ? kTxlErrRefused : 0;
    return 0;
}

long tagToolList::CheckRampingAngle2(const txpos& v, const tagSLm4x4s& posture) const
{
    if (checkRamping == 0 || kind != kToolFaceMill)
        return 0;
    // Here the posture turns the move and the descent is measured against z, whereas
    // CheckRampingAngle1 turns the axis. For the same answer one needs the inverse rotation of the
    // other.
    const txpos w = slMultiM3x3(v, &posture);
    const double c = std::sqrt(w.x * w.x + w.y * w.y);
    // Straight plunges, level moves and upward moves pass; the test on c also keeps the division
    // below from zero.
    if (c < kSmall || std::fabs(w.z) < kSmall || w.z > 0)
        return 0;
    // A turned move of (3, 4, -1) has c = 5 and descends atan(0.2), about 11.31 degrees: a limit
    // of 10 refuses it, 12 does not.
    const double descent = std::atan(std::fabs(w.z) / c) * 180 / kPi;
    return rampingAngle < descent + kSmall ? kTxlErrRefused : 0;
}
