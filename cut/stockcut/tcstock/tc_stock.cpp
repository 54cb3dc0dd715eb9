// The turn-centre stock record: creation, reset, flags, placement and the builds from a
// frustum, a revolved-profile file and an STL file.
#include <cmath>
#include <new>

#include "sl_brep.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "stockcut/tcstock/tc_internal.h"
#include "txl_tcstock.h"

namespace {

constexpr int kDefaultForMillDivisions = 24;
constexpr int32_t kFrustumKind = 301;
constexpr int32_t kRvlFileKind = 1000;
constexpr int32_t kStlProfileKind = 1002;
// A new eccentricity within 1e-10 of the stored one counts as unchanged, so setting the same value
// again keeps the profiles.
constexpr double kSameEccentricity = 1e-10;

// One value for the whole process, not part of any stock; resetting or destroying a stock leaves
// it alone.
int forMillDivisions = kDefaultForMillDivisions;

void ClearMarks(tagRvls* solid)
{
    if (!solid)
        return;
    for (tagRvlForms* f = solid->forms; f; f = f->next)
        setTurnMark(f->aux.bytes, 0.0);
}

// Returns the field itself so that enabling and disabling share one lookup. Any other selector
// gives null, which both callers turn into kTxlErrArgument.
int32_t* EnableFlag(TXLtcstock* stock, int which)
{
    if (which == kTcsTurning)
        return &stock->turnEnabled;
    if (which == kTcsMilling)
        return &stock->millEnabled;
    return nullptr;
}

// turnRvl built, baseRvl its copy: the common end of every build.
int FinishProfileBuild(TXLtcstock* stock)
{
    // The old pointer is overwritten, not freed, so baseRvl must already be released: the builds
    // do that through TcsFreeSolids, TcsCopyBaseFromTurn by its own destroy call.
    stock->baseRvl = slCreateRvl();
    if (!stock->baseRvl)
        return static_cast<int>(kTxlErrNoMemory);
    if (slCopyRvl(stock->baseRvl, stock->turnRvl) != 0)
        return static_cast<int>(kTxlErrArgument);
    return 0;
}

} // namespace

void TcsFreeSolids(TXLtcstock* stock)
{
    // Each pointer takes the destroy call's result, so no field keeps pointing at a freed solid;
    // txlGetTCStockStatus reads these pointers as its answer.
    stock->baseRvl = slDestroyRvl(stock->baseRvl);
    stock->turnRvl = slDestroyRvl(stock->turnRvl);
    stock->brep = slDestroyBrep(stock->brep);
}

int TcsCopyBaseFromTurn(TXLtcstock* stock)
{
    stock->baseRvl = slDestroyRvl(stock->baseRvl);
    return FinishProfileBuild(stock);
}

TXL_API TXLtcstock* txlCreateTCStock()
{
    // The braces zero the whole record, so only the two flags need setting. When allocation fails
    // the caller gets null, not an exception.
    auto* stock = new (std::nothrow) TXLtcstock{};
    if (stock) {
        stock->turnEnabled = 1;
        stock->millEnabled = 1;
    }
    return stock;
}

TXL_API TXLtcstock* txlDestroyTCStock(TXLtcstock* stock)
{
    if (stock) {
        TcsFreeSolids(stock);
        delete stock;
    }
    // Always null, so a caller can free and clear its pointer in one assignment.
    return nullptr;
}

TXL_API int txlResetTCStock(TXLtcstock* stock)
{
    if (!stock)
        return 0;
    // Must come before the assignment below, which overwrites the three pointers and would leak
    // the solids.
    TcsFreeSolids(stock);
    *stock = TXLtcstock{};
    stock->turnEnabled = 1;
    stock->millEnabled = 1;
    return 0;
}

TXL_API int txlGetTCStockStatus(const TXLtcstock* stock)
{
    if (!stock)
        return static_cast<int>(kTxlErrArgument);
    // The two bits are independent, and baseRvl is not consulted.
    return (stock->turnRvl ? kTcsHasProfile : 0) | (stock->brep ? kTcsHasBrep : 0);
}

TXL_API int txlEnableTCStock(TXLtcstock* stock, int which)
{
    int32_t* flag = stock ? EnableFlag(stock, which) : nullptr;
    if (!flag)
        return static_cast<int>(kTxlErrArgument);
    *flag = 1;
    return 0;
}

TXL_API int txlDisableTCStock(TXLtcstock* stock, int which)
{
    int32_t* flag = stock ? EnableFlag(stock, which) : nullptr;
    if (!flag)
        return static_cast<int>(kTxlErrArgument);
    *flag = 0;
    return 0;
}

