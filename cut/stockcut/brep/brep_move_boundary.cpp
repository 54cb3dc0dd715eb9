// Classification of a linear tool move for its B-rep volume: along the tool axis (towards
// or away from the tip), horizontal, or general; the lateral direction rounded to the
// tool's 10-degree sectors, and the turn that lines the sectors up with it.
#include <cmath>

#include "sl_angle.h"
#include "stockcut/brep/brep_tool_grid.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "txl_stock_brep.h"
#include "txl_types.h"
#include "tx_math.h"

namespace brepcut {

tagSLm4x4s Identity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

tagSLm4x4s TurnAboutZ(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return tagSLm4x4s{{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

tagSLm4x4s Translation(txpos by)
{
    tagSLm4x4s m;
    slM4x4pTransn(&m, by.x, by.y, by.z);
    return m;
}

void AddTriangle(SLfacet* mesh, txpos a, txpos b, txpos c, long colour)
{
    // The normal follows the winding a, b, c and is left unnormalised, its length being twice the
    // triangle's area.
    const txpos n = slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a));
    const txpos corners[3] = {a, b, c};
    const txpos normals[3] = {n, n, n};
    slAddFacet(mesh, corners, normals, 3, colour, 1);
}

} // namespace brepcut

namespace {

// One record shared by all callers: each classification overwrites it, so a pointer from
// txlBrepLastMove shows the newest move, not the one it was fetched for.
TXLbrepMove g_move{1, 0, 1, 0, brepcut::Identity()};

bool KnownKind(int32_t kind)
{
    switch (kind) {
    case kToolFlat:
    case kToolBall:
    case kToolBullnose:
    case kToolTapered:
    case kToolStepTaper:
    case kToolTSlot:
    case kToolTSlot2:
    case kToolMill:
    case kToolUserDef:
    case kToolBackBore:
    case kToolTap:
    case kToolBore:
    case kToolDrill:
        return true;
    default:
        return false;
    }
}

} // namespace

TXL_API const TXLbrepMove* txlBrepLastMove()
{
    return &g_move;
}

TXL_API long BuildStretchBoundary(const tagToolList* tool, const tagSLm4x4s* toolRot, const tagSLm4x4s* toolRotInv,
                                  txpos startPos, txpos endPos)
{
    const tagSLm4x4s rot = toolRot != nullptr ? *toolRot : brepcut::Identity();
    const tagSLm4x4s inv = toolRotInv != nullptr ? *toolRotInv : brepcut::Identity();
    // The inverse rotation takes the move into the tool's frame, where z is the tool axis.
    const txpos v = slMultiM3x3(slvec::Sub(endPos, startPos), &inv);
    const double hxy = std::hypot(v.x, v.y);
    const double tiltDeg = std::atan2(std::fabs(v.z), hxy) / kDegree;
    if (std::fabs(v.x) < 1e-10 && std::fabs(v.y) < 1e-10 && std::fabs(v.z) < 1e-10)
        g_move.axialState = 1;
    else if (std::fabs(v.z) >= 0.1 && tiltDeg > 89.9)
        g_move.axialState = v.z < 0 ? 1 : -1;
    else
        g_move.axialState = 0;
    // The other fields still describe an earlier move here, so readers must test axialState first.
    if (g_move.axialState != 0)
        return 0;
    if (tool == nullptr || !KnownKind(tool->kind))
        return kTxlBrepErrToolKind;
    g_move.horizontal = std::fabs(v.z) < 1e-4 && (std::fabs(v.x) >= 1e-10 || std::fabs(v.y) >= 1e-10) ? 1 : 0;
    if (!g_move.horizontal && (tool->kind == kToolTap || tool->kind == kToolBore || tool->kind == kToolDrill))
        return kTxlBrepErrOblique;
    double dir = std::atan2(v.y, v.x);
    if (dir < 0)
        dir += 2 * kPi;
    const double step = 10 * kDegree;
    // Rounds to the nearest sector: 47 degrees becomes 52 - 2 = 50. From 355 up it gives 360,
    // which the next line wraps to 0.
    double theta = (dir + step / 2) - std::fmod(dir + step / 2, step);
    g_move.direction = std::fmod(theta, 2 * kPi);
    // The stretch never descends: a rising or level move runs from its start, a descending
    // one from its end.
    g_move.fromStart = v.z >= 0 ? 1 : 0;
    // The half turn makes the placement angle point against the stretch's lateral direction in
    // both cases, since a descending move is already stretched backwards.
    if (v.z >= 0)
        theta += kPi;
    g_move.placement = slM4x4Concate(brepcut::TurnAboutZ(theta), rot);
    return g_move.horizontal;
}

TXL_API long RevolvedBrepIndex(long ring, long sector, long ringTop)
{
    // The remainder of a negative sector is negative, so it is shifted and reduced again: with 36
    // sectors, -1 becomes 35.
    const long b = ((sector % brepcut::kSectors) + brepcut::kSectors) % brepcut::kSectors;
    if (ring <= 0)
        return 0;
    if (ring > ringTop)
        return 1;
    // Indices 0 and 1 are the two end points, shared by all sectors, so the rings start at 2. With
    // ringTop 5, sector 35 and ring 3 give 35 * 5 + 3 + 1 = 179.
    return b * ringTop + ring + 1;
}
