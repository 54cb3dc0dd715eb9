// Rebuilding a stock object's tile stock (and revolved profile) from a shape file: a DXF
// profile, a revolved-profile file, an STL file or a sweep definition file. Every build goes into a new tile stock
// with the old one's tile settings; the stock object takes it only when the build
// succeeded, so a failed rebuild leaves the stock as it was.
#include <memory>

#include "sl_aabb.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_subtract.h"
#include "sl_brep.h"
#include "sl_facets.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "txl_stock.h"

namespace {

constexpr int32_t kRvlFileKind = 1000;
constexpr int32_t kStlFileKind = 1002;
constexpr int32_t kDxfFileKind = 1004;
constexpr long kMinDivisions = 1;
constexpr long kMaxDivisions = 360;

struct BassDeleter {
    void operator()(SLbass* b) const { slDestroyBass(b); }
};
struct RvlDeleter {
    void operator()(tagRvls* r) const { slDestroyRvl(r); }
};
struct FacetsDeleter {
    void operator()(tagfacets* f) const { slDestroyFacets(f); }
};
using Bass = std::unique_ptr<SLbass, BassDeleter>;
using Profile = std::unique_ptr<tagRvls, RvlDeleter>;
using Facets = std::unique_ptr<tagfacets, FacetsDeleter>;

// A new tile stock with the tile settings of the stock's present one.
Bass FreshBass(const TXLstock* stock)
{
    Bass fresh(slCreateBass());
    if (fresh && stock->bass) {
        tagBassItems items{};
        slGetBassAllItems(stock->bass, &items);
        slSetBassAllItems(fresh.get(), &items);
    }
    return fresh;
}

// Makes the built tile stock ready to be cut and gives it to the stock object.
void TakeBass(TXLstock* stock, Bass fresh)
{
    slBassSubtractInit(fresh.get());
    slBuildAABBTreeModelBass(fresh.get());
    slDestroyBass(stock->bass);
    stock->bass = fresh.release();
}

void TakeProfile(TXLstock* stock, Profile profile, Facets facets)
{
    txlDestroyStockRvl(stock);
    stock->profile = profile.release();
    stock->profileFacets = facets.release();
    stock->facetsCurrent = stock->profileFacets ? 1 : 0;
}

// The facets of a profile; a profile without elements gives none (-1001).
long ProfileFacets(const tagRvls* profile, Facets* out)
{
    if (!profile || !profile->forms)
        return kTxlErrArgument;
    Facets facets(slCreateFacets(0));
    if (!facets)
        return kTxlErrNoMemory;
    if (const long status = slCnvRvlToFacets(facets.get(), profile, 0))
        return status;
    if (facets->triangleCount <= 0)
        return kTxlErrArgument;
    *out = std::move(facets);
    return 0;
}

long ReadProfile(int32_t kind, const wchar_t* path, long attribute, Profile* out, Facets* facets)
{
    Profile profile(slCreateRvl());
    if (!profile)
        return kTxlErrNoMemory;
    if (const long status = slBuildRvl(profile.get(), kind, 1, 1, 1, path, static_cast<int32_t>(attribute)))
        return status;
    if (const long status = ProfileFacets(profile.get(), facets))
        return status;
    *out = std::move(profile);
    return 0;
}

bool DivisionsValid(long divisions) { return divisions >= kMinDivisions && divisions <= kMaxDivisions; }

} // namespace

TXL_API long txlUpdateStockRvlFacet(TXLstock* stock)
{
    if (!stock)
        return kTxlErrArgument;
    Facets facets;
    if (const long status = ProfileFacets(stock->profile, &facets))
        return status;
    slDestroyFacets(stock->profileFacets);
    stock->profileFacets = facets.release();
    stock->facetsCurrent = 1;
    return 0;
}

namespace {

// Reads a turning profile of the given file kind and revolves the tile stock from it in the
// asked steps; the stock keeps the profile with its own step.
long BuildStockFromProfileFile(TXLstock* stock, int32_t kind, const wchar_t* path, long attribute, txpos position,
                               long divisions)
{
    if (!stock || !path || !DivisionsValid(divisions))
        return kTxlErrArgument;
    Bass fresh = FreshBass(stock);
    if (!fresh)
        return kTxlErrNoMemory;
    Profile profile;
    Facets facets;
    if (const long status = ReadProfile(kind, path, attribute, &profile, &facets))
        return status;
    const double ownStep = slGetRvlStepAngle(profile.get());
    slSetRvlStepAngle(profile.get(), static_cast<double>(360 / divisions));
    const long status = slBuildBassRvlCore(fresh.get(), profile.get(), attribute, position);
    slSetRvlStepAngle(profile.get(), ownStep);
    if (status != 0)
        return status;
    TakeBass(stock, std::move(fresh));
    TakeProfile(stock, std::move(profile), std::move(facets));
    return 0;
}

} // namespace

TXL_API long txlBuildStockDxf(TXLstock* stock, const wchar_t* path, long attribute, txpos position, long divisions)
{
    return BuildStockFromProfileFile(stock, kDxfFileKind, path, attribute, position, divisions);
}

TXL_API long txlBuildStockRvl(TXLstock* stock, const wchar_t* path, long attribute, txpos position, long divisions)
{
    return BuildStockFromProfileFile(stock, kRvlFileKind, path, attribute, position, divisions);
}

TXL_API long txlBuildStockStl(TXLstock* stock, const wchar_t* path, long attribute, txpos position,
                              wchar_t withProfile)
{
    if (!stock || !path)
        return kTxlErrArgument;
    Bass fresh = FreshBass(stock);
    if (!fresh)
        return kTxlErrNoMemory;
    if (const long status = slBuildBassStl(fresh.get(), path, attribute, position))
        return status;
    Profile profile;
    Facets facets;
    if (withProfile) {
        if (const long status = ReadProfile(kStlFileKind, path, attribute, &profile, &facets))
            return status;
    }
    TakeBass(stock, std::move(fresh));
    TakeProfile(stock, std::move(profile), std::move(facets));
    return 0;
}

TXL_API long txlBuildStockSweep(TXLstock* stock, const wchar_t* path, long attribute, txpos position)
{
    if (!stock || !path)
        return kTxlErrArgument;
    Bass fresh = FreshBass(stock);
    if (!fresh)
        return kTxlErrNoMemory;
    if (const long status = slBuildBassSweep(fresh.get(), path, attribute, position))
        return status;
    TakeBass(stock, std::move(fresh));
    TakeProfile(stock, Profile(), Facets());
    return 0;
}
