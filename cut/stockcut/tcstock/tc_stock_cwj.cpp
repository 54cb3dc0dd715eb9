// A stock definition as a turn-centre stock: the revolved profile of its shape code and, for
// shapes that are not round when milling is enabled, a B-rep from its facet model.
#include <memory>

#include "sl_brep.h"
#include "sl_facets.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_rvl_primitives.h"
#include "stockcut/tcstock/tc_internal.h"
#include "txl_cwj.h"
#include "txl_tcstock.h"

namespace {

constexpr int32_t kRvlFileKind = 1000;
constexpr int32_t kStlProfileKind = 1002;
constexpr int32_t kDxfFileKind = 1004;
// Fixed for this build; txlTCStockForMillTol does not change it.
constexpr long kBrepCircleDivisions = 24;

// The cast cuts toward zero, so 6.9 becomes 6 and 0.5 becomes 0.
long Int(double v) { return static_cast<long>(v); }

struct Profile {
    // Starts as a failure, so a Profile counts as built only once a status has been put in.
    long status = kTxlErrArgument;
    bool nonRound = false;
};

// The revolved profile of the definition's shape code.
Profile cwjBuildTCProfile(const tagCwjDef& d, tagRvls* rvl)
{
    const double* p = d.params;
    // Each case pairs the builder's status with whether the shape also needs a B-rep. For some
    // codes a parameter decides: 8964 with p[3] = 6 is non-round, with p[3] = 0 it is round.
    switch (d.code & kCwjShapeMask) {
    case 8706: return {slCylinderRvl(rvl, p[0], p[1]), false};
    case 8964: return {slCylinderExRvl(rvl, p[0], p[1], p[2], Int(p[3]), p[4]), Int(p[3]) > 0};
    case 9219: return {slConeRvl(rvl, p[0], p[1], p[2]), false};
    case 9478: return {slConeExRvl(rvl, p[0], p[1], p[2], p[3], Int(p[4]), p[5]), Int(p[4]) > 0};
    case 9732: return {slPrismRvl(rvl, p[0], p[1], Int(p[2]), p[3]), true};
    case 9991: return {slPrismExRvl(rvl, p[0], p[1], p[2], Int(p[3]), p[4], Int(p[5]), p[6]), true};
    case 10245: return {slPyramidRvl(rvl, p[0], p[1], p[2], Int(p[3]), p[4]), true};
    case 10504: return {slPyramidExRvl(rvl, p[0], p[1], p[2], p[3], Int(p[4]), p[5], Int(p[6]), p[7]), true};
    case 10754: return {slFilletRvl(rvl, p[0], p[1]), false};
    case 11013: return {slFilletExRvl(rvl, p[0], p[1], p[2], Int(p[3]), p[4]), Int(p[3]) > 0};
    case 11904: return {slBuildRvl(rvl, kStlProfileKind, 0, 0, 0, d.path, 0), true};
    case 12160: return {slBuildRvl(rvl, kRvlFileKind, 1, 1, 1, d.path, 0), false};
    case 12416: return {slBuildRvl(rvl, kDxfFileKind, 1, 1, 1, d.path, 0), false};
    default: return {kTxlErrArgument, false};
    }
}

// The definition's facet model (24 circle divisions) as the stock's B-rep.
long BuildBrep(TXLtcstock* stock, tagCwjDef* d)
{
    stock->brep = slCreateBrep();
    if (!stock->brep)
        return kTxlErrNoMemory;
    if (const long status = txlBuildCwjShape(d, kBrepCircleDivisions))
        return status;
    // The facet model is only a step on the way: it is destroyed whether or not the conversion
    // succeeded, and the status is kept until that is done.
    const long status = slCnvFacetToBrep(stock->brep, d->facet);
    d->facet = slDestroyFacet(d->facet);
    return status;
}

} // namespace

TXL_API int txlBuildCwjTCStock(TXLtcstock* stock, tagCwjDef* definition)
{
    if (!stock || !definition)
        return static_cast<int>(kTxlErrArgument);
    TcsFreeSolids(stock);
    stock->turnRvl = slCreateRvl();
    if (!stock->turnRvl)
        return static_cast<int>(kTxlErrNoMemory);
    const Profile built = cwjBuildTCProfile(*definition, stock->turnRvl);
    long status = built.status;
    // With milling disabled even a prism gets just its revolved profile, and the definition's
    // facet model is not built.
    if (status == 0 && built.nonRound && stock->millEnabled) {
        status = BuildBrep(stock, definition);
        // Returned here because the mapping below would turn it into kTxlErrArgument.
        if (status == kTxlErrNoMemory)
            return static_cast<int>(kTxlErrNoMemory);
    }
    // Callers can tell a profile-shape error apart; every other failure reaching this point
    // becomes kTxlErrArgument.
    if (status != 0)
        return static_cast<int>(status == kTcsErrProfileShape ? kTcsErrProfileShape : kTxlErrArgument);
    // The copy comes last, so baseRvl is made only from a profile that was built successfully.
    return TcsCopyBaseFromTurn(stock);
}
