// Tile stocks of revolved profiles: the profile turned into its facet model at its step
// angle and built like any other mesh.
#include <memory>

#include "sl_bass_build.h"
#include "sl_facets.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"

namespace {

// Lets unique_ptr free the facet model through its own destroy call on every return path, a failed
// conversion included.
struct FacetDeleter {
    void operator()(SLfacet* m) const { slDestroyFacet(m); }
};
struct RvlDeleter {
    void operator()(tagRvls* r) const { slDestroyRvl(r); }
};

constexpr int32_t kRvlFileKind = 1000;

} // namespace

SL_API long slBuildBassRvlCore(SLbass* stock, const tagRvls* profile, long colour, txpos position)
{
    if (!stock || !profile)
        return kSlErrGeneral;
    std::unique_ptr<SLfacet, FacetDeleter> mesh(slCreateFacet());
    if (!mesh)
        return kSlErrNoMemory;
    // A non-zero status goes to the caller unchanged; the stock has not been touched at that
    // point.
    if (const long status = slCnvRvlToFacet(mesh.get(), profile, 0))
        return status;
    return slBuildBassFacet(stock, mesh.get(), colour, position);
}

SL_API long slBuildBassRvl(SLbass* stock, const wchar_t* path, long colour, txpos position, long divisions)
{
    // The lower bound rules out a division by zero in the step angle, and the upper one keeps the
    // integer quotient at 1 degree or more: 8 divisions give 45, 360 give 1.
    if (!stock || !path || divisions < 1 || divisions > 360)
        return kSlErrGeneral;
    std::unique_ptr<tagRvls, RvlDeleter> profile(slCreateRvl());
    if (!profile)
        return kSlErrNoMemory;
    if (const long status = slBuildRvl(profile.get(), kRvlFileKind, 1, 1, 1, path, static_cast<int32_t>(colour)))
        return status;
    slSetRvlStepAngle(profile.get(), static_cast<double>(360 / divisions));
    return slBuildBassRvlCore(stock, profile.get(), colour, position);
}