TXL_API void txlSetEccentricity(TXLtcstock* stock, double eccentricity)
{
    if (!stock || std::fabs(eccentricity - stock->eccentricity) <= kSameEccentricity)
        return;
    stock->eccentricity = eccentricity;
    // A real change drops both profiles but keeps the B-rep, so the status loses its profile bit
    // until the next build. Going from 0 to 0.5 does this; going from 0 to 5e-11 returns above and
    // does not even store the value.
    stock->baseRvl = slDestroyRvl(stock->baseRvl);
    stock->turnRvl = slDestroyRvl(stock->turnRvl);
}

TXL_API double txlGetEccentricity(const TXLtcstock* stock) { return stock ? stock->eccentricity : 0.0; }

TXL_API void txlSetSettingPos(TXLtcstock* stock, txpos position)
{
    if (!stock)
        return;
    if (stock->brep) {
        // The B-rep moves by the difference from the stored position: from x = 10 to x = 25 it
        // shifts by 15. As o refers to settingPos itself, the new position may only be stored
        // after the move.
        const txpos& o = stock->settingPos;
        slTransBrep(stock->brep, txpos{position.x - o.x, position.y - o.y, position.z - o.z});
    }
    stock->settingPos = position;
}

TXL_API txpos txlGetSettingPos(const TXLtcstock* stock) { return stock ? stock->settingPos : txpos{0, 0, 0}; }

TXL_API void txlTCStockForMillTol(int divisions) { forMillDivisions = divisions; }

TXL_API int txlGetTCStockForMillTol() { return forMillDivisions; }

TXL_API void txlRefreshUpdeteRvlForm(TXLtcstock* stock)
{
    if (!stock)
        return;
    ClearMarks(stock->turnRvl);
    ClearMarks(stock->baseRvl);
}

TXL_API int txlBuildTCStockCylinder(TXLtcstock* stock, double d1, double d2, double length, int colour)
{
    if (!stock)
        return static_cast<int>(kTxlErrArgument);
    TcsFreeSolids(stock);
    stock->turnRvl = slCreateRvl();
    if (!stock->turnRvl)
        return static_cast<int>(kTxlErrNoMemory);
    // Any failure here is reported as kTxlErrArgument, whereas the file builds below pass the
    // builder's own status on.
    if (slBuildRvl(stock->turnRvl, kFrustumKind, d1, d2, length, nullptr, colour) != 0)
        return static_cast<int>(kTxlErrArgument);
    return FinishProfileBuild(stock);
}

TXL_API int txlBuildTCStockRvl(TXLtcstock* stock, const wchar_t* path, int colour)
{
    if (!stock || !path)
        return static_cast<int>(kTxlErrArgument);
    TcsFreeSolids(stock);
    stock->turnRvl = slCreateRvl();
    if (!stock->turnRvl)
        return static_cast<int>(kTxlErrNoMemory);
    if (const long status = slBuildRvl(stock->turnRvl, kRvlFileKind, 1, 1, 1, path, colour))
        return static_cast<int>(status);
    return FinishProfileBuild(stock);
}

TXL_API int txlBuildTCStockSTL(TXLtcstock* stock, const wchar_t* path, int colour, txpos offset)
{
    // With both turning and milling disabled the build is refused before the existing solids are
    // freed.
    if (!stock || !path || (!stock->turnEnabled && !stock->millEnabled))
        return static_cast<int>(kTxlErrArgument);
    TcsFreeSolids(stock);
    stock->turnRvl = slCreateRvl();
    if (!stock->turnRvl)
        return static_cast<int>(kTxlErrNoMemory);
    // With both flags on, the file is read once into a B-rep and the profile is derived from it.
    // With only one on, the profile comes straight from the file and the stock has no B-rep.
    if (stock->turnEnabled && stock->millEnabled) {
        stock->brep = slCreateBrep();
        if (!stock->brep)
            return static_cast<int>(kTxlErrNoMemory);
        if (const long status = slBuildBrepStl(stock->brep, path, colour, offset))
            return static_cast<int>(status);
        if (const long status = slCnvBrepToRvl(stock->turnRvl, stock->brep, 0.0))
            return static_cast<int>(status);
        // Assigned directly because txlSetEccentricity would destroy the turnRvl just made
        // whenever the old value was not zero.
        stock->eccentricity = 0;
    } else if (const long status = slBuildRvl(stock->turnRvl, kStlProfileKind, 0, 0, 0, path, colour)) {
        return static_cast<int>(status);
    }
    return FinishProfileBuild(stock);
}
